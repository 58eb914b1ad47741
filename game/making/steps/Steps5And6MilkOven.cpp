// Steps 5 and 6: the condensed milk poured into the big bowl (stage 6), then the oven (stage 7): open the
// door, carry the bowl in, close the door, switch on, wait for the clock, open, carry the baked bowl out,
// close. Also the oven clock, which steps 12, 14 and 17 reuse through WatchAction.
//
// Sections:
//   1. data: per-flavour oven images and hints, the oven clock's table by stage
//   2. station set-up
//   3. step 5, condensed milk
//   4. step 6, the oven
//   5. the oven clock
//   6. published state
#include "making/IceCreamMakerClass1.h"

#include <cmath>

using engine::Vec2;
using M = IceCreamMakerClass1;

namespace {

// ---- 1. data ---------------------------------------------------------------------------------------------

struct OvenFlavour {
    int id;
    const char* ovenBowl;
    const char* bowlInOven;
    const char* doorOpenHint;
};
constexpr std::array<OvenFlavour, 2> kOvenFlavours{{
    {5, "step6_chocolate.png", "step6_oven_chocolate.png",
     "Drag the chocolate milk mixture \nbowl into the oven"},
    {7, "step6_fuzzypeach.png", "step6_oven_fuzzypeach.png",
     "Drag the peach milk mixture \nbowl into the oven"},
}};

const std::vector<std::string> kDoorOpens{"step6_oven1.png", "step6_oven2.png"};
const std::vector<std::string> kDoorCloses{"step6_oven2.png", "step6_oven1.png"};

// Where the milk bowl waits, and where it snaps over the big bowl.
constexpr Vec2 kMilkHome{778, 220};
constexpr Vec2 kMilkOverBowl{369, 463};
// The baked bowl always lands here on the table.
constexpr Vec2 kBowlOnTable{221, 234};

// A one-shot timer the oven clock starts: member `fn` after `delay` s under the key `name`.
struct ClockTimer {
    float delay;
    void (M::*fn)();
    const char* name;
};

// What the oven clock does in one stage, besides closing the gate and turning the hand.
struct ClockStage {
    int stage;
    const char* hint;    // set on the hint label first; nullptr keeps the hint
    bool moveArrow;      // stop the arrow and move it to arrowAt
    Vec2 arrowAt;        // far-off position (not scaled)
    float arrowRotation; // NaN keeps the arrow's rotation
    bool fadeBowl;       // start the repeating changeBowl timer
    std::vector<ClockTimer> timers;
};

constexpr float kKeep = NAN;
constexpr float kClockTurn = 6.0f; // seconds for one turn of the hand
const char* const kClockSound = "watch2.mp3";
constexpr float kFadeTick = 0.5f;
constexpr int kFadeStep = 13;

// The clock's stages: 7 the oven's bake, 12 and 14 the electric mixer, 17 the refrigerator. In any other
// stage the clock only closes the gate. Every row plays "watch2.mp3" and turns the hand once in 6 s.
const std::vector<ClockStage>& clockStages() {
    static const std::vector<ClockStage> rows{
        {7,
         nullptr,
         true,
         {100000, 100000},
         kKeep,
         true,
         {{6.0f, &M::WatchAction1, "WatchAction1"}, {7.0f, &M::completeStep6, "completeStep6"}}},
        {12, nullptr, false, {}, kKeep, false, {{6.0f, &M::completeStep12, "completeStep12"}}},
        {14, nullptr, false, {}, kKeep, false, {{6.0f, &M::completeStep14, "completeStep14"}}},
        {17,
         " ",
         true,
         {100000, 1000000},
         0.0f,
         false,
         {{6.0f, &M::WatchAction1, "WatchAction1"}, {7.0f, &M::completeStep17, "completeStep17"}}},
    };
    return rows;
}

} // namespace

// ---- 2. station set-up -----------------------------------------------------------------------------------

void IceCreamMakerClass1::createStep5() {
    releaseTextures();
    condensedMilkBowl = addNamed(engine::Sprite::create("cream_mixig_bowls.png"), "condensedMilkBowl");
    park(condensedMilkBowl, 10000, 10000);
    condensedMilkBowl->setScale(layoutScaleX, layoutScaleY);
}

void IceCreamMakerClass1::createStep6() {
    releaseTextures();
    auto parked = [this](const char* file, const char* name) {
        auto* s = addNamed(engine::Sprite::create(file), name);
        park(s, 10000, 10000);
        s->setScale(layoutScaleX, layoutScaleY);
        return s;
    };
    oven = parked("step6_oven1.png", "oven");
    ovenButton = parked("step6_button2.png", "ovenButton");
    ovenDoorZone = parked("oven_trans.png", "ovenDoorZone");
    ovenOpenDoorZone = parked("step6_oven_trans.png", "ovenOpenDoorZone");
    ovenInsideZone = parked("oven_in_trans.png", "ovenInsideZone");
    ovenBowl = parked("step6_chocolate.png", "ovenBowl");
    bowlInOven = parked("step6_oven_in.png", "bowlInOven");
    ovenGlow = parked("step6_oven4.png", "ovenGlow");
    clockFace = parked("watch1.png", "clockFace");
    clockHand = parked("watch2.png", "clockHand");
    clockHand->setAnchorPoint({0.5f, 0.0f});
}

// ---- 3. step 5, condensed milk ---------------------------------------------------------------------------

void IceCreamMakerClass1::showStep5() {
    releaseTextures();
    stage = 6;
    milkReady = 0;
    park(piecePlate, 100000, 100000);
    park(piecePlateFront, 100000, 100000);
    closeTouchGate();
    hintLabel->setString("Drag condensed milk into the bowl");
    condensedMilkBowl->runAction(movesThrough(0.2f, {{1021, 220}, {921, 220}, {821, 220}, kMilkHome}));
    arrow->setPosition(at(779, 335));
    arrow->setVisible(false);
    after(0.81f, &M::touchCheck, "touchCheck");
    after(0.8f, &M::arrowAnimation, "arrowAnimation");
}

void IceCreamMakerClass1::step5TouchBegan() {
    if (!condensedMilkBowl->getBoundingBox().containsPoint(touchLocation)) return;
    if (milkReady == 0) {
        dragItem = 6;
        bounceArrowAt(244, 408);
    } else if (milkReady == 1) {
        createStep5Animation();
    }
}

void IceCreamMakerClass1::step5TouchMoved() {
    menuButton->setVisible(false);
    if (milkReady == 0 && dragItem == 6) {
        condensedMilkBowl->setLocalZOrder(1);
        condensedMilkBowl->setPosition(touchLocation);
    }
    if (condensedMilkBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()) &&
        stage == 6) {
        hintLabel->setString("Tap to pour");
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        milkReady = 1;
        condensedMilkBowl->setLocalZOrder(0);
        condensedMilkBowl->setPosition(at(kMilkOverBowl.x, kMilkOverBowl.y));
    }
}

void IceCreamMakerClass1::step5TouchEnded() {
    const bool over =
        condensedMilkBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox());
    const Vec2 to = over ? kMilkOverBowl : kMilkHome;
    condensedMilkBowl->setPosition(at(to.x, to.y));
}

void IceCreamMakerClass1::createStep5Animation() {
    releaseTextures();
    hintLabel->setString(" ");
    after(0.9f, &M::soundAction, "soundAction");
    closeTouchGate();
    condensedMilkBowl->setPosition(at(264, 337));
    playFlipBook(condensedMilkBowl, frameRange("cream_mixig", 1, 22), 0.1f);
    after(2.2f, &M::showStep6, "showStep6");
}

// ---- 4. step 6, the oven ---------------------------------------------------------------------------------

void IceCreamMakerClass1::hideStep5() {
    park(condensedMilkBowl, 10000, 10000);
    park(pieceBowl, 10000, 10000);
    park(pieceBowlRim, 10000, 10000);
    for (auto& [id, pieces] : fruitPieces)
        for (engine::Sprite* piece : pieces)
            park(piece, 10000, 10000);
}

void IceCreamMakerClass1::showStep6() {
    releaseTextures();
    stage = 7;
    closeTouchGate();
    hideStep5();
    const OvenFlavour& f = byFlavour(kOvenFlavours, flavour);
    swapImage(ovenBowl, f.ovenBowl);
    swapImage(bowlInOven, f.bowlInOven);
    hintLabel->setString("Tap the oven door to open");
    ovenBowl->setPosition(at(kBowlOnTable.x, kBowlOnTable.y));
    oven->runAction(movesThrough(0.15f, {{1021, 258}, {860, 258}, {760, 258}}));
    ovenDoorZone->runAction(movesThrough(0.15f, {{1021, 115}, {921, 115}, {721, 115}}));
    ovenButton->runAction(movesThrough(0.15f, {{1021, 208}, {954, 208}}));
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    arrow->setRotation(180);
    arrow->setPosition(at(717, 46)); // fully on screen, pointing up at the door
    after(0.42f, &M::touchCheck, "touchCheck");
    after(0.43f, &M::arrowAnimation, "arrowAnimation");
}

namespace {
// The arrow sways for ever between two design points, `seconds` per leg, after a stop and park.
void swayArrowBetween(M& s, float rotation, Vec2 a, Vec2 b, float seconds) {
    s.arrow->stopAllActions();
    M::park(s.arrow, 100000, 100000);
    s.arrow->setRotation(rotation);
    s.arrow->setPosition(s.at(a.x, a.y));
    s.arrow->runAction(engine::repeatForever(
        engine::sequence(engine::moveTo(seconds, s.at(a.x, a.y)), engine::moveTo(seconds, s.at(b.x, b.y)))));
}
// The arrow points at the open door from above and bounces.
void arrowAtOpenDoor(M& s) {
    s.hintLabel->setString("Tap the oven door to close");
    s.arrow->stopAllActions();
    M::park(s.arrow, 100000, 100000);
    s.arrow->setRotation(0);
    s.bounceArrowAt(728, 495);
}
} // namespace

void IceCreamMakerClass1::step6TouchBegan() {
    const auto inside = [this](engine::Node* n) { return n->getBoundingBox().containsPoint(touchLocation); };
    // (a) the closed door, first opening
    if (inside(ovenDoorZone) && stage == 7 && ovenState == 0) {
        hintLabel->setString(byFlavour(kOvenFlavours, flavour).doorOpenHint);
        arrow->stopAllActions();
        arrow->setRotation(0);
        bounceArrowAt(244, 408);
        playFlipBook(oven, kDoorOpens, 0.2f);
        ovenInsideZone->setPosition(at(725, 230));
        park(ovenDoorZone, 100000, 100000);
        ovenState = 1;
    }
    // (b) the open door with the bowl inside: close it
    if (inside(ovenOpenDoorZone) && dragItem == 1) {
        hintLabel->setString("Turn the oven on");
        swayArrowBetween(*this, 0, {956, 278}, {956, 320}, 1.0f);
        playFlipBook(oven, kDoorCloses, 0.2f);
        park(ovenOpenDoorZone, 100000, 100000);
        ovenDoorZone->setPosition(at(721, 115));
        dragItem = 2;
        ovenClosedWithBowl = 1;
    }
    // (c) the switch, once the door is closed on the bowl
    if (inside(ovenButton) && stage == 7 && ovenState == 2 && ovenClosedWithBowl == 1) {
        hintLabel->setString(" ");
        swapImage(ovenButton, "step6_button1.png");
        ovenGlow->setPosition(at(760, 257));
        clockFace->setPosition(at(774, 471));
        clockHand->setPosition(at(775, 432));
        WatchAction();
        ovenState = 3;
    }
    // (d) the closed door after the bake
    if (inside(ovenDoorZone) && ovenState == 3 && bakingDone == 1) {
        hintLabel->setString("Drag the bowl to the table");
        swayArrowBetween(*this, 135, {784, 153}, {811, 133}, 1.0f);
        playFlipBook(oven, kDoorOpens, 0.2f);
        swapImage(ovenBowl, "step6_oven_back1.png");
        swapImage(bowlInOven, "step6_oven_back.png");
        park(ovenGlow, 100000, 100000);
        park(ovenDoorZone, 100000, 100000);
        ovenState = 4;
    }
    // (e) the open door once the baked bowl is on the table
    if (inside(ovenOpenDoorZone) && ovenState == 6) {
        arrow->stopAllActions();
        park(arrow, 100000, 100000);
        swapImage(oven, "step6_oven1.png");
        park(ovenOpenDoorZone, 100000, 100000);
        after(1.0f, &M::showStep8, "showStep8");
    }
}

void IceCreamMakerClass1::step6TouchMoved() {
    menuButton->setVisible(false);
    const auto inside = [this](engine::Node* n) { return n->getBoundingBox().containsPoint(touchLocation); };
    // (m1) carrying the bowl to the oven
    if (inside(ovenBowl) && ovenState == 1) {
        swayArrowBetween(*this, 135, {784, 153}, {811, 133}, 1.0f);
        if (ovenBowl->isVisible()) {
            hintLabel->setString(" ");
            ovenBowl->setPosition(touchLocation);
        }
    }
    // (m2) the bowl reaches the inside of the oven
    if (ovenBowl->getBoundingBox().intersectsRect(ovenInsideZone->getBoundingBox()) && ovenState == 1) {
        arrowAtOpenDoor(*this);
        park(ovenBowl, 100000, 100000);
        ovenBowl->setVisible(false);
        bowlInOven->setPosition(at(755, 250));
        bowlInOven->setScale(meanScale(0.6f));
        ovenOpenDoorZone->setPosition(at(730, 355));
        park(ovenInsideZone, 100000, 100000);
        ovenState = 2;
        dragItem = 1;
    }
    if (inside(bowlInOven)) {
        // (m3) the first move on the baked bowl
        if (ovenState == 4) {
            arrowAtOpenDoor(*this);
            swapImage(ovenButton, "step6_button2.png");
            ovenOpenDoorZone->setPosition(at(730, 355));
            ovenState = 5;
        }
        // (m4) the baked bowl leaves the oven in the hand
        if (ovenState == 5) {
            park(bowlInOven, 100000, 100000);
            ovenBowl->setVisible(true);
        } else {
            return;
        }
    }
    // (m5) the baked bowl follows the finger
    if (ovenState == 5) ovenBowl->setPosition(touchLocation);
}

void IceCreamMakerClass1::step6TouchEnded() {
    if (ovenState != 5) return;
    ovenBowl->setVisible(true);
    ovenBowl->setPosition(at(kBowlOnTable.x, kBowlOnTable.y));
    ovenState = 6;
}

void IceCreamMakerClass1::completeStep6() {
    unschedule("changeBowl");
    swapImage(bowlInOven, "step6_oven_back.png");
    bowlInOven->setOpacity(255);
    swapImage(ovenButton, "step6_button2.png");
    park(clockFace, 10000, 10000);
    park(clockHand, 10000, 10000);
    bakingDone = 1;
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    arrow->setRotation(180);
    arrow->setPosition(at(717, 46)); // fully on screen, pointing up at the door
    hintLabel->setString("Tap the oven door to open");
    after(0.1f, &M::arrowAnimation, "arrowAnimation");
}

void IceCreamMakerClass1::hideStep6() {
    for (engine::Node* n : {static_cast<engine::Node*>(oven), static_cast<engine::Node*>(ovenDoorZone),
                            static_cast<engine::Node*>(ovenButton), static_cast<engine::Node*>(ovenBowl),
                            static_cast<engine::Node*>(bowlInOven)})
        park(n, 100000, 100000);
}

// ---- 5. the oven clock -----------------------------------------------------------------------------------

void IceCreamMakerClass1::WatchAction() {
    closeTouchGate();
    const ClockStage* row = nullptr;
    for (const ClockStage& r : clockStages())
        if (r.stage == stage) row = &r;
    if (!row) return;
    playSound(kClockSound);
    if (row->hint) hintLabel->setString(row->hint);
    if (row->moveArrow) {
        arrow->stopAllActions();
        if (!std::isnan(row->arrowRotation)) arrow->setRotation(row->arrowRotation);
        park(arrow, row->arrowAt.x, row->arrowAt.y);
    }
    clockHand->setRotation(1);
    clockHand->runAction(engine::rotateBy(kClockTurn, 360));
    if (row->fadeBowl) schedule([this](float) { changeBowl(); }, kFadeTick, "changeBowl");
    for (const ClockTimer& t : row->timers)
        after(t.delay, t.fn, t.name);
}

void IceCreamMakerClass1::WatchAction1() {
    touchCheck();
    playSound("watch1.mp3");
}

void IceCreamMakerClass1::changeBowl() {
    if (stage != 7) return;
    const int lowered = bowlInOven->getOpacity() - kFadeStep;
    bowlInOven->setOpacity(static_cast<std::uint8_t>(lowered < 0 ? 0 : lowered));
}

// ---- 6. published state ----------------------------------------------------------------------------------

void IceCreamMakerClass1::publishSteps5And6(engine::Inspector& out) const {
    out.set("milkReady", milkReady);
    out.set("ovenState", ovenState);
    out.set("ovenClosedWithBowl", ovenClosedWithBowl);
    out.set("bakingDone", bakingDone);
    out.set("bowlInOvenOpacity", bowlInOven ? static_cast<int>(bowlInOven->getOpacity()) : 0);
}
