// The per-frame path stays allocation-free once a scene is running: stepping actions and timers must not
// touch the heap, so a busy scene costs the same every frame.
#include "CoreFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

class FrameCostTest : public coretest::CoreTest {};

TEST_F(FrameCostTest, SteadyStateStepDoesNotAllocate) {
    for (int i = 0; i < 40; ++i) {
        auto* s = layer->addChild(Sprite::create("s" + std::to_string(i % 4) + ".png"), i % 3);
        if (i % 2 == 0)
            s->runAction(repeatForever(sequence(moveBy(0.2f, {5, 0}), easeBackOut(scaleTo(0.1f, 1.1f)),
                                                moveBy(0.2f, {-5, 0}), delayTime(0.05f))));
        else
            s->runAction(repeatForever(spawn(rotateBy(0.3f, 30), jumpBy(0.3f, {0, 0}, 10, 1))));
    }
    int ticks = 0;
    layer->schedule([&](float) { ++ticks; }, 0.0f, "frame");
    layer->schedule([&](float) { ++ticks; }, 0.25f, "quarter");
    h.steps(5);
    const long before = allocations.load();
    h.steps(120);
    EXPECT_EQ(allocations.load() - before, 0) << "allocations during 120 steady frames";
    EXPECT_EQ(ticks, 5 + 120 + 8);
}
