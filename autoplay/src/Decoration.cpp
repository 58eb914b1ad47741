// Autoplayer moves of the decoration scene: open every list and page through the two-page ones, choose a
// cup, a cream, a chocolate, a candy and a chocolate candy, add four chocolate balls, drag one and delete
// one, then leave with the menu button for a new making scene.
#include "autoplay/Autoplay.h"

#include <iterator>
#include <string>

namespace autoplay {

namespace {

const char* const kDecoration = "IceCreamMakerClass2";

// One topping list: its button, how to page it, and the item chosen on page 1.
struct ListVisit {
    const char* list; // node-name stem: "<list>Button", "<list>Item<N>"
    int category;     // the scene's open-list id
    bool twoPages;    // page forward and back before choosing
    int item;         // item chosen (on page 1)
};

constexpr ListVisit kLists[] = {
    {"cup", 6, false, 10},  {"cream", 5, true, 3},          {"chocolate", 2, false, 5},
    {"candy", 1, false, 7}, {"chocolateCandy", 4, true, 2},
};

// The four balls: item number and the page it is on.
struct BallPick {
    int item;
    int page;
};
constexpr BallPick kBalls[] = {{5, 1}, {30, 2}, {12, 1}, {38, 2}};

// Every topping list opened (and paged) in turn, one item chosen from each.
void listMoves(std::vector<AutoMove>& moves) {
    for (const ListVisit& v : kLists) {
        const std::string list = v.list;
        moves.push_back(tap(list + "Button")
                            .in(kDecoration)
                            .when("openList", 0)
                            .says("decoration: open the " + list + " list"));
        if (v.twoPages) {
            moves.push_back(tap("nextButton")
                                .in(kDecoration)
                                .when("openList", v.category)
                                .when("page", 1)
                                .says("decoration: " + list + " page 2"));
            moves.push_back(tap("prevButton")
                                .in(kDecoration)
                                .when("openList", v.category)
                                .when("page", 2)
                                .says("decoration: " + list + " back to page 1"));
        }
        moves.push_back(tap(list + "Item" + std::to_string(v.item))
                            .in(kDecoration)
                            .when("openList", v.category)
                            .when("page", 1)
                            .says("decoration: choose " + list + " " + std::to_string(v.item)));
    }
}

// The four chocolate balls added, each from its page.
void ballMoves(std::vector<AutoMove>& moves) {
    int placed = 0;
    for (const BallPick& b : kBalls) {
        moves.push_back(tap("chocolateBallButton")
                            .in(kDecoration)
                            .when("ballCount", placed)
                            .says("decoration: open the chocolate balls"));
        if (b.page == 2)
            moves.push_back(tap("nextButton")
                                .in(kDecoration)
                                .when("openList", 3)
                                .when("page", 1)
                                .when("ballCount", placed)
                                .says("decoration: chocolate balls page 2"));
        moves.push_back(tap("chocolateBallItem" + std::to_string(b.item))
                            .in(kDecoration)
                            .when("openList", 3)
                            .when("page", b.page)
                            .when("ballCount", placed)
                            .says("decoration: add chocolate ball " + std::to_string(b.item)));
        ++placed;
    }
}

} // namespace

std::vector<AutoMove> decorationMoves(int) {
    std::vector<AutoMove> moves;
    listMoves(moves);
    ballMoves(moves);
    const int placed = static_cast<int>(std::size(kBalls));
    // The second ball stands apart from the others: drag it down onto the scoop, then delete it.
    moves.push_back(drag("ball1", "")
                        .by(0, -120)
                        .in(kDecoration)
                        .when("ballCount", placed)
                        .when("openList", 0)
                        .says("decoration: drag the second ball"));
    moves.push_back(tap("deleteButton")
                        .in(kDecoration)
                        .when("selectedBall", 10001)
                        .when("deleteButtonShown", 1)
                        .says("decoration: delete the dragged ball"));
    moves.push_back(tap("menuButton")
                        .in(kDecoration)
                        .when("ballsDeleted", 1)
                        .noGate()
                        .says("decoration: menu button, a new game"));
    moves.push_back(wait(0.2f).in("IceCreamMakerClass1").says("decoration: the new making scene runs"));
    return moves;
}

} // namespace autoplay
