// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep14() {}
void IceCreamMakerClass1::step14TouchBegan() {}
void IceCreamMakerClass1::step14TouchMoved() {}
void IceCreamMakerClass1::step14TouchEnded() {}
void IceCreamMakerClass1::publishStep14(engine::Inspector&) const {}
