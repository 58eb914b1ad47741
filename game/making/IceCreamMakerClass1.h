// The making scene: flavour choice and the eighteen kitchen steps.
//
// Sections of this header:
//   1. creation and the engine hooks
//   2. HUD services every step uses (hint, arrow, water sound, gate, buttons)
//   3. flip-book helpers and layout helpers
//   4. touch dispatch by stage
//   5. frame members
//   6. each station's own operations and members, one fragment per station file in steps/
#pragma once

#include "engine/Engine.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IceCreamMakerClass1 : public engine::Layer {
public:
    // ---- 1. creation and the engine hooks -------------------------------------------------------------
    // A new scene whose only child is a new making layer.
    static std::unique_ptr<engine::Scene> createScene();
    // A new making layer after init(); nullptr if init fails.
    static std::unique_ptr<IceCreamMakerClass1> create();
    // Builds every node of every station once (most parked off screen).
    bool init() override;
    std::string className() const override { return "IceCreamMakerClass1"; }
    // Publishes stage, flavour, dragItem, the touch gate, the hint and every station's sub-states.
    void inspect(engine::Inspector& out) const override;

    // ---- 2. HUD services ------------------------------------------------------------------------------
    // Home button: back to a new home scene through a 0.1 s fade.
    void homeAction();
    // Menu button: asks the host for a full-screen advertisement, then a brand-new making scene (0.1 s fade).
    void menuAction();
    // Shows the arrow and makes it bounce in place for ever.
    void arrowAnimation();
    // Timer: sets the hint text for the stage current when it fires (other stages: unchanged).
    void setText();
    // Timer: plays "woter.mp3" under the sound rule.
    void soundAction();
    // Timer: opens the touch gate.
    void touchCheck();
    // Timer: enables the Back-key listener (which then ignores every key).
    void EnableKeyBack();
    // Flavour buttons.
    void showChooseFlavour5();
    void showChooseFlavour7();

    // ---- 3. flip-book and layout helpers --------------------------------------------------------------
    // Plays `frames` once on `target`, `delay` seconds each, keeping the last frame; returns at once.
    void playFlipBook(engine::Sprite* target, const std::vector<std::string>& frames, float delay);
    // Puts `file` on `target`; position, scale, rotation, z-order and visibility stay.
    void swapImage(engine::Sprite* target, const std::string& file);
    // Drops every cached texture that no node uses.
    void releaseTextures();
    // The scene's sound rule: plays `file` once while `check` is 1, else unloads it.
    void playSound(const std::string& file);
    // "stem1.png" .. "stemN.png" for first..last.
    static std::vector<std::string> frameRange(const std::string& stem, int first, int last);
    // Design point (x, y) placed in the layer: (x * W / 1024, y * H / 768) with W, H = visibleSize.
    engine::Vec2 at(float x, float y) const;
    // k times the mean of the two layout scales.
    float meanScale(float k) const { return (layoutScaleX + layoutScaleY) / 2.0f * k; }
    // Schedules member `fn` once after `delay` seconds under the timer key `name` (the function's name).
    void after(float delay, void (IceCreamMakerClass1::*fn)(), const char* name);
    // A sequence of moves of `secondsEach` seconds through the design points, in order.
    std::unique_ptr<engine::Sequence> movesThrough(float secondsEach,
                                                   std::initializer_list<engine::Vec2> points) const;
    // Stops the arrow's actions, puts it at design point (x, y) and starts its bounce (arrowAnimation).
    void bounceArrowAt(float x, float y);
    // Parks `node` at the far-off position (x, y), a plain position outside the screen (not scaled).
    static void park(engine::Node* node, float x, float y) { node->setPosition(x, y); }
    // A station sprite showing `file`, named `name`, added at z-order `z` with the layout scales and parked
    // at (10000, 10000) until its step brings it on screen.
    engine::Sprite* parkedSprite(const char* file, const char* name, int z = 0) {
        auto* s = addNamed(engine::Sprite::create(file), name, z);
        park(s, 10000, 10000);
        s->setScale(layoutScaleX, layoutScaleY);
        return s;
    }
    // The row of a per-flavour table whose `id` is `flavourId`; the first row if none matches.
    template <class Row, std::size_t N>
    static const Row& byFlavour(const std::array<Row, N>& rows, int flavourId) {
        for (const Row& row : rows)
            if (row.id == flavourId) return row;
        return rows.front();
    }
    // Adds `node` to the layer at z-order `z` and names it after its member.
    template <class T> T* addNamed(std::unique_ptr<T> node, const char* name, int z = 0) {
        node->setName(name);
        return addChild(std::move(node), z);
    }
    // The touch gate: whether touches reach the three touch operations.
    bool isTouchGateOpen() const;
    void closeTouchGate();

    // ---- 4. touch dispatch ----------------------------------------------------------------------------
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // Touch cases per stage, each working on touchLocation (defined in the station files).
    void step1TouchBegan();
    void step1TouchMoved();
    void step1TouchEnded();
    void step2TouchBegan();
    void step2TouchMoved();
    void step2TouchEnded();
    void step3TouchBegan();
    void step3TouchMoved();
    void step3TouchEnded();
    void step4TouchBegan();
    void step4TouchMoved();
    void step4TouchEnded();
    void step5TouchBegan();
    void step5TouchMoved();
    void step5TouchEnded();
    void step6TouchBegan();
    void step6TouchMoved();
    void step6TouchEnded();
    void step8TouchBegan();
    void step8TouchMoved();
    void step8TouchEnded();
    void step9TouchBegan();
    void step9TouchMoved();
    void step9TouchEnded();
    void step10TouchBegan();
    void step10TouchMoved();
    void step10TouchEnded();
    void step11TouchBegan();
    void step11TouchMoved();
    void step11TouchEnded();
    void step12TouchBegan();
    void step12TouchMoved();
    void step12TouchEnded();
    void step13TouchBegan();
    void step13TouchMoved();
    void step13TouchEnded();
    void step14TouchBegan();
    void step14TouchMoved();
    void step14TouchEnded();
    void step15TouchBegan();
    void step15TouchMoved();
    void step15TouchEnded();
    void step17TouchBegan();
    void step17TouchMoved();
    void step17TouchEnded();
    void step18TouchBegan();
    void step18TouchMoved();
    void step18TouchEnded();

    // Each station publishes its sub-states for the state dump (defined in the station files).
    void publishStep1(engine::Inspector& out) const;
    void publishSteps2And3(engine::Inspector& out) const;
    void publishStep4(engine::Inspector& out) const;
    void publishSteps5And6(engine::Inspector& out) const;
    void publishSteps8And9(engine::Inspector& out) const;
    void publishSteps10And11(engine::Inspector& out) const;
    void publishSteps12And13(engine::Inspector& out) const;
    void publishStep14(engine::Inspector& out) const;
    void publishSteps15And16(engine::Inspector& out) const;
    void publishStep17(engine::Inspector& out) const;
    void publishStep18(engine::Inspector& out) const;

    // ---- 5. frame members (the scene graph owns every node) -------------------------------------------
    engine::Size visibleSize{1026.0f, 768.0f};
    engine::Vec2 touchLocation;
    float layoutScaleX = 1.0f;
    float layoutScaleY = 1.0f;
    engine::EventListenerKeyboard* keyListener = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::MenuItemImage* homeButton = nullptr;
    engine::Menu* homeButtonHolder = nullptr;
    engine::MenuItemImage* menuButton = nullptr;
    engine::Menu* menuButtonHolder = nullptr;
    engine::Label* hintLabel = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::Sprite* background1 = nullptr;
    engine::Sprite* background2 = nullptr;
    engine::Sprite* chooseFlavourTitle = nullptr;
    engine::MenuItemImage* flavour5Button = nullptr;
    engine::MenuItemImage* flavour7Button = nullptr;
    engine::Menu* flavourMenu = nullptr;
    engine::Sprite* refrigerator = nullptr;
    engine::Sprite* bananaMixer1 = nullptr;
    engine::Sprite* bananaMixer2 = nullptr;
    engine::Sprite* refrigeratorTrans4 = nullptr;
    engine::Sprite* saltBottle = nullptr;
    engine::Sprite* step9Chocolate01 = nullptr;
    engine::Sprite* creamMixer28 = nullptr;
    engine::Sprite* closeBox = nullptr;
    int dragItem = 0;
    int flavour = 0;
    int stage = 0;

    // ---- 6. stations: operations and members, one fragment per station file ---------------------------
// clang-format off
#include "making/steps/Step1FlavourPowder.inc"
#include "making/steps/Steps2And3HotWaterWhisk.inc"
#include "making/steps/Step4FruitPieces.inc"
#include "making/steps/Steps5And6MilkOven.inc"
#include "making/steps/Steps8And9MixtureExtract.inc"
#include "making/steps/Steps10And11SaltWhisk.inc"
#include "making/steps/Steps12And13WhippedCream.inc"
#include "making/steps/Step14ElectricMixer.inc"
#include "making/steps/Steps15And16Container.inc"
#include "making/steps/Step17Refrigerator.inc"
#include "making/steps/Step18Scooping.inc"
    // clang-format on
};
