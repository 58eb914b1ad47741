// Station placeholder until it is built.
#include "making/IceCreamMakerClass1.h"

void IceCreamMakerClass1::createStep1() {}
void IceCreamMakerClass1::step1TouchBegan() {}
void IceCreamMakerClass1::step1TouchMoved() {}
void IceCreamMakerClass1::step1TouchEnded() {}
void IceCreamMakerClass1::publishStep1(engine::Inspector&) const {}
