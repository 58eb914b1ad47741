// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep18() {}
void IceCreamMakerClass1::step18TouchBegan() {}
void IceCreamMakerClass1::step18TouchMoved() {}
void IceCreamMakerClass1::step18TouchEnded() {}
void IceCreamMakerClass1::publishStep18(engine::Inspector&) const {}
