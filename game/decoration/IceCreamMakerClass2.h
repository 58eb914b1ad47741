// The decoration scene: the finished scoop in a cup, with cups, toppings and chocolate balls to add.
//
// Sections of this header:
//   1. creation and the engine hooks
//   2. the list builders, openers, page functions and closers (one per list, all driven by the table in
//      DecorationLists.h)
//   3. the dressed ice cream and the touch handlers
//   4. frame members (nodes)
//   5. decoration state
#pragma once

#include "engine/Engine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace decoration {
struct ItemList;
}

class IceCreamMakerClass2 : public engine::Layer {
public:
    // ---- 1. creation and the engine hooks -------------------------------------------------------------
    // A new scene whose only child is a new decoration layer, for `engine` (which must outlive it).
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    // A new decoration layer after init(); nullptr if init fails. Made for `engine`.
    static std::unique_ptr<IceCreamMakerClass2> create(engine::Engine& engine);
    // Builds the whole scene once: frame, category menu, cup, scoop and the 196 list items (parked).
    bool init() override;
    std::string className() const override { return "IceCreamMakerClass2"; }
    // Publishes the open list and page, the chosen cup and toppings, the ball counters and slots.
    void inspect(engine::Inspector& out) const override;
    // Timer, 1 s after init: switches the Back-key listener on (which then ignores every key).
    void EnableKeyBack();
    // The key handler: does nothing, so Back has no effect in this scene.
    void onKeyReleased(engine::Key key);

    // ---- 2. lists ---------------------------------------------------------------------------------------
    // Build one list's item sprites (parked off screen, z-order 4).
    void createCupAction();
    void createCreamAction();
    void createChocolateAction();
    void createCandyAction();
    void createChocolateBallaction();
    void createChocolateCandyAction();
    // Open a list at its first page (the category buttons and the page-back button); act only while the
    // global `temp` is 1.
    void showCupAction();
    void showCreamAction();
    void showChocolateAction();
    void showCandyAction();
    void showChocolateBallaction();
    void showChocolateCandyAction();
    // Open page 2 of a two-page list (the next button); no `temp` test.
    void showCreamAction1();
    void showChocolateBallaction1();
    void showChocolateCandyAction1();
    // Close one two-page list: board, no-topping button, page buttons and its items parked.
    void hideCreamAction();
    void hideChocolateBallaction();
    void hideChocolateCandyAction();

    // The mechanism behind the functions above, keyed by category id (1 candy .. 6 cup).
    void buildList(int category);
    // Opens page 1 or 2 of `category`; `fromButton` applies the `temp` test of the category buttons.
    void openList(int category, int page, bool fromButton);
    // Parks the board, the no-topping button, the list's items (and the page buttons of a two-page list).
    void closeList(int category);
    void closeAllLists();

    // ---- 3. the dressed ice cream and touches ----------------------------------------------------------
    // Brings back the cup, the scoop and the chosen toppings; placed balls become selectable.
    void showIceCream();
    // Takes the cup, the scoop and the toppings (except the chocolate candy) off the screen.
    void hideIceCream();
    // The nodes that make up the dressed ice cream on show: the cup halves, the scoop, the toppings on it
    // and the placed balls, each with its children (owned by the layer, valid while it lives). Empty while a
    // list has taken the ice cream off the screen. A picture of the player's ice cream draws just these.
    std::vector<const engine::Node*> dressedIceCream() const;
    // All tap logic; always claims the touch.
    bool onTouchesBegan(engine::Touch* touch);
    // Moves the dragged ball under the finger.
    void onTouchesMoved(engine::Touch* touch);
    // Lets the ball go.
    void onTouchesEnded(engine::Touch* touch);
    // The touch check: whether a touch going down at design point `world` would act (a button, an item of
    // the open list, the ball list, a placed ball that may be selected). Changes nothing.
    bool takesTouchAt(engine::Point world) const;

    // Design point (x, y) placed in the layer: (x / 1024 * W, y / 768 * H) with W, H = visibleSize.
    engine::Point at(float x, float y) const;
    engine::Point at(engine::Point p) const { return at(p.x, p.y); }
    // k times the mean of the two layout scales.
    float meanScale(float k) const { return (layoutScaleX + layoutScaleY) / 2.0f * k; }
    // The sprites of one list in item order (empty for an unknown category); owned by the layer.
    const std::vector<engine::Sprite*>& itemsOf(int category) const;
    // The placed ball with tag `tag` (10000 + n), nullptr if none.
    engine::Sprite* ballWithTag(int tag) const;

private:
    // Set-up: the frame sprites, the category menu, the cup, the scoop and the toppings.
    engine::Sprite* frameSprite(const char* file, const char* name, engine::Point where, int z,
                                bool designPoint);
    void buildFrame();
    void buildCategoryMenu();
    void buildIceCream();
    // The parts of onTouchesBegan, in the order in which they look at one touch.
    bool hit(const engine::Node* node) const;
    // The open list's part of the touch check, at `local` (the layer's space).
    bool openListTakes(const decoration::ItemList& list, engine::Point local) const;
    bool touchOpenList(const decoration::ItemList& list);
    bool touchItem(const decoration::ItemList& list);
    void touchDeleteButton();
    void touchPlacedBalls();
    void touchBallList();

public:
    // ---- 4. frame members (the scene graph owns every node; names equal the member names) ------------
    // The window size W by H in design units (SceneRunner::designSize) and the layout scales W / 1024 and
    // H / 768.
    engine::Size visibleSize;
    float layoutScaleX = 1.0f;
    float layoutScaleY = 1.0f;
    // The current touch in layer space.
    engine::Point touchLocation;
    // Listeners owned by the event router, alive as long as the layer.
    engine::KeyHandler* keyListener = nullptr;
    engine::TouchHandler* touchListener = nullptr;
    // Kitchen wall and counter, drawn at 1.15 so they still fill the screen inside the 0.9 layer.
    engine::Sprite* background1 = nullptr;
    engine::Sprite* background2 = nullptr;
    // The panel behind the category row.
    engine::Sprite* categoryPanel = nullptr;
    // The category menu ("categoryMenu") and its buttons in menu order: candy, chocolate, chocolate balls,
    // chocolate candy, cream, cup (named "<list>Button", e.g. "candyButton", "chocolateBallButton").
    engine::ButtonRow* categoryMenu = nullptr;
    std::array<engine::ImageButton*, 6> categoryButtons{};
    // The board behind an open list, and the buttons tested by bounding box in onTouchesBegan.
    engine::Sprite* listBoard = nullptr;
    engine::Sprite* closeButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* prevButton = nullptr;
    engine::Sprite* noneButton = nullptr;
    engine::Sprite* deleteButton = nullptr;
    // Leaves the scene for a new game; off screen until a list is first opened.
    engine::Sprite* menuButton = nullptr;
    // The cup halves (behind and in front of the scoop), the scoop and the four toppings.
    engine::Sprite* cupBack = nullptr;
    engine::Sprite* cupFront = nullptr;
    engine::Sprite* scoop = nullptr;
    engine::Sprite* candyTopping = nullptr;
    engine::Sprite* chocolateTopping = nullptr;
    // The most recently placed ball; at first an unused parked sprite (named "lastBall"). Placed balls
    // are named "ball<n>" with tag 10000 + n.
    engine::Sprite* lastBall = nullptr;
    engine::Sprite* chocolateCandyTopping = nullptr;
    engine::Sprite* creamTopping = nullptr;
    // Item sprites per list, indexed by category id - 1, each in item order (named "<list>Item<N>").
    std::array<std::vector<engine::Sprite*>, 6> listItems;
    // Placed balls by tag - 10000 (deleted ones stay, parked).
    std::vector<engine::Sprite*> balls;

    // ---- 5. decoration state ---------------------------------------------------------------------------
    // List opened last: 1 candy, 2 chocolate, 3 chocolate balls, 4 chocolate candy, 5 cream, 6 cup; 0 before.
    int currentCategory = 0;
    // 1 while that topping is on the scoop; the chocolate-candy flag only lives until the touch ends.
    int candyChosen = 0;
    int chocolateChosen = 0;
    int creamChosen = 0;
    int chocolateCandyChosen = 0;
    // Balls placed so far (deletion does not lower it); the n-th ball has tag 10000 + n.
    int ballCount = 0;
    // Slot 1..3 the next ball takes.
    int nextBallSlot = 1;
    // Tag of the ball the delete button removes (0: none yet).
    int selectedBall = 0;
    // Tag of the ball following the finger (0: none).
    int draggedBall = 0;
    // 1 while placed balls can be selected (the dressed scoop is shown, or the cream or cup list is open).
    int ballSelectEnabled = 0;
    // Bookkeeping for the published state: the list whose items are on screen (0: none) and its page,
    // the item chosen last per category (0: none; the cup starts at 1), balls deleted so far.
    int openCategory = 0;
    int openPage = 0;
    std::array<int, 6> chosenItem{0, 0, 0, 0, 0, 1};
    int ballsDeleted = 0;
};

namespace decoration {
// The dressed ice cream of the decoration scene `runner` runs (IceCreamMakerClass2::dressedIceCream);
// empty in any other scene, during a fade, or while a list hides the ice cream.
std::vector<const engine::Node*> dressedIceCreamOf(const engine::SceneRunner& runner);
} // namespace decoration
