// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep12() {}
void IceCreamMakerClass1::createStep13() {}
void IceCreamMakerClass1::step12TouchBegan() {}
void IceCreamMakerClass1::step12TouchMoved() {}
void IceCreamMakerClass1::step12TouchEnded() {}
void IceCreamMakerClass1::step13TouchBegan() {}
void IceCreamMakerClass1::step13TouchMoved() {}
void IceCreamMakerClass1::step13TouchEnded() {}
void IceCreamMakerClass1::publishSteps12And13(engine::Inspector&) const {}
