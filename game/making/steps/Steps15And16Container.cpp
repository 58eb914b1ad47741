// Steps 15 and 16, container (stage 15; closing the lid has no stage of its own): lid off, the mixed bowl
// over the container, the pour, the lid back on.
#include "making/IceCreamMakerClass1.h"

using engine::Vec2;

namespace {

// The flavour's pictures of steps 15 and 16 (stem "choclate" / "fuzzypeach").
struct Step15Flavour {
    int id;
    const char* mixedBowl;
    const char* stem;
    const char* filledOpen;
    const char* filledClosed;
};

constexpr std::array<Step15Flavour, 2> kStep15Flavours{{
    {5, "step14_choclate_mixer_flavour20.png", "step15_choclate_box", "step16_choclate_box1.png",
     "step16_choclate_box2.png"},
    {7, "step14_fuzzypeach_mixer_flavour20.png", "step15_fuzzypeach_box", "step16_fuzzypeach_box1.png",
     "step16_fuzzypeach_box2.png"},
}};

constexpr Vec2 kMixedBowlHome{785, 219};
constexpr Vec2 kMixedBowlOverContainer{427, 471};
constexpr Vec2 kOpenContainer{261, 233};
// The lid taken off the tub lies turned over on the counter in front of it, wholly on screen (the lid's
// picture draws it 27 above its centre, so turned by 180 it lies at y 90, x 255 to 585).
constexpr Vec2 kLidBesideContainer{420, 117};
// The arrow over the lid's right end, clear of the tub.
constexpr Vec2 kArrowAtLid{520, 157};

} // namespace

void IceCreamMakerClass1::createStep15() {
    releaseTextures();
    mixedBowl = parkedSprite("step14_choclate_mixer_flavour20.png", "mixedBowl");
    closedContainer = parkedSprite("close_box.png", "closedContainer");
    containerLid = parkedSprite("open_box1.png", "containerLid");
    containerLid->setRotation(180.0f);
    openContainer = parkedSprite("open_box2.png", "openContainer");
    containerPour = parkedSprite("step15_choclate_box1.png", "containerPour");
}

void IceCreamMakerClass1::showStep15() {
    releaseTextures();
    stage = 15;
    closeTouchGate();
    hideStep14();
    swapImage(mixedBowl, byFlavour(kStep15Flavours, flavour).mixedBowl);
    mixedBowl->runAction(engine::sequence(engine::moveTo(0.2f, at(313, 355)),
                                          engine::moveTo(0.2f, at(kMixedBowlHome.x, kMixedBowlHome.y))));
    after(0.5f, &IceCreamMakerClass1::showStep15_1, "showStep15_1");
}

void IceCreamMakerClass1::showStep15_1() {
    closeTouchGate();
    hintLabel->setString("Tap on the container to open");
    closedContainer->runAction(engine::sequence(engine::moveTo(0.3f, at(921, 444)),
                                                engine::moveTo(0.3f, at(262, 236)),
                                                engine::scaleTo(0.2f, meanScale(1.0f))));
    arrow->stopAllActions();
    arrow->setRotation(0.0f);
    arrow->setPosition(at(307, 443));
    arrow->setVisible(false);
    after(0.8f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.8f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

void IceCreamMakerClass1::step15TouchBegan() {
    if (containerState == 0) {
        // The first tap on the closed container only takes the lid off.
        if (closedContainer->getBoundingBox().containsPoint(touchLocation) && stage == 15) {
            hintLabel->setString("Drag the cream mixture bowl \nto the container");
            bounceArrowAt(791, 394);
            park(closedContainer, 100000, 100000);
            containerLid->setPosition(at(kLidBesideContainer.x, kLidBesideContainer.y));
            openContainer->setPosition(at(kOpenContainer.x, kOpenContainer.y));
            containerState = 1;
        }
        return;
    }
    const bool onBowl = mixedBowl->getBoundingBox().containsPoint(touchLocation);
    if (onBowl && stage == 15 && containerState == 1) {
        bounceArrowAt(307, 443);
        containerState = 2;
    }
    if (onBowl && stage == 15 && containerState == 3) createStep15Animation();
    if (containerLid->getBoundingBox().containsPoint(touchLocation) && stage == 15 && containerState == 4)
        createStep15Animation2();
}

void IceCreamMakerClass1::step15TouchMoved() {
    if (containerState == 2) {
        mixedBowl->setLocalZOrder(1);
        mixedBowl->setPosition(touchLocation);
    }
    // Tested on every move: the bowl at rest lies clear of the zone, so only a carried bowl meets it.
    if (mixedBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()) && stage == 15) {
        hintLabel->setString("Tap to pour");
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        mixedBowl->setLocalZOrder(0);
        mixedBowl->setPosition(at(kMixedBowlOverContainer.x, kMixedBowlOverContainer.y));
        containerState = 3;
    }
}

void IceCreamMakerClass1::step15TouchEnded() {
    if (mixedBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()))
        mixedBowl->setPosition(at(kMixedBowlOverContainer.x, kMixedBowlOverContainer.y));
    else if (containerState != 4)
        mixedBowl->setPosition(at(kMixedBowlHome.x, kMixedBowlHome.y));
}

void IceCreamMakerClass1::createStep15Animation() {
    const Step15Flavour& f = byFlavour(kStep15Flavours, flavour);
    closeTouchGate();
    hintLabel->setString(" ");
    park(mixedBowl, 100000, 100000);
    park(openContainer, 100000, 100000);
    containerPour->setPosition(at(363, 377));
    swapImage(containerPour, std::string(f.stem) + "1.png");
    playFlipBook(containerPour, frameRange(f.stem, 1, 21), 0.2f);
    after(3.15f, &IceCreamMakerClass1::createStep15Animation1, "createStep15Animation1");
    containerState = 4;
    arrow->stopAllActions();
    arrow->setPosition(at(kArrowAtLid.x, kArrowAtLid.y));
    after(3.15f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
    after(3.15f, &IceCreamMakerClass1::setText, "setText");
}

void IceCreamMakerClass1::createStep15Animation1() {
    releaseTextures();
    containerState = 4;
    touchCheck();
    // The pour's last frames play on the parked sprite.
    park(containerPour, 100000, 100000);
    swapImage(openContainer, byFlavour(kStep15Flavours, flavour).filledOpen);
    openContainer->setPosition(at(kOpenContainer.x, kOpenContainer.y));
}

void IceCreamMakerClass1::createStep15Animation2() {
    // The gate stays open: with the lid and the bowl parked no stage 15 touch can act until step 17.
    park(containerLid, 10000, 10000);
    swapImage(openContainer, byFlavour(kStep15Flavours, flavour).filledClosed);
    after(0.5f, &IceCreamMakerClass1::showStep17, "showStep17");
}

void IceCreamMakerClass1::publishSteps15And16(engine::Inspector& out) const {
    out.set("containerState", containerState);
}
