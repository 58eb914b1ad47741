// Step 18, scooping and hand-over (stage 18): the scoop, the serving bowl, the ice ball, the finish button
// that replaces the making scene with the decoration scene.
#include "making/steps/ScoopingStation.h"

namespace making {

namespace {

// The flavour's pictures of step 18 (stem "chocolate" / "fuzzypeach").
struct Step18Flavour {
    Flavour flavour;
    const char* stem; // "step18_" + flavour word: frames 1 to 4 scoop, 5 emptied, 14 the loaded scoop
    const char* iceBall;
};

constexpr std::array<Step18Flavour, 2> kStep18Flavours{{
    {Flavour::Chocolate, "step18_chocolate", "iceball_chocolate.png"},
    {Flavour::FuzzyPeach, "step18_fuzzypeach", "iceball_fuzzypeach.png"},
}};

std::string stemImage(Flavour flavour, int n) {
    return std::string(byFlavour(kStep18Flavours, flavour).stem) + std::to_string(n) + ".png";
}

// dragItem while the empty scoop is carried, and once the loaded scoop is (or meets the bowl).
constexpr int kDraggedScoop = 18;
constexpr int kDraggedLoadedScoop = 19;

} // namespace

void ScoopingStation::createStep18() {
    k.releaseTextures();
    scoopedContainer = k.parkedSprite("step18_chocolate1.png", "scoopedContainer");
    loadedScoop = k.parkedSprite("step18_chocolate14.png", "loadedScoop");
    servingBowl = k.parkedSprite("step20_bowls1.png", "servingBowl");
    servingBowlFront = k.parkedSprite("step20_bowls2.png", "servingBowlFront");
    iceBall = k.parkedSprite("step20_chocolate.png", "iceBall");
    finishButton = k.parkedSprite("step18_next-1.png", "finishButton");
}

void ScoopingStation::showStep18() {
    k.stage = stage::kScooping;
    k.closeTouchGate();
    k.showHint(Text::ScoopToContainer);
    from.scoopSpoon->run(k.movesThrough(0.15f, {{1021, 190}, {921, 190}, {821, 190}}));
    k.swapImage(scoopedContainer, stemImage(k.flavour, 1));
    k.swapImage(loadedScoop, stemImage(k.flavour, 14));
    scoopedContainer->setPosition(k.at(269, 376));
    // The arrow stays below the HUD for the rest of the scene.
    k.arrow->setZ(0);
    k.arrow->stopActions();
    Kitchen::park(k.arrow, parked::kFarLow);
    k.arrow->setPosition(k.at(814, 319));
    k.arrow->setVisible(false);
    k.after(0.42f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.43f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void ScoopingStation::step18TouchBegan() {
    const bool scooping = k.stage == stage::kScooping;
    if (k.touched(from.scoopSpoon) && scooping && scoopState == Scoop::Free) {
        k.dragItem = kDraggedScoop;
        k.bounceArrowAt(311, 408);
    }
    // The drop is decided by where the loaded scoop is, not by where the finger lands.
    if (scoopState == Scoop::Loaded && Kitchen::meets(loadedScoop, servingBowl) && scooping &&
        k.dragItem == kDraggedLoadedScoop) {
        k.playSound("tach.mp3");
        iceBall->setPosition(k.at(726, 281));
        k.swapImage(iceBall, byFlavour(kStep18Flavours, k.flavour).iceBall);
        scoopState = Scoop::InBowl;
    }
    if (scoopState == Scoop::InBowl) step18complete();
    // The same touch may also land on the finish button just shown.
    if (k.touched(finishButton) && scooping) k.serveIceCream();
}

bool ScoopingStation::takesTouchAt(engine::Point p) const {
    if (k.stage != stage::kScooping) return false;
    if (Kitchen::hits(finishButton, p)) return true;
    switch (scoopState) {
    case Scoop::Free:
        return Kitchen::hits(from.scoopSpoon, p);
    case Scoop::Scooping: // the first move scoops
        return Kitchen::hits(scoopedContainer, p);
    case Scoop::Loaded: // carried by the moves; over the bowl any touch drops it
        return Kitchen::hits(loadedScoop, p) ||
               (Kitchen::meets(loadedScoop, servingBowl) && k.dragItem == kDraggedLoadedScoop);
    case Scoop::InBowl:
        return true;
    }
    return false;
}

void ScoopingStation::step18TouchMoved() {
    if (scoopState == Scoop::Free && k.dragItem == kDraggedScoop)
        from.scoopSpoon->setPosition(k.touchLocation);
    if (scoopState == Scoop::Free && Kitchen::meets(from.scoopSpoon, from.openContainer)) {
        // The scooping starts during the drag, the moment the scoop meets the container.
        k.arrow->stopActions();
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        Kitchen::park(from.openContainer);
        Kitchen::park(from.scoopSpoon);
        scoopState = Scoop::Scooping;
        k.dragItem = kDraggedLoadedScoop;
        step18Animation();
        return;
    }
    if (scoopState == Scoop::Loaded) {
        loadedScoop->setZ(1);
        loadedScoop->setPosition(k.touchLocation);
        k.swapImage(scoopedContainer, stemImage(k.flavour, 5));
        if (Kitchen::meets(loadedScoop, servingBowl)) k.dragItem = kDraggedLoadedScoop;
    } else if (scoopState == Scoop::Scooping) {
        k.arrow->stopActions();
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        step18Animation1();
    }
}

void ScoopingStation::step18TouchEnded() {
    if (scoopState == Scoop::Loaded) k.showHint(Text::ScoopTap);
}

void ScoopingStation::step18Animation() {
    k.closeTouchGate();
    k.hintLabel->setText(" ");
    k.releaseTextures();
    scoopedContainer->setPosition(k.at(269, 376));
    for (engine::Sprite* bowl : {servingBowl, servingBowlFront})
        bowl->run(k.movesThrough(0.15f, {{1021, 234}, {921, 234}, {821, 234}, {721, 234}}));
    k.swapImage(scoopedContainer, stemImage(k.flavour, 1));
    k.playFlipBook(scoopedContainer, frameRange(byFlavour(kStep18Flavours, k.flavour).stem, 1, 4), 0.2f);
    k.after(0.9f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.9f, &Kitchen::setText, "setText");
}

void ScoopingStation::step18Animation1() {
    k.closeTouchGate();
    k.releaseTextures();
    scoopState = Scoop::Loaded;
    k.parkArrow();
    k.arrow->setPosition(k.at(739, 414));
    k.arrow->setVisible(false);
    k.after(0.6f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.62f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void ScoopingStation::step18complete() {
    k.hintLabel->setText(" ");
    Kitchen::park(scoopedContainer, parked::kNear);
    loadedScoop->stopActions();
    Kitchen::park(loadedScoop, parked::kNear);
    from.scoopSpoon->stopActions();
    Kitchen::park(from.scoopSpoon, parked::kNear);
    Kitchen::park(from.containerLid, parked::kNear);
    finishButton->setPosition(k.at(829, 161));
    k.arrow->stopActions();
    Kitchen::park(k.arrow, parked::kNear);
}

void ScoopingStation::publish(engine::Inspector& out) const {
    out.set("scoopState", static_cast<int>(scoopState));
}

} // namespace making
