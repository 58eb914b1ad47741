// The grown-up check's rules on their own: what lets an address through and what does not, in fixed steps
// of game time. (WindowTest plays it through the real window.)
#include "bridge/GrownUpCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Plays small scripts of touches and time steps against a bridge::GrownUpCheck and looks at
// whether its address came out and whether the question is still open. Each row of kCases holds a
// script, which apply() turns into calls on the check, with pointAt() placing every touch relative
// to the check's own button. No clock is read: time passes only through step(), so a hold is an
// exact number of steps.
constexpr double kStep = 1.0 / 60.0;
// Fixed steps in the three seconds of the hold.
constexpr int kHoldSteps = 180;
constexpr const char* kAddress = "https://example.org/icecream/privacy";

// One thing that happens to the open check.
struct Op {
    // Steps and Cancelled ignore where, but a Steps row has to spell it out to reach n in the
    // braces. A bare {Op::Down} presses the button.
    enum Kind { Down, Move, Up, Steps, Cancelled, TapMany } kind;
    enum Where { Button, Panel, Outside } where = Button;
    int n = 0; // steps (Steps), taps (TapMany)
};

struct CheckCase {
    const char* name;
    std::vector<Op> ops;
    bool allowed;   // the address came through
    bool stillOpen; // the question is still shown afterwards
};

engine::Point pointAt(const bridge::GrownUpCheck& check, Op::Where where) {
    const engine::Point button = check.buttonCentre();
    switch (where) {
    case Op::Button:
        return button;
    case Op::Panel:
        return {button.x + 250.0f, button.y}; // beside the button, inside the panel
    case Op::Outside:
        break;
    }
    return {20.0f, 20.0f};
}

void apply(bridge::GrownUpCheck& check, const Op& op) {
    const engine::Point at = pointAt(check, op.where);
    switch (op.kind) {
    case Op::Down:
        check.touchDown(at);
        break;
    case Op::Move:
        check.touchMove(at);
        break;
    case Op::Up:
        check.touchUp(at);
        break;
    case Op::Steps:
        for (int i = 0; i < op.n; ++i)
            check.step(kStep);
        break;
    case Op::Cancelled:
        check.touchCancelled();
        break;
    // Each tap is down for two steps and up for one. 300 taps add up to 600 held steps, ten
    // seconds in all, so a check that summed separate holds would wrongly pass.
    case Op::TapMany:
        for (int i = 0; i < op.n; ++i) {
            check.touchDown(at);
            check.step(kStep);
            check.step(kStep);
            check.touchUp(at);
            check.step(kStep);
        }
        break;
    }
}

// The interrupted rows are sized so that their steps together pass 180: 179 + 100 after a lift,
// 100 + 100 after sliding off or losing the touch. They fail if progress survives the
// interruption.
const CheckCase kCases[] = {
    {"held for three seconds", {{Op::Down}, {Op::Steps, Op::Button, kHoldSteps}}, true, false},
    {"held a step short", {{Op::Down}, {Op::Steps, Op::Button, kHoldSteps - 1}}, false, true},
    {"lifted a step short, then pressed again for less than the whole time",
     {{Op::Down},
      {Op::Steps, Op::Button, kHoldSteps - 1},
      {Op::Up},
      {Op::Down},
      {Op::Steps, Op::Button, 100}},
     false,
     true},
    {"lifted, then held the whole time again",
     {{Op::Down}, {Op::Steps, Op::Button, 100}, {Op::Up}, {Op::Down}, {Op::Steps, Op::Button, kHoldSteps}},
     true,
     false},
    {"slid off the button",
     {{Op::Down}, {Op::Steps, Op::Button, 100}, {Op::Move, Op::Panel}, {Op::Steps, Op::Button, 100}},
     false,
     true},
    {"a child tapping the button 300 times", {{Op::TapMany, Op::Button, 300}}, false, true},
    {"pressed on the panel beside the button",
     {{Op::Down, Op::Panel}, {Op::Steps, Op::Button, kHoldSteps}},
     false,
     true},
    {"pressed outside the panel: put away",
     {{Op::Down, Op::Outside}, {Op::Steps, Op::Button, kHoldSteps}},
     false,
     false},
    {"the window lost the touch",
     {{Op::Down}, {Op::Steps, Op::Button, 100}, {Op::Cancelled}, {Op::Steps, Op::Button, 100}},
     false,
     true},
    {"nobody touches it", {{Op::Steps, Op::Button, kHoldSteps * 2}}, false, true},
};

TEST(GrownUpCheck, OnlyAThreeSecondHoldOnTheButtonLetsTheAddressThrough) {
    for (const CheckCase& c : kCases) {
        SCOPED_TRACE(c.name);
        bridge::GrownUpCheck check;
        check.ask(kAddress);
        ASSERT_TRUE(check.isOpen());
        for (const Op& op : c.ops)
            apply(check, op);
        // Taking the address also clears it, so the second call at the end of the loop must come
        // back empty.
        const std::optional<std::string> allowed = check.takeAllowed();
        EXPECT_EQ(allowed.has_value(), c.allowed) << "progress " << check.progress();
        // An empty result falls back to kAddress and passes here; this line only catches an
        // address that came out changed.
        EXPECT_EQ(allowed.value_or(kAddress), kAddress);
        EXPECT_EQ(check.isOpen(), c.stillOpen);
        EXPECT_FALSE(check.takeAllowed()) << "an address is let through once only";
    }
}

TEST(GrownUpCheck, TheBarShowsTheHoldAndAPutAwayQuestionForgetsItsAddress) {
    bridge::GrownUpCheck check;
    check.ask(kAddress);
    check.touchDown(check.buttonCentre());
    for (int i = 0; i < kHoldSteps / 2; ++i)
        check.step(kStep);
    EXPECT_NEAR(check.progress(), 0.5, 1e-6);
    const engine::Node* bar = nullptr;
    for (const auto& child : check.root().children())
        if (child->name() == "grownUpBar") bar = child;
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->box().size.width, 200.0f, 0.5f) << "half of the 400-unit bar";
    // A full bar of 400 starting at 312 is centred on 512. Were it to grow from its middle, its
    // left end would now be at 412.
    EXPECT_NEAR(bar->box().left(), 312.0f, 0.5f) << "the bar grows from the left end of its frame";
    // Back (or leaving the window) puts the question away; steps after it open nothing.
    check.cancel();
    // The finger was never lifted, and 90 more steps would have completed the hold, so these 180
    // would let the address out if cancel() had kept the press.
    for (int i = 0; i < kHoldSteps; ++i)
        check.step(kStep);
    EXPECT_FALSE(check.isOpen());
    EXPECT_FALSE(check.takeAllowed());
}

} // namespace
