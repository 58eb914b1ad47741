// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep15() {}
void IceCreamMakerClass1::step15TouchBegan() {}
void IceCreamMakerClass1::step15TouchMoved() {}
void IceCreamMakerClass1::step15TouchEnded() {}
void IceCreamMakerClass1::publishSteps15And16(engine::Inspector&) const {}
