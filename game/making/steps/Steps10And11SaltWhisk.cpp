// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep11() {}
void IceCreamMakerClass1::step10TouchBegan() {}
void IceCreamMakerClass1::step10TouchMoved() {}
void IceCreamMakerClass1::step10TouchEnded() {}
void IceCreamMakerClass1::step11TouchBegan() {}
void IceCreamMakerClass1::step11TouchMoved() {}
void IceCreamMakerClass1::step11TouchEnded() {}
void IceCreamMakerClass1::publishSteps10And11(engine::Inspector&) const {}
