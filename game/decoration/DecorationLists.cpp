// The table of the six decoration lists.
#include "decoration/DecorationLists.h"

namespace decoration {

namespace {

using C = IceCreamMakerClass2;

// Rows of equal columns: the same xs at each y.
std::vector<GridRow> grid(const std::vector<float>& xs, const std::vector<float>& ys) {
    std::vector<GridRow> rows;
    for (float y : ys)
        rows.push_back({y, xs});
    return rows;
}

std::vector<GridRow> operator+(std::vector<GridRow> a, const std::vector<GridRow>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<ItemList> buildTable() {
    const auto creamGrid = grid({226, 371, 516, 657, 792}, {680, 540, 400, 260});
    const auto chocolateCandyGrid = grid({251, 425, 604, 766}, {697, 583, 479, 355, 234});
    const ButtonSpot nextOn = designAt(939, 419), prevOn = designAt(72, 419);
    const ButtonSpot nextOff = parkAt(10000, 10000), prevOff = parkAt(100000, 100000);
    const ButtonSpot deleteOff = parkAt(100000, 100000), deleteAside = parkAt(10000, 10000);

    std::vector<ItemList> t;
    t.push_back(
        {Cup,
         "cup",
         "cup.png",
         "cup_sideview%d.png",
         18,
         0.7f,
         1,
         false,
         false,
         Choice::Cup,
         "cap%d.png",
         "cap0%d.png",
         nullptr,
         nullptr,
         {},
         &C::createCupAction,
         &C::showCupAction,
         nullptr,
         nullptr,
         {{1, grid({260, 430, 600, 770}, {680, 560, 440, 320}) + std::vector<GridRow>{{200, {260, 430}}},
           kClosed, kClosed, kClosed, deleteOff}}});
    t.push_back({Cream,
                 "cream",
                 "cream.png",
                 "cream_sideview%d.png",
                 40,
                 0.0f,
                 1,
                 false,
                 false,
                 Choice::Topping,
                 "cream%d.png",
                 nullptr,
                 &C::creamTopping,
                 &C::creamChosen,
                 {462, 639},
                 &C::createCreamAction,
                 &C::showCreamAction,
                 &C::showCreamAction1,
                 &C::hideCreamAction,
                 {{1, creamGrid, nextOn, prevOff, kClosed, deleteOff},
                  {21, creamGrid, nextOff, prevOn, designAt(520, 172), deleteOff}}});
    t.push_back(
        {Chocolate,
         "chocolate",
         "chocolate_sel.png",
         "chocolate_sideview%d.png",
         26,
         0.7f,
         1,
         false,
         true,
         Choice::Topping,
         "chocolate%d.png",
         nullptr,
         &C::chocolateTopping,
         &C::chocolateChosen,
         {473, 466},
         &C::createChocolateAction,
         &C::showChocolateAction,
         nullptr,
         nullptr,
         {{1, grid({227, 358, 491, 630, 767}, {698, 604, 521, 425, 327}) + std::vector<GridRow>{{218, {227}}},
           kClosed, kClosed, designAt(358, 218), deleteAside}}});
    t.push_back({Candy,
                 "candy",
                 "candy.png",
                 "candy_sideview%d.png",
                 32,
                 0.5f,
                 1,
                 false,
                 true,
                 Choice::Topping,
                 "candy%d.png",
                 nullptr,
                 &C::candyTopping,
                 &C::candyChosen,
                 {471, 608},
                 &C::createCandyAction,
                 &C::showCandyAction,
                 nullptr,
                 nullptr,
                 {{1,
                   {{705, {250, 375, 510, 659, 775}},
                    {615, {228, 383, 545, 659, 775}},
                    {506, {215, 375, 510, 659, 775}},
                    {397, {217, 324, 436, 549, 651, 756}},
                    {302, {217, 324, 436, 549, 651, 756}},
                    {190, {217, 324, 436, 549, 651}}},
                   kClosed,
                   kClosed,
                   designAt(756, 190),
                   deleteAside}}});
    t.push_back({ChocolateBalls,
                 "chocolateBall",
                 "chocolate_balls.png",
                 "chocolateballs_sideview%d.png",
                 40,
                 0.5f,
                 36,
                 true,
                 true,
                 Choice::Ball,
                 "chocolate_balls%d.png",
                 nullptr,
                 nullptr,
                 nullptr,
                 {},
                 &C::createChocolateBallaction,
                 &C::showChocolateBallaction,
                 &C::showChocolateBallaction1,
                 &C::hideChocolateBallaction,
                 {{1, grid({223, 344, 465, 572, 687, 800}, {702, 590, 461, 331}), nextOn, prevOff, kClosed,
                   kUnchanged},
                  {25,
                   {{697, {223, 352, 470, 616, 766}},
                    {590, {223, 352, 470, 616, 766}},
                    {461, {223, 362, 580, 750}},
                    {331, {240, 362}}},
                   nextOff,
                   prevOn,
                   kClosed,
                   kUnchanged}}});
    t.push_back({ChocolateCandy,
                 "chocolateCandy",
                 "chocolate_candy.png",
                 "chocolate_candy_sideview%d.png",
                 40,
                 0.5f,
                 1,
                 false,
                 true,
                 Choice::Topping,
                 "chocolate_candy%d.png",
                 nullptr,
                 &C::chocolateCandyTopping,
                 &C::chocolateCandyChosen,
                 {472, 463},
                 &C::createChocolateCandyAction,
                 &C::showChocolateCandyAction,
                 &C::showChocolateCandyAction1,
                 &C::hideChocolateCandyAction,
                 {{1, chocolateCandyGrid, nextOn, prevOff, kClosed, deleteOff},
                  {21, chocolateCandyGrid, nextOff, prevOn, designAt(512, 181), deleteOff}}});
    return t;
}

} // namespace

int ListPage::itemCount() const {
    int n = 0;
    for (const GridRow& row : rows)
        n += static_cast<int>(row.xs.size());
    return n;
}

bool ListPage::positionOf(int n, engine::Vec2& out) const {
    int index = n - firstItem;
    if (index < 0) return false;
    for (const GridRow& row : rows) {
        if (index < static_cast<int>(row.xs.size())) {
            out = {row.xs[static_cast<std::size_t>(index)], row.y};
            return true;
        }
        index -= static_cast<int>(row.xs.size());
    }
    return false;
}

bool ItemList::hasNoneButton() const {
    for (const ListPage& page : pages)
        if (page.none.how == ButtonSpot::How::At) return true;
    return false;
}

const std::vector<ItemList>& itemLists() {
    static const std::vector<ItemList> table = buildTable();
    return table;
}

const ItemList* listFor(int category) {
    for (const ItemList& list : itemLists())
        if (list.category == category) return &list;
    return nullptr;
}

std::string numbered(const std::string& pattern, int n) {
    std::string out = pattern;
    const auto at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
    return out;
}

} // namespace decoration
