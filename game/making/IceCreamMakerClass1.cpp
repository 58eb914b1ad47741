// The making scene's frame: creation, init (frame nodes, chooser, the stations in their table's order), the
// home and menu buttons, the flavour chooser, touch dispatch by stage behind the touch gate, and the
// published state.
#include "making/IceCreamMakerClass1.h"

#include "app/Design.h"
#include "app/Globals.h"
#include "app/SceneHelper.h"
#include "app/SceneTable.h"
#include "bridge/demoClass.h"
#include "making/steps/CondensedMilkStation.h"
#include "making/steps/ContainerStation.h"
#include "making/steps/CreamFoldStation.h"
#include "making/steps/ElectricMixerStation.h"
#include "making/steps/ExtractStation.h"
#include "making/steps/FlavourPowderStation.h"
#include "making/steps/FruitPiecesStation.h"
#include "making/steps/HotWaterStation.h"
#include "making/steps/MixtureStation.h"
#include "making/steps/OvenStation.h"
#include "making/steps/RefrigeratorStation.h"
#include "making/steps/SaltStation.h"
#include "making/steps/ScoopingStation.h"
#include "making/steps/SecondWhiskStation.h"
#include "making/steps/WhippedCreamStation.h"
#include "making/steps/WhiskStation.h"

using making::Kitchen;
using making::parked::kFar;

namespace {

// The kitchen's stations in build order: this order decides how nodes of equal z-order are drawn (later on
// top). A new step is one station and one row here.
using MakeStation = std::unique_ptr<making::Station> (*)(Kitchen&);
// Every instantiation has the same signature, so stations of different types fit one table of
// plain function pointers. It only constructs the station around the shared kitchen; the nodes
// come later, when buildStations calls build().
template <class S> std::unique_ptr<making::Station> newStation(Kitchen& k) {
    return std::make_unique<S>(k);
}
// The rows do not follow the step numbers: the oven (step 6) is built after scooping (step 18), so
// at equal z its nodes lie over those of the rows above it. handOverObjects finds stations by
// type, not by row.
constexpr MakeStation kStations[] = {
    newStation<making::FlavourPowderStation>, // step 1
    newStation<making::HotWaterStation>,      // step 2
    newStation<making::WhiskStation>,         // step 3
    newStation<making::FruitPiecesStation>,   // step 4
    newStation<making::CondensedMilkStation>, // step 5
    newStation<making::MixtureStation>,       // step 8
    newStation<making::ExtractStation>,       // step 9
    newStation<making::WhippedCreamStation>,  // step 12
    newStation<making::ContainerStation>,     // steps 15 and 16
    newStation<making::RefrigeratorStation>,  // step 17
    newStation<making::ScoopingStation>,      // step 18
    newStation<making::OvenStation>,          // step 6
    newStation<making::SecondWhiskStation>,   // step 11
    newStation<making::CreamFoldStation>,     // step 13
    newStation<making::ElectricMixerStation>, // step 14
    newStation<making::SaltStation>,          // step 10 (builds nothing)
};

// Where the home and menu buttons and the chooser sit (design), and the gap between the two flavour buttons.
constexpr engine::Point kHomeButtonAt{963, 680};
constexpr engine::Point kChooserAt{512, 384};
constexpr float kFlavourGap = 100.0f;
// The chooser and the home button come alive this long after init.
constexpr float kChooserDelay = 1.6f;
// The hint label: font, size, box, and its distance below the top of the layout.
const char* const kHintFont = "Arial Rounded MT Bold";
constexpr float kHintSize = 40.0f;
constexpr engine::Size kHintBox{590.0f, 115.0f};
// The box keeps a margin from the window's left edge, so a line that fills it neither is cut nor touches the
// edge (centred at x 311, not 290).
constexpr float kHintMargin = 16.0f;
// 16 + 590 / 2 = 311, so the box runs from x 16 to x 606. Deriving the centre from the box keeps
// the left margin when the box width changes.
constexpr float kHintX = kHintMargin + kHintBox.width / 2.0f;
// In a layout 768 high the label's centre is at y 693, nearly level with the flavour title at y
// 695, which chooseFlavour parks before the first step is shown.
constexpr float kHintBelowTop = 75.0f;
// The fade to the next scene when the home or the menu button leaves the kitchen.
constexpr float kLeaveFade = 0.1f;

// What each station builds and passes on, and the frame's sprites that stations use, gathered once every
// station is built.
struct Passed {
    // Grouped by the step that supplies the objects, not by the one that receives them. Steps 5,
    // 10, 14 and 18 take objects but have no entry, since nothing is collected from them.
    making::FlavourPowderStation::Passes step1;
    making::HotWaterStation::Passes step2;
    making::WhiskStation::Passes step3;
    making::FruitPiecesStation::Passes step4;
    making::MixtureStation::Passes step8;
    making::ExtractStation::Passes step9;
    making::SecondWhiskStation::Passes step11;
    making::WhippedCreamStation::Passes step12;
    making::CreamFoldStation::Passes step13;
    making::ContainerStation::Passes step15;
    making::RefrigeratorStation::Passes step17;
    // These three are built by buildFrameSprites, not by a station. They go to steps 9, 11 and 17
    // in this order.
    engine::Sprite* step9Chocolate01;
    engine::Sprite* saltBottle;
    engine::Sprite* refrigerator;
};

// Hands steps 1 to 10 the objects they move, re-image or park.
void handOverToEarlySteps(IceCreamMakerClass1& scene, const Passed& p) {
    // The braces name each field of the receiving station's struct. A field left out still
    // compiles and gets its default, which is null for a pointer without an initialiser, so a new
    // field in a station's struct needs its entry here as well.
    scene.station<making::HotWaterStation>().take({.flavourPack = p.step1.flavourPack});
    scene.station<making::WhiskStation>().take(
        {.emptyBowls = p.step1.emptyBowls, .powderBowl = p.step2.powderBowl});
    // The whisk that step 3 built is also handed to step 11. Both stations hold the same node, so
    // a position or picture that one of them sets is what the other finds.
    scene.station<making::FruitPiecesStation>().take({.whisk = p.step3.whisk});
    scene.station<making::CondensedMilkStation>().take({.fruitPieces = p.step4.fruitPieces,
                                                        .pieceBowl = p.step4.pieceBowl,
                                                        .pieceBowlRim = p.step4.pieceBowlRim,
                                                        .piecePlate = p.step4.piecePlate,
                                                        .piecePlateFront = p.step4.piecePlateFront});
    scene.station<making::MixtureStation>().take({.mixtureBowl = p.step3.mixtureBowl});
    scene.station<making::ExtractStation>().take({.mixturePour = p.step8.mixturePour,
                                                  .bakedBowl1 = p.step8.bakedBowl1,
                                                  .bakedBowl2 = p.step8.bakedBowl2,
                                                  .bakedBowl3 = p.step8.bakedBowl3,
                                                  .step9Chocolate01 = p.step9Chocolate01});
    // This station builds nothing of its own; the bowl and the shaker it is given here both come
    // from step 9.
    scene.station<making::SaltStation>().take(
        {.extractBowl = p.step9.extractBowl, .saltShaker = p.step9.saltShaker});
}

// Hands steps 11 to 18 the objects they move, re-image or park.
void handOverToLateSteps(IceCreamMakerClass1& scene, const Passed& p) {
    // This step draws on four earlier stations and the frame. Several of these nodes, such as
    // whiskZone and bowlRim, are also handed to other late steps, so a change to how one is left
    // at the end of a step can show up in another.
    scene.station<making::SecondWhiskStation>().take({.whisk = p.step3.whisk,
                                                      .whiskZone = p.step3.whiskZone,
                                                      .pieceBowlRim = p.step4.pieceBowlRim,
                                                      .bakedBowl3 = p.step8.bakedBowl3,
                                                      .extractBowl = p.step9.extractBowl,
                                                      .saltShaker = p.step9.saltShaker,
                                                      .bowlRim = p.step9.bowlRim,
                                                      .saltBottle = p.saltBottle});
    scene.station<making::WhippedCreamStation>().take({.whiskZone = p.step3.whiskZone,
                                                       .pieceBowlRim = p.step4.pieceBowlRim,
                                                       .bakedBowl3 = p.step8.bakedBowl3,
                                                       .bowlRim = p.step9.bowlRim});
    scene.station<making::CreamFoldStation>().take({.bowlRim = p.step9.bowlRim,
                                                    .whiskBowl = p.step11.whiskBowl,
                                                    .creamBowl = p.step12.creamBowl,
                                                    .electricMixer = p.step12.electricMixer,
                                                    .mixerSwitch = p.step12.mixerSwitch});
    // The mixer and its switch are built by step 12 and also pass through step 13's hands, so this
    // step works on them in whatever state those steps leave them.
    scene.station<making::ElectricMixerStation>().take({.whiskZone = p.step3.whiskZone,
                                                        .extractBowl = p.step9.extractBowl,
                                                        .whiskBowl = p.step11.whiskBowl,
                                                        .creamBowl = p.step12.creamBowl,
                                                        .electricMixer = p.step12.electricMixer,
                                                        .mixerSwitch = p.step12.mixerSwitch,
                                                        .creamPourRim = p.step13.creamPourRim});
    scene.station<making::RefrigeratorStation>().take({.mixedBowl = p.step15.mixedBowl,
                                                       .closedContainer = p.step15.closedContainer,
                                                       .containerLid = p.step15.containerLid,
                                                       .openContainer = p.step15.openContainer,
                                                       .refrigerator = p.refrigerator});
    scene.station<making::ScoopingStation>().take({.containerLid = p.step15.containerLid,
                                                   .openContainer = p.step15.openContainer,
                                                   .scoopSpoon = p.step17.scoopSpoon});
}

// True for a node waiting at one of the far-off parking spots.
bool isParked(const engine::Node* node) {
    // Parking moves a node and leaves its visible flag alone, so the position has to be tested.
    // One coordinate at or beyond kNear is enough. The test holds as long as parking spots lie at
    // or beyond that limit and nodes on show stay below it in both x and y.
    const engine::Point p = node->position();
    return p.x >= making::parked::kNear.x || p.y >= making::parked::kNear.y;
}

} // namespace

// ---- creation and init ------------------------------------------------------------------------------------

IceCreamMakerClass1::IceCreamMakerClass1() : kitchen_(*this) {}
IceCreamMakerClass1::~IceCreamMakerClass1() = default;

std::unique_ptr<engine::Scene> IceCreamMakerClass1::createScene(engine::Engine& engine) {
    return scenes::createScene<IceCreamMakerClass1>(engine);
}

std::unique_ptr<IceCreamMakerClass1> IceCreamMakerClass1::create(engine::Engine& engine) {
    // Every member starts from its zero (or stated) initialiser; a failed init destroys the layer.
    return engine::Layer::make<IceCreamMakerClass1>(engine);
}

// The order matters. The listeners and layout values come first because the builders use the
// scales and at(). The frame precedes the chooser, which switches off the home button's holder,
// and the stations come last because the handover passes on three frame sprites.
bool IceCreamMakerClass1::init() {
    if (!engine::Layer::init()) return false;
    const scenes::Listeners listeners = scenes::wireListeners(*this);
    kitchen_.keyListener = listeners.keys;
    kitchen_.touchListener = listeners.touches;

    // HelloWorld::init makes the opposite calls, with true and with ShowMoreButton, so a change to
    // one of the two scenes usually needs its counterpart in the other.
    demoClass::QelPromotion_ShowHomeScreenPopup(false);
    demoClass::QelPromotion_HideMoreButton();
    setKeysEnabled(true);

    kitchen_.stage = making::stage::kChooser;
    kitchen_.dragItem = 0;
    kitchen_.touchListener->setEnabled(true);
    // The kitchen works in its own fixed layout size with both scales at 1, unlike the home
    // screen, which takes the runner's design size and derives its scales from it.
    kitchen_.visibleSize = making::kLayoutSize;
    kitchen_.layoutScaleX = 1.0f;
    kitchen_.layoutScaleY = 1.0f;

    buildFrame();
    buildChooser();
    buildStations();
    return true;
}

// The layer's tree takes over the sprite and the returned pointer merely refers to it. Callers
// that want another scale must set it afterwards, because this sets the layout scale.
engine::Sprite* IceCreamMakerClass1::frameSprite(const char* file, const char* name, float x, float y,
                                                 int z) {
    auto* s = kitchen_.addNamed(engine::Sprite::make(services(), file), name, z);
    s->setScale(kitchen_.layoutScaleX, kitchen_.layoutScaleY);
    s->setPosition(kitchen_.at(x, y));
    return s;
}

// One picture serves for both the normal and the pressed state. The callback captures this scene,
// so the button must not outlive it; the caller has to place the returned button in a ButtonRow,
// which then goes into the scene.
std::unique_ptr<engine::ImageButton> IceCreamMakerClass1::button(const char* file, const char* name,
                                                                 void (IceCreamMakerClass1::*fn)()) {
    auto item = engine::ImageButton::make(services(), file, file,
                                          [this, fn](engine::ImageButton*) { (this->*fn)(); });
    item->setName(name);
    item->setScale(kitchen_.layoutScaleX, kitchen_.layoutScaleY);
    return item;
}

engine::ButtonRow* IceCreamMakerClass1::buttonMenu(const char* file, const char* name, const char* holder,
                                                   void (IceCreamMakerClass1::*fn)(),
                                                   engine::ImageButton*& item) {
    auto made = button(file, name, fn);
    // The pointer must be taken before the move below, which leaves `made` empty. The button stays
    // at its holder's origin, so moving or parking the holder moves the button with it.
    item = made.get();
    made->setPosition(0.0f, 0.0f);
    return kitchen_.addNamed(engine::ButtonRow::make(services(), std::move(made)), holder);
}

void IceCreamMakerClass1::buildFrame() {
    Kitchen& k = kitchen_;
    background1 = frameSprite("mainbg1.png", "background1", 512, 504);
    homeButtonHolder = buttonMenu("home.png", "homeButton", "homeButtonHolder",
                                  &IceCreamMakerClass1::homeAction, homeButton);
    homeButtonHolder->setPosition(k.at(kHomeButtonAt));
    k.menuButtonHolder = buttonMenu("menu.png", "menuButton", "menuButtonHolder",
                                    &IceCreamMakerClass1::menuAction, k.menuButton);
    // The menu button starts off screen, and inspect reports it as shown only once its holder has
    // left the parking spots.
    Kitchen::park(k.menuButtonHolder, kFar);
    buildFrameSprites();
    buildHintLabel();
}

// Sprites of equal z are drawn in the order they are added, so the order of these calls is part of
// the picture.
void IceCreamMakerClass1::buildFrameSprites() {
    Kitchen& k = kitchen_;
    refrigerator = frameSprite("step17_refrigerator1.png", "refrigerator", 205, 397);
    bananaMixer1 = frameSprite("step0__banana_mixer1.png", "bananaMixer1", 0, 0);
    Kitchen::park(bananaMixer1, kFar);
    bananaMixer2 = frameSprite("step0__banana_mixer2.png", "bananaMixer2", 0, 0);
    Kitchen::park(bananaMixer2, kFar);
    // This sprite and the next three stay at (0, 0) instead of being parked. They are added before
    // background2 at the same z and so are drawn under it; adding them later would put them on
    // top.
    saltBottle = frameSprite("salt_botel.png", "saltBottle", 0, 0);
    step9Chocolate01 = frameSprite("step9_choclate_01.png", "step9Chocolate01", 0, 0);
    creamMixer28 = frameSprite("step12_cream_mixer28.png", "creamMixer28", 0, 0);
    closeBox = frameSprite("close_box.png", "closeBox", 0, 0);
    background2 = frameSprite("mainbg2.png", "background2", 513, 133);
    // With z 2 the arrow is drawn over the frame sprites whatever the order in which they are
    // added.
    k.arrow = frameSprite("arrow2.png", "arrow", 0, 0, 2);
    Kitchen::park(k.arrow, kFar);
    k.refrigeratorTrans4 = frameSprite("refrigerator_trans4.png", "refrigeratorTrans4", 0, 0);
    Kitchen::park(k.refrigeratorTrans4, kFar);
    chooseFlavourTitle = frameSprite("choose_flavors.png", "chooseFlavourTitle", 508, 695);

    // These calls replace the scale that frameSprite has already set, so they must follow the
    // creation of the sprites.
    saltBottle->setScale(k.meanScale(0.4f));
    step9Chocolate01->setScale(k.meanScale(0.4f));
    creamMixer28->setScale(k.meanScale(0.4f));
    closeBox->setScale(k.meanScale(0.3f));
}

void IceCreamMakerClass1::buildHintLabel() {
    Kitchen& k = kitchen_;
    auto label = engine::Label::make(services(), " ", kHintFont, kHintSize, kHintBox, engine::HAlign::Center,
                                     engine::VAlign::Center);
    label->setColor({0, 0, 0, 255});
    label->setOpacity(255);
    // A hint too long for the 590 by 115 box is drawn smaller instead of being cut off, so texts
    // of different lengths can share one label.
    label->setOverflow(engine::Overflow::Shrink);
    k.hintLabel = k.addNamed(std::move(label), "hintLabel", 5);
    k.hintLabel->setPosition(k.at(kHintX, k.visibleSize.height - kHintBelowTop));
}

void IceCreamMakerClass1::buildChooser() {
    Kitchen& k = kitchen_;
    // Two buttons in a row around the window centre, live after 1.6 s like the home button.
    auto five = button("flavour5.png", "flavour5Button", &IceCreamMakerClass1::showChooseFlavour5);
    auto seven = button("flavour7.png", "flavour7Button", &IceCreamMakerClass1::showChooseFlavour7);
    // The raw pointers are kept before the buttons move into the row, which owns them from then
    // on.
    flavour5Button = five.get();
    flavour7Button = seven.get();
    std::vector<std::unique_ptr<engine::ImageButton>> flavours;
    flavours.push_back(std::move(five));
    flavours.push_back(std::move(seven));
    flavourMenu = k.addNamed(engine::ButtonRow::make(services(), std::move(flavours)), "flavourMenu");
    flavourMenu->setPosition(k.at(kChooserAt));
    // The gap is given for the design width and scaled to the layout: at equal widths it stays
    // 100, and at half the design width it would be 50.
    flavourMenu->layOutInRow(kFlavourGap * k.visibleSize.width / design::kSize.width);
    flavourMenu->setEnabled(false);
    homeButtonHolder->setEnabled(false);
    // Both holders are switched on by one action that runs on flavourMenu. If that node were
    // removed or its actions stopped within the 1.6 s, the home button would stay disabled too.
    flavourMenu->run(engine::chain(engine::delay(kChooserDelay), engine::call([this] {
                                       flavourMenu->setEnabled(true);
                                       homeButtonHolder->setEnabled(true);
                                   })));
}

// Three passes: construct and register every station, build them all, then exchange objects. No
// build() runs before the kitchen knows all the stations, and no object is collected before it has
// been built.
void IceCreamMakerClass1::buildStations() {
    for (MakeStation makeStation : kStations) {
        stations_.push_back(makeStation(kitchen_));
        // The kitchen is given the station itself, not the vector's element. The station lives on
        // the heap, so it stays where it is when later rows make the vector grow.
        kitchen_.addStation(*stations_.back());
    }
    for (auto& station : stations_)
        station->build();
    handOverObjects();
}

void IceCreamMakerClass1::handOverObjects() {
    using namespace making;
    // The values are matched to Passed by position, so both lists must keep the same order. The
    // last three are all sprite pointers: swapping two of them would still compile and give a
    // station the wrong picture.
    const Passed passed{
        station<FlavourPowderStation>().passes(),
        station<HotWaterStation>().passes(),
        station<WhiskStation>().passes(),
        station<FruitPiecesStation>().passes(),
        station<MixtureStation>().passes(),
        station<ExtractStation>().passes(),
        station<SecondWhiskStation>().passes(),
        station<WhippedCreamStation>().passes(),
        station<CreamFoldStation>().passes(),
        station<ContainerStation>().passes(),
        station<RefrigeratorStation>().passes(),
        step9Chocolate01,
        saltBottle,
        refrigerator,
    };
    handOverToEarlySteps(*this, passed);
    handOverToLateSteps(*this, passed);
}

// ---- buttons and timers -----------------------------------------------------------------------------------

void IceCreamMakerClass1::homeAction() {
    scenes::fadeTo(services(), scenes::SceneId::Home, kLeaveFade);
}

// The game starts over by going to SceneId::Making, the target of the home screen's play button,
// and not by resetting the stage and the stations here.
void IceCreamMakerClass1::menuAction() {
    demoClass::ShowFullScreenAd();
    scenes::fadeTo(services(), scenes::SceneId::Making, kLeaveFade);
}

void IceCreamMakerClass1::EnableKeyBack() {
    kitchen_.keyListener->setEnabled(true);
}

// ---- the flavour chooser ----------------------------------------------------------------------------------

void IceCreamMakerClass1::chooseFlavour(Flavour flavour) {
    // With any other value of the global `temp` the tap changes nothing: the chooser stays up and
    // can be tapped again.
    if (temp != 1) return;
    // The kitchen's flavour and the global one are both set before show() brings up the first
    // step, so whatever that call starts already finds the choice.
    kitchen_.flavour = flavour;
    kitchen_.stage = making::stage::kChosen;
    flavour_global = flavourId(flavour);
    // The chooser is moved away, not deleted, so flavourMenu and chooseFlavourTitle remain valid
    // pointers for the life of the scene.
    Kitchen::park(flavourMenu, making::parked::kFarHigh);
    Kitchen::park(chooseFlavourTitle, making::parked::kFarHigh);
    kitchen_.show(making::stage::kFlavourPowder);
    Kitchen::park(homeButtonHolder, making::parked::kFarthest);
}

void IceCreamMakerClass1::showChooseFlavour5() {
    chooseFlavour(Flavour::Chocolate);
}
void IceCreamMakerClass1::showChooseFlavour7() {
    chooseFlavour(Flavour::FuzzyPeach);
}

// ---- touch dispatch and the Back key ----------------------------------------------------------------------

void IceCreamMakerClass1::locate(engine::Touch* touch) {
    // A reference, so each assignment below updates the kitchen's touch location. The point goes
    // from view to design to layer space, each conversion taking the previous result. The
    // stations' touch functions get no argument, so this has to run before they are called.
    engine::Point& where = kitchen_.touchLocation;
    where = touch->viewPoint();
    where = services().runner().viewToDesign(where);
    where = toLocal(where);
}

bool IceCreamMakerClass1::onTouchesBegan(engine::Touch* touch) {
    locate(touch);
    // The station is looked up by the stage at this moment; a stage without one ignores the touch,
    // which is claimed all the same.
    if (making::Station* s = kitchen_.stationFor(kitchen_.stage)) s->touchBegan();
    return true;
}

// Starts from a design point, so only the step into layer space is needed. It leaves the stored
// touch location alone, and a stage without a station answers false.
bool IceCreamMakerClass1::takesTouchAt(engine::Point world) const {
    const making::Station* s = kitchen_.stationFor(kitchen_.stage);
    return s && s->takesTouchAt(toLocal(world));
}

void IceCreamMakerClass1::onTouchesMoved(engine::Touch* touch) {
    locate(touch);
    // Looked up afresh for each event: if touchBegan or an earlier move changed the stage, the
    // rest of the same drag goes to the new stage's station.
    if (making::Station* s = kitchen_.stationFor(kitchen_.stage)) {
        // Every stage's drag hides the menu button until the finger lifts.
        kitchen_.menuButton->setVisible(false);
        s->touchMoved();
    }
}

void IceCreamMakerClass1::onTouchesEnded(engine::Touch* touch) {
    locate(touch);
    // Done before the lookup and whether or not a station is found, so a stage change during a
    // drag cannot leave the button hidden. It restores only the visible flag; a parked holder
    // stays off screen.
    kitchen_.menuButton->setVisible(true);
    if (making::Station* s = kitchen_.stationFor(kitchen_.stage)) s->touchEnded();
}

// EnableKeyBack switches the listener on, but as this body is empty the Back key has no effect in
// the kitchen.
void IceCreamMakerClass1::onKeyReleased(engine::Key) {}

// ---- published state --------------------------------------------------------------------------------------

void IceCreamMakerClass1::inspect(engine::Inspector& out) const {
    const Kitchen& k = kitchen_;
    out.set("stage", k.stage);
    out.set("flavour", flavourId(k.flavour));
    out.set("dragItem", k.dragItem);
    out.set("touchGate", k.isTouchGateOpen());
    // The pointer tests here and below let the state be published before init has built the nodes;
    // the hint is then an empty string and the flags are false.
    out.set("hint", k.hintLabel ? k.hintLabel->text() : std::string());
    out.set("keyBack", k.keyListener && k.keyListener->isEnabled());
    out.set("menuButtonVisible", k.menuButton && k.menuButton->isVisible());
    // Differs from menuButtonVisible: a button whose flag is set but whose holder is parked counts
    // as visible, not as shown. During a drag it can be the other way round.
    out.set("menuButtonShown", k.menuButtonHolder && !isParked(k.menuButtonHolder));
    for (const auto& station : stations_)
        station->publish(out);
}
