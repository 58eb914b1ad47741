// Steps 15 and 16, container (stage 15): lid off, the mixed bowl over the container, the pour, the lid back
// on.
#include "making/steps/ContainerStation.h"

using engine::Point;

namespace making {

namespace {

// The flavour's pictures of steps 15 and 16 (stem "choclate" / "fuzzypeach").
struct Step15Flavour {
    Flavour flavour;
    const char* mixedBowl;
    const char* stem;
    const char* filledOpen;
    const char* filledClosed;
};

constexpr std::array<Step15Flavour, 2> kStep15Flavours{{
    {Flavour::Chocolate, "step14_choclate_mixer_flavour20.png", "step15_choclate_box",
     "step16_choclate_box1.png", "step16_choclate_box2.png"},
    {Flavour::FuzzyPeach, "step14_fuzzypeach_mixer_flavour20.png", "step15_fuzzypeach_box",
     "step16_fuzzypeach_box1.png", "step16_fuzzypeach_box2.png"},
}};

constexpr Point kMixedBowlHome{785, 219};
constexpr Point kMixedBowlOverContainer{427, 471};
constexpr Point kOpenContainer{261, 233};
// The lid taken off the tub lies turned over on the counter in front of it, wholly on screen (the lid's
// picture draws it 27 above its centre, so turned by 180 it lies at y 90, x 255 to 585).
constexpr Point kLidAside{420, 117};
// The arrow over the lid's right end, clear of the tub.
constexpr Point kArrowAtLid{520, 157};

} // namespace

void ContainerStation::createStep15() {
    k.releaseTextures();
    mixedBowl = k.parkedSprite("step14_choclate_mixer_flavour20.png", "mixedBowl");
    closedContainer = k.parkedSprite("close_box.png", "closedContainer");
    containerLid = k.parkedSprite("open_box1.png", "containerLid");
    containerLid->setRotation(180.0f);
    openContainer = k.parkedSprite("open_box2.png", "openContainer");
    containerPour = k.parkedSprite("step15_choclate_box1.png", "containerPour");
}

void ContainerStation::standOnShelf() {
    closedContainer->setPosition(k.at(921, 444));
    closedContainer->setScale(k.meanScale(0.3f));
}

void ContainerStation::showStep15() {
    engine::Sprite* bowl = mixedBowl;
    k.releaseTextures();
    k.stage = stage::kContainer;
    k.closeTouchGate();
    k.hide(stage::kElectricMixer);
    k.swapImage(bowl, byFlavour(kStep15Flavours, k.flavour).mixedBowl);
    bowl->run(
        engine::chain(engine::slideTo(0.2f, k.at(313, 355)), engine::slideTo(0.2f, k.at(kMixedBowlHome))));
    after(0.5f, &ContainerStation::showStep15_1, "showStep15_1");
}

void ContainerStation::showStep15_1() {
    k.closeTouchGate();
    k.showHint(Text::ContainerOpen);
    closedContainer->run(engine::chain(engine::slideTo(0.3f, k.at(921, 444)),
                                       engine::slideTo(0.3f, k.at(262, 236)),
                                       engine::growTo(0.2f, k.meanScale(1.0f))));
    k.arrow->stopActions();
    k.arrow->setRotation(0.0f);
    k.arrow->setPosition(k.at(307, 443));
    k.arrow->setVisible(false);
    k.after(0.8f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.8f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void ContainerStation::step15TouchBegan() {
    if (containerState == Container::Closed) {
        // The first tap on the closed container only takes the lid off.
        if (k.touched(closedContainer) && k.stage == stage::kContainer) {
            k.showHint(Text::ContainerFill);
            k.bounceArrowAt(791, 394);
            Kitchen::park(closedContainer);
            containerLid->setPosition(k.at(kLidAside));
            openContainer->setPosition(k.at(kOpenContainer));
            containerState = Container::Open;
        }
        return;
    }
    const bool onBowl = k.touched(mixedBowl);
    if (onBowl && k.stage == stage::kContainer && containerState == Container::Open) {
        k.bounceArrowAt(307, 443);
        containerState = Container::BowlGrabbed;
    }
    if (onBowl && k.stage == stage::kContainer && containerState == Container::BowlOver)
        createStep15Animation();
    if (k.touched(containerLid) && k.stage == stage::kContainer && containerState == Container::Poured)
        createStep15Animation2();
}

bool ContainerStation::takesTouchAt(engine::Point p) const {
    if (k.stage != stage::kContainer) return false;
    switch (containerState) {
    case Container::Closed:
        return Kitchen::hits(closedContainer, p);
    case Container::Open:
    case Container::BowlGrabbed: // the moved case carries the grabbed bowl
    case Container::BowlOver:
        return Kitchen::hits(mixedBowl, p);
    case Container::Poured:
        return Kitchen::hits(containerLid, p);
    }
    return false;
}

void ContainerStation::step15TouchMoved() {
    engine::Sprite* bowl = mixedBowl;
    if (containerState == Container::BowlGrabbed) {
        bowl->setZ(1);
        bowl->setPosition(k.touchLocation);
    }
    // Tested on every move: the bowl at rest lies clear of the zone, so only a carried bowl meets it.
    if (Kitchen::meets(bowl, k.refrigeratorTrans4) && k.stage == stage::kContainer) {
        k.showHint(Text::TapToPour);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        bowl->setZ(0);
        bowl->setPosition(k.at(kMixedBowlOverContainer));
        containerState = Container::BowlOver;
    }
}

void ContainerStation::step15TouchEnded() {
    engine::Sprite* bowl = mixedBowl;
    if (Kitchen::meets(bowl, k.refrigeratorTrans4))
        bowl->setPosition(k.at(kMixedBowlOverContainer));
    else if (containerState != Container::Poured)
        bowl->setPosition(k.at(kMixedBowlHome));
}

void ContainerStation::createStep15Animation() {
    const Step15Flavour& f = byFlavour(kStep15Flavours, k.flavour);
    k.closeTouchGate();
    k.hintLabel->setText(" ");
    Kitchen::park(mixedBowl);
    Kitchen::park(openContainer);
    containerPour->setPosition(k.at(363, 377));
    k.swapImage(containerPour, std::string(f.stem) + "1.png");
    k.playFlipBook(containerPour, frameRange(f.stem, 1, 21), 0.2f);
    after(3.15f, &ContainerStation::createStep15Animation1, "createStep15Animation1");
    containerState = Container::Poured;
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(kArrowAtLid));
    k.after(3.15f, &Kitchen::arrowAnimation, "arrowAnimation");
    k.after(3.15f, &Kitchen::setText, "setText");
}

void ContainerStation::createStep15Animation1() {
    k.releaseTextures();
    containerState = Container::Poured;
    k.touchCheck();
    // The pour's last frames play on the parked sprite.
    Kitchen::park(containerPour);
    k.swapImage(openContainer, byFlavour(kStep15Flavours, k.flavour).filledOpen);
    openContainer->setPosition(k.at(kOpenContainer));
}

void ContainerStation::createStep15Animation2() {
    // The gate stays open: with the lid and the bowl parked no stage 15 touch can act until step 17.
    Kitchen::park(containerLid, parked::kNear);
    k.swapImage(openContainer, byFlavour(kStep15Flavours, k.flavour).filledClosed);
    k.showAfter(0.5f, stage::kRefrigerator, "showStep17");
}

void ContainerStation::publish(engine::Inspector& out) const {
    out.set("containerState", static_cast<int>(containerState));
}

} // namespace making
