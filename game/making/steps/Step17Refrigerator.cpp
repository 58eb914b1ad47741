// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep17() {}
void IceCreamMakerClass1::step17TouchBegan() {}
void IceCreamMakerClass1::step17TouchMoved() {}
void IceCreamMakerClass1::step17TouchEnded() {}
void IceCreamMakerClass1::publishStep17(engine::Inspector&) const {}
