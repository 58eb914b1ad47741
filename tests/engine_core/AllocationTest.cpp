// The per-frame path stays allocation-free once a scene is running: stepping actions and timers must not
// touch the heap, so a busy scene costs the same every frame.
#include "CoreFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

// Replaces the global operator new for the whole test program; the array form ends up here by
// default. A size of zero asks malloc for one byte, because malloc may return null for zero while
// new may not.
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
        auto* s = layer->add(Sprite::make(h.engine(), "s" + std::to_string(i % 4) + ".png"), i % 3);
        if (i % 2 == 0)
            s->run(forever(chain(slideBy(0.2f, {5, 0}), overshoot(growTo(0.1f, 1.1f)), slideBy(0.2f, {-5, 0}),
                                 delay(0.05f))));
        else
            s->run(forever(together(turnBy(0.3f, 30), hop(0.3f, {0, 0}, 10, 1))));
    }
    int ticks = 0;
    layer->callEvery(
        0.0f, [&](float) { ++ticks; }, "frame");
    layer->callEvery(
        0.25f, [&](float) { ++ticks; }, "quarter");
    // Five frames pass before the count is taken, so the cost of setting up is left out. The 120
    // counted frames still cover restarts of both endless bodies, 33 and 18 frames long.
    h.steps(5);
    const long before = allocations.load();
    h.steps(120);
    EXPECT_EQ(allocations.load() - before, 0) << "allocations during 120 steady frames";
    // The zero-interval timer fires in all 125 frames; the 0.25 s timer fires once in 15 frames,
    // so 8 times.
    EXPECT_EQ(ticks, 5 + 120 + 8);
}
