// The making scene's frame: creation, init (frame nodes, chooser, station set-up in a fixed order), the HUD
// services (hint texts, pointer arrow, water sound, home and menu buttons), the flavour chooser, touch
// dispatch by stage behind the touch gate, and the published state.
//
// Sections:
//   1. creation and init
//   2. HUD services
//   3. flavour chooser
//   4. touch dispatch and the Back key
//   5. published state
#include "making/IceCreamMakerClass1.h"

#include "app/Globals.h"
#include "bridge/demoClass.h"
#include "home/HelloWorldScene.h"

#include <iterator>

using engine::Vec2;

namespace {

// Hint texts that the setText timer shows, by the stage current when it fires.
struct StageText {
    int stage;
    const char* text;
};
constexpr StageText kStageTexts[] = {
    {4, "Tap on the bowl to put it aside"}, {11, "Tap on the bowl to put it aside"},
    {12, "Tap on the Electric mixture"},    {15, "Tap on the container cap \nto close"},
    {18, "Drag the scoop to the bowl"},
};

// The three touch cases of each stage that has any; stages missing here (0, 1, 16, ...) ignore touches.
using Case = void (IceCreamMakerClass1::*)();
struct StageCases {
    int stage;
    Case began;
    Case moved;
    Case ended;
};
using M = IceCreamMakerClass1;
const StageCases kStageCases[] = {
    {2, &M::step1TouchBegan, &M::step1TouchMoved, &M::step1TouchEnded},
    {3, &M::step2TouchBegan, &M::step2TouchMoved, &M::step2TouchEnded},
    {4, &M::step3TouchBegan, &M::step3TouchMoved, &M::step3TouchEnded},
    {5, &M::step4TouchBegan, &M::step4TouchMoved, &M::step4TouchEnded},
    {6, &M::step5TouchBegan, &M::step5TouchMoved, &M::step5TouchEnded},
    {7, &M::step6TouchBegan, &M::step6TouchMoved, &M::step6TouchEnded},
    {8, &M::step8TouchBegan, &M::step8TouchMoved, &M::step8TouchEnded},
    {9, &M::step9TouchBegan, &M::step9TouchMoved, &M::step9TouchEnded},
    {10, &M::step10TouchBegan, &M::step10TouchMoved, &M::step10TouchEnded},
    {11, &M::step11TouchBegan, &M::step11TouchMoved, &M::step11TouchEnded},
    {12, &M::step12TouchBegan, &M::step12TouchMoved, &M::step12TouchEnded},
    {13, &M::step13TouchBegan, &M::step13TouchMoved, &M::step13TouchEnded},
    {14, &M::step14TouchBegan, &M::step14TouchMoved, &M::step14TouchEnded},
    {15, &M::step15TouchBegan, &M::step15TouchMoved, &M::step15TouchEnded},
    {17, &M::step17TouchBegan, &M::step17TouchMoved, &M::step17TouchEnded},
    {18, &M::step18TouchBegan, &M::step18TouchMoved, &M::step18TouchEnded},
};

const StageCases* casesFor(int stage) {
    for (const StageCases& c : kStageCases)
        if (c.stage == stage) return &c;
    return nullptr;
}

} // namespace

// ---- 1. creation and init --------------------------------------------------------------------------------

std::unique_ptr<engine::Scene> IceCreamMakerClass1::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<IceCreamMakerClass1> IceCreamMakerClass1::create() {
    // Every member starts from its zero (or stated) initialiser; a failed init destroys the layer.
    auto layer = std::make_unique<IceCreamMakerClass1>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool IceCreamMakerClass1::init() {
    if (!engine::Layer::init()) return false;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    // The Back key: a listener that ignores every key, switched on after a second.
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    keyListener = dispatcher->addEventListenerWithSceneGraphPriority(std::move(keys), this);
    keyListener->setEnabled(false);
    after(1.0f, &IceCreamMakerClass1::EnableKeyBack, "EnableKeyBack");

    // One touch at a time, not swallowed; its enabled flag is the touch gate.
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchesBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchesMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchesEnded(t, e); };
    touches->setSwallowTouches(false);
    touchListener = dispatcher->addEventListenerWithSceneGraphPriority(std::move(touches), this);

    demoClass::QelPromotion_ShowHomeScreenPopup(false);
    demoClass::QelPromotion_HideMoreButton();
    setKeypadEnabled(true);

    stage = 0;
    dragItem = 0;
    touchListener->setEnabled(true);
    visibleSize = {1026.0f, 768.0f};
    layoutScaleX = 1.0f;
    layoutScaleY = 1.0f;

    auto sprite = [this](const char* file, const char* name, float x, float y, int z = 0) {
        auto* s = addNamed(engine::Sprite::create(file), name, z);
        s->setScale(layoutScaleX, layoutScaleY);
        s->setPosition(at(x, y));
        return s;
    };
    auto button = [this](const char* file, const char* name, void (IceCreamMakerClass1::*fn)()) {
        auto item =
            engine::MenuItemImage::create(file, file, [this, fn](engine::MenuItemImage*) { (this->*fn)(); });
        item->setName(name);
        item->setScale(layoutScaleX, layoutScaleY);
        return item;
    };
    auto holder = [this](std::unique_ptr<engine::MenuItemImage> item, const char* name) {
        item->setPosition(0.0f, 0.0f);
        return addNamed(engine::Menu::create(std::move(item)), name);
    };

    background1 = sprite("mainbg1.png", "background1", 512, 504);

    auto home = button("home.png", "homeButton", &IceCreamMakerClass1::homeAction);
    homeButton = home.get();
    homeButtonHolder = holder(std::move(home), "homeButtonHolder");
    homeButtonHolder->setPosition(at(963, 680));

    auto menu = button("menu.png", "menuButton", &IceCreamMakerClass1::menuAction);
    menuButton = menu.get();
    menuButtonHolder = holder(std::move(menu), "menuButtonHolder");
    park(menuButtonHolder, 100000, 100000);

    refrigerator = sprite("step17_refrigerator1.png", "refrigerator", 205, 397);
    bananaMixer1 = sprite("step0__banana_mixer1.png", "bananaMixer1", 0, 0);
    park(bananaMixer1, 100000, 100000);
    bananaMixer2 = sprite("step0__banana_mixer2.png", "bananaMixer2", 0, 0);
    park(bananaMixer2, 100000, 100000);
    saltBottle = sprite("salt_botel.png", "saltBottle", 0, 0);
    step9Chocolate01 = sprite("step9_choclate_01.png", "step9Chocolate01", 0, 0);
    creamMixer28 = sprite("step12_cream_mixer28.png", "creamMixer28", 0, 0);
    closeBox = sprite("close_box.png", "closeBox", 0, 0);
    background2 = sprite("mainbg2.png", "background2", 513, 133);
    arrow = sprite("arrow2.png", "arrow", 0, 0, 2);
    park(arrow, 100000, 100000);
    refrigeratorTrans4 = sprite("refrigerator_trans4.png", "refrigeratorTrans4", 0, 0);
    park(refrigeratorTrans4, 100000, 100000);
    chooseFlavourTitle = sprite("choose_flavors.png", "chooseFlavourTitle", 508, 695);

    saltBottle->setScale(meanScale(0.4f));
    step9Chocolate01->setScale(meanScale(0.4f));
    creamMixer28->setScale(meanScale(0.4f));
    closeBox->setScale(meanScale(0.3f));

    auto label =
        engine::Label::createWithSystemFont(" ", "Arial Rounded MT Bold", 40.0f, {590.0f, 115.0f},
                                            engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setTextColor({0, 0, 0, 255});
    label->setOpacity(255);
    label->setOverflow(engine::LabelOverflow::Shrink);
    hintLabel = addNamed(std::move(label), "hintLabel", 5);
    // centred at x 296, not 290: the 590-wide box then starts inside the left edge, so a line that fills
    // it is not cut
    hintLabel->setPosition(at(296, visibleSize.height - 75.0f));

    // The chooser: two buttons in a row around the window centre, live after 1.6 s like the home button.
    auto five = button("flavour5.png", "flavour5Button", &IceCreamMakerClass1::showChooseFlavour5);
    auto seven = button("flavour7.png", "flavour7Button", &IceCreamMakerClass1::showChooseFlavour7);
    flavour5Button = five.get();
    flavour7Button = seven.get();
    std::vector<std::unique_ptr<engine::MenuItemImage>> flavours;
    flavours.push_back(std::move(five));
    flavours.push_back(std::move(seven));
    flavourMenu = addNamed(engine::Menu::create(std::move(flavours)), "flavourMenu");
    flavourMenu->setPosition(at(512, 384));
    flavourMenu->alignItemsHorizontallyWithPadding(100.0f * visibleSize.width / 1024.0f);
    flavourMenu->setEnabled(false);
    homeButtonHolder->setEnabled(false);
    flavourMenu->runAction(engine::sequence(engine::delayTime(1.6f), engine::callFunc([this] {
                                                flavourMenu->setEnabled(true);
                                                homeButtonHolder->setEnabled(true);
                                            })));

    // Each station builds its own nodes; the order fixes their draw order.
    createStep1();
    createStep2();
    createStep3();
    createStep4();
    createStep5();
    createStep8();
    createStep9();
    createStep12();
    createStep15();
    createStep17();
    createStep18();
    createStep6();
    createStep11();
    createStep13();
    createStep14();
    return true;
}

// ---- 2. HUD services -------------------------------------------------------------------------------------

void IceCreamMakerClass1::homeAction() {
    engine::Director::getInstance()->replaceSceneWithFade(HelloWorld::createScene(), 0.1f);
}

void IceCreamMakerClass1::menuAction() {
    demoClass::ShowFullScreenAd();
    engine::Director::getInstance()->replaceSceneWithFade(createScene(), 0.1f);
}

void IceCreamMakerClass1::arrowAnimation() {
    arrow->setVisible(true);
    arrow->runAction(engine::repeatForever(engine::jumpBy(5.0f, {0.0f, 0.0f}, 30.0f, 6)));
}

void IceCreamMakerClass1::bounceArrowAt(float x, float y) {
    arrow->stopAllActions();
    arrow->setPosition(at(x, y));
    arrowAnimation();
}

void IceCreamMakerClass1::setText() {
    for (const StageText& row : kStageTexts)
        if (row.stage == stage) hintLabel->setString(row.text);
}

void IceCreamMakerClass1::soundAction() {
    playSound("woter.mp3");
}

void IceCreamMakerClass1::touchCheck() {
    touchListener->setEnabled(true);
}

void IceCreamMakerClass1::EnableKeyBack() {
    keyListener->setEnabled(true);
}

// ---- 3. flavour chooser ----------------------------------------------------------------------------------

namespace {
// Both flavour buttons do the same with their own id.
void chooseFlavour(IceCreamMakerClass1& scene, int id) {
    if (temp != 1) return;
    scene.flavour = id;
    scene.stage = 1;
    flavour_global = id;
    IceCreamMakerClass1::park(scene.flavourMenu, 100000, 1000000);
    IceCreamMakerClass1::park(scene.chooseFlavourTitle, 100000, 1000000);
    scene.showStep1();
    IceCreamMakerClass1::park(scene.homeButtonHolder, 100000000, 100000000);
}
} // namespace

void IceCreamMakerClass1::showChooseFlavour5() {
    chooseFlavour(*this, 5);
}
void IceCreamMakerClass1::showChooseFlavour7() {
    chooseFlavour(*this, 7);
}

// ---- 4. touch dispatch and the Back key ------------------------------------------------------------------

namespace {
// View point -> world -> this layer's space, the three stages kept in touchLocation as it goes.
void locate(IceCreamMakerClass1& scene, engine::Touch* touch) {
    scene.touchLocation = touch->getLocationInView();
    scene.touchLocation = engine::Director::getInstance()->convertToGL(scene.touchLocation);
    scene.touchLocation = scene.convertToNodeSpace(scene.touchLocation);
}
} // namespace

bool IceCreamMakerClass1::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    locate(*this, touch);
    if (const StageCases* c = casesFor(stage)) (this->*c->began)();
    return true;
}

void IceCreamMakerClass1::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    locate(*this, touch);
    if (const StageCases* c = casesFor(stage)) {
        // Every stage's drag hides the menu button until the finger lifts.
        menuButton->setVisible(false);
        (this->*c->moved)();
    }
}

void IceCreamMakerClass1::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    locate(*this, touch);
    menuButton->setVisible(true);
    if (const StageCases* c = casesFor(stage)) (this->*c->ended)();
}

void IceCreamMakerClass1::onKeyReleased(engine::KeyCode, engine::Event*) {}

// ---- 5. published state ----------------------------------------------------------------------------------

void IceCreamMakerClass1::inspect(engine::Inspector& out) const {
    out.set("stage", stage);
    out.set("flavour", flavour);
    out.set("dragItem", dragItem);
    out.set("touchGate", isTouchGateOpen());
    out.set("hint", hintLabel ? hintLabel->getString() : std::string());
    out.set("keyBack", keyListener && keyListener->isEnabled());
    out.set("menuButtonVisible", menuButton && menuButton->isVisible());
    publishStep1(out);
    publishSteps2And3(out);
    publishStep4(out);
    publishSteps5And6(out);
    publishSteps8And9(out);
    publishSteps10And11(out);
    publishSteps12And13(out);
    publishStep14(out);
    publishSteps15And16(out);
    publishStep17(out);
    publishStep18(out);
}
