// The six item lists of the decoration scene as one table: images, item counts, scales, grids per page,
// the buttons each page shows, and what choosing an item does. IceCreamMakerClass2 runs one mechanism
// over these rows.
#pragma once

#include "decoration/IceCreamMakerClass2.h"

#include <string>
#include <vector>

namespace decoration {

// Category ids, as the scene's `currentCategory` holds them.
enum Category : int { Candy = 1, Chocolate = 2, ChocolateBalls = 3, ChocolateCandy = 4, Cream = 5, Cup = 6 };

// Where a page puts one of the shared buttons (next, prev, none, delete) when it opens.
struct ButtonSpot {
    enum class How { Closed, Unchanged, Park, At };
    // Closed: left where closing every list put it; Unchanged: not touched; Park: plain far-off position
    // `where`; At: design point `where`.
    How how = How::Closed;
    engine::Point where;
};
inline constexpr ButtonSpot kClosed{};
inline constexpr ButtonSpot kUnchanged{ButtonSpot::How::Unchanged, {}};
constexpr ButtonSpot parkAt(float x, float y) {
    return {ButtonSpot::How::Park, {x, y}};
}
constexpr ButtonSpot designAt(float x, float y) {
    return {ButtonSpot::How::At, {x, y}};
}

// One row of a grid: its y and the x of each item, left to right (design units).
struct GridRow {
    float y;
    std::vector<float> xs;
};

// One page of a list: the items it shows (from `firstItem`, one per grid cell, rows from the top) and the
// buttons it places.
struct ListPage {
    int firstItem = 1;
    std::vector<GridRow> rows{};
    ButtonSpot next{}, prev{}, none{}, del{};
    // Number of items on the page.
    int itemCount() const;
    // Design position of item `n` (1-based within the list) if it is on this page.
    bool positionOf(int n, engine::Point& out) const;
};

// What choosing an item of the list does.
enum class Choice {
    Cup,     // new pictures for both cup halves
    Topping, // the category's topping sprite gets the chosen picture and its flag is set
    Ball,    // a new chocolate ball sprite (handled after the ball selection)
};

using Opener = void (IceCreamMakerClass2::*)();

// One list of the table. Rows are written with designated initialisers; a field left out keeps the default
// given here.
struct ItemList {
    int category = 0;
    // Stem of the node names: "<name>Item<N>" for the items, "<name>Button" for the category button.
    const char* name = "";
    // Category button picture (normal and pressed).
    const char* buttonImage = "";
    // Item pictures; "%d" stands for the item number.
    const char* itemImage = "";
    int count = 0;
    // Item scale k (k times the mean layout scale) for items from `scaledFrom` on; 0: layout scales only.
    float itemScale = 0.0f;
    int scaledFrom = 1;
    // Items carry their number as tag (the ball list, whose tag picks the ball picture).
    bool tagItems = false;
    // Opening the list stops the placed balls from being selected.
    bool clearsBallSelect = false;
    Choice choice = Choice::Topping;
    // Chosen picture, "%d" = item number; the cup's back half has its own.
    const char* chosenImage = "";
    const char* chosenBackImage = nullptr;
    // Topping sprite and flag of the scene (Topping lists only), and where showIceCream puts the topping.
    engine::Sprite* IceCreamMakerClass2::*topping = nullptr;
    int IceCreamMakerClass2::*chosen = nullptr;
    engine::Point toppingPlace{};
    // The scene's named functions for this list.
    Opener create = nullptr, open = nullptr, openPage2 = nullptr, hide = nullptr;
    std::vector<ListPage> pages{};

    bool twoPages() const { return pages.size() > 1; }
    // True when some page of the list shows the no-topping button.
    bool hasNoneButton() const;
};

// The six lists in build order: cup, cream, chocolate, candy, chocolate balls, chocolate candy.
const std::vector<ItemList>& itemLists();
// The list of a category id, nullptr if there is none.
const ItemList* listFor(int category);
// `pattern` with "%d" replaced by `n` in decimal without leading zeros ("cap0%d.png", 10 -> "cap010.png").
std::string numbered(const std::string& pattern, int n);

// Fixed places of the scene (design units unless "parked").
inline constexpr engine::Point kMenuButtonAt{963, 722};
inline constexpr engine::Point kBoardAt{505, 417};
inline constexpr engine::Point kCloseButtonAt{863, 732};
inline constexpr engine::Point kCupAt{472, 350};
inline constexpr engine::Point kScoopAt{474, 456};
inline constexpr engine::Point kDeleteButtonAt{65, 625};
// The three places a new ball takes in turn.
inline constexpr engine::Point kBallSlots[3] = {{370, 544}, {461, 589}, {561, 566}};
// Plain far-off positions (not scaled).
inline constexpr engine::Point kParked{100000, 100000};
inline constexpr engine::Point kItemParked{100000, 10000};
inline constexpr engine::Point kListClosed{1000000, 10000000};
inline constexpr engine::Point kToppingRemoved{10000, 100000};
inline constexpr engine::Point kMenuButtonParked{100000000.0f, 100000000.0f};
// First tag of the placed balls.
inline constexpr int kFirstBallTag = 10000;

} // namespace decoration
