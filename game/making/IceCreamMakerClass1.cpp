// The making scene's frame: creation, init (frame nodes, chooser, the stations in their table's order), the
// home and menu buttons, the flavour chooser, touch dispatch by stage behind the touch gate, and the
// published state.
#include "making/IceCreamMakerClass1.h"

#include "app/Design.h"
#include "app/Globals.h"
#include "app/SceneHelper.h"
#include "bridge/demoClass.h"
#include "home/HelloWorldScene.h"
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
template <class S> std::unique_ptr<making::Station> make(Kitchen& k) {
    return std::make_unique<S>(k);
}
constexpr MakeStation kStations[] = {
    make<making::FlavourPowderStation>, // step 1, stage 2
    make<making::HotWaterStation>,      // step 2, stage 3
    make<making::WhiskStation>,         // step 3, stage 4
    make<making::FruitPiecesStation>,   // step 4, stage 5
    make<making::CondensedMilkStation>, // step 5, stage 6
    make<making::MixtureStation>,       // step 8, stage 8
    make<making::ExtractStation>,       // step 9, stage 9
    make<making::WhippedCreamStation>,  // step 12, stage 12
    make<making::ContainerStation>,     // steps 15 and 16, stage 15
    make<making::RefrigeratorStation>,  // step 17, stage 17
    make<making::ScoopingStation>,      // step 18, stage 18
    make<making::OvenStation>,          // step 6, stage 7
    make<making::SecondWhiskStation>,   // step 11, stage 11
    make<making::CreamFoldStation>,     // step 13, stage 13
    make<making::ElectricMixerStation>, // step 14, stage 14
    make<making::SaltStation>,          // step 10, stage 10 (builds nothing)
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
// Centred at x 296, not 290: the 590-wide box then starts inside the left edge, so a line that fills it is
// not cut.
constexpr float kHintX = 296.0f;
constexpr float kHintBelowTop = 75.0f;

// True for a node waiting at one of the far-off parking spots.
bool isParked(const engine::Node* node) {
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

bool IceCreamMakerClass1::init() {
    if (!engine::Layer::init()) return false;
    const scenes::Listeners listeners = scenes::wireListeners(*this);
    kitchen_.keyListener = listeners.keys;
    kitchen_.touchListener = listeners.touches;

    demoClass::QelPromotion_ShowHomeScreenPopup(false);
    demoClass::QelPromotion_HideMoreButton();
    setKeysEnabled(true);

    kitchen_.stage = making::stage::kChooser;
    kitchen_.dragItem = 0;
    kitchen_.touchListener->setEnabled(true);
    kitchen_.visibleSize = making::kLayoutSize;
    kitchen_.layoutScaleX = 1.0f;
    kitchen_.layoutScaleY = 1.0f;

    buildFrame();
    buildChooser();
    buildStations();
    return true;
}

engine::Sprite* IceCreamMakerClass1::frameSprite(const char* file, const char* name, float x, float y,
                                                 int z) {
    auto* s = kitchen_.addNamed(engine::Sprite::make(services(), file), name, z);
    s->setScale(kitchen_.layoutScaleX, kitchen_.layoutScaleY);
    s->setPosition(kitchen_.at(x, y));
    return s;
}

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
    Kitchen::park(k.menuButtonHolder, kFar);
    buildFrameSprites();
    buildHintLabel();
}

void IceCreamMakerClass1::buildFrameSprites() {
    Kitchen& k = kitchen_;
    k.refrigerator = frameSprite("step17_refrigerator1.png", "refrigerator", 205, 397);
    bananaMixer1 = frameSprite("step0__banana_mixer1.png", "bananaMixer1", 0, 0);
    Kitchen::park(bananaMixer1, kFar);
    bananaMixer2 = frameSprite("step0__banana_mixer2.png", "bananaMixer2", 0, 0);
    Kitchen::park(bananaMixer2, kFar);
    k.saltBottle = frameSprite("salt_botel.png", "saltBottle", 0, 0);
    k.step9Chocolate01 = frameSprite("step9_choclate_01.png", "step9Chocolate01", 0, 0);
    k.creamMixer28 = frameSprite("step12_cream_mixer28.png", "creamMixer28", 0, 0);
    k.closeBox = frameSprite("close_box.png", "closeBox", 0, 0);
    background2 = frameSprite("mainbg2.png", "background2", 513, 133);
    k.arrow = frameSprite("arrow2.png", "arrow", 0, 0, 2);
    Kitchen::park(k.arrow, kFar);
    k.refrigeratorTrans4 = frameSprite("refrigerator_trans4.png", "refrigeratorTrans4", 0, 0);
    Kitchen::park(k.refrigeratorTrans4, kFar);
    chooseFlavourTitle = frameSprite("choose_flavors.png", "chooseFlavourTitle", 508, 695);

    k.saltBottle->setScale(k.meanScale(0.4f));
    k.step9Chocolate01->setScale(k.meanScale(0.4f));
    k.creamMixer28->setScale(k.meanScale(0.4f));
    k.closeBox->setScale(k.meanScale(0.3f));
}

void IceCreamMakerClass1::buildHintLabel() {
    Kitchen& k = kitchen_;
    auto label = engine::Label::make(services(), " ", kHintFont, kHintSize, kHintBox, engine::HAlign::Center,
                                     engine::VAlign::Center);
    label->setColor({0, 0, 0, 255});
    label->setOpacity(255);
    label->setOverflow(engine::Overflow::Shrink);
    k.hintLabel = k.addNamed(std::move(label), "hintLabel", 5);
    k.hintLabel->setPosition(k.at(kHintX, k.visibleSize.height - kHintBelowTop));
}

void IceCreamMakerClass1::buildChooser() {
    Kitchen& k = kitchen_;
    // Two buttons in a row around the window centre, live after 1.6 s like the home button.
    auto five = button("flavour5.png", "flavour5Button", &IceCreamMakerClass1::showChooseFlavour5);
    auto seven = button("flavour7.png", "flavour7Button", &IceCreamMakerClass1::showChooseFlavour7);
    flavour5Button = five.get();
    flavour7Button = seven.get();
    std::vector<std::unique_ptr<engine::ImageButton>> flavours;
    flavours.push_back(std::move(five));
    flavours.push_back(std::move(seven));
    flavourMenu = k.addNamed(engine::ButtonRow::make(services(), std::move(flavours)), "flavourMenu");
    flavourMenu->setPosition(k.at(kChooserAt));
    flavourMenu->layOutInRow(kFlavourGap * k.visibleSize.width / design::kSize.width);
    flavourMenu->setEnabled(false);
    homeButtonHolder->setEnabled(false);
    flavourMenu->run(engine::chain(engine::delay(kChooserDelay), engine::call([this] {
                                       flavourMenu->setEnabled(true);
                                       homeButtonHolder->setEnabled(true);
                                   })));
}

void IceCreamMakerClass1::buildStations() {
    for (MakeStation makeStation : kStations) {
        stations_.push_back(makeStation(kitchen_));
        kitchen_.addStation(*stations_.back());
    }
    for (auto& station : stations_)
        station->build();
}

// ---- buttons and timers -----------------------------------------------------------------------------------

void IceCreamMakerClass1::homeAction() {
    services().runner().replaceWithFade(HelloWorld::createScene(services()), 0.1f);
}

void IceCreamMakerClass1::menuAction() {
    demoClass::ShowFullScreenAd();
    services().runner().replaceWithFade(createScene(services()), 0.1f);
}

void IceCreamMakerClass1::EnableKeyBack() {
    kitchen_.keyListener->setEnabled(true);
}

// ---- the flavour chooser ----------------------------------------------------------------------------------

void IceCreamMakerClass1::chooseFlavour(Flavour flavour) {
    if (temp != 1) return;
    kitchen_.flavour = flavour;
    kitchen_.stage = making::stage::kChosen;
    flavour_global = flavourId(flavour);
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
    engine::Point& where = kitchen_.touchLocation;
    where = touch->viewPoint();
    where = services().runner().viewToDesign(where);
    where = toLocal(where);
}

bool IceCreamMakerClass1::onTouchesBegan(engine::Touch* touch) {
    locate(touch);
    if (making::Station* s = kitchen_.stationFor(kitchen_.stage)) s->touchBegan();
    return true;
}

void IceCreamMakerClass1::onTouchesMoved(engine::Touch* touch) {
    locate(touch);
    if (making::Station* s = kitchen_.stationFor(kitchen_.stage)) {
        // Every stage's drag hides the menu button until the finger lifts.
        kitchen_.menuButton->setVisible(false);
        s->touchMoved();
    }
}

void IceCreamMakerClass1::onTouchesEnded(engine::Touch* touch) {
    locate(touch);
    kitchen_.menuButton->setVisible(true);
    if (making::Station* s = kitchen_.stationFor(kitchen_.stage)) s->touchEnded();
}

void IceCreamMakerClass1::onKeyReleased(engine::Key) {}

// ---- published state --------------------------------------------------------------------------------------

void IceCreamMakerClass1::inspect(engine::Inspector& out) const {
    const Kitchen& k = kitchen_;
    out.set("stage", k.stage);
    out.set("flavour", flavourId(k.flavour));
    out.set("dragItem", k.dragItem);
    out.set("touchGate", k.isTouchGateOpen());
    out.set("hint", k.hintLabel ? k.hintLabel->text() : std::string());
    out.set("keyBack", k.keyListener && k.keyListener->isEnabled());
    out.set("menuButtonVisible", k.menuButton && k.menuButton->isVisible());
    out.set("menuButtonShown", k.menuButtonHolder && !isParked(k.menuButtonHolder));
    for (const auto& station : stations_)
        station->publish(out);
}
