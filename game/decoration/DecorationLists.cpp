// The table of the six decoration lists.
#include "decoration/DecorationLists.h"

namespace decoration {

namespace {

using C = IceCreamMakerClass2;

// Rows of equal columns: the same xs at each y.
std::vector<GridRow> grid(const std::vector<float>& xs, const std::vector<float>& ys) {
    // Each y gets its own copy of `xs`, so five xs and four ys give 20 cells. Rows keep the order
    // of `ys`, and that order fixes the item numbers: `positionOf` counts along the first row,
    // then the next.
    std::vector<GridRow> rows;
    rows.reserve(ys.size());
    for (float y : ys)
        rows.push_back({y, xs});
    return rows;
}

// `a` is taken by value so that it can grow and be returned without changing the caller's grid.
// The rows of `b` are numbered after those of `a`: the cup list joins a 4 by 4 grid and a row of
// two, so items 17 and 18 land at y 200.
std::vector<GridRow> operator+(std::vector<GridRow> a, const std::vector<GridRow>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Five columns by four rows hold 20 items, so both cream pages share this grid: page 1 shows 1 to
// 20, page 2 starts at 21 and ends at 40. The shared grids must stay above `kItemLists`, because
// these constants are initialised from top to bottom and the table copies them.
const auto kCreamGrid = grid({226, 371, 516, 657, 792}, {680, 540, 400, 260});
// Four columns by five rows, again 20 cells for each of the two chocolate candy pages.
const auto kChocolateCandyGrid = grid({251, 425, 604, 766}, {697, 583, 479, 355, 234});
// The arrows sit at the same height on opposite sides. These are design points, which `openList`
// scales to the screen.
constexpr ButtonSpot kNextOn = designAt(939, 419), kPrevOn = designAt(72, 419);
// Parked points are used unscaled. Both values count as parked for `isParked` in the scene, whose
// limit of 10000 is inclusive, so a new "off" position must have at least one coordinate that
// large.
constexpr ButtonSpot kNextOff = parkAt(10000, 10000), kPrevOff = parkAt(100000, 100000);
constexpr ButtonSpot kDeleteOff = parkAt(100000, 100000), kDeleteAside = parkAt(10000, 10000);

// The six lists in build order.
const std::vector<ItemList> kItemLists{
    {
        .category = Cup,
        .name = "cup",
        .buttonImage = "cup.png",
        .itemImage = "cup_sideview%d.png",
        .count = 18,
        .itemScale = 0.7f,
        .choice = Choice::Cup,
        .chosenImage = "cap%d.png",
        .chosenBackImage = "cap0%d.png",
        .create = &C::createCupAction,
        .open = &C::showCupAction,
        .pages = {{.firstItem = 1,
                   .rows = grid({260, 430, 600, 770}, {680, 560, 440, 320}) +
                           std::vector<GridRow>{{200, {260, 430}}},
                   .del = kDeleteOff}},
    },
    {
        .category = Cream,
        .name = "cream",
        .buttonImage = "cream.png",
        .itemImage = "cream_sideview%d.png",
        .count = 40,
        .choice = Choice::Topping,
        .chosenImage = "cream%d.png",
        .topping = &C::creamTopping,
        .chosen = &C::creamChosen,
        .toppingPlace = {462, 639},
        .create = &C::createCreamAction,
        .open = &C::showCreamAction,
        .openPage2 = &C::showCreamAction1,
        .hide = &C::hideCreamAction,
        .pages = {{.firstItem = 1, .rows = kCreamGrid, .next = kNextOn, .prev = kPrevOff, .del = kDeleteOff},
                  {.firstItem = 21,
                   .rows = kCreamGrid,
                   .next = kNextOff,
                   .prev = kPrevOn,
                   .none = designAt(520, 172),
                   .del = kDeleteOff}},
    },
    {
        .category = Chocolate,
        .name = "chocolate",
        .buttonImage = "chocolate_sel.png",
        .itemImage = "chocolate_sideview%d.png",
        .count = 26,
        .itemScale = 0.7f,
        .clearsBallSelect = true,
        .choice = Choice::Topping,
        .chosenImage = "chocolate%d.png",
        .topping = &C::chocolateTopping,
        .chosen = &C::chocolateChosen,
        .toppingPlace = {473, 466},
        .create = &C::createChocolateAction,
        .open = &C::showChocolateAction,
        .pages = {{.firstItem = 1,
                   .rows = grid({227, 358, 491, 630, 767}, {698, 604, 521, 425, 327}) +
                           std::vector<GridRow>{{218, {227}}},
                   .none = designAt(358, 218),
                   .del = kDeleteAside}},
    },
    {
        .category = Candy,
        .name = "candy",
        .buttonImage = "candy.png",
        .itemImage = "candy_sideview%d.png",
        .count = 32,
        .itemScale = 0.5f,
        .clearsBallSelect = true,
        .choice = Choice::Topping,
        .chosenImage = "candy%d.png",
        .topping = &C::candyTopping,
        .chosen = &C::candyChosen,
        .toppingPlace = {471, 608},
        .create = &C::createCandyAction,
        .open = &C::showCandyAction,
        .pages = {{.firstItem = 1,
                   .rows = {{705, {250, 375, 510, 659, 775}},
                            {615, {228, 383, 545, 659, 775}},
                            {506, {215, 375, 510, 659, 775}},
                            {397, {217, 324, 436, 549, 651, 756}},
                            {302, {217, 324, 436, 549, 651, 756}},
                            {190, {217, 324, 436, 549, 651}}},
                   .none = designAt(756, 190),
                   .del = kDeleteAside}},
    },
    {
        .category = ChocolateBalls,
        .name = "chocolateBall",
        .buttonImage = "chocolate_balls.png",
        .itemImage = "chocolateballs_sideview%d.png",
        .count = 40,
        .itemScale = 0.5f,
        .scaledFrom = 36,
        .tagItems = true,
        .clearsBallSelect = true,
        .choice = Choice::Ball,
        .chosenImage = "chocolate_balls%d.png",
        .create = &C::createChocolateBallaction,
        .open = &C::showChocolateBallaction,
        .openPage2 = &C::showChocolateBallaction1,
        .hide = &C::hideChocolateBallaction,
        .pages = {{.firstItem = 1,
                   .rows = grid({223, 344, 465, 572, 687, 800}, {702, 590, 461, 331}),
                   .next = kNextOn,
                   .prev = kPrevOff,
                   .del = kUnchanged},
                  {.firstItem = 25,
                   .rows = {{697, {223, 352, 470, 616, 766}},
                            {590, {223, 352, 470, 616, 766}},
                            {461, {223, 362, 580, 750}},
                            {331, {240, 362}}},
                   .next = kNextOff,
                   .prev = kPrevOn,
                   .del = kUnchanged}},
    },
    {
        .category = ChocolateCandy,
        .name = "chocolateCandy",
        .buttonImage = "chocolate_candy.png",
        .itemImage = "chocolate_candy_sideview%d.png",
        .count = 40,
        .itemScale = 0.5f,
        .clearsBallSelect = true,
        .choice = Choice::Topping,
        .chosenImage = "chocolate_candy%d.png",
        .topping = &C::chocolateCandyTopping,
        .chosen = &C::chocolateCandyChosen,
        .toppingPlace = {472, 463},
        .create = &C::createChocolateCandyAction,
        .open = &C::showChocolateCandyAction,
        .openPage2 = &C::showChocolateCandyAction1,
        .hide = &C::hideChocolateCandyAction,
        .pages = {{.firstItem = 1,
                   .rows = kChocolateCandyGrid,
                   .next = kNextOn,
                   .prev = kPrevOff,
                   .del = kDeleteOff},
                  {.firstItem = 21,
                   .rows = kChocolateCandyGrid,
                   .next = kNextOff,
                   .prev = kPrevOn,
                   .none = designAt(512, 181),
                   .del = kDeleteOff}},
    },
};

} // namespace

// Rows may differ in length, so the widths are summed instead of multiplied. The candy page gives
// 5 + 5 + 5 + 6 + 6 + 5 = 32, which matches its `count`.
int ListPage::itemCount() const {
    int n = 0;
    for (const GridRow& row : rows)
        n += static_cast<int>(row.xs.size());
    return n;
}

// Turns the item number into a cell by using up whole rows. For ball 37 on the page starting at 25
// the index is 12; two rows of five leave 2, so the result is the third cell of the third row,
// (580, 461). `out` is written only when the result is true.
bool ListPage::positionOf(int n, engine::Point& out) const {
    int index = n - firstItem;
    // Items of an earlier page come out negative (item 24 on a page starting at 25 gives -1). They
    // must be turned away before the cast to an unsigned index.
    if (index < 0) return false;
    for (const GridRow& row : rows) {
        if (index < static_cast<int>(row.xs.size())) {
            out = {row.xs[static_cast<std::size_t>(index)], row.y};
            return true;
        }
        index -= static_cast<int>(row.xs.size());
    }
    // The number lies past the last cell: item 21 on cream page 1 starts at index 20, and four
    // rows of five use that up without a match.
    return false;
}

// One page is enough: cream has the button only on page 2, yet the answer is true for the list as
// a whole. Cup and chocolate balls must stay false, since the touch code follows the `topping` and
// `chosen` pointers after this test and those two lists leave them null.
bool ItemList::hasNoneButton() const {
    for (const ListPage& page : pages)
        if (page.none.how == ButtonSpot::How::At) return true;
    return false;
}

// The table lives as long as the program and is constant, so pointers into it stay valid. The
// category buttons rely on this by keeping such pointers in their callbacks.
const std::vector<ItemList>& itemLists() {
    return kItemLists;
}

// The table is in build order, not id order, so the id cannot serve as an index. Id 0, which the
// scene uses for "no list", matches no row and gives nullptr.
const ItemList* listFor(int category) {
    for (const ItemList& list : itemLists())
        if (list.category == category) return &list;
    return nullptr;
}

// Only the first "%d" is replaced, and a pattern without one comes back unchanged.
// "cream_sideview%d.png" with 7 gives "cream_sideview7.png".
std::string numbered(const std::string& pattern, int n) {
    std::string out = pattern;
    const auto at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
    return out;
}

} // namespace decoration
