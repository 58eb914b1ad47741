// Step 6, the oven (stage 7), and the bake on the oven clock.
#include "making/steps/OvenStation.h"

using engine::Point;

namespace making {

namespace {

struct OvenFlavour {
    Flavour flavour;
    const char* ovenBowl;
    const char* bowlInOven;
    Text doorOpenHint;
};
constexpr std::array<OvenFlavour, 2> kOvenFlavours{{
    {Flavour::Chocolate, "step6_chocolate.png", "step6_oven_chocolate.png", Text::OvenBowlChocolate},
    {Flavour::FuzzyPeach, "step6_fuzzypeach.png", "step6_oven_fuzzypeach.png", Text::OvenBowlPeach},
}};

const std::vector<std::string> kDoorOpens{"step6_oven1.png", "step6_oven2.png"};
const std::vector<std::string> kDoorCloses{"step6_oven2.png", "step6_oven1.png"};

// The baked bowl always lands here on the table.
constexpr Point kBowlOnTable{221, 234};
// Where the oven stands, and each frame of its door's flip-books.
constexpr Point kOvenAt{760, 258};
constexpr float kDoorFrameSeconds = 0.2f;
// The arrow over the open door, its tip on the door's top edge, left of the mixer on the shelf.
constexpr Point kArrowAtOpenDoor{700, 457};
// The bake's fade: 13 of opacity every 0.5 s.
constexpr float kFadeTick = 0.5f;
constexpr int kFadeStep = 13;
// dragItem while the bowl is inside with the door open, and once the door is closed on it.
constexpr int kBowlInside = 1;
constexpr int kDoorClosedOnBowl = 2;

// The arrow sways for ever between two design points, `seconds` per leg, after a stop and park.
void swayArrowBetween(Kitchen& k, float rotation, Point a, Point b, float seconds) {
    k.parkArrow();
    k.arrow->setRotation(rotation);
    k.arrow->setPosition(k.at(a));
    k.swayArrow(a, b, seconds);
}

// The arrow points at the open door from above and bounces.
void arrowAtOpenDoor(Kitchen& k) {
    k.showHint(Text::OvenDoorClose);
    k.parkArrow();
    k.arrow->setRotation(0);
    k.bounceArrowAt(kArrowAtOpenDoor.x, kArrowAtOpenDoor.y);
}

} // namespace

void OvenStation::createStep6() {
    k.releaseTextures();
    oven = k.parkedSprite("step6_oven1.png", "oven");
    ovenButton = k.parkedSprite("step6_button2.png", "ovenButton");
    ovenDoorZone = k.parkedSprite("oven_trans.png", "ovenDoorZone");
    ovenOpenDoorZone = k.parkedSprite("step6_oven_trans.png", "ovenOpenDoorZone");
    ovenInsideZone = k.parkedSprite("oven_in_trans.png", "ovenInsideZone");
    ovenBowl = k.parkedSprite("step6_chocolate.png", "ovenBowl");
    bowlInOven = k.parkedSprite("step6_oven_in.png", "bowlInOven");
    ovenGlass = k.parkedSprite("step6_oven_glass.png", "ovenGlass");
    ovenGlow = k.parkedSprite("step6_oven4.png", "ovenGlow");
    k.clockFace = k.parkedSprite("watch1.png", "clockFace");
    k.clockHand = k.parkedSprite("watch2.png", "clockHand");
    k.clockHand->setPivot({0.5f, 0.0f});
}

void OvenStation::showStep6() {
    k.releaseTextures();
    k.stage = stage::kOven;
    k.closeTouchGate();
    k.hide(stage::kCondensedMilk);
    const OvenFlavour& f = byFlavour(kOvenFlavours, k.flavour);
    k.swapImage(ovenBowl, f.ovenBowl);
    k.swapImage(bowlInOven, f.bowlInOven);
    k.showHint(Text::OvenDoorOpen);
    ovenBowl->setPosition(k.at(kBowlOnTable));
    oven->run(k.movesThrough(0.15f, {{1021, 258}, {860, 258}, kOvenAt}));
    ovenDoorZone->run(k.movesThrough(0.15f, {{1021, 115}, {921, 115}, {721, 115}}));
    ovenButton->run(k.movesThrough(0.15f, {{1021, 208}, {954, 208}}));
    k.parkArrow();
    k.arrow->setRotation(180);
    k.arrow->setPosition(k.at(717, 46)); // fully on screen, pointing up at the door
    k.after(0.42f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.43f, &Kitchen::arrowAnimation, "arrowAnimation");
}

// ---- touches: one case per door or switch state, tested in this order on the same touch ------------------

void OvenStation::openDoorFirst() {
    k.showHint(byFlavour(kOvenFlavours, k.flavour).doorOpenHint);
    k.arrow->stopActions();
    k.arrow->setRotation(0);
    k.bounceArrowAt(244, 408);
    k.playFlipBook(oven, kDoorOpens, kDoorFrameSeconds);
    ovenInsideZone->setPosition(k.at(725, 230));
    Kitchen::park(ovenDoorZone);
    ovenState = Oven::DoorOpen;
}

void OvenStation::closeDoorOnBowl() {
    k.showHint(Text::OvenTurnOn);
    swayArrowBetween(k, 0, {956, 278}, {956, 320}, 1.0f);
    k.playFlipBook(oven, kDoorCloses, kDoorFrameSeconds);
    glassFollowsTheDoor(true);
    Kitchen::park(ovenOpenDoorZone);
    ovenDoorZone->setPosition(k.at(721, 115));
    k.dragItem = kDoorClosedOnBowl;
    ovenClosedWithBowl = true;
}

void OvenStation::glassFollowsTheDoor(bool shut) {
    ovenGlass->stopActions();
    ovenGlass->run(engine::chain(engine::delay(kDoorFrameSeconds), engine::call([this, shut] {
                                     if (shut)
                                         ovenGlass->setPosition(k.at(kOvenAt));
                                     else
                                         Kitchen::park(ovenGlass);
                                 })));
}

void OvenStation::switchOn() {
    k.hintLabel->setText(" ");
    k.swapImage(ovenButton, "step6_button1.png");
    ovenGlow->setPosition(k.at(760, 257));
    k.clockFace->setPosition(k.at(774, 471));
    k.clockHand->setPosition(k.at(775, 432));
    k.WatchAction();
    ovenState = Oven::Baking;
}

void OvenStation::openDoorAfterBake() {
    k.showHint(Text::OvenBowlOut);
    swayArrowBetween(k, 135, {784, 153}, {811, 133}, 1.0f);
    k.playFlipBook(oven, kDoorOpens, kDoorFrameSeconds);
    k.swapImage(ovenBowl, "step6_oven_back1.png");
    k.swapImage(bowlInOven, "step6_oven_back.png");
    Kitchen::park(ovenGlow);
    glassFollowsTheDoor(false);
    Kitchen::park(ovenDoorZone);
    ovenState = Oven::OpenAgain;
}

void OvenStation::closeEmptyOven() {
    k.parkArrow();
    k.swapImage(oven, "step6_oven1.png");
    Kitchen::park(ovenOpenDoorZone);
    k.showAfter(1.0f, stage::kMixture, "showStep8");
}

void OvenStation::step6TouchBegan() {
    if (k.touched(ovenDoorZone) && k.stage == stage::kOven && ovenState == Oven::Closed) openDoorFirst();
    if (k.touched(ovenOpenDoorZone) && k.dragItem == kBowlInside) closeDoorOnBowl();
    if (k.touched(ovenButton) && k.stage == stage::kOven && ovenState == Oven::BowlInside &&
        ovenClosedWithBowl)
        switchOn();
    if (k.touched(ovenDoorZone) && ovenState == Oven::Baking && bakingDone) openDoorAfterBake();
    if (k.touched(ovenOpenDoorZone) && ovenState == Oven::OnTable) closeEmptyOven();
}

bool OvenStation::takesTouchAt(engine::Point p) const {
    const bool inOven = k.stage == stage::kOven;
    const bool onDoor = Kitchen::hits(ovenDoorZone, p);
    const bool onOpenDoor = Kitchen::hits(ovenOpenDoorZone, p);
    return (onDoor && inOven && ovenState == Oven::Closed) || (onOpenDoor && k.dragItem == kBowlInside) ||
           (Kitchen::hits(ovenButton, p) && inOven && ovenState == Oven::BowlInside && ovenClosedWithBowl) ||
           (onDoor && ovenState == Oven::Baking && bakingDone) ||
           (onOpenDoor && ovenState == Oven::OnTable) ||
           // The two carries start with the first move on the bowl.
           (Kitchen::hits(ovenBowl, p) && ovenState == Oven::DoorOpen) ||
           (Kitchen::hits(bowlInOven, p) && ovenState == Oven::OpenAgain);
}

void OvenStation::carryBowlIn() {
    arrowAtOpenDoor(k);
    Kitchen::park(ovenBowl);
    ovenBowl->setVisible(false);
    bowlInOven->setPosition(k.at(755, 250));
    bowlInOven->setScale(k.meanScale(0.6f));
    ovenOpenDoorZone->setPosition(k.at(730, 355));
    Kitchen::park(ovenInsideZone);
    ovenState = Oven::BowlInside;
    k.dragItem = kBowlInside;
}

void OvenStation::step6TouchMoved() {
    // Carrying the bowl to the oven.
    if (k.touched(ovenBowl) && ovenState == Oven::DoorOpen) {
        swayArrowBetween(k, 135, {784, 153}, {811, 133}, 1.0f);
        if (ovenBowl->isVisible()) {
            k.hintLabel->setText(" ");
            ovenBowl->setPosition(k.touchLocation);
        }
    }
    // The bowl reaches the inside of the oven.
    if (Kitchen::meets(ovenBowl, ovenInsideZone) && ovenState == Oven::DoorOpen) carryBowlIn();
    if (k.touched(bowlInOven)) {
        // The first move on the baked bowl.
        if (ovenState == Oven::OpenAgain) {
            arrowAtOpenDoor(k);
            k.swapImage(ovenButton, "step6_button2.png");
            ovenOpenDoorZone->setPosition(k.at(730, 355));
            ovenState = Oven::Carried;
        }
        // The baked bowl leaves the oven in the hand.
        if (ovenState != Oven::Carried) return;
        Kitchen::park(bowlInOven);
        ovenBowl->setVisible(true);
    }
    // The baked bowl follows the finger.
    if (ovenState == Oven::Carried) ovenBowl->setPosition(k.touchLocation);
}

void OvenStation::step6TouchEnded() {
    if (ovenState != Oven::Carried) return;
    ovenBowl->setVisible(true);
    ovenBowl->setPosition(k.at(kBowlOnTable));
    ovenState = Oven::OnTable;
}

// ---- the bake ---------------------------------------------------------------------------------------------

std::optional<ClockRun> OvenStation::clockRun() {
    ClockRun run;
    run.parkArrowAt = parked::kFar;
    run.timers = {
        {kFadeTick, "changeBowl", [this] { changeBowl(); }, true},
        {6.0f, "WatchAction1", [this] { k.WatchAction1(); }},
        {7.0f, "completeStep6", [this] { completeStep6(); }},
    };
    return run;
}

void OvenStation::changeBowl() {
    if (k.stage != stage::kOven) return;
    const int lowered = bowlInOven->opacity() - kFadeStep;
    bowlInOven->setOpacity(static_cast<std::uint8_t>(lowered < 0 ? 0 : lowered));
}

void OvenStation::completeStep6() {
    k.cancelTimer("changeBowl");
    k.swapImage(bowlInOven, "step6_oven_back.png");
    bowlInOven->setOpacity(255);
    k.swapImage(ovenButton, "step6_button2.png");
    k.parkClock(parked::kNear);
    bakingDone = true;
    k.parkArrow();
    k.arrow->setRotation(180);
    k.arrow->setPosition(k.at(717, 46)); // fully on screen, pointing up at the door
    k.showHint(Text::OvenDoorOpen);
    k.after(0.1f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void OvenStation::hideStep6() {
    bakingDone = false;
    for (engine::Node* n : std::initializer_list<engine::Node*>{oven, ovenDoorZone, ovenButton, ovenBowl,
                                                                bowlInOven, ovenGlass})
        Kitchen::park(n);
}

void OvenStation::publish(engine::Inspector& out) const {
    out.set("ovenState", static_cast<int>(ovenState));
    out.set("ovenClosedWithBowl", ovenClosedWithBowl ? 1 : 0);
    out.set("bakingDone", bakingDone ? 1 : 0);
    out.set("bowlInOvenOpacity", bowlInOven ? static_cast<int>(bowlInOven->opacity()) : 0);
}

} // namespace making
