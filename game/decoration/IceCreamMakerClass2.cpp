// The decoration scene: frame, category menu, the dressed scoop, the six item lists, and the touch logic
// for cups, toppings and chocolate balls.
//
// Sections:
//   1. creation and init
//   2. lists: building, opening, closing (one mechanism over the table in DecorationLists.cpp)
//   3. the dressed ice cream
//   4. touches and the Back key
//   5. published state
#include "decoration/IceCreamMakerClass2.h"

#include "app/Design.h"
#include "app/Flavour.h"
#include "app/Globals.h"
#include "app/SceneHelper.h"
#include "app/SceneTable.h"
#include "bridge/demoClass.h"
#include "decoration/DecorationLists.h"

#include <algorithm>

using decoration::ButtonSpot;
using decoration::ItemList;
using decoration::listFor;
using engine::Point;

namespace {

// The scoop's picture by flavour; other ids keep the picture the scoop is made with.
struct FlavourScoop {
    Flavour flavour;
    const char* image;
};
constexpr FlavourScoop kScoops[] = {{Flavour::Chocolate, "iceball_chocolate.png"},
                                    {Flavour::FuzzyPeach, "iceball_fuzzypeach.png"}};

// The scale of the whole layer, and of the backgrounds so that they still fill the screen.
constexpr float kLayerScale = 0.9f;
// The backgrounds are children of the shrunken layer, so the two scales multiply: 0.9 * 1.15 =
// 1.035, slightly more than their unscaled size.
constexpr float kBackgroundScale = 1.15f;
// The category row: its height on screen, and the gap between buttons (in 768ths of the width).
constexpr float kCategoryRowY = 70.0f;
constexpr float kCategoryGap = 20.0f;

// Nodes are taken off the screen by position, not by visibility, so this test stands for "not
// shown". One large coordinate is enough, and the comparison includes 10000 because some parked
// places use exactly that value.
bool isParked(const engine::Node* node) {
    const Point p = node->position();
    return p.x >= 10000.0f || p.y >= 10000.0f;
}

} // namespace

// ---- 1. creation and init --------------------------------------------------------------------------------

std::unique_ptr<engine::Scene> IceCreamMakerClass2::createScene(engine::Engine& engine) {
    return scenes::createScene<IceCreamMakerClass2>(engine);
}

std::unique_ptr<IceCreamMakerClass2> IceCreamMakerClass2::create(engine::Engine& engine) {
    return engine::Layer::make<IceCreamMakerClass2>(engine);
}

bool IceCreamMakerClass2::init() {
    if (!engine::Layer::init()) return false;
    const scenes::Listeners listeners = scenes::wireListeners(*this);
    keyListener = listeners.keys;
    touchListener = listeners.touches;

    demoClass::QelPromotion_ShowHomeScreenPopup(false);
    setKeysEnabled(true);

    // 0 means no list, no dragged ball and no selected ball. Real categories start at 1 and ball
    // tags at `kFirstBallTag`, so neither can be mistaken for it.
    currentCategory = 0;
    candyChosen = chocolateChosen = creamChosen = chocolateCandyChosen = 0;
    ballCount = draggedBall = selectedBall = 0;
    // Slots are counted from 1; `touchBallList` subtracts 1 to index `kBallSlots`.
    nextBallSlot = 1;
    ballSelectEnabled = 0;
    touchListener->setEnabled(true);

    // The size and the layout scales must be known before the build steps below, because `at` and
    // `frameSprite` read them for each node.
    visibleSize = services().runner().designSize();
    const Point scales = design::scales(visibleSize);
    layoutScaleX = scales.x;
    layoutScaleY = scales.y;

    buildFrame();
    buildCategoryMenu();
    buildIceCream();
    // Calls each list's create function through the member pointer in its row; these lead to
    // `buildList`. All item sprites exist from here on, and opening a list only moves them.
    for (const ItemList& list : decoration::itemLists())
        (this->*list.create)();

    // Shrink the whole scene about the screen centre; the backgrounds grow back to fill the screen.
    setSize(visibleSize);
    // With the pivot in the middle and the layer placed at the screen centre, scaling pulls all
    // edges in evenly. Children keep their unscaled layer coordinates, which is why touch points
    // go through `toLocal` before they are compared.
    setPivot({0.5f, 0.5f});
    setPosition(visibleSize.width / 2.0f, visibleSize.height / 2.0f);
    setScale(kLayerScale);
    background1->setScale(kBackgroundScale);
    background2->setScale(kBackgroundScale);
    return true;
}

// `designPoint` chooses how `where` is read: true scales it through `at`, false uses it as it is,
// which parked positions need. The sprite is handed to the layer by `add`, and the returned
// pointer does not own it.
engine::Sprite* IceCreamMakerClass2::frameSprite(const char* file, const char* name, Point where, int z,
                                                 bool designPoint) {
    auto s = engine::Sprite::make(services(), file);
    s->setName(name);
    s->setScale(layoutScaleX, layoutScaleY);
    s->setPosition(designPoint ? at(where) : where);
    return add(std::move(s), z);
}

// The panel and backgrounds are placed for good. The menu button, board, close button, arrows and
// no-topping button start parked and are moved in by `openList` or `showIceCream`.
void IceCreamMakerClass2::buildFrame() {
    auto placed = [this](const char* file, const char* name, Point where, int z) {
        return frameSprite(file, name, where, z, true);
    };
    auto parked = [this](const char* file, const char* name, Point where, int z) {
        return frameSprite(file, name, where, z, false);
    };
    background1 = placed("mainbg1.png", "background1", {512, 504}, 0);
    background2 = placed("mainbg_part2.png", "background2", {513, 133}, 0);
    menuButton = parked("menu.png", "menuButton", decoration::kMenuButtonParked, 0);
    listBoard = parked("sideview.png", "listBoard", decoration::kParked, 3);
    categoryPanel = placed("panal.png", "categoryPanel", {512, 73}, 3);
    closeButton = parked("close_button.png", "closeButton", decoration::kParked, 3);
    nextButton = parked("next.png", "nextButton", decoration::kParked, 0);
    prevButton = parked("prev.png", "prevButton", decoration::kParked, 0);
    noneButton = parked("none.png", "noneButton", decoration::kParked, 4);
}

void IceCreamMakerClass2::buildCategoryMenu() {
    // One button per list, in category order, in one row along the bottom.
    std::vector<std::unique_ptr<engine::ImageButton>> buttons;
    // Runs over the ids, not the table, so the row starts with candy although the cup list is
    // built first. Each id from 1 to 6 must have a row, because the result of `listFor` is used
    // unchecked. The limit 6 also appears in `itemsOf`.
    for (int category = 1; category <= 6; ++category) {
        const ItemList* list = listFor(category);
        auto item = engine::ImageButton::make(services(), list->buttonImage, list->buttonImage,
                                              [this, list](engine::ImageButton*) { (this->*list->open)(); });
        item->setName(std::string(list->name) + "Button");
        item->setScale(layoutScaleX, layoutScaleY);
        // The plain pointer is taken before the move below. Moving the unique_ptr leaves the
        // button itself where it is, so the pointer stays good.
        categoryButtons[static_cast<std::size_t>(category - 1)] = item.get();
        buttons.push_back(std::move(item));
    }
    auto menu = engine::ButtonRow::make(services(), std::move(buttons));
    menu->setName("categoryMenu");
    menu->setPosition(visibleSize.width / 2.0f, kCategoryRowY);
    // The gap grows with the screen width: at a width of 1536 it is 20 * 1536 / 768 = 40.
    menu->layOutInRow(kCategoryGap * visibleSize.width / design::kSize.height);
    categoryMenu = add(std::move(menu), 4);
}

void IceCreamMakerClass2::buildIceCream() {
    auto placed = [this](const char* file, const char* name, Point where, int z) {
        return frameSprite(file, name, where, z, true);
    };
    auto parked = [this](const char* file, const char* name) {
        return frameSprite(file, name, decoration::kParked, 0, false);
    };
    // The front half has z 1 while the back half, scoop and toppings have z 0, so the front of the
    // cup is drawn over what stands in it.
    cupFront = placed("cap1.png", "cupFront", decoration::kCupAt, 1);
    cupBack = placed("cap01.png", "cupBack", decoration::kCupAt, 0);
    candyTopping = parked("candy1.png", "candyTopping");
    scoop = placed("iceball_chocolate.png", "scoop", decoration::kScoopAt, 0);
    chocolateTopping = parked("chocolate1.png", "chocolateTopping");
    // A parked placeholder that is not entered in `balls`, so it can be neither selected nor
    // deleted. `touchBallList` later points `lastBall` at the newest real ball.
    lastBall = parked("chocolate_balls1.png", "lastBall");
    chocolateCandyTopping = parked("chocolate_candy1.png", "chocolateCandyTopping");
    creamTopping = parked("cream1.png", "creamTopping");
    deleteButton = parked("delete.png", "deleteButton");
    // The scoop was made with the chocolate picture above, so a flavour without a row needs no
    // handling of its own.
    for (const FlavourScoop& row : kScoops)
        if (row.flavour == flavourFromId(flavour_global)) scoop->setImage(row.image);
}

void IceCreamMakerClass2::EnableKeyBack() {
    keyListener->setEnabled(true);
}

// A released key, Back included, has no effect in this scene.
void IceCreamMakerClass2::onKeyReleased(engine::Key) {}

// x and y are scaled separately, so a point keeps its relative place on a screen of another shape.
// With a visible height of 1536 against the design height of 768, y 419 becomes 838.
Point IceCreamMakerClass2::at(float x, float y) const {
    return {x / design::kSize.width * visibleSize.width, y / design::kSize.height * visibleSize.height};
}

// ---- 2. lists ---------------------------------------------------------------------------------------------

void IceCreamMakerClass2::createCupAction() {
    // The table stores functions without arguments, so each list needs a small named function that
    // supplies its category. The same holds for the show and hide functions below.
    buildList(decoration::Cup);
}
void IceCreamMakerClass2::createCreamAction() {
    buildList(decoration::Cream);
}
void IceCreamMakerClass2::createChocolateAction() {
    buildList(decoration::Chocolate);
}
void IceCreamMakerClass2::createCandyAction() {
    buildList(decoration::Candy);
}
void IceCreamMakerClass2::createChocolateBallaction() {
    buildList(decoration::ChocolateBalls);
}
void IceCreamMakerClass2::createChocolateCandyAction() {
    buildList(decoration::ChocolateCandy);
}

void IceCreamMakerClass2::showCupAction() {
    // Runs from the category button, so it passes `fromButton` as true and `openList` applies its
    // `temp` check. The show functions of two-page lists also serve the previous-page arrow, which
    // therefore goes through the same check.
    openList(decoration::Cup, 1, true);
}
void IceCreamMakerClass2::showCreamAction() {
    openList(decoration::Cream, 1, true);
}
void IceCreamMakerClass2::showChocolateAction() {
    openList(decoration::Chocolate, 1, true);
}
void IceCreamMakerClass2::showCandyAction() {
    openList(decoration::Candy, 1, true);
}
void IceCreamMakerClass2::showChocolateBallaction() {
    openList(decoration::ChocolateBalls, 1, true);
}
void IceCreamMakerClass2::showChocolateCandyAction() {
    openList(decoration::ChocolateCandy, 1, true);
}

void IceCreamMakerClass2::showCreamAction1() {
    // Page 2 is reached from the next-page arrow while its list is already open, so the `temp`
    // check is skipped.
    openList(decoration::Cream, 2, false);
}
void IceCreamMakerClass2::showChocolateBallaction1() {
    openList(decoration::ChocolateBalls, 2, false);
}
void IceCreamMakerClass2::showChocolateCandyAction1() {
    openList(decoration::ChocolateCandy, 2, false);
}

void IceCreamMakerClass2::hideCreamAction() {
    closeList(decoration::Cream);
}
void IceCreamMakerClass2::hideChocolateBallaction() {
    closeList(decoration::ChocolateBalls);
}
void IceCreamMakerClass2::hideChocolateCandyAction() {
    closeList(decoration::ChocolateCandy);
}

const std::vector<engine::Sprite*>& IceCreamMakerClass2::itemsOf(int category) const {
    static const std::vector<engine::Sprite*> none;
    // An id out of range, such as 0 before the first list is opened, gives an empty vector that
    // callers can loop over without a check of their own. The static object keeps the returned
    // reference valid.
    if (category < 1 || category > 6) return none;
    return listItems[static_cast<std::size_t>(category - 1)];
}

// Creates the sprites of a list parked, in number order, so item n sits at index n - 1; the touch
// and layout code depends on that. `init` runs this once per list. `clear` empties only the vector
// of pointers, as the sprites belong to the layer.
void IceCreamMakerClass2::buildList(int category) {
    const ItemList* list = listFor(category);
    if (!list) return;
    auto& items = listItems[static_cast<std::size_t>(category - 1)];
    items.clear();
    for (int n = 1; n <= list->count; ++n) {
        auto item = engine::Sprite::make(services(), decoration::numbered(list->itemImage, n));
        item->setName(std::string(list->name) + "Item" + std::to_string(n));
        item->setPosition(decoration::kItemParked);
        item->setScale(layoutScaleX, layoutScaleY);
        // `touchBallList` reads this tag back as the picture number and takes 0 as "nothing
        // tapped", so numbering has to start at 1.
        if (list->tagItems) item->setTag(n);
        // Replaces the separate x and y scales set above with one uniform scale. In the ball list
        // this starts at 36, so balls 1 to 35 keep the layout scales; cream and its `itemScale` of
        // 0 keep them throughout.
        if (list->itemScale > 0.0f && n >= list->scaledFrom) item->setScale(meanScale(list->itemScale));
        items.push_back(add(std::move(item), 4));
    }
}

// Closing moves things far away and destroys nothing, so repeating it for a closed list does no
// harm. The board and the no-topping button are shared and go away whichever category is given, so
// a list must be placed after others are closed, not before.
void IceCreamMakerClass2::closeList(int category) {
    const ItemList* list = listFor(category);
    if (!list) return;
    listBoard->setPosition(decoration::kListClosed);
    noneButton->setPosition(decoration::kListClosed);
    for (engine::Sprite* item : itemsOf(category))
        item->setPosition(decoration::kListClosed);
    if (list->twoPages()) {
        nextButton->setPosition(decoration::kListClosed);
        prevButton->setPosition(decoration::kListClosed);
    }
    // Only the list that is really open clears the open state. `currentCategory` is left alone and
    // goes on naming the list opened last, whose parked nodes simply miss later touches.
    if (openCategory == category) openCategory = openPage = 0;
}

void IceCreamMakerClass2::closeAllLists() {
    for (const ItemList& list : decoration::itemLists())
        closeList(list.category);
}

void IceCreamMakerClass2::openList(int category, int page, bool fromButton) {
    const ItemList* list = listFor(category);
    // An unknown category or a page the list does not have is ignored before anything on screen
    // changes.
    if (!list || page < 1 || page > static_cast<int>(list->pages.size())) return;
    // A list opened from a button needs `temp` to be 1; otherwise the tap leaves the scene as it
    // was.
    if (fromButton && temp != 1) return;
    const decoration::ListPage& shown = list->pages[static_cast<std::size_t>(page - 1)];

    // The old state is cleared before the new one is placed. In the other order, `closeAllLists`
    // would push the board, the arrows and the new items away again.
    hideIceCream();
    closeAllLists();
    currentCategory = category;
    // `showIceCream` sets this back to 1 when the player returns to the scoop.
    if (list->clearsBallSelect) ballSelectEnabled = 0;

    menuButton->setPosition(at(decoration::kMenuButtonAt));
    listBoard->setPosition(at(decoration::kBoardAt));
    closeButton->setPosition(at(decoration::kCloseButtonAt));
    // `Closed` needs no move for the arrows and the no-topping button, because `closeAllLists` has
    // just sent them away. It does not touch the delete button, so each page states that spot
    // itself; the ball pages use `Unchanged` to leave it where it is.
    auto place = [this](engine::Node* button, const ButtonSpot& spot) {
        switch (spot.how) {
        case ButtonSpot::How::Closed:
        case ButtonSpot::How::Unchanged:
            break;
        case ButtonSpot::How::Park:
            button->setPosition(spot.where);
            break;
        case ButtonSpot::How::At:
            button->setPosition(at(spot.where));
            break;
        }
    };
    place(nextButton, shown.next);
    place(prevButton, shown.prev);
    place(noneButton, shown.none);
    place(deleteButton, shown.del);

    const auto& items = itemsOf(category);
    // Items of the other page are skipped and stay where `closeAllLists` put them. On cream page
    // 2, items 1 to 20 have no position and item 21 takes the first cell, (226, 680).
    for (int n = 1; n <= static_cast<int>(items.size()); ++n) {
        Point where;
        if (shown.positionOf(n, where)) items[static_cast<std::size_t>(n - 1)]->setPosition(at(where));
    }
    // Set only now, since `closeAllLists` above resets both values when a list was open.
    openCategory = category;
    openPage = page;
}

// ---- 3. the dressed ice cream -----------------------------------------------------------------------------

void IceCreamMakerClass2::showIceCream() {
    ballSelectEnabled = 1;
    closeButton->setPosition(decoration::kParked);
    menuButton->setPosition(at(decoration::kMenuButtonAt));
    cupFront->setPosition(at(decoration::kCupAt));
    cupBack->setPosition(at(decoration::kCupAt));
    scoop->setPosition(at(decoration::kScoopAt));
    // Only toppings whose flag is set are moved in. The `choice` test must come first, because the
    // cup and ball lists have a null `chosen` pointer that may not be followed.
    for (const ItemList& list : decoration::itemLists())
        if (list.choice == decoration::Choice::Topping && this->*list.chosen)
            (this->*list.topping)->setPosition(at(list.toppingPlace));
}

void IceCreamMakerClass2::hideIceCream() {
    for (engine::Sprite* s : {cupBack, cupFront, candyTopping, scoop, chocolateTopping, creamTopping})
        s->setPosition(decoration::kParked);
}

std::vector<const engine::Node*> IceCreamMakerClass2::dressedIceCream() const {
    std::vector<const engine::Node*> shown;
    // The scoop stands for the whole ice cream: `hideIceCream` parks it whenever a list opens, so
    // a parked scoop means there is nothing to report, even if balls still have positions on
    // screen.
    if (isParked(scoop)) return shown;
    for (const engine::Sprite* s :
         {cupBack, scoop, chocolateCandyTopping, chocolateTopping, creamTopping, candyTopping, cupFront})
        if (!isParked(s)) shown.push_back(s);
    // Deleted balls stay in `balls` but are parked, so the same test leaves them out.
    for (const engine::Sprite* ball : balls)
        if (!isParked(ball)) shown.push_back(ball);
    return shown;
}

std::vector<const engine::Node*> decoration::dressedIceCreamOf(const engine::SceneRunner& runner) {
    const engine::Scene* scene = runner.runningScene();
    // During a change of scene the result is empty. It is also empty when the running layer is of
    // another class, because the cast then gives null.
    if (!scene || runner.incomingScene()) return {};
    const auto* layer = dynamic_cast<const IceCreamMakerClass2*>(scene->layer());
    return layer ? layer->dressedIceCream() : std::vector<const engine::Node*>{};
}

// A tag is `kFirstBallTag` plus the index in `balls`, so 10002 means the third ball. The value 0
// for "no ball" turns into -10000 and gives nullptr. This holds only while balls are never erased
// from the vector.
engine::Sprite* IceCreamMakerClass2::ballWithTag(int tag) const {
    const int index = tag - decoration::kFirstBallTag;
    if (index < 0 || index >= static_cast<int>(balls.size())) return nullptr;
    return balls[static_cast<std::size_t>(index)];
}

// ---- 4. touches and the Back key --------------------------------------------------------------------------

bool IceCreamMakerClass2::hit(const engine::Node* node) const {
    // Compares with the stored `touchLocation`, so the handler must update that first. Parked
    // nodes are out of reach and need no separate check. The node must not be null.
    return node->box().contains(touchLocation);
}

bool IceCreamMakerClass2::onTouchesBegan(engine::Touch* touch) {
    touchLocation = toLocal(touch->point());

    // Close: back to the dressed scoop; the other tests still look at this touch.
    if (hit(closeButton)) {
        closeButton->setPosition(decoration::kParked);
        closeAllLists();
        showIceCream();
    }
    // The list opened last: an item chosen ends the touch.
    if (const ItemList* list = listFor(currentCategory); list && touchOpenList(*list)) return true;
    // Menu button: an advertisement, then a new game from the flavour choice.
    if (hit(menuButton)) {
        demoClass::ShowFullScreenAd();
        scenes::fadeTo(services(), scenes::SceneId::Making, 0.1f);
    }
    // Delete is tested first because it acts on the ball an earlier touch selected, and
    // `touchPlacedBalls` may change `selectedBall`.
    touchDeleteButton();
    touchPlacedBalls();
    touchBallList();
    return true;
}

bool IceCreamMakerClass2::touchOpenList(const ItemList& list) {
    // Its items, its page buttons, its no-topping button.
    if (list.choice != decoration::Choice::Ball && touchItem(list)) return true;
    // Both arrows are tested with the same touch, although opening page 2 has by then brought in
    // the previous-page arrow. It stands at x 72 and the next-page arrow at 939, so one tap does
    // not turn the page forward and back.
    if (list.twoPages()) {
        if (hit(nextButton)) (this->*list.openPage2)();
        if (hit(prevButton)) (this->*list.open)();
    }
    if (list.hasNoneButton() && hit(noneButton)) {
        closeList(list.category);
        (this->*list.topping)->setPosition(decoration::kToppingRemoved);
        // The flag must be cleared before `showIceCream`, which would otherwise put the topping
        // straight back. Unlike choosing an item, this path returns false, so the remaining touch
        // tests still run.
        this->*list.chosen = 0;
        chosenItem[static_cast<std::size_t>(list.category - 1)] = 0;
        showIceCream();
    }
    return false;
}

bool IceCreamMakerClass2::touchItem(const ItemList& list) {
    const auto& items = itemsOf(list.category);
    // The first hit in number order wins where boxes overlap. Items of the page not shown are
    // parked, so going through the whole list is fine.
    for (int n = 1; n <= static_cast<int>(items.size()); ++n) {
        if (!hit(items[static_cast<std::size_t>(n - 1)])) continue;
        if (list.choice == decoration::Choice::Cup) {
            // The cup list has no arrows and no no-topping button, so clearing the board and the
            // items is enough here.
            listBoard->setPosition(decoration::kListClosed);
            for (engine::Sprite* item : items)
                item->setPosition(decoration::kListClosed);
            if (openCategory == list.category) openCategory = openPage = 0;
            // Both halves must carry the same number to match: item 7 gives "cap07.png" for the
            // back and "cap7.png" for the front.
            cupBack->setImage(decoration::numbered(list.chosenBackImage, n));
            cupFront->setImage(decoration::numbered(list.chosenImage, n));
        } else {
            closeList(list.category);
            // Set before `showIceCream` below, which places a topping only when its flag is not 0.
            this->*list.chosen = 1;
            (this->*list.topping)->setImage(decoration::numbered(list.chosenImage, n));
        }
        chosenItem[static_cast<std::size_t>(list.category - 1)] = n;
        showIceCream();
        return true;
    }
    return false;
}

void IceCreamMakerClass2::touchDeleteButton() {
    // Delete the selected ball: it is parked, its slot and its place in the count stay used.
    if (!hit(deleteButton)) return;
    if (ballCount > 0) {
        // `selectedBall` keeps its tag after a deletion, so the parked test stops the same ball
        // from being counted twice in `ballsDeleted`.
        if (engine::Sprite* ball = ballWithTag(selectedBall); ball && !isParked(ball)) {
            ball->setPosition(decoration::kParked);
            ++ballsDeleted;
        }
    }
    deleteButton->setPosition(decoration::kParked);
}

void IceCreamMakerClass2::touchPlacedBalls() {
    // Select a placed ball, the newest one on top first; it follows the finger until the touch ends.
    if (ballSelectEnabled != 1 || ballCount <= 0) return;
    // With three balls the tags tried are 10002, 10001 and 10000. Deleted balls are still visited,
    // but they are parked and cannot be hit.
    for (int tag = decoration::kFirstBallTag + ballCount - 1; tag >= decoration::kFirstBallTag; --tag) {
        engine::Sprite* ball = ballWithTag(tag);
        if (ball && hit(ball)) {
            deleteButton->setPosition(at(decoration::kDeleteButtonAt));
            // Two values because they end at different times: `draggedBall` is cleared when the
            // touch ends, while `selectedBall` stays so that a later tap on the delete button
            // knows its ball.
            draggedBall = selectedBall = tag;
            return;
        }
    }
}

void IceCreamMakerClass2::touchBallList() {
    // Add a ball: the tapped item of the ball list picks its picture; balls take the three slots in turn.
    int picked = 0;
    // Does not ask which list is open: ball items can be hit only while their own page is on
    // screen.
    for (engine::Sprite* item : itemsOf(decoration::ChocolateBalls)) {
        if (hit(item)) {
            picked = item->tag();
            break;
        }
    }
    if (picked == 0) return;
    hideChocolateBallaction();
    const ItemList* ballList = listFor(decoration::ChocolateBalls);
    auto ball = engine::Sprite::make(services(), decoration::numbered(ballList->chosenImage, picked));
    ball->setName("ball" + std::to_string(ballCount));
    // The slot counter runs 1, 2, 3 and back to 1, so the fourth ball starts at the place of the
    // first, (370, 544). Deleting a ball does not turn it back.
    ball->setPosition(at(decoration::kBallSlots[nextBallSlot - 1]));
    nextBallSlot = nextBallSlot % 3 + 1;
    ball->setScale(layoutScaleX, layoutScaleY);
    // `ballCount` equals the index this ball is about to get in `balls`, which is what
    // `ballWithTag` depends on. The tag must therefore be set before the count goes up, and one
    // push must go with one increment.
    ball->setTag(decoration::kFirstBallTag + ballCount);
    lastBall = add(std::move(ball), 1);
    balls.push_back(lastBall);
    ballCount += 1;
    showIceCream();
}

namespace {
// Null entries are skipped, and an empty list gives false.
bool anyHit(const std::vector<engine::Sprite*>& nodes, engine::Point local) {
    return std::any_of(nodes.begin(), nodes.end(),
                       [local](const engine::Sprite* n) { return n && n->box().contains(local); });
}
} // namespace

// Answers whether `onTouchesBegan` would find something at this point, without moving or changing
// anything. It repeats the tests made there and in its helpers, so a new touch target has to be
// added in both places. The point stays in a local variable, leaving `touchLocation` as it was.
bool IceCreamMakerClass2::takesTouchAt(engine::Point world) const {
    const engine::Point local = toLocal(world);
    for (const engine::Node* button : {closeButton, menuButton, deleteButton})
        if (button && button->box().contains(local)) return true;
    if (const ItemList* list = listFor(currentCategory); list && openListTakes(*list, local)) return true;
    if (anyHit(itemsOf(decoration::ChocolateBalls), local)) return true;
    // Only the balls placed so far can be selected (deleted ones wait parked).
    if (ballSelectEnabled != 1 || ballCount <= 0) return false;
    // The smaller of the two sizes keeps the end iterator below inside the vector.
    const auto placed = std::min(balls.size(), static_cast<std::size_t>(ballCount));
    return std::any_of(balls.begin(), balls.begin() + static_cast<std::ptrdiff_t>(placed),
                       [local](const engine::Sprite* b) { return b && b->box().contains(local); });
}

bool IceCreamMakerClass2::openListTakes(const ItemList& list, engine::Point local) const {
    // Follows `touchOpenList`: ball items are left out here because the caller tests them whatever
    // list was opened last.
    if (list.choice != decoration::Choice::Ball && anyHit(itemsOf(list.category), local)) return true;
    const auto on = [local](const engine::Node* n) { return n && n->box().contains(local); };
    if (list.twoPages() && (on(nextButton) || on(prevButton))) return true;
    return list.hasNoneButton() && on(noneButton);
}

void IceCreamMakerClass2::onTouchesMoved(engine::Touch* touch) {
    touchLocation = toLocal(touch->point());
    if (draggedBall == 0) return;
    // The ball's position becomes the touch point itself, in layer coordinates; the distance
    // between finger and ball at the start of the drag is not kept.
    if (engine::Sprite* ball = ballWithTag(draggedBall)) ball->setPosition(touchLocation);
}

void IceCreamMakerClass2::onTouchesEnded(engine::Touch* touch) {
    touchLocation = toLocal(touch->point());
    // Ends the drag only. `selectedBall` keeps its value, so the delete button still applies to
    // this ball.
    draggedBall = 0;
    chocolateCandyChosen = 0;
}

// ---- 5. published state -----------------------------------------------------------------------------------

void IceCreamMakerClass2::inspect(engine::Inspector& out) const {
    // With no list open the id is 0 and this is nullptr, so the name below is published as an
    // empty string.
    const ItemList* open = listFor(openCategory);
    out.set("flavour", flavour_global);
    out.set("scoopImage", scoop->imageFile());
    // Differs from "openList" once a list is closed: this value still names the last list opened,
    // while the other goes back to 0.
    out.set("currentCategory", currentCategory);
    out.set("openList", openCategory);
    out.set("openListName", open ? open->name : "");
    out.set("page", openPage);
    out.set("cup", chosenItem[decoration::Cup - 1]);
    out.set("cupBackImage", cupBack->imageFile());
    out.set("cupFrontImage", cupFront->imageFile());
    out.set("cream", chosenItem[decoration::Cream - 1]);
    out.set("chocolate", chosenItem[decoration::Chocolate - 1]);
    out.set("candy", chosenItem[decoration::Candy - 1]);
    out.set("chocolateCandy", chosenItem[decoration::ChocolateCandy - 1]);
    out.set("creamChosen", creamChosen);
    out.set("chocolateChosen", chocolateChosen);
    out.set("candyChosen", candyChosen);
    out.set("chocolateCandyChosen", chocolateCandyChosen);
    out.set("ballCount", ballCount);
    out.set("ballsDeleted", ballsDeleted);
    out.set("nextBallSlot", nextBallSlot);
    out.set("selectedBall", selectedBall);
    out.set("draggedBall", draggedBall);
    out.set("ballSelectEnabled", ballSelectEnabled);
    out.set("lastBallTag", lastBall ? lastBall->tag() : -1);
    // "Shown" is judged by position and "visible" by the node's own flag, so the two can differ: a
    // parked button may still be flagged visible.
    out.set("menuButtonShown", !isParked(menuButton));
    out.set("menuButtonVisible", menuButton->isVisible());
    out.set("deleteButtonShown", !isParked(deleteButton));
    out.set("noneButtonShown", !isParked(noneButton));
    // A missing listener is published as false, the same as a disabled one.
    out.set("keyBack", keyListener && keyListener->isEnabled());
    out.set("touchGate", touchListener && touchListener->isEnabled());
}
