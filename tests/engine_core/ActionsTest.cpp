// Timed actions on nodes: moves in sequences, jumps, easing, flip-books, and stopping from callbacks.
#include "CoreFixture.h"

#include <cmath>

using namespace engine;
using coretest::CoreTest;
using coretest::str;

namespace {

constexpr float kTol = 0.01f;

struct PositionAt {
    int frame; // steps after runAction
    Vec2 expected;
};

void expectPath(harness::GameHarness& h, Node* n, const std::vector<PositionAt>& path) {
    int done = 0;
    for (const auto& p : path) {
        h.steps(p.frame - done);
        done = p.frame;
        EXPECT_NEAR(n->getPositionX(), p.expected.x, kTol)
            << "frame " << p.frame << ": expected " << str(p.expected) << ", got " << str(n->getPosition());
        EXPECT_NEAR(n->getPositionY(), p.expected.y, kTol)
            << "frame " << p.frame << ": expected " << str(p.expected) << ", got " << str(n->getPosition());
    }
}

} // namespace

class ActionsTest : public CoreTest {};

TEST_F(ActionsTest, SequenceOfMovesStartsFromTheParkedPosition) {
    Node* n = layer->addChild(std::make_unique<Node>());
    n->setPosition(10000, 10000);
    n->runAction(sequence(moveTo(0.5f, {100, 100}), moveTo(0.5f, {300, 100})));
    expectPath(h, n,
               {{0, {10000, 10000}},
                {15, {5050, 5050}}, // half way in from the parking place
                {30, {100, 100}},   // first move lands exactly
                {45, {200, 100}},   // second move starts where the first ended
                {60, {300, 100}},
                {90, {300, 100}}});
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, MoveInsideSequenceStartsWhereTheNodeIsWhenItBegins) {
    Node* n = layer->addChild(std::make_unique<Node>());
    n->setPosition(0, 0);
    n->runAction(sequence(moveTo(0.5f, {100, 0}), delayTime(0.5f), moveTo(0.5f, {100, 100})));
    h.steps(45);
    n->setPosition(500, 0); // moved by the game during the delay
    expectPath(h, n, {{60 - 45, {500, 0}}, {75 - 45, {300, 50}}, {90 - 45, {100, 100}}});
}

TEST_F(ActionsTest, LeftoverTimeCarriesIntoTheNextActionOfASequence) {
    Node* n = layer->addChild(std::make_unique<Node>());
    // 0.26 s is not a whole number of frames: the second move must get the remainder in the same frame.
    n->runAction(sequence(moveBy(0.26f, {60, 0}), moveBy(1.0f, {0, 60})));
    h.steps(16); // 16/60 s = 0.2667 s: 0.0067 s into the second move
    EXPECT_NEAR(n->getPositionX(), 60.0f, kTol);
    EXPECT_NEAR(n->getPositionY(), 60.0f * (16.0f / 60.0f - 0.26f), 0.02f)
        << "leftover time was not passed on; y " << n->getPositionY();
}

TEST_F(ActionsTest, ActionStartedDuringAFrameFirstAdvancesNextFrame) {
    Node* n = layer->addChild(std::make_unique<Node>());
    Node* other = layer->addChild(std::make_unique<Node>());
    // A callback in this frame starts a move on another node: no time may reach it this frame.
    n->runAction(callFunc([&] { other->runAction(moveBy(1.0f, {60, 0})); }));
    h.step();
    EXPECT_FLOAT_EQ(other->getPositionX(), 0.0f) << "started in frame 1, must not move in frame 1";
    h.step();
    EXPECT_NEAR(other->getPositionX(), 1.0f, kTol);
}

TEST_F(ActionsTest, JumpHopsAndLands) {
    struct Case {
        const char* name;
        Vec2 delta;
        float height;
        int jumps;
        int probeFrame;
        Vec2 atProbe;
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
        auto* n = layer->addChild(std::make_unique<Node>());
        n->setPosition(100, 100);
        n->runAction(jumpBy(0.6f, c.delta, c.height, c.jumps));
        const Vec2 end{100 + c.delta.x, 100 + c.delta.y};
        expectPath(h, n, {{c.probeFrame, c.atProbe}, {36, end}, {50, end}});
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, BackOutEasingOvershootsThenSettles) {
    EXPECT_FLOAT_EQ(EaseBackOut::curve(0.0f), 0.0f);
    EXPECT_NEAR(EaseBackOut::curve(1.0f), 1.0f, 1e-6f);

    Node* n = layer->addChild(std::make_unique<Node>());
    n->runAction(easeBackOut(moveTo(0.5f, {100, 0})));
    float highest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        h.step();
        highest = std::max(highest, n->getPositionX());
    }
    EXPECT_GT(highest, 105.0f) << "back-out must pass the target; highest x " << highest;
    EXPECT_LT(highest, 112.0f) << "overshoot is slight; highest x " << highest;
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.0f) << "must settle exactly on the target";
}

TEST_F(ActionsTest, ScaleRotateAndFadeReachTheirEndValues) {
    Node* n = layer->addChild(std::make_unique<Node>());
    n->setRotation(10);
    n->runAction(spawn(scaleTo(0.3f, 2.0f, 0.5f), rotateBy(0.3f, 90), fadeTo(0.3f, 0)));
    h.steps(9);
    EXPECT_NEAR(n->getScaleX(), 1.5f, kTol);
    EXPECT_NEAR(n->getRotation(), 55.0f, kTol);
    h.steps(9);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(n->getRotation(), 100.0f);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(ActionsTest, RepeatForeverRestartsItsBody) {
    Node* n = layer->addChild(std::make_unique<Node>());
    int calls = 0;
    n->runAction(repeatForever(sequence(moveBy(0.25f, {10, 0}), callFunc([&] { ++calls; }))));
    h.steps(60);
    EXPECT_EQ(calls, 4) << "a 0.25 s body repeats four times a second";
    EXPECT_NEAR(n->getPositionX(), 40.0f, kTol);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

// --- flip-books
// ---------------------------------------------------------------------------------------------

namespace {
std::vector<std::string> numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(stem + std::to_string(i) + ".png");
    return out;
}
} // namespace

TEST_F(ActionsTest, FlipBookLastsFramesTimesDelayAndKeepsTheLastFrame) {
    auto* s = layer->addChild(Sprite::create("cup.png"));
    auto* anim = s->runAction(animate(numbered("pour", 1, 24), 0.1f));
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->getDuration(), 2.4f);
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
        if (e.frame == 143) {
            EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << "still running at 2.383 s";
        }
        if (e.frame == 144) {
            EXPECT_EQ(s->getNumberOfRunningActions(), 0u) << "ends at 2.4 s";
        }
    }
}

TEST_F(ActionsTest, RepeatedFrameNameShowsForTwoDelays) {
    auto files = numbered("fruit", 1, 22);
    files.push_back("fruit22.png");
    files.push_back("fruit23.png");
    files.push_back("fruit24.png");
    auto* s = layer->addChild(Sprite::create("bowl.png"));
    auto* anim = s->runAction(animate(files, 0.1f));
    EXPECT_NEAR(anim->getDuration(), 2.5f, 1e-5f);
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
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << "25 delays: still running before 2.5 s";
    h.step();
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FlipBookDoesNotStopAMoveOnTheSameSprite) {
    auto* s = layer->addChild(Sprite::create("whisk1.png"));
    s->runAction(moveTo(1.0f, {300, 200}));
    h.steps(30);
    s->runAction(animate(numbered("whisk", 1, 5), 0.1f));
    EXPECT_EQ(s->getNumberOfRunningActions(), 2u);
    h.steps(30);
    EXPECT_NEAR(s->getPositionX(), 300.0f, kTol);
    EXPECT_NEAR(s->getPositionY(), 200.0f, kTol);
    EXPECT_EQ(s->imageFile(), "whisk5.png");
}

TEST_F(ActionsTest, FlipBookKeepsPositionScaleAndZOfTheSprite) {
    auto* s = layer->addChild(Sprite::create("oven1.png"), 7);
    s->setPosition(321, 123);
    s->setScale(0.8f);
    s->runAction(animate(numbered("oven", 1, 3), 0.2f));
    h.steps(40);
    EXPECT_EQ(s->imageFile(), "oven3.png");
    EXPECT_EQ(s->getPosition(), Vec2(321, 123));
    EXPECT_FLOAT_EQ(s->getScale(), 0.8f);
    EXPECT_EQ(s->getLocalZOrder(), 7);
}

// --- stopping from inside callbacks
// -------------------------------------------------------------------------

TEST_F(ActionsTest, NodeRemovedFromInsideItsOwnActionCallback) {
    Node* n = layer->addChild(std::make_unique<Node>());
    bool afterRan = false;
    n->runAction(sequence(callFunc([&] { n->removeFromParent(); }), callFunc([&] { afterRan = true; }),
                          moveBy(1.0f, {10, 0})));
    n->runAction(moveBy(1.0f, {10, 0})); // a second action of the removed node, later in the list
    h.step();
    EXPECT_FALSE(afterRan) << "the rest of the sequence must not run on a removed node";
    EXPECT_EQ(layer->getChildren().size(), 0u);
    EXPECT_EQ(director().actionCount(), 0u);
    h.steps(5);
}

TEST_F(ActionsTest, StoppingActionsFromCallbacks) {
    struct Case {
        const char* name;
        // Acts on (self, other) from inside self's callback.
        std::function<void(Node*, Node*)> inCallback;
        bool restOfSequenceRuns;
        bool otherMoves;
    };
    const Case cases[] = {
        {"stop all own actions", [](Node* self, Node*) { self->stopAllActions(); }, false, true},
        {"stop the other node's actions", [](Node*, Node* other) { other->stopAllActions(); }, true, false},
        {"remove the other node", [](Node*, Node* other) { other->removeFromParent(); }, true, false},
        {"stop by another tag", [](Node* self, Node*) { self->stopActionsByTag(99); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* self = layer->addChild(std::make_unique<Node>());
        Node* other = layer->addChild(std::make_unique<Node>());
        bool rest = false;
        self->runAction(
            sequence(callFunc([&] { c.inCallback(self, other); }), callFunc([&] { rest = true; })));
        other->runAction(moveBy(1.0f, {60, 0}));
        const bool otherRemoved = std::string(c.name) == "remove the other node";
        h.step();
        EXPECT_EQ(rest, c.restOfSequenceRuns);
        if (!otherRemoved) {
            EXPECT_EQ(other->getPositionX() > 0.0f, c.otherMoves) << "other x " << other->getPositionX();
            other->removeFromParent();
        }
        self->removeFromParent();
        EXPECT_EQ(director().actionCount(), 0u);
    }
}

TEST_F(ActionsTest, StopOneActionLeavesTheOthers) {
    Node* n = layer->addChild(std::make_unique<Node>());
    Action* move = n->runAction(moveBy(1.0f, {60, 0}));
    auto tagged = rotateBy(1.0f, 60);
    tagged->setTag(5);
    n->runAction(std::move(tagged));
    n->runAction(scaleTo(1.0f, 2.0f));
    h.steps(30);
    n->stopAction(move);
    n->stopActionsByTag(5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    h.steps(30);
    EXPECT_NEAR(n->getPositionX(), 30.0f, kTol) << "stopped move stays where it was";
    EXPECT_NEAR(n->getRotation(), 30.0f, kTol);
    EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
}
