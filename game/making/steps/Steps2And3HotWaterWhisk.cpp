// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep2() {}
void IceCreamMakerClass1::createStep3() {}
void IceCreamMakerClass1::step2TouchBegan() {}
void IceCreamMakerClass1::step2TouchMoved() {}
void IceCreamMakerClass1::step2TouchEnded() {}
void IceCreamMakerClass1::step3TouchBegan() {}
void IceCreamMakerClass1::step3TouchMoved() {}
void IceCreamMakerClass1::step3TouchEnded() {}
void IceCreamMakerClass1::publishSteps2And3(engine::Inspector&) const {}
