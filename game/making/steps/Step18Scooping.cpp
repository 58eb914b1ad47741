// Step 18, scooping and hand-over (stage 18): the scoop, the serving bowl, the ice ball, the finish button
// that replaces the making scene with the decoration scene.
#include "making/IceCreamMakerClass1.h"

#include "decoration/IceCreamMakerClass2.h"

namespace {

// The flavour's pictures of step 18 (stem "chocolate" / "fuzzypeach").
struct Step18Flavour {
    // Matched against the current flavour by byFlavour, so the ids here must be the ones the other
    // steps use: 5 goes with the chocolate pictures, 7 with the fuzzypeach ones.
    int id;
    const char* stem; // "step18_" + flavour word: frames 1 to 4 scoop, 5 emptied, 14 the loaded scoop
    // A whole file name, unlike the stem, because this picture has no frame number to add.
    const char* iceBall;
};

constexpr std::array<Step18Flavour, 2> kStep18Flavours{{
    {5, "step18_chocolate", "iceball_chocolate.png"},
    {7, "step18_fuzzypeach", "iceball_fuzzypeach.png"},
}};

// Joins the row's stem, the number and the extension without padding: flavour 7 with n = 14 gives
// "step18_fuzzypeach14.png".
std::string stemImage(int flavour, int n) {
    return std::string(IceCreamMakerClass1::byFlavour(kStep18Flavours, flavour).stem) + std::to_string(n) +
           ".png";
}

} // namespace

// The sprites start with chocolate pictures whatever the flavour is. showStep18 swaps the
// container and the loaded scoop, and step18TouchBegan swaps the ice ball as it is dropped, so any
// other flavoured sprite added here needs its own swap.
void IceCreamMakerClass1::createStep18() {
    releaseTextures();
    scoopedContainer = parkedSprite("step18_chocolate1.png", "scoopedContainer");
    loadedScoop = parkedSprite("step18_chocolate14.png", "loadedScoop");
    servingBowl = parkedSprite("step20_bowls1.png", "servingBowl");
    servingBowlFront = parkedSprite("step20_bowls2.png", "servingBowlFront");
    iceBall = parkedSprite("step20_chocolate.png", "iceBall");
    finishButton = parkedSprite("step18_next-1.png", "finishButton");
}

// The step runs on scoopState: 0 while the empty scoop waits or is dragged, 1 once it has met the
// container, 2 while the loaded scoop follows the finger, 3 when the ball lies in the bowl. This
// method does not set it, so it has to be 0 on entry.
void IceCreamMakerClass1::showStep18() {
    stage = 18;
    closeTouchGate();
    hintLabel->setString("Drag the the scoop to \nthe container");
    scoopSpoon->runAction(movesThrough(0.15f, {{1021, 190}, {921, 190}, {821, 190}}));
    swapImage(scoopedContainer, stemImage(flavour, 1));
    swapImage(loadedScoop, stemImage(flavour, 14));
    scoopedContainer->setPosition(at(269, 376));
    // The arrow stays below the HUD for the rest of the scene.
    arrow->setLocalZOrder(0);
    // Ends whatever movement the arrow still has, which would otherwise go on changing the
    // position set below. The arrow then waits hidden until arrowAnimation at 0.43 s, just after
    // touchCheck.
    arrow->stopAllActions();
    park(arrow, 100000, 10000);
    arrow->setPosition(at(814, 319));
    arrow->setVisible(false);
    after(0.42f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.43f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

// The tests run in order and read the state afresh, so one touch can drop the ball, clear the
// table and reach the finish button.
void IceCreamMakerClass1::step18TouchBegan() {
    if (scoopSpoon->getBoundingBox().containsPoint(touchLocation) && stage == 18 && scoopState == 0) {
        dragItem = 18;
        bounceArrowAt(311, 408);
    }
    // The drop is decided by where the loaded scoop is, not by where the finger lands.
    if (scoopState == 2 && loadedScoop->getBoundingBox().intersectsRect(servingBowl->getBoundingBox()) &&
        stage == 18 && dragItem == 19) {
        playSound("tach.mp3");
        iceBall->setPosition(at(726, 281));
        swapImage(iceBall, byFlavour(kStep18Flavours, flavour).iceBall);
        scoopState = 3;
    }
    // State 3 is not left again in this step, so later touches repeat the call; it sets the same
    // positions and hint each time.
    if (scoopState == 3) step18complete();
    // The same touch may also land on the finish button just shown.
    if (finishButton->getBoundingBox().containsPoint(touchLocation) && stage == 18)
        engine::Director::getInstance()->replaceScene(IceCreamMakerClass2::createScene());
}

void IceCreamMakerClass1::step18TouchMoved() {
    if (scoopState == 0 && dragItem == 18) scoopSpoon->setPosition(touchLocation);
    if (scoopState == 0 && scoopSpoon->getBoundingBox().intersectsRect(openContainer->getBoundingBox())) {
        // The scooping starts during the drag, the moment the scoop meets the container.
        arrow->stopAllActions();
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        park(openContainer, 100000, 100000);
        park(scoopSpoon, 100000, 100000);
        // Leaving state 0 keeps this block from running again on the next move, which then goes to
        // case 1 below.
        scoopState = 1;
        dragItem = 19;
        step18Animation();
        // Without the return, the switch would see state 1 in this same event and move on to
        // step18Animation1 before the scooping has been shown.
        return;
    }
    switch (scoopState) {
    case 2:
        // The loaded scoop is still parked when state 2 begins; the first move in that state
        // brings it under the finger, and the container shows its emptied picture from then on.
        loadedScoop->setLocalZOrder(1);
        loadedScoop->setPosition(touchLocation);
        swapImage(scoopedContainer, stemImage(flavour, 5));
        if (loadedScoop->getBoundingBox().intersectsRect(servingBowl->getBoundingBox())) dragItem = 19;
        break;
    case 1:
        arrow->stopAllActions();
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        step18Animation1();
        break;
    default:
        break;
    }
}

void IceCreamMakerClass1::step18TouchEnded() {
    if (scoopState == 2) hintLabel->setString("Tap on the scoop");
}

// Frames 1 to 4 at 0.2 s last 0.8 s and the bowls' four points at 0.15 s last 0.6 s, so both are
// over when touchCheck and setText come at 0.9 s.
void IceCreamMakerClass1::step18Animation() {
    closeTouchGate();
    hintLabel->setString(" ");
    releaseTextures();
    scoopedContainer->setPosition(at(269, 376));
    for (engine::Sprite* bowl : {servingBowl, servingBowlFront})
        bowl->runAction(movesThrough(0.15f, {{1021, 234}, {921, 234}, {821, 234}, {721, 234}}));
    swapImage(scoopedContainer, stemImage(flavour, 1));
    playFlipBook(scoopedContainer, frameRange(byFlavour(kStep18Flavours, flavour).stem, 1, 4), 0.2f);
    after(0.9f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.9f, &IceCreamMakerClass1::setText, "setText");
}

void IceCreamMakerClass1::step18Animation1() {
    closeTouchGate();
    releaseTextures();
    scoopState = 2;
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    arrow->setPosition(at(739, 414));
    arrow->setVisible(false);
    after(0.6f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.62f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

// Clears the table and brings in the finish button, whose box step18TouchBegan tests right after
// this call.
void IceCreamMakerClass1::step18complete() {
    hintLabel->setString(" ");
    park(scoopedContainer, 10000, 10000);
    loadedScoop->stopAllActions();
    park(loadedScoop, 10000, 10000);
    scoopSpoon->stopAllActions();
    park(scoopSpoon, 10000, 10000);
    park(containerLid, 10000, 10000);
    finishButton->setPosition(at(829, 161));
    arrow->stopAllActions();
    park(arrow, 10000, 10000);
}

void IceCreamMakerClass1::publishStep18(engine::Inspector& out) const {
    out.set("scoopState", scoopState);
}
