// The home screen: title, play button, settings panel with the sound switch, privacy link, title music.
#pragma once

#include "engine/Engine.h"

#include <memory>

class HelloWorld : public engine::Layer {
public:
    // Tags of the settings panel's buttons, told apart in ActionOnSettingPanel.
    static constexpr int kSettingsTag = 1000;
    static constexpr int kSoundTag = 1002;

    // A new scene whose only child is a new home layer, for `engine` (which must outlive it).
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    // A new home layer after init(); nullptr if init fails. Made for `engine`.
    static std::unique_ptr<HelloWorld> create(engine::Engine& engine);
    // Builds the screen, starts the title music and tells the host the home screen is in front.
    bool init() override;
    std::string className() const override { return "HelloWorld"; }
    // Publishes panelOpen, clickSoundId, the sound switch's and the Back key's enabled flags and more.
    void inspect(engine::Inspector& out) const override;

    // Back key: asks the host's main activity what to do (getInstance).
    void onKeyReleased(engine::Key key);
    // Touch handlers: privacy link first, then the play button. Always claims the touch.
    bool onTouchesBegan(engine::Touch* touch);
    void onTouchesMoved(engine::Touch* touch);
    void onTouchesEnded(engine::Touch* touch);
    // The touch check: whether a touch going down at design point `world` would act (the link or play).
    bool takesTouchAt(engine::Point world) const;

    // Builds the gear, the sound switch under it and their menu (called by init).
    void create_SettingPanel();
    // Callback of both panel buttons: the gear (tag 1000) opens or closes the panel, the sound switch
    // (tag 1002) turns the sound on or off.
    void ActionOnSettingPanel(engine::ImageButton* button);
    // Timer: makes the sound switch usable once its slide has ended.
    void EnabledPanel();
    // Per-frame timer: the first home scene of the process is drawn at 0.85 of its height, once.
    void ViewScaleFirstTime(float delta);
    // Timer: lets the Back key through, 1.0 s after init.
    void EnableKeyBack();

    // ---- members (the scene graph owns the nodes; the router owns the listeners) --------------------
    // Window size in design units and the layout scales derived from it (width / 1024, height / 768).
    engine::Size visibleSize;
    float layoutScaleX = 0.0f;
    float layoutScaleY = 0.0f;
    engine::KeyHandler* keyListener = nullptr;
    engine::TouchHandler* touchListener = nullptr;
    // Location of the current touch in the layer's space.
    engine::Point touchLocation;
    engine::Sprite* background = nullptr;
    engine::Sprite* titleImage = nullptr;
    // A plain picture, hit-tested by onTouchesBegan.
    engine::Sprite* playButton = nullptr;
    engine::Label* privacyLabel = nullptr;
    engine::ButtonRow* settingsMenu = nullptr;
    engine::ImageButton* settingsButton = nullptr;
    engine::ImageButton* panelSoundButton = nullptr;
    // 1 while the settings panel is open, else 0.
    int panelOpen = 0;
    // Sound engine id of the panel's last click sound.
    unsigned int clickSoundId = 0;

private:
    // What a touch at `local` (the layer's space) reaches: the link is tested first.
    enum class Target { None, PrivacyLink, Play };
    Target targetAt(engine::Point local) const;
};
