// What the kitchen stations of the making scene share: the layout, the input state (stage, flavour, the
// grabbed object, the touch), the head-up display (hint, arrow, menu button, touch gate), the oven clock,
// the objects that travel from one station to the next, and the timer and sound services. The making scene
// owns one Kitchen and hands it to every station; the scene graph owns every node named here.
#pragma once

#include "app/Flavour.h"
#include "engine/Engine.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace making {

class Station;

// The making scene's fixed layout size: 1026 (not 1024) by 768, so x comes out stretched by 1026/1024.
inline constexpr engine::Size kLayoutSize{1026.0f, 768.0f};

// Interaction stages (the scene's `stage`), named after the step whose touches they take. No step sets 16.
namespace stage {
inline constexpr int kChooser = 0;        // the flavour chooser is shown
inline constexpr int kChosen = 1;         // a flavour is chosen, step 1 is coming in
inline constexpr int kFlavourPowder = 2;  // step 1
inline constexpr int kHotWater = 3;       // step 2
inline constexpr int kWhisk = 4;          // step 3
inline constexpr int kFruitPieces = 5;    // step 4
inline constexpr int kCondensedMilk = 6;  // step 5
inline constexpr int kOven = 7;           // step 6
inline constexpr int kMixture = 8;        // step 8
inline constexpr int kExtract = 9;        // step 9
inline constexpr int kSalt = 10;          // step 10
inline constexpr int kSecondWhisk = 11;   // step 11
inline constexpr int kWhippedCream = 12;  // step 12
inline constexpr int kCreamFold = 13;     // step 13
inline constexpr int kElectricMixer = 14; // step 14
inline constexpr int kContainer = 15;     // steps 15 and 16
inline constexpr int kRefrigerator = 17;  // step 17
inline constexpr int kScooping = 18;      // step 18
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

// Objects that more than one station uses: built by one station (named in each comment), moved, re-imaged
// or parked by the later ones. Owned by the scene graph.
struct Shelf {
    // Step 1: the flavour-powder pack (parked by step 2) and the bowl of steps 1 to 3 (parked by step 3).
    engine::Sprite* flavourPack = nullptr;
    engine::Sprite* emptyBowls = nullptr;
    // Step 2: the bowl with the powder, target of the water pour (parked by step 3).
    engine::Sprite* powderBowl = nullptr;
    // Step 3: the whisked bowl, later carried in step 8; the hand whisk of steps 3 and 11; the transparent
    // zone over the bowl that the whisk (steps 3, 11) and the electric mixer (steps 12, 14) must touch.
    engine::Sprite* mixtureBowl = nullptr;
    engine::Sprite* whisk = nullptr;
    engine::Sprite* whiskZone = nullptr;
    // Step 4: the pieces per flavour id (index i shows picture i + 1), the bowl that receives them, its rim,
    // the plate that carries them in and its front (parked by steps 5, 6, 11 and 12).
    std::map<int, std::vector<engine::Sprite*>> fruitPieces;
    engine::Sprite* pieceBowl = nullptr;
    engine::Sprite* pieceBowlRim = nullptr;
    engine::Sprite* piecePlate = nullptr;
    engine::Sprite* piecePlateFront = nullptr;
    // Step 8: the pour sprite and the baked bowl's two back parts and its front (cleared by steps 9 to 12).
    engine::Sprite* mixturePour = nullptr;
    engine::Sprite* bakedBowl1 = nullptr;
    engine::Sprite* bakedBowl2 = nullptr;
    engine::Sprite* bakedBowl3 = nullptr;
    // Step 9: the bowl of steps 9 and 10, the extract bottle (on the shelf at 0.4 from step 1 on), the salt
    // of step 10 (likewise) and the bowl's front rim (z-order 2).
    engine::Sprite* extractBowl = nullptr;
    engine::Sprite* extractBottle = nullptr;
    engine::Sprite* saltShaker = nullptr;
    engine::Sprite* bowlRim = nullptr;
    // Step 11: the bowl being whisked, later the mixture bowl of steps 13 and 14.
    engine::Sprite* whiskBowl = nullptr;
    // Step 12: the bowl of cream (steps 12 to 14); the electric hand mixer and its switch ("OFF.png" /
    // "ON.png"), on the shelf at 0.4 from step 1 on and used by steps 12 and 14.
    engine::Sprite* creamBowl = nullptr;
    engine::Sprite* electricMixer = nullptr;
    engine::Sprite* mixerSwitch = nullptr;
    // Step 13: the mixture bowl's front rim over the cream pour (parked by step 14).
    engine::Sprite* creamPourRim = nullptr;
    // Step 15: the mixed bowl, the closed empty container (on the shelf from step 1 on), its lid (turned 180
    // at creation) and the open container, later filled, closed, frozen and scooped (steps 17 and 18).
    engine::Sprite* mixedBowl = nullptr;
    engine::Sprite* closedContainer = nullptr;
    engine::Sprite* containerLid = nullptr;
    engine::Sprite* openContainer = nullptr;
    // Step 17: the empty ice-cream scoop of step 18.
    engine::Sprite* scoopSpoon = nullptr;
};

// One one-shot (or repeating) timer that the oven clock starts for a stage.
struct ClockTimer {
    float delay;                // seconds after the clock starts (the interval when `repeats`)
    const char* name;           // the timer's key, as the dump shows it
    std::function<void()> fire; // what it calls
    bool repeats = false;
};

// What the oven clock does in one stage besides closing the gate, the tick sound and the hand's turn.
struct ClockRun {
    const char* hint = nullptr;               // set on the hint label first; nullptr keeps the hint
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
    // The refrigerator of step 17, the transparent drop zone over the table's bowl, and the shelf's
    // pictures of the salt, the extract, the mixer and the container.
    engine::Sprite* refrigerator = nullptr;
    engine::Sprite* refrigeratorTrans4 = nullptr;
    engine::Sprite* saltBottle = nullptr;
    engine::Sprite* step9Chocolate01 = nullptr;
    engine::Sprite* creamMixer28 = nullptr;
    engine::Sprite* closeBox = nullptr;
    // Objects handed from station to station.
    Shelf shelf;

    // ---- HUD services -----------------------------------------------------------------------------------
    // Shows the arrow and makes it bounce in place for ever.
    void arrowAnimation();
    // Stops the arrow's actions, puts it at design point (x, y) and starts its bounce.
    void bounceArrowAt(float x, float y);
    // Runs on the arrow, for ever, a move to design point `a` then to `b`, `secondsEach` each.
    void swayArrow(engine::Point a, engine::Point b, float secondsEach);
    // Stops the arrow and parks it at the usual spot.
    void parkArrow();
    // Timer: sets the hint text for the stage current when it fires (other stages: unchanged).
    void setText();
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
    bool touched(const engine::Node* node) const { return node->box().contains(touchLocation); }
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
    // Replaces the running scene with `next` (the hand-over to the decoration scene).
    void replace(std::unique_ptr<engine::Scene> next);

private:
    engine::Layer& layer_;
    std::vector<Station*> stations_;
};

// "stem1.png" .. "stemN.png" for first..last.
std::vector<std::string> frameRange(const std::string& stem, int first, int last);

} // namespace making
