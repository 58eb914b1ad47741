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
#include "bridge/demoClass.h"
#include "making/IceCreamMakerClass1.h"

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
constexpr engine::Vec2 kPanelButtonPosition{80.0f, 350.0f};
} // namespace

// ---- 1. creation and init --------------------------------------------------------------------------------

std::unique_ptr<engine::Scene> HelloWorld::createScene() {
    return scenes::createScene<HelloWorld>();
}

std::unique_ptr<HelloWorld> HelloWorld::create() {
    return engine::Layer::createLayer<HelloWorld>();
}

bool HelloWorld::init() {
    if (!engine::Layer::init()) return false;
    auto* director = engine::Director::getInstance();
    const scenes::Listeners listeners = scenes::wireListeners(*this);
    keyListener = listeners.keys;
    touchListener = listeners.touches;

    // The title music starts whatever `check` says: with the sound off the volumes are already 0.
    engine::SoundEngine::getInstance()->playBackgroundMusic("sound_mainscreen.mp3", true);

    demoClass::QelPromotion_ShowMoreButton();
    setKeypadEnabled(true);

    visibleSize = director->getWinSize();
    demoClass::QelPromotion_ShowHomeScreenPopup(true);
    const engine::Vec2 scales = design::scales(visibleSize);
    layoutScaleX = scales.x;
    layoutScaleY = scales.y;

    auto place = [this](const char* file, const char* name, float x, float y) {
        auto sprite = engine::Sprite::create(file);
        sprite->setName(name);
        sprite->setScale(layoutScaleX, layoutScaleY);
        sprite->setPosition(design::place(visibleSize, x, y));
        return addChild(std::move(sprite), 0);
    };
    background = place("main_bg_ipad.png", "background", 512, 384);
    titleImage = place("main_title_ipad.png", "titleImage", 380, 320);
    playButton = place("main_play_ipad.png", "playButton", 865, 167);

    create_SettingPanel();

    schedule([this](float dt) { ViewScaleFirstTime(dt); }, 0.0f, "ViewScaleFirstTime");

    // The link is centred at x 150: its box keeps it inside the screen with a small margin, and the text
    // shrinks when the installed font is wider than the one the layout was made for.
    auto label =
        engine::Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40.0f,
                                            {2.0f * (kPrivacyX - kPrivacyMargin), kPrivacyHeight},
                                            engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setOverflow(engine::LabelOverflow::Shrink);
    label->setName("privacyLabel");
    label->setTextColor({0, 0, 0, 255});
    const float unitY = visibleSize.width > visibleSize.height ? visibleSize.height / design::kSize.height
                                                               : visibleSize.height / design::kSize.width;
    label->setPosition(kPrivacyX, unitY * 90.0f);
    privacyLabel = addChild(std::move(label), 20);
    return true;
}

// ---- 2. settings panel -----------------------------------------------------------------------------------

void HelloWorld::create_SettingPanel() {
    auto callback = [this](engine::MenuItemImage* button) { ActionOnSettingPanel(button); };

    auto gear = engine::MenuItemImage::create("setting.png", "setting.png", callback);
    gear->setName("settingsButton");
    gear->setScale(0.8f * layoutScaleX, layoutScaleY);
    gear->setTag(kSettingsTag);
    gear->setPosition(kPanelButtonPosition);
    settingsButton = gear.get();

    auto sound = engine::MenuItemImage::create(kSoundOn, kSoundOn, callback);
    sound->setName("panelSoundButton");
    sound->setScale(0.8f * layoutScaleX, layoutScaleY);
    sound->setTag(kSoundTag);
    sound->setPosition(kPanelButtonPosition);
    panelSoundButton = sound.get();

    // The sound switch comes first so that the gear is drawn over it.
    std::vector<std::unique_ptr<engine::MenuItemImage>> items;
    items.push_back(std::move(sound));
    items.push_back(std::move(gear));
    auto menu = engine::Menu::create(std::move(items));
    menu->setName("settingsMenu");
    settingsMenu = addChild(std::move(menu), 50);
    settingsMenu->setPosition(0.0f, 270.0f);

    const char* image = check == 1 ? kSoundOn : kSoundOff;
    panelSoundButton->setSelectedImage(image);
    panelSoundButton->setNormalImage(image);

    panelSoundButton->setEnabled(false);
    panelOpen = 0;
}

void HelloWorld::ActionOnSettingPanel(engine::MenuItemImage* button) {
    if (!button) return;
    auto* sound = engine::SoundEngine::getInstance();
    auto click = [this, sound] {
        sound->stopEffect(clickSoundId);
        clickSoundId = sound->playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f);
    };
    // Both slides start from wherever the switch is now, at its resting scale.
    auto resetSwitch = [this] {
        panelSoundButton->stopAllActions();
        panelSoundButton->setScale(0.8f * layoutScaleX, layoutScaleY);
    };

    switch (button->getTag()) {
    case kSettingsTag:
        if (panelOpen == 1) {
            unschedule("EnabledPanel");
            click();
            panelOpen = 0;
            resetSwitch();
            panelSoundButton->setEnabled(false);
            panelSoundButton->runAction(engine::moveTo(1.0f, kPanelButtonPosition));
        } else {
            click();
            panelOpen = 1;
            panelSoundButton->setEnabled(false);
            unschedule("EnabledPanel");
            scheduleOnce([this] { EnabledPanel(); }, 1.0f, "EnabledPanel");
            resetSwitch();
            const engine::Vec2 gear = settingsButton->getPosition();
            const float width = panelSoundButton->getContentSize().width * panelSoundButton->getScaleX();
            panelSoundButton->runAction(
                engine::easeBackOut(engine::moveTo(1.0f, {gear.x + width + 15.0f, gear.y})));
        }
        break;
    case kSoundTag:
        click();
        if (check == 1) {
            check = 0;
            sound->setBackgroundMusicVolume(0.0f);
            sound->setEffectsVolume(0.0f);
            panelSoundButton->setNormalImage(kSoundOff);
        } else {
            check = 1;
            // The sound engine clamps this to full volume.
            sound->setBackgroundMusicVolume(10.0f);
            sound->setEffectsVolume(10.0f);
            panelSoundButton->setNormalImage(kSoundOn);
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

bool HelloWorld::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    touchLocation = touch->getLocationInView();
    touchLocation = engine::Director::getInstance()->convertToGL(touchLocation);
    touchLocation = convertToNodeSpace(touchLocation);

    // The link is tested first, so a tap on it never starts the game as well.
    if (privacyLabel->getBoundingBox().containsPoint(touchLocation)) {
        // Only the configured web address is ever handed to the system browser.
        if (engine::isWebAddress(kPrivacyUrl)) engine::Engine::current().platform().openURL(kPrivacyUrl);
    } else if (playButton->getBoundingBox().containsPoint(touchLocation)) {
        engine::Director::getInstance()->replaceScene(IceCreamMakerClass1::createScene());
    }
    return true;
}

void HelloWorld::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    touchLocation = touch->getLocationInView();
    touchLocation = engine::Director::getInstance()->convertToGL(touchLocation);
    touchLocation = convertToNodeSpace(touchLocation);
}

void HelloWorld::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    touchLocation = touch->getLocationInView();
    touchLocation = engine::Director::getInstance()->convertToGL(touchLocation);
    touchLocation = convertToNodeSpace(touchLocation);
}

void HelloWorld::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) demoClass::getInstance();
}

void HelloWorld::EnableKeyBack() {
    keyListener->setEnabled(true);
}

void HelloWorld::ViewScaleFirstTime(float) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || isFirstTimeScale) return;
    isFirstTimeScale = true;
    unschedule("ViewScaleFirstTime");
    running->setScaleY(0.85f);
    auto* settings = engine::Settings::getInstance();
    settings->setFloatForKey("Scale_Ratio", 0.85f);
    settings->flush();
}

// ---- 4. published state ----------------------------------------------------------------------------------

void HelloWorld::inspect(engine::Inspector& out) const {
    out.set("panelOpen", panelOpen);
    out.set("clickSoundId", clickSoundId);
    out.set("soundButtonEnabled", panelSoundButton && panelSoundButton->isEnabled());
    out.set("soundButtonImage", panelSoundButton ? panelSoundButton->normalImage() : std::string());
    out.set("keyBack", keyListener && keyListener->isEnabled());
    out.set("touchX", touchLocation.x);
    out.set("touchY", touchLocation.y);
    out.set("layoutScaleX", layoutScaleX);
    out.set("layoutScaleY", layoutScaleY);
    out.set("check", check);
}
