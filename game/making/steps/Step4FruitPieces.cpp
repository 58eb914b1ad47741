// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep4() {}
void IceCreamMakerClass1::step4TouchBegan() {}
void IceCreamMakerClass1::step4TouchMoved() {}
void IceCreamMakerClass1::step4TouchEnded() {}
void IceCreamMakerClass1::publishStep4(engine::Inspector&) const {}
