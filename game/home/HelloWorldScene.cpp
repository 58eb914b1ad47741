// The home screen.
//
// Sections:
//   1. creation and init
//   2. settings panel
//   3. touches, Back key and the first view scaling
//   4. published state
#include "home/HelloWorldScene.h"

#include "app/Design.h"
#include "app/Globals.h"
#include "app/SceneHelper.h"
#include "app/SceneTable.h"
#include "app/Texts.h"
#include "bridge/demoClass.h"

#ifndef ICECREAM_PRIVACY_URL
#error "the build must define ICECREAM_PRIVACY_URL (address of the privacy-policy page)"
#endif

namespace {
constexpr const char* kPrivacyUrl = ICECREAM_PRIVACY_URL;
// Centre x of the privacy link (not scaled with the window) and its least distance from the screen's left
// edge.
constexpr float kPrivacyX = 150.0f;
constexpr float kPrivacyMargin = 8.0f;
// Height of the link's box: one line of text, so that a wide font shrinks the text instead of wrapping it.
constexpr float kPrivacyHeight = 50.0f;
constexpr const char* kClickSound = "other button.mp3";
constexpr const char* kSoundOn = "setting_soundon.png";
constexpr const char* kSoundOff = "setting_soundoff.png";
// Where both panel buttons sit inside the settings menu.
constexpr engine::Point kPanelButtonPosition{80.0f, 350.0f};
} // namespace

// ---- 1. creation and init --------------------------------------------------------------------------------

std::unique_ptr<engine::Scene> HelloWorld::createScene(engine::Engine& engine) {
    return scenes::createScene<HelloWorld>(engine);
}

std::unique_ptr<HelloWorld> HelloWorld::create(engine::Engine& engine) {
    return engine::Layer::make<HelloWorld>(engine);
}

bool HelloWorld::init() {
    if (!engine::Layer::init()) return false;
    auto* runner = &services().runner();
    const scenes::Listeners listeners = scenes::wireListeners(*this);
    keyListener = listeners.keys;
    touchListener = listeners.touches;

    // The title music starts whatever `check` says: with the sound off the volumes are already 0.
    services().sound().playMusic("sound_mainscreen.mp3", true);

    demoClass::QelPromotion_ShowMoreButton();
    setKeysEnabled(true);

    visibleSize = runner->designSize();
    demoClass::QelPromotion_ShowHomeScreenPopup(true);
    const engine::Point scales = design::scales(visibleSize);
    layoutScaleX = scales.x;
    layoutScaleY = scales.y;

    auto place = [this](const char* file, const char* name, float x, float y) {
        auto sprite = engine::Sprite::make(services(), file);
        sprite->setName(name);
        sprite->setScale(layoutScaleX, layoutScaleY);
        sprite->setPosition(design::place(visibleSize, x, y));
        return add(std::move(sprite), 0);
    };
    background = place("main_bg_ipad.png", "background", 512, 384);
    titleImage = place("main_title_ipad.png", "titleImage", 380, 320);
    playButton = place("main_play_ipad.png", "playButton", 865, 167);

    create_SettingPanel();

    callEvery(
        0.0f, [this](float dt) { ViewScaleFirstTime(dt); }, "ViewScaleFirstTime");

    // The link is centred at x 150: its box keeps it inside the screen with a small margin, and the text
    // shrinks when the installed font is wider than the one the layout was made for.
    auto label = engine::Label::make(services(), game::say(services(), game::Text::PrivacyPolicy),
                                     "Arial Rounded MT Bold", 40.0f,
                                     {2.0f * (kPrivacyX - kPrivacyMargin), kPrivacyHeight},
                                     engine::HAlign::Center, engine::VAlign::Center);
    label->setOverflow(engine::Overflow::Shrink);
    label->setName("privacyLabel");
    label->setColor({0, 0, 0, 255});
    const float unitY = visibleSize.width > visibleSize.height ? visibleSize.height / design::kSize.height
                                                               : visibleSize.height / design::kSize.width;
    label->setPosition(kPrivacyX, unitY * 90.0f);
    privacyLabel = add(std::move(label), 20);
    return true;
}

// ---- 2. settings panel -----------------------------------------------------------------------------------

void HelloWorld::create_SettingPanel() {
    auto callback = [this](engine::ImageButton* button) { ActionOnSettingPanel(button); };

    auto gear = engine::ImageButton::make(services(), "setting.png", "setting.png", callback);
    gear->setName("settingsButton");
    gear->setScale(0.8f * layoutScaleX, layoutScaleY);
    gear->setTag(kSettingsTag);
    gear->setPosition(kPanelButtonPosition);
    settingsButton = gear.get();

    auto sound = engine::ImageButton::make(services(), kSoundOn, kSoundOn, callback);
    sound->setName("panelSoundButton");
    sound->setScale(0.8f * layoutScaleX, layoutScaleY);
    sound->setTag(kSoundTag);
    sound->setPosition(kPanelButtonPosition);
    panelSoundButton = sound.get();

    // The sound switch comes first so that the gear is drawn over it.
    std::vector<std::unique_ptr<engine::ImageButton>> items;
    items.push_back(std::move(sound));
    items.push_back(std::move(gear));
    auto menu = engine::ButtonRow::make(services(), std::move(items));
    menu->setName("settingsMenu");
    settingsMenu = add(std::move(menu), 50);
    settingsMenu->setPosition(0.0f, 270.0f);

    const char* image = check == 1 ? kSoundOn : kSoundOff;
    panelSoundButton->setPressedImage(image);
    panelSoundButton->setImage(image);

    panelSoundButton->setEnabled(false);
    panelOpen = 0;
}

void HelloWorld::ActionOnSettingPanel(engine::ImageButton* button) {
    if (!button) return;
    auto* sound = &services().sound();
    auto click = [this, sound] {
        sound->stopEffect(clickSoundId);
        clickSoundId = sound->playEffect(kClickSound, false, 0.0f, 1.0f);
    };
    // Both slides start from wherever the switch is now, at its resting scale.
    auto resetSwitch = [this] {
        panelSoundButton->stopActions();
        panelSoundButton->setScale(0.8f * layoutScaleX, layoutScaleY);
    };

    switch (button->tag()) {
    case kSettingsTag:
        if (panelOpen == 1) {
            cancelTimer("EnabledPanel");
            click();
            panelOpen = 0;
            resetSwitch();
            panelSoundButton->setEnabled(false);
            panelSoundButton->run(engine::slideTo(1.0f, kPanelButtonPosition));
        } else {
            click();
            panelOpen = 1;
            panelSoundButton->setEnabled(false);
            cancelTimer("EnabledPanel");
            callAfter(
                1.0f, [this] { EnabledPanel(); }, "EnabledPanel");
            resetSwitch();
            const engine::Point gear = settingsButton->position();
            const float width = panelSoundButton->size().width * panelSoundButton->scaleX();
            panelSoundButton->run(engine::overshoot(engine::slideTo(1.0f, {gear.x + width + 15.0f, gear.y})));
        }
        break;
    case kSoundTag:
        click();
        if (check == 1) {
            check = 0;
            sound->setMusicVolume(0.0f);
            sound->setEffectsVolume(0.0f);
            panelSoundButton->setImage(kSoundOff);
        } else {
            check = 1;
            // The sound engine clamps this to full volume.
            sound->setMusicVolume(10.0f);
            sound->setEffectsVolume(10.0f);
            panelSoundButton->setImage(kSoundOn);
        }
        break;
    default:
        break;
    }
}

void HelloWorld::EnabledPanel() {
    panelSoundButton->setEnabled(true);
}

// ---- 3. touches, Back key and the first view scaling -----------------------------------------------------

bool HelloWorld::onTouchesBegan(engine::Touch* touch) {
    touchLocation = touch->viewPoint();
    touchLocation = services().runner().viewToDesign(touchLocation);
    touchLocation = toLocal(touchLocation);

    switch (targetAt(touchLocation)) {
    case Target::PrivacyLink:
        // Only the configured web address is ever handed to the system browser.
        if (engine::isWebAddress(kPrivacyUrl)) services().platform().openWebAddress(kPrivacyUrl);
        break;
    case Target::Play:
        scenes::go(services(), scenes::SceneId::Making);
        break;
    case Target::None:
        break;
    }
    return true;
}

HelloWorld::Target HelloWorld::targetAt(engine::Point local) const {
    // The link is tested first, so a tap on it never starts the game as well.
    if (privacyLabel->box().contains(local)) return Target::PrivacyLink;
    if (playButton->box().contains(local)) return Target::Play;
    return Target::None;
}

bool HelloWorld::takesTouchAt(engine::Point world) const {
    return targetAt(toLocal(world)) != Target::None;
}

void HelloWorld::onTouchesMoved(engine::Touch* touch) {
    touchLocation = touch->viewPoint();
    touchLocation = services().runner().viewToDesign(touchLocation);
    touchLocation = toLocal(touchLocation);
}

void HelloWorld::onTouchesEnded(engine::Touch* touch) {
    touchLocation = touch->viewPoint();
    touchLocation = services().runner().viewToDesign(touchLocation);
    touchLocation = toLocal(touchLocation);
}

void HelloWorld::onKeyReleased(engine::Key key) {
    if (key == engine::Key::Back) demoClass::getInstance();
}

void HelloWorld::EnableKeyBack() {
    keyListener->setEnabled(true);
}

void HelloWorld::ViewScaleFirstTime(float) {
    engine::Scene* running = services().runner().runningScene();
    if (!running || isFirstTimeScale) return;
    isFirstTimeScale = true;
    cancelTimer("ViewScaleFirstTime");
    running->setScaleY(0.85f);
    auto* settings = &services().settings();
    settings->set("Scale_Ratio", 0.85f);
    settings->flush();
}

// ---- 4. published state ----------------------------------------------------------------------------------

void HelloWorld::inspect(engine::Inspector& out) const {
    out.set("panelOpen", panelOpen);
    out.set("clickSoundId", clickSoundId);
    out.set("soundButtonEnabled", panelSoundButton && panelSoundButton->isEnabled());
    out.set("soundButtonImage", panelSoundButton ? panelSoundButton->image() : std::string());
    out.set("keyBack", keyListener && keyListener->isEnabled());
    out.set("touchX", touchLocation.x);
    out.set("touchY", touchLocation.y);
    out.set("layoutScaleX", layoutScaleX);
    out.set("layoutScaleY", layoutScaleY);
    out.set("check", check);
}
