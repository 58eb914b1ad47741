// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep8() {}
void IceCreamMakerClass1::createStep9() {}
void IceCreamMakerClass1::step8TouchBegan() {}
void IceCreamMakerClass1::step8TouchMoved() {}
void IceCreamMakerClass1::step8TouchEnded() {}
void IceCreamMakerClass1::step9TouchBegan() {}
void IceCreamMakerClass1::step9TouchMoved() {}
void IceCreamMakerClass1::step9TouchEnded() {}
void IceCreamMakerClass1::publishSteps8And9(engine::Inspector&) const {}
void IceCreamMakerClass1::showStep8() {}
