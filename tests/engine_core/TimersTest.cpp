// Timers: due order within a frame, timers set from callbacks, frozen scenes, pause, cancelling.
#include "CoreFixture.h"

using namespace engine;
using coretest::CoreTest;
using coretest::ProbeLayer;

namespace {
// The defaulted comparison lets a test check a whole vector of firings at once, names, frames and
// order together.
struct Firing {
    std::string name;
    std::uint64_t frame;
    bool operator==(const Firing&) const = default;
};
// GoogleTest prints a failed comparison through this operator, so a firing reads as A@30 and not
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const Firing& f) {
    return os << f.name << "@" << f.frame;
}
} // namespace

class TimersTest : public CoreTest {
protected:
    std::vector<Firing> fired;
    // A one-shot on `n` that records its name and frame.
    void once(Node* n, const std::string& name, float delay, const std::string& key = {}) {
        // The name is captured by copy because the caller's string may be gone when the timer
        // fires. The frame is read inside the callback, so it is the frame of the firing, not of
        // the call that set the timer.
        n->callAfter(
            delay,
            [this, name] {
                fired.push_back({name, runner().frameCount()});
            },
            key);
    }
};

TEST_F(TimersTest, TimersDueInOneFrameFireInTheOrderTheyWereSet) {
    Node* other = layer->add(std::make_unique<Node>());
    once(layer, "A", 0.5f);
    once(other, "B", 0.25f);
    once(other, "C", 0.5f);
    once(layer, "D", 0.5f);
    once(layer, "E", 0.0f);
    h.steps(40);
    // A step is 1/60 s, so 0.25 s falls in frame 15 and 0.5 s in frame 30, while a delay of zero
    // waits for the first frame. C sits on another node yet fires between A and D: the order holds
    // across nodes, not per node.
    const std::vector<Firing> expected = {{"E", 1}, {"B", 15}, {"A", 30}, {"C", 30}, {"D", 30}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(runner().pendingTimerCount(), 0u);
}

TEST_F(TimersTest, TimerSetWhileFiringIsFirstConsideredNextFrame) {
    layer->callAfter(0.0f, [this] {
        fired.push_back({"outer", runner().frameCount()});
        // A zero delay set during a firing lands in frame 2, not in frame 1. Otherwise a callback
        // that sets itself again with no delay would keep one frame running for ever.
        once(layer, "inner", 0.0f);
    });
    h.steps(3);
    const std::vector<Firing> expected = {{"outer", 1}, {"inner", 2}};
    EXPECT_EQ(fired, expected);
}

TEST_F(TimersTest, RepeatingTimersAndEveryFrameTimers) {
    std::vector<float> everyFrame;
    int ticks = 0;
    // An interval of zero means once a frame, and the callback gets the frame's time step.
    layer->callEvery(
        0.0f, [&](float dt) { everyFrame.push_back(dt); }, "frame");
    layer->callEvery(
        0.5f, [&](float) { ++ticks; }, "half");
    h.steps(60);
    EXPECT_EQ(everyFrame.size(), 60u);
    EXPECT_NEAR(everyFrame.front(), 1.0f / 60.0f, 1e-6f);
    // Half a second is 30 steps, so the ticks come in frames 30 and 60.
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(layer->hasTimer("half"));
    layer->cancelTimer("half");
    EXPECT_FALSE(layer->hasTimer("half"));
    EXPECT_TRUE(layer->hasTimer("frame"));
    h.steps(60);
    // Left running, the timer would have reached 4 ticks by frame 120.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(everyFrame.size(), 120u);
}

TEST_F(TimersTest, RepeatedKeysMakeSeparateTimersAndCancelTimerCancelsAll) {
    once(layer, "first", 0.2f, "k");
    once(layer, "second", 0.3f, "k");
    once(layer, "kept", 0.3f, "other");
    EXPECT_EQ(runner().pendingTimerCount(), 3u);
    layer->cancelTimer("k");
    EXPECT_FALSE(layer->hasTimer("k"));
    h.steps(30);
    // 0.3 s at 60 steps a second is frame 18. Both timers under "k" are gone, though each was set
    // separately and neither had replaced the other.
    const std::vector<Firing> expected = {{"kept", 18}};
    EXPECT_EQ(fired, expected);
}

TEST_F(TimersTest, CancellingAndRemovingFromInsideATimer) {
    Node* victim = layer->add(std::make_unique<Node>());
    // The first timer due this frame removes the node owning the next two and cancels a fourth.
    layer->callAfter(0.1f, [&] {
        // All the timers of 0.1 s are due in frame 6, and this one was set first. The removal
        // therefore has to stop timers that are already due in the frame being worked through.
        victim->removeSelf();
        layer->cancelTimer("cancelled");
    });
    once(victim, "victim-a", 0.1f);
    victim->callEvery(
        0.0f,
        [&](float) {
            fired.push_back({"victim-b", 0});
        },
        "tick");
    once(layer, "cancelled", 0.1f, "cancelled");
    once(layer, "survivor", 0.1f);
    h.steps(10);
    // The every-frame timer of the victim fired in frames 1 to 5 before the removal in frame 6.
    ASSERT_GE(fired.size(), 1u);
    EXPECT_EQ(fired.back(), (Firing{"survivor", 6}));
    EXPECT_EQ(std::count(fired.begin(), fired.end(), Firing{"victim-a", 6}), 0);
    // The repeating timer of the removed node must go too; it would otherwise stay pending for
    // good.
    EXPECT_EQ(runner().pendingTimerCount(), 0u);
}

TEST_F(TimersTest, NodeRemovingItselfInsideItsOwnTimer) {
    Node* n = layer->add(std::make_unique<Node>());
    int calls = 0;
    n->callEvery(
        0.0f,
        [&](float) {
            ++calls;
            // The removal is the callback's last act, and n is not used after it. The later steps
            // show that the repeating timer went with its node.
            n->removeSelf();
        },
        "self");
    h.steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(layer->children().empty());
}

TEST_F(TimersTest, TimersAndActionsFrozenWhileTheirSceneIsNotRunning) {
    ProbeLayer* waiting = nullptr;
    // The helper fills in `waiting`, which belongs to the scene held by `next`. Timers and actions
    // can be set on it before the scene runs.
    auto next = coretest::probeScene(h.engine(), &waiting);
    once(waiting, "waiting", 0.5f);
    Node* mover = waiting->add(std::make_unique<Node>());
    mover->run(slideBy(0.5f, {50, 0}));
    h.steps(60);
    EXPECT_TRUE(fired.empty()) << "a scene that is not running gets no time";
    EXPECT_FLOAT_EQ(mover->x(), 0.0f);

    runner().replace(std::move(next));
    h.step(); // the change applies at the start of this step, which then runs the new scene
    // The step that made the change already counts as the new scene's first frame, so its time
    // starts one frame earlier. With the count at 61 after that step, start is 60 and the half
    // second ends in frame 90.
    const auto start = runner().frameCount() - 1;
    h.steps(40);
    const std::vector<Firing> expected = {{"waiting", start + 30}};
    EXPECT_EQ(fired, expected);
    EXPECT_FLOAT_EQ(mover->x(), 50.0f);
}

TEST_F(TimersTest, PauseFreezesTimeActionsAndTimersButNotInput) {
    Node* n = layer->add(std::make_unique<Node>());
    n->run(slideBy(1.0f, {60, 0}));
    once(layer, "due", 0.5f);
    int touches = 0;
    auto handler = std::make_unique<TouchHandler>();
    // The comma expression counts the touch and then returns true.
    handler->onDown = [&](Touch*) { return ++touches, true; };
    runner().input().add(std::move(handler), layer);

    // 15 steps are 0.25 s, a quarter of the slide, so the node stands at 15 of 60 when the pause
    // begins.
    h.steps(15);
    const double before = runner().sceneTime();
    runner().pause();
    EXPECT_TRUE(runner().isPaused());
    const auto frames = runner().frameCount();
    h.steps(120);
    h.tap(500, 500);
    EXPECT_DOUBLE_EQ(runner().sceneTime(), before);
    // 120 steps plus the one frame that the tap takes.
    EXPECT_EQ(runner().frameCount(), frames + 121) << "paused steps still count as frames";
    EXPECT_NEAR(n->x(), 15.0f, 0.01f);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(touches, 1) << "input still reaches handlers while paused";

    runner().resume();
    // With the 15 steps before the pause this makes 30, exactly the timer's half second. Had
    // paused time counted, the timer would have fired long before.
    h.steps(15);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].name, "due");
    EXPECT_NEAR(runner().sceneTime(), 0.5, 1e-6);
    EXPECT_NEAR(n->x(), 30.0f, 0.01f);
}
