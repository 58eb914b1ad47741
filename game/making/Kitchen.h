// What the kitchen stations of the making scene share: the layout, the input state (stage, flavour, the
// grabbed object, the touch), the head-up display (hint, arrow, menu button, touch gate), the drop zone, the
// oven clock, and the timer and sound services. The objects of a step belong to its station; one that a
// later step moves is handed to that station by the making scene (each station's Passes and Takes). The
// making scene owns one Kitchen and hands it to every station; the scene graph owns every node named here.
#pragma once

#include "app/Flavour.h"
#include "app/Texts.h"
#include "engine/Engine.h"
#include "making/Steps.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace making {

using game::Text;

class Station;

// The making scene's fixed layout size: 1026 (not 1024) by 768, so x comes out stretched by 1026/1024.
inline constexpr engine::Size kLayoutSize{1026.0f, 768.0f};

// Interaction stages (the scene's `stage`), named after the step whose touches they take (the table of
// steps gives the numbers). No step sets 16.
namespace stage {
inline constexpr int kChooser = 0; // the flavour chooser is shown
inline constexpr int kChosen = 1;  // a flavour is chosen, step 1 is coming in
inline constexpr int kFlavourPowder = stageOf(1);
inline constexpr int kHotWater = stageOf(2);
inline constexpr int kWhisk = stageOf(3);
inline constexpr int kFruitPieces = stageOf(4);
inline constexpr int kCondensedMilk = stageOf(5);
inline constexpr int kOven = stageOf(6);
inline constexpr int kMixture = stageOf(8);
inline constexpr int kExtract = stageOf(9);
inline constexpr int kSalt = stageOf(10);
inline constexpr int kSecondWhisk = stageOf(11);
inline constexpr int kWhippedCream = stageOf(12);
inline constexpr int kCreamFold = stageOf(13);
inline constexpr int kElectricMixer = stageOf(14);
inline constexpr int kContainer = stageOf(15); // steps 15 and 16
inline constexpr int kRefrigerator = stageOf(17);
inline constexpr int kScooping = stageOf(18);
} // namespace stage

// The plain far-off positions (not scaled) where nodes wait while not in use. Each step has always used the
// same spot for the same node; parked nodes keep clear of the screen and of each other's boxes.
namespace parked {
inline constexpr engine::Point kNear{10000, 10000};
inline constexpr engine::Point kFar{100000, 100000}; // the usual spot
inline constexpr engine::Point kFarLow{100000, 10000};
inline constexpr engine::Point kFarHigh{100000, 1000000};
inline constexpr engine::Point kNearHigh{10000, 100000};
inline constexpr engine::Point kFarther{1000000, 1000000};
inline constexpr engine::Point kFarthest{100000000.0f, 100000000.0f};
} // namespace parked

// Where the shared drop zone hangs while a bowl is the target: over the mixing bowl's mouth, rim to rim, so a
// drop anywhere over the visible opening lands.
inline constexpr engine::Point kDropZoneOverBowl{221, 360};

// Where a whisked bowl waits on the shelf (at 0.4) until it is wanted again: right of where the milk bowl and
// the electric mixer stand over the table's bowl, left of the salt.
inline constexpr engine::Point kBowlAside{490, 490};

// One one-shot (or repeating) timer that the oven clock starts for a stage.
struct ClockTimer {
    float delay;                // seconds after the clock starts (the interval when `repeats`)
    const char* name;           // the timer's key, as the dump shows it
    std::function<void()> fire; // what it calls
    bool repeats = false;
};

// What the oven clock does in one stage besides closing the gate, the tick sound and the hand's turn.
struct ClockRun {
    std::optional<Text> hint;                 // set on the hint label first; none keeps the hint
    bool blankHint = false;                   // empties the hint label first instead
    std::optional<engine::Point> parkArrowAt; // stop the arrow and park it there
    std::optional<float> arrowRotation;       // the parked arrow's rotation; none keeps it
    std::vector<ClockTimer> timers;           // started in this order
};

class Kitchen {
public:
    // Services on `layer`, the making scene's layer, which outlives the kitchen's use.
    explicit Kitchen(engine::Layer& layer) : layer_(layer) {}
    Kitchen(const Kitchen&) = delete;
    Kitchen& operator=(const Kitchen&) = delete;
    // The engine the making scene was made for (what the stations make their nodes and scenes for).
    engine::Engine& services() const { return layer_.services(); }

    // ---- layout ---------------------------------------------------------------------------------------
    // The layout size (kLayoutSize, not taken from the screen) and the scales given to the nodes.
    engine::Size visibleSize = kLayoutSize;
    float layoutScaleX = 1.0f;
    float layoutScaleY = 1.0f;
    // Design point (x, y) placed in the layer: (x * W / 1024, y * H / 768) with W, H = visibleSize.
    engine::Point at(float x, float y) const;
    engine::Point at(engine::Point p) const { return at(p.x, p.y); }
    // k times the mean of the two layout scales.
    float meanScale(float k) const { return (layoutScaleX + layoutScaleY) / 2.0f * k; }

    // ---- input state ----------------------------------------------------------------------------------
    // The interaction stage (see making::stage), the chosen flavour, the object the current touch grabbed
    // (0 for none; each station names its values) and the touch in the layer's space.
    int stage = stage::kChooser;
    Flavour flavour = Flavour::None;
    int dragItem = 0;
    engine::Point touchLocation;

    // ---- head-up display and frame sprites (built by the scene's init) ------------------------------
    engine::Label* hintLabel = nullptr;
    engine::Sprite* arrow = nullptr;
    engine::ImageButton* menuButton = nullptr;
    engine::ButtonRow* menuButtonHolder = nullptr;
    // The one-touch listener whose enabled flag is the touch gate, and the Back-key listener.
    engine::TouchHandler* touchListener = nullptr;
    engine::KeyHandler* keyListener = nullptr;
    // The transparent drop zone that the poured objects must meet (over the table's bowl for most steps).
    engine::Sprite* refrigeratorTrans4 = nullptr;

    // ---- HUD services -----------------------------------------------------------------------------------
    // Shows the arrow and makes it bounce in place for ever.
    void arrowAnimation();
    // Stops the arrow's actions, puts it at design point (x, y) and starts its bounce.
    void bounceArrowAt(float x, float y);
    // Runs on the arrow, for ever, a move to design point `a` then to `b`, `secondsEach` each.
    void swayArrow(engine::Point a, engine::Point b, float secondsEach);
    // Stops the arrow and parks it at the usual spot.
    void parkArrow();
    // Timer: sets the hint text that the station of the stage current when it fires gives (laterHint);
    // other stages: unchanged.
    void setText();
    // Shows `text` on the hint label in the running language.
    void showHint(Text text);
    // Timer: plays "woter.mp3" under the sound rule.
    void soundAction();
    // Timer: opens the touch gate.
    void touchCheck();
    // The touch gate: whether touches reach the stations.
    bool isTouchGateOpen() const;
    void closeTouchGate();

    // ---- the oven clock (built by the oven station, reused by steps 12, 14 and 17) ---------------------
    // The dial and its hand (pivot at its bottom centre).
    engine::Sprite* clockFace = nullptr;
    engine::Sprite* clockHand = nullptr;
    // Closes the touch gate, then does what the current stage's station asks of the clock (ClockRun): tick,
    // turn the hand once in 6 s and start the station's timers. Other stages: nothing more. Callers place
    // the dial and the hand first.
    void WatchAction();
    // Timer 6 s into a refrigerator or oven wait: opens the touch gate and plays the ding "watch1.mp3".
    void WatchAction1();
    // Parks the dial and the hand at `where`.
    void parkClock(engine::Point where);

    // ---- flip-books, pictures, sound --------------------------------------------------------------------
    // Plays `frames` once on `target`, `delay` seconds each, keeping the last frame; returns at once.
    void playFlipBook(engine::Sprite* target, const std::vector<std::string>& frames, float delay);
    // Puts `file` on `target`; position, scale, rotation, z-order and visibility stay.
    void swapImage(engine::Sprite* target, const std::string& file);
    // Drops every cached texture that no node uses.
    void releaseTextures();
    // The scene's sound rule: plays `file` once while `check` is 1, else unloads it.
    void playSound(const std::string& file);
    // Unloads the sound effect `file`.
    void unloadSound(const std::string& file);

    // ---- nodes ------------------------------------------------------------------------------------------
    // Parks `node` at the far-off position `where`.
    static void park(engine::Node* node, engine::Point where = parked::kFar) { node->setPosition(where); }
    // Adds `node` to the layer at z-order `z` and names it after its member.
    template <class T> T* addNamed(std::unique_ptr<T> node, const char* name, int z = 0) {
        node->setName(name);
        return layer_.add(std::move(node), z);
    }
    // A station sprite showing `file`, named `name`, added at z-order `z` with the layout scales and parked
    // at parked::kNear until its step brings it on screen.
    engine::Sprite* parkedSprite(const char* file, const char* name, int z = 0);
    // A sequence of moves of `secondsEach` seconds through the design points, in order.
    std::unique_ptr<engine::Chain> movesThrough(float secondsEach,
                                                std::initializer_list<engine::Point> points) const;
    // The mixing bowl's way onto the table: from the right edge to (221, 234) in steps of 100, 0.15 s each.
    std::unique_ptr<engine::Chain> bowlSlidesIn() const;
    // True when the box of `node` contains the current touch.
    bool touched(const engine::Node* node) const { return hits(node, touchLocation); }
    // True when the box of `node` contains `p` (the layer's space).
    static bool hits(const engine::Node* node, engine::Point p) { return node->box().contains(p); }
    // True when the boxes of `a` and `b` meet.
    static bool meets(const engine::Node* a, const engine::Node* b) { return a->box().overlaps(b->box()); }

    // ---- timers (on the scene's layer; the names are the dump's timer keys) ---------------------------
    // Calls `fn` once after `delay` seconds under the key `name`.
    void after(float delay, const char* name, std::function<void()> fn);
    // Calls the kitchen's own `fn` once after `delay` seconds under the key `name` (the function's name).
    void after(float delay, void (Kitchen::*fn)(), const char* name);
    // Calls `fn` every `interval` seconds (0: every frame) under the key `name` until unscheduled.
    void every(float interval, const char* name, std::function<void()> fn);
    void cancelTimer(const char* name);
    bool hasTimer(const char* name) const;

    // ---- stations ---------------------------------------------------------------------------------------
    // Registers the station that takes the touches of its stage (the scene's table).
    void addStation(Station& station);
    // The station of `stage`, nullptr for stages without one (0, 1, 16, ...).
    Station* stationFor(int stage) const;
    // Starts the step of the station of `stage` now (its showStepN), or after `delay` s under `name`.
    void show(int stage);
    void showAfter(float delay, int stage, const char* name);
    // Parks the objects of the station of `stage` (its hideStepN).
    void hide(int stage);
    // Every station stands its shelf objects in their places (standOnShelf), in the table's order.
    void stockShelf();
    // Hands the finished ice cream to the decoration scene, which replaces the making scene at once.
    void serveIceCream();

private:
    engine::Layer& layer_;
    std::vector<Station*> stations_;
};

// "stem1.png" .. "stemN.png" for first..last.
std::vector<std::string> frameRange(const std::string& stem, int first, int last);

} // namespace making
