// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep5() {}
void IceCreamMakerClass1::createStep6() {}
void IceCreamMakerClass1::step5TouchBegan() {}
void IceCreamMakerClass1::step5TouchMoved() {}
void IceCreamMakerClass1::step5TouchEnded() {}
void IceCreamMakerClass1::step6TouchBegan() {}
void IceCreamMakerClass1::step6TouchMoved() {}
void IceCreamMakerClass1::step6TouchEnded() {}
void IceCreamMakerClass1::publishSteps5And6(engine::Inspector&) const {}
