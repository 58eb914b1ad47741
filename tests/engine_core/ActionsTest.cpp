// Timed actions on nodes: moves in sequences, jumps, easing, flip-books, and stopping from callbacks.
#include "CoreFixture.h"

#include <cmath>

using namespace engine;
using coretest::CoreTest;
using coretest::str;

namespace {

// Positions and angles build up from float steps of 1/60 s, so most checks allow this much
// absolute slack.
constexpr float kTol = 0.01f;

// Frames count from the start of the expectPath call and must not go down the list, because the
// helper steps by the difference between entries.
struct PositionAt {
    int frame; // steps after run
    Point expected;
};

// Steps the game to each listed frame and compares the node's position there. An entry for frame 0
// checks the position before any step. A caller that has already stepped must subtract those
// frames, as the count starts at zero on entry.
void expectPath(harness::GameHarness& h, Node* n, const std::vector<PositionAt>& path) {
    int done = 0;
    for (const auto& p : path) {
        h.steps(p.frame - done);
        done = p.frame;
        EXPECT_NEAR(n->x(), p.expected.x, kTol)
            << "frame " << p.frame << ": expected " << str(p.expected) << ", got " << str(n->position());
        EXPECT_NEAR(n->y(), p.expected.y, kTol)
            << "frame " << p.frame << ": expected " << str(p.expected) << ", got " << str(n->position());
    }
}

} // namespace

// Adds no state of its own. The tests add nodes to the fixture's layer, run actions on them and
// step the harness h. With 60 steps to a second, a 0.5 s action ends after 30 steps.
class ActionsTest : public CoreTest {};

// Each slide takes 30 frames. Half way through the first, x is (10000 + 100) / 2 = 5050; half way
// through the second it is (100 + 300) / 2 = 200. Frame 90 shows that the node rests once the
// chain is over.
TEST_F(ActionsTest, ChainOfSlidesStartsFromTheParkedPosition) {
    Node* n = layer->add(std::make_unique<Node>());
    n->setPosition(10000, 10000);
    n->run(chain(slideTo(0.5f, {100, 100}), slideTo(0.5f, {300, 100})));
    expectPath(h, n,
               {{0, {10000, 10000}},
                {15, {5050, 5050}}, // half way in from the parking place
                {30, {100, 100}},   // first move lands exactly
                {45, {200, 100}},   // second move starts where the first ended
                {60, {300, 100}},
                {90, {300, 100}}});
    EXPECT_EQ(n->runningActions(), 0u);
}

// A slide in a chain takes its start point when its turn comes, not when the chain is run. The
// first slide fills frames 0 to 30, the delay 30 to 60, the last slide 60 to 90. From (500, 0) to
// (100, 100), half way at frame 75 is (300, 50); a start kept from the end of the first slide
// would give x = 100 there.
TEST_F(ActionsTest, SlideInsideAChainStartsWhereTheNodeIsWhenItBegins) {
    Node* n = layer->add(std::make_unique<Node>());
    n->setPosition(0, 0);
    n->run(chain(slideTo(0.5f, {100, 0}), delay(0.5f), slideTo(0.5f, {100, 100})));
    h.steps(45);
    n->setPosition(500, 0); // moved by the game during the delay
    // The totals have the 45 frames already stepped taken off, since expectPath counts from its
    // own start.
    expectPath(h, n, {{60 - 45, {500, 0}}, {75 - 45, {300, 50}}, {90 - 45, {100, 100}}});
}

// The first slide ends 15.6 frames in, so step 16 has about 0.0067 s left over. At 60 units a
// second that moves y by 0.4; if the remainder were dropped, y would still be 0.
TEST_F(ActionsTest, LeftoverTimeCarriesIntoTheNextActionOfAChain) {
    Node* n = layer->add(std::make_unique<Node>());
    // 0.26 s is not a whole number of frames: the second move must get the remainder in the same frame.
    n->run(chain(slideBy(0.26f, {60, 0}), slideBy(1.0f, {0, 60})));
    h.steps(16); // 16/60 s = 0.2667 s: 0.0067 s into the second move
    EXPECT_NEAR(n->x(), 60.0f, kTol);
    EXPECT_NEAR(n->y(), 60.0f * (16.0f / 60.0f - 0.26f), 0.02f)
        << "leftover time was not passed on; y " << n->y();
}

TEST_F(ActionsTest, ActionStartedDuringAFrameFirstAdvancesNextFrame) {
    Node* n = layer->add(std::make_unique<Node>());
    Node* other = layer->add(std::make_unique<Node>());
    // A callback in this frame starts a move on another node: no time may reach it this frame.
    n->run(call([&] { other->run(slideBy(1.0f, {60, 0})); }));
    h.step();
    EXPECT_FLOAT_EQ(other->x(), 0.0f) << "started in frame 1, must not move in frame 1";
    h.step();
    // One frame of this slide is 1 unit, so a value of 2 would mean that the first frame had
    // counted too.
    EXPECT_NEAR(other->x(), 1.0f, kTol);
}

// A hop adds an arc on top of a straight move by delta. In the forward case, half way is x = 100 +
// 120 / 2 = 160 and the peak is y = 100 + 40 = 140. With zero jumps the height has no effect: half
// of (60, 30) gives (130, 115).
TEST_F(ActionsTest, HopRisesAndLands) {
    struct Case {
        const char* name;
        Point delta;
        float height;
        int jumps;
        int probeFrame;
        Point atProbe;
    };
    const Case cases[] = {
        // 0.6 s = 36 frames; one hop of two lasts 18 frames, its peak is at frame 9.
        {"in place, two hops: peak", {0, 0}, 50, 2, 9, {100, 150}},
        {"in place, two hops: between hops", {0, 0}, 50, 2, 18, {100, 100}},
        {"forward, one hop: peak", {120, 0}, 40, 1, 18, {160, 140}},
        {"no hops: plain move", {60, 30}, 80, 0, 18, {130, 115}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* n = layer->add(std::make_unique<Node>());
        n->setPosition(100, 100);
        n->run(hop(0.6f, c.delta, c.height, c.jumps));
        const Point end{100 + c.delta.x, 100 + c.delta.y};
        expectPath(h, n, {{c.probeFrame, c.atProbe}, {36, end}, {50, end}});
        n->removeSelf();
    }
}

TEST_F(ActionsTest, OvershootGoesPastTheEndThenSettles) {
    EXPECT_FLOAT_EQ(overshootCurve(0.0f), 0.0f);
    EXPECT_NEAR(overshootCurve(1.0f), 1.0f, 1e-6f);

    Node* n = layer->add(std::make_unique<Node>());
    n->run(overshoot(slideTo(0.5f, {100, 0})));
    float highest = 0.0f;
    // The peak falls inside the move and cannot be read from the end state, so x is sampled after
    // each of the 30 steps.
    for (int i = 0; i < 30; ++i) {
        h.step();
        highest = std::max(highest, n->x());
    }
    EXPECT_GT(highest, 105.0f) << "back-out must pass the target; highest x " << highest;
    EXPECT_LT(highest, 112.0f) << "overshoot is slight; highest x " << highest;
    EXPECT_FLOAT_EQ(n->x(), 100.0f) << "must settle exactly on the target";
}

// Both actions share the same 18 frames. After 9 of them scale x is half way from 1 to 2 and
// rotation is 10 + 90 / 2 = 55. The two scale targets differ, so swapped axes would show.
TEST_F(ActionsTest, GrowAndTurnTogetherReachTheirEndValues) {
    Node* n = layer->add(std::make_unique<Node>());
    n->setRotation(10);
    n->run(together(growTo(0.3f, 2.0f, 0.5f), turnBy(0.3f, 90)));
    h.steps(9);
    EXPECT_NEAR(n->scaleX(), 1.5f, kTol);
    EXPECT_NEAR(n->rotation(), 55.0f, kTol);
    h.steps(9);
    EXPECT_FLOAT_EQ(n->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(n->scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(n->rotation(), 100.0f);
}

// The call takes no time, so a round is 15 frames and 60 frames hold four. The slide is relative
// and goes on from where the last round left the node, which gives 4 x 10 = 40. The endless action
// still counts as running.
TEST_F(ActionsTest, ForeverRestartsItsBody) {
    Node* n = layer->add(std::make_unique<Node>());
    int calls = 0;
    n->run(forever(chain(slideBy(0.25f, {10, 0}), call([&] { ++calls; }))));
    h.steps(60);
    EXPECT_EQ(calls, 4) << "a 0.25 s body repeats four times a second";
    EXPECT_NEAR(n->x(), 40.0f, kTol);
    EXPECT_EQ(n->runningActions(), 1u);
}

// --- flip-books
// ---------------------------------------------------------------------------------------------

namespace {
// Both ends are included and numbers get no zero padding: ("pour", 1, 24) gives 24 names,
// pour1.png to pour24.png. If from is greater than to, the list is empty.
std::vector<std::string> numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(stem + std::to_string(i) + ".png");
    return out;
}
} // namespace

// A delay of 0.1 s is 6 frames, so the picture number is frame / 6 + 1 in whole numbers: frame 5
// gives 1, frame 6 gives 2, frame 60 gives 11. The 24 pictures end at frame 144.
TEST_F(ActionsTest, FlipBookLastsFramesTimesDelayAndKeepsTheLastFrame) {
    auto* s = layer->add(Sprite::make(h.engine(), "cup.png"));
    auto book = flipBook(h.engine().textures(), numbered("pour", 1, 24), 0.1f);
    // The book itself is moved into run below, so a raw pointer is taken first. It may be read
    // only while the action still exists.
    const FlipBook* anim = book.get();
    ASSERT_TRUE(s->run(std::move(book)));
    EXPECT_FLOAT_EQ(anim->duration(), 2.4f);
    EXPECT_EQ(s->imageFile(), "pour1.png") << "frame 1 shows at once";

    struct Shown {
        int frame;
        const char* file;
    };
    const Shown shown[] = {{5, "pour1.png"},    {6, "pour2.png"},    {60, "pour11.png"},
                           {143, "pour24.png"}, {144, "pour24.png"}, {300, "pour24.png"}};
    int done = 0;
    for (const auto& e : shown) {
        h.steps(e.frame - done);
        done = e.frame;
        EXPECT_EQ(s->imageFile(), e.file) << "after " << e.frame << " frames";
        // The same picture shows at frames 143 and 144, so only the count of running actions tells
        // whether the book has ended.
        if (e.frame == 143) {
            EXPECT_EQ(s->runningActions(), 1u) << "still running at 2.383 s";
        }
        if (e.frame == 144) {
            EXPECT_EQ(s->runningActions(), 0u) << "ends at 2.4 s";
        }
    }
}

// Equal neighbours in the list are not merged. The 25 entries last 2.5 s, or 150 frames; entries
// 22 and 23 are both fruit22.png and cover frames 126 to 137, so fruit23.png comes at 23 x 6 = 138
// and fruit24.png at 144.
TEST_F(ActionsTest, RepeatedFrameNameShowsForTwoDelays) {
    auto files = numbered("fruit", 1, 22);
    files.push_back("fruit22.png");
    files.push_back("fruit23.png");
    files.push_back("fruit24.png");
    auto* s = layer->add(Sprite::make(h.engine(), "bowl.png"));
    auto book = flipBook(h.engine().textures(), files, 0.1f);
    const FlipBook* anim = book.get();
    s->run(std::move(book));
    EXPECT_NEAR(anim->duration(), 2.5f, 1e-5f);
    struct Shown {
        int frame;
        const char* file;
    };
    const Shown shown[] = {{125, "fruit21.png"}, {126, "fruit22.png"}, {137, "fruit22.png"},
                           {138, "fruit23.png"}, {144, "fruit24.png"}, {149, "fruit24.png"}};
    int done = 0;
    for (const auto& e : shown) {
        h.steps(e.frame - done);
        done = e.frame;
        EXPECT_EQ(s->imageFile(), e.file) << "after " << e.frame << " frames";
    }
    EXPECT_EQ(s->runningActions(), 1u) << "25 delays: still running before 2.5 s";
    h.step();
    EXPECT_EQ(s->runningActions(), 0u);
}

// Both actions end at frame 60: the slide takes 60 frames from the start, the book 5 x 6 = 30 from
// frame 30. Reaching (300, 200) on time shows that starting the book neither halted nor restarted
// the slide.
TEST_F(ActionsTest, FlipBookDoesNotStopAMoveOnTheSameSprite) {
    auto* s = layer->add(Sprite::make(h.engine(), "whisk1.png"));
    s->run(slideTo(1.0f, {300, 200}));
    h.steps(30);
    s->run(flipBook(h.engine().textures(), numbered("whisk", 1, 5), 0.1f));
    EXPECT_EQ(s->runningActions(), 2u);
    h.steps(30);
    EXPECT_NEAR(s->x(), 300.0f, kTol);
    EXPECT_NEAR(s->y(), 200.0f, kTol);
    EXPECT_EQ(s->imageFile(), "whisk5.png");
}

// The book takes 36 frames, so 40 steps go past its end and would reveal a change made when it
// finishes.
TEST_F(ActionsTest, FlipBookKeepsPositionScaleAndZOfTheSprite) {
    auto* s = layer->add(Sprite::make(h.engine(), "oven1.png"), 7);
    s->setPosition(321, 123);
    s->setScale(0.8f);
    s->run(flipBook(h.engine().textures(), numbered("oven", 1, 3), 0.2f));
    h.steps(40);
    EXPECT_EQ(s->imageFile(), "oven3.png");
    EXPECT_EQ(s->position(), Point(321, 123));
    EXPECT_FLOAT_EQ(s->scaleX(), 0.8f);
    EXPECT_EQ(s->z(), 7);
}

// --- stopping from inside callbacks
// -------------------------------------------------------------------------

TEST_F(ActionsTest, NodeRemovedFromInsideItsOwnActionCallback) {
    // The pointer is not used after the step, because the first callback takes the node out of the
    // layer that holds it.
    Node* n = layer->add(std::make_unique<Node>());
    bool afterRan = false;
    n->run(chain(call([&] { n->removeSelf(); }), call([&] { afterRan = true; }), slideBy(1.0f, {10, 0})));
    n->run(slideBy(1.0f, {10, 0})); // a second action of the removed node, later in the list
    h.step();
    EXPECT_FALSE(afterRan) << "the rest of the sequence must not run on a removed node";
    EXPECT_EQ(layer->children().size(), 0u);
    EXPECT_EQ(runner().runningActionCount(), 0u);
    h.steps(5);
}

// Self's chain holds two calls that take no time, so both are due in one step: the first does the
// stopping, the second tells whether the chain went on. Stopping its own actions ends the chain at
// once, while acting on the other node lets it continue.
TEST_F(ActionsTest, StoppingActionsFromCallbacks) {
    struct Case {
        const char* name;
        // Acts on (self, other) from inside self's callback.
        std::function<void(Node*, Node*)> inCallback;
        bool restOfSequenceRuns;
        bool otherMoves;
    };
    const Case cases[] = {
        {"stop all own actions", [](Node* self, Node*) { self->stopActions(); }, false, true},
        {"stop the other node's actions", [](Node*, Node* other) { other->stopActions(); }, true, false},
        {"remove the other node", [](Node*, Node* other) { other->removeSelf(); }, true, false},
        {"stop through an empty handle", [](Node* self, Node*) { self->stop(ActionHandle{}); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* self = layer->add(std::make_unique<Node>());
        Node* other = layer->add(std::make_unique<Node>());
        bool rest = false;
        self->run(chain(call([&] { c.inCallback(self, other); }), call([&] { rest = true; })));
        other->run(slideBy(1.0f, {60, 0}));
        // The case is recognised by its name, so this text must match the one in the table.
        // Otherwise the code below would use a node that has been removed.
        const bool otherRemoved = std::string(c.name) == "remove the other node";
        h.step();
        EXPECT_EQ(rest, c.restOfSequenceRuns);
        if (!otherRemoved) {
            EXPECT_EQ(other->x() > 0.0f, c.otherMoves) << "other x " << other->x();
            other->removeSelf();
        }
        self->removeSelf();
        EXPECT_EQ(runner().runningActionCount(), 0u);
    }
}

// The stop comes half way, at 30 of 60 units and 30 of 60 degrees. Those values must hold while
// the grow action uses the next 30 steps to reach its end.
TEST_F(ActionsTest, StopOneActionLeavesTheOthers) {
    Node* n = layer->add(std::make_unique<Node>());
    const ActionHandle move = n->run(slideBy(1.0f, {60, 0}));
    const ActionHandle turn = n->run(turnBy(1.0f, 60));
    const ActionHandle grow = n->run(growTo(1.0f, 2.0f));
    h.steps(30);
    n->stop(move);
    n->stop(turn);
    EXPECT_EQ(n->runningActions(), 1u);
    EXPECT_FALSE(n->isRunning(move));
    EXPECT_TRUE(n->isRunning(grow));
    h.steps(30);
    EXPECT_NEAR(n->x(), 30.0f, kTol) << "stopped move stays where it was";
    EXPECT_NEAR(n->rotation(), 30.0f, kTol);
    EXPECT_FLOAT_EQ(n->scaleX(), 2.0f);
}

// --- "by" actions and values set from outside
// ---------------------------------------------------------------

TEST_F(ActionsTest, ByActionsAddTheirChangeToWhereverTheNodeIs) {
    // Far from anything the actions could produce on their own, like the arrow's park.
    constexpr Point kPark{100000, 100000};
    // Near the park a float step is about 0.008, and the change is added frame by frame.
    constexpr float kFarTol = 0.1f;
    // A hop 50 high rises along a parabola: 4 x 50 x (1/18) x (17/18) one frame into an 18-frame hop.
    constexpr float kLiftAfterOneFrame = 4.0f * 50.0f * (1.0f / 18.0f) * (17.0f / 18.0f);
    // Position and rotation are both checked in every probe: the cases that set a position expect
    // rotation 0, and the turn case expects the node at (0, 0).
    struct Probe {
        int framesAfterSet;
        Point position;
        float rotation;
    };
    struct Case {
        const char* name;
        // Builds a fresh action when called, because run takes ownership of it and the table is
        // const.
        std::function<std::unique_ptr<Action>()> make;
        // This decides how much is left to add: after 30 of 60 frames the 60-unit slide has 30
        // units to go, so it ends 30 past the new place and stays there.
        int framesBeforeSet;
        // What the game sets while the action runs: a position, or (when setsRotation) an angle.
        bool setsRotation;
        std::vector<Probe> probes;
    };
    // The turn has done 30 of its 60 degrees when the angle is set to 200, so it shows 215 after
    // 15 frames and ends at 230. A round of the endless hop is 36 frames, so 45 frames after the
    // set is frame 9 of a later round, at the peak again.
    const Case cases[] = {
        {"slide by: the rest of the slide goes on from the new place",
         [] {
             return slideBy(1.0f, {60, 0});
         },
         30,
         false,
         {{0, kPark, 0},
          {15, {kPark.x + 15, kPark.y}, 0},
          {30, {kPark.x + 30, kPark.y}, 0},
          {45, {kPark.x + 30, kPark.y}, 0}}},
        // One hop of two lasts 18 frames and peaks 50 high at its middle.
        {"hop in place: the second hop lands on the new place",
         [] {
             return hop(0.6f, {0, 0}, 50, 2);
         },
         18,
         false,
         {{1, {kPark.x, kPark.y + kLiftAfterOneFrame}, 0},
          {9, {kPark.x, kPark.y + 50}, 0},
          {18, kPark, 0},
          {30, kPark, 0}}},
        // The arrow's endless jump: the park holds through every new round of the body.
        {"forever hop: parked between two rounds",
         [] {
             return forever(hop(0.6f, {0, 0}, 50, 2));
         },
         36,
         false,
         {{1, {kPark.x, kPark.y + kLiftAfterOneFrame}, 0},
          {9, {kPark.x, kPark.y + 50}, 0},
          {36, kPark, 0},
          {45, {kPark.x, kPark.y + 50}, 0}}},
        {"turn by: the rest of the turn goes on from the new angle",
         [] { return turnBy(1.0f, 60); },
         30,
         true,
         {{0, {}, 200}, {15, {}, 215}, {30, {}, 230}, {45, {}, 230}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = layer->add(std::make_unique<Node>());
        n->run(c.make());
        h.steps(c.framesBeforeSet);
        if (c.setsRotation)
            n->setRotation(200);
        else
            n->setPosition(kPark);
        int done = 0;
        for (const Probe& p : c.probes) {
            h.steps(p.framesAfterSet - done);
            done = p.framesAfterSet;
            EXPECT_NEAR(n->x(), p.position.x, kFarTol) << p.framesAfterSet << " frames after the set";
            EXPECT_NEAR(n->y(), p.position.y, kFarTol) << p.framesAfterSet << " frames after the set";
            EXPECT_NEAR(n->rotation(), p.rotation, kTol) << p.framesAfterSet << " frames after the set";
        }
        n->removeSelf();
    }
}

// --- handles ---------------------------------------------------------------------------------------------

TEST_F(ActionsTest, AHandleNeverReachesAnActionStartedAfterItsOwnEnded) {
    struct Case {
        const char* name;
        // Ends the first action on `n`, whose handle is `first`.
        std::function<void(harness::GameHarness&, Node* n, ActionHandle first)> end;
    };
    // The first slide lasts 6 frames, so 12 steps go well past its end; the other two cases end it
    // before any step.
    const Case cases[] = {
        {"the first action ran to its end",
         [](harness::GameHarness& game, Node*, ActionHandle) { game.steps(12); }},
        {"the first action was stopped",
         [](harness::GameHarness&, Node* n, ActionHandle first) { n->stop(first); }},
        {"every action of the node was stopped",
         [](harness::GameHarness&, Node* n, ActionHandle) { n->stopActions(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = layer->add(std::make_unique<Node>());
        // Same kind and size, so the second one may well take over the first one's memory.
        const ActionHandle first = n->run(slideBy(0.1f, {10, 0}));
        ASSERT_TRUE(first);
        ASSERT_TRUE(n->isRunning(first));
        c.end(h, n, first);
        EXPECT_FALSE(n->isRunning(first));
        // The start differs by case: 10 when the first slide ran out, 0 when it was stopped before
        // moving.
        const float before = n->x();
        const ActionHandle second = n->run(slideBy(1.0f, {60, 0}));
        EXPECT_FALSE(second == first);
        n->stop(first);
        n->stop(first);
        EXPECT_FALSE(n->isRunning(first));
        EXPECT_TRUE(n->isRunning(second)) << "stopping through the old handle reached the new action";
        h.steps(30);
        EXPECT_NEAR(n->x(), before + 30.0f, kTol) << "the new action must keep moving";
        n->removeSelf();
    }
}

// Each node holds one action of the same kind, so a handle that only counted actions within a node
// would match on b as well. The stop through b must leave both slides running.
TEST_F(ActionsTest, AHandleOnlyReachesTheNodeItWasStartedOn) {
    Node* a = layer->add(std::make_unique<Node>());
    Node* b = layer->add(std::make_unique<Node>());
    const ActionHandle onA = a->run(slideBy(1.0f, {60, 0}));
    b->run(slideBy(1.0f, {60, 0}));
    b->stop(onA);
    EXPECT_FALSE(b->isRunning(onA));
    EXPECT_TRUE(a->isRunning(onA));
    EXPECT_EQ(b->runningActions(), 1u);
    EXPECT_FALSE(ActionHandle{}) << "a default handle names no action";
    EXPECT_FALSE(a->isRunning(ActionHandle{}));
}
