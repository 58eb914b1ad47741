// The making scene: the flavour choice and the eighteen kitchen steps. The scene builds the frame (the
// backgrounds, the home and menu buttons, the hint, the arrow, the chooser and a few shared kitchen sprites),
// keeps a table from `stage` to the kitchen station that takes its touches, and runs that table to build
// the stations (in the table's order, which is their draw order), to publish their state and to dispatch
// touches behind the touch gate. What stations share lives in the Kitchen.
#pragma once

#include "engine/Engine.h"
#include "making/Kitchen.h"
#include "making/steps/Station.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class IceCreamMakerClass1 : public engine::Layer {
public:
    IceCreamMakerClass1();
    ~IceCreamMakerClass1() override;

    // ---- creation and the engine hooks ------------------------------------------------------------------
    // A new scene whose only child is a new making layer, for `engine` (which must outlive it).
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    // A new making layer after init(); nullptr if init fails. Made for `engine`.
    static std::unique_ptr<IceCreamMakerClass1> create(engine::Engine& engine);
    // Builds every node of the frame and of every station once (most parked off screen).
    bool init() override;
    std::string className() const override { return "IceCreamMakerClass1"; }
    // Publishes stage, flavour, dragItem, the touch gate, the hint, the Back key, the menu button and every
    // station's sub-states.
    void inspect(engine::Inspector& out) const override;

    // ---- buttons and timers -----------------------------------------------------------------------------
    // Home button: back to a new home scene through a 0.1 s fade.
    void homeAction();
    // Menu button: asks the host for a full-screen advertisement, then a brand-new making scene (0.1 s fade).
    void menuAction();
    // Timer: enables the Back-key listener (which then ignores every key).
    void EnableKeyBack();
    // Flavour buttons: set the flavour and stage 1, clear the chooser and start step 1.
    void showChooseFlavour5();
    void showChooseFlavour7();

    // ---- touch dispatch by stage ------------------------------------------------------------------------
    bool onTouchesBegan(engine::Touch* touch);
    void onTouchesMoved(engine::Touch* touch);
    void onTouchesEnded(engine::Touch* touch);
    // The touch check: whether a touch going down at design point `world` would act in the current stage
    // (the station's own check); the gate is the listener's, so a closed gate already says no.
    bool takesTouchAt(engine::Point world) const;
    void onKeyReleased(engine::Key key);

    // ---- for the tools and tests that drive the scene ---------------------------------------------------
    // What the stations share (valid for the life of the layer).
    making::Kitchen& kitchen() { return kitchen_; }
    // The station of type S (every station type appears once in the table).
    template <class S> S& station() {
        for (auto& s : stations_)
            if (auto* found = dynamic_cast<S*>(s.get())) return *found;
        throw std::logic_error("no such station");
    }

private:
    void buildFrame();
    void buildFrameSprites();
    void buildHintLabel();
    void buildChooser();
    void buildStations();
    // Hands each station the objects of other steps (and the frame sprites) that it moves; once, after
    // every station is built.
    void handOverObjects();
    void chooseFlavour(Flavour flavour);
    // View point -> world -> this layer's space, each stage kept in the kitchen's touchLocation as it goes.
    void locate(engine::Touch* touch);
    // A frame sprite showing `file` at design point (x, y) with the layout scales.
    engine::Sprite* frameSprite(const char* file, const char* name, float x, float y, int z = 0);
    // A button showing `file` that calls `fn`, in a one-button menu named `holder` at (0, 0).
    engine::ButtonRow* buttonMenu(const char* file, const char* name, const char* holder,
                                  void (IceCreamMakerClass1::*fn)(), engine::ImageButton*& item);
    std::unique_ptr<engine::ImageButton> button(const char* file, const char* name,
                                                void (IceCreamMakerClass1::*fn)());

    making::Kitchen kitchen_;
    // The stations in build order; the kitchen finds them by stage.
    std::vector<std::unique_ptr<making::Station>> stations_;

    // Frame nodes (owned by the scene graph).
    engine::ImageButton* homeButton = nullptr;
    engine::ButtonRow* homeButtonHolder = nullptr;
    engine::Sprite* background1 = nullptr;
    engine::Sprite* background2 = nullptr;
    engine::Sprite* chooseFlavourTitle = nullptr;
    engine::ImageButton* flavour5Button = nullptr;
    engine::ImageButton* flavour7Button = nullptr;
    engine::ButtonRow* flavourMenu = nullptr;
    engine::Sprite* bananaMixer1 = nullptr;
    engine::Sprite* bananaMixer2 = nullptr;
    // Shelf pictures of the frame: the spare salt and extract bottle (handed to steps 11, 1 and 9), the mixer
    // and the container; and the refrigerator of step 17 (handed to it).
    engine::Sprite* saltBottle = nullptr;
    engine::Sprite* step9Chocolate01 = nullptr;
    engine::Sprite* creamMixer28 = nullptr;
    engine::Sprite* closeBox = nullptr;
    engine::Sprite* refrigerator = nullptr;
};
