// Transforms and boxes: rotation direction, boxes under scale and rotation, edges, view mapping,
// and a scene scaled about the screen centre.
#include "CoreFixture.h"

using namespace engine;
using coretest::box;
using coretest::CoreTest;
using coretest::str;

namespace {
// Absolute slack, in design units, for each component the two helpers below compare. The expected
// values are rounded to three decimals at most (106.066, for instance), so an exact comparison
// would fail on correct results.
constexpr float kTol = 0.01f;

// Origin and size both have to match, so a box of the right size in the wrong place still fails.
// The message prints both rectangles whole instead of the one component that differed.
void expectRect(const Rect& actual, const Rect& expected) {
    const bool same = std::abs(actual.origin.x - expected.origin.x) < kTol &&
                      std::abs(actual.origin.y - expected.origin.y) < kTol &&
                      std::abs(actual.size.width - expected.size.width) < kTol &&
                      std::abs(actual.size.height - expected.size.height) < kTol;
    EXPECT_TRUE(same) << "expected " << str(expected) << ", got " << str(actual);
}
void expectPoint(Point actual, Point expected) {
    EXPECT_TRUE(std::abs(actual.x - expected.x) < kTol && std::abs(actual.y - expected.y) < kTol)
        << "expected " << str(expected) << ", got " << str(actual);
}
} // namespace

class GeometryTest : public CoreTest {};

// A node's position is where its pivot lands, so the plain centred box starts at 200 - 50 = 150
// and 200 - 25 = 175. Scale applies before rotation: 2 x 0.5 makes 200 x 25, the quarter turn
// swaps that to 25 x 200, and the left edge is 200 - 12.5 = 187.5. At 45 degrees each side is (100
// + 50) * 0.7071 = 106.066. Turned about its corner, the long side points down, so y runs from 100
// to 200.
TEST_F(GeometryTest, BoxUnderScaleAndRotation) {
    struct Case {
        const char* name;
        float sx, sy, rotation;
        Point pivot;
        Rect expected;
    };
    // A 100 x 50 node placed at (200, 200).
    const Case cases[] = {
        {"plain, centred", 1, 1, 0, {0.5f, 0.5f}, {150, 175, 100, 50}},
        {"plain, corner pivot", 1, 1, 0, {0, 0}, {200, 200, 100, 50}},
        {"scaled 2", 2, 2, 0, {0.5f, 0.5f}, {100, 150, 200, 100}},
        {"turned 90", 1, 1, 90, {0.5f, 0.5f}, {175, 150, 50, 100}},
        {"turned -90", 1, 1, -90, {0.5f, 0.5f}, {175, 150, 50, 100}},
        {"turned 45: box grows", 1, 1, 45, {0.5f, 0.5f}, {146.967f, 146.967f, 106.066f, 106.066f}},
        {"scaled 2 x 0.5 and turned 90", 2, 0.5f, 90, {0.5f, 0.5f}, {187.5f, 100, 25, 200}},
        {"mirrored", -1, 1, 0, {0.5f, 0.5f}, {150, 175, 100, 50}},
        {"turned 90 about its corner", 1, 1, 90, {0, 0}, {200, 100, 50, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = box({200, 200}, {100, 50});
        n->setPivot(c.pivot);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRect(n->box(), c.expected);
    }
}

TEST_F(GeometryTest, PositiveRotationTurnsClockwiseOnScreen) {
    Node* n = layer->add(box({500, 400}, {100, 20}));
    n->setRotation(90);
    // The right end of the bar swings down (y up), the left end up.
    expectPoint(n->toWorld({100, 10}), {500, 350});
    expectPoint(n->toWorld({0, 10}), {500, 450});
    expectPoint(n->toLocal({500, 350}), {100, 10});
}

TEST_F(GeometryTest, EdgesCountAsInside) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        Point p;
        bool inside;
    };
    // Both ends of each range are inside: x from 10 to 40 and y from 20 to 60. The two misses lie
    // just 0.01 beyond an edge, so a looser check would show up here.
    const Case points[] = {{{10, 20}, true}, {{40, 60}, true},     {{25, 20}, true},
                           {{40, 40}, true}, {{9.99f, 30}, false}, {{25, 60.01f}, false}};
    for (const auto& c : points)
        EXPECT_EQ(r.contains(c.p), c.inside) << str(c.p);
    struct Overlap {
        Rect other;
        bool meets;
    };
    const Overlap others[] = {{{40, 20, 5, 5}, true},  // touches the right edge
                              {{0, 60, 10, 10}, true}, // touches the top-left corner
                              {{40.01f, 20, 5, 5}, false},
                              {{15, 25, 1, 1}, true}}; // inside
    for (const auto& c : others) {
        EXPECT_EQ(r.overlaps(c.other), c.meets) << str(c.other);
        // The answer must not depend on which rectangle is asked, so each pair is tried both ways
        // round.
        EXPECT_EQ(c.other.overlaps(r), c.meets) << "reversed " << str(c.other);
    }
}

TEST_F(GeometryTest, AffineInverseAndComposition) {
    Node* parent = layer->add(box({300, 300}, {200, 200}));
    parent->setRotation(30);
    // Uneven scale in the parent combined with the child's own rotation puts a shear into the
    // child's world transform. Undoing one angle and one scale is then not enough; toLocal needs
    // the inverse of the whole matrix.
    parent->setScale(1.5f, 0.75f);
    Node* child = parent->add(box({40, 60}, {10, 10}));
    child->setRotation(-75);
    child->setScale(2);
    // (-30, 12) lies outside the 10 x 10 child: conversion must work beyond the node's own box.
    for (Point p : {Point{0, 0}, Point{5, 5}, Point{-30, 12}}) {
        const Point world = child->toWorld(p);
        expectPoint(child->toLocal(world), p);
    }
    // A collapsed node has no inverse; converting into it must still give finite numbers.
    child->setScale(0);
    const Point q = child->toLocal({100, 100});
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST_F(GeometryTest, ViewToDesignStretchesToTheView) {
    struct Case {
        Size frame;
        Point view;
        Point design;
    };
    const Case cases[] = {
        {{1024, 768}, {0, 0}, {0, 768}}, // top left of the view is the design's top left
        {{1024, 768}, {100, 668}, {100, 100}}, {{2048, 768}, {200, 668}, {100, 100}}, // stretched in x only
        {{1280, 720}, {640, 360}, {512, 384}},                                        // centres meet
        {{1280, 720}, {1280, 720}, {1024, 0}},
    };
    for (const auto& c : cases) {
        // Each axis is scaled by itself and y is flipped, since view y grows downwards and design
        // y upwards. In the 2048 x 768 frame, view (200, 668) gives x = 200 * 1024 / 2048 = 100
        // and y = 768 - 668 = 100. The last check runs the same pair backwards.
        runner().setViewSize(c.frame);
        expectPoint(runner().viewToDesign(c.view), c.design);
        expectPoint(runner().designToView(c.design), c.view);
    }
}

TEST_F(GeometryTest, SceneScaledInYShrinksTowardsTheCentreAndTouchesFollow) {
    Scene* scene = runner().runningScene();
    // The scene pivots on its centre, (512, 384), so that point stays put and other heights keep
    // 0.85 of their distance from it: 668 is drawn at 625.4.
    scene->setScaleY(0.85f);
    auto item = ImageButton::make(h.engine(), "top.png", "top.png", nullptr);
    int fired = 0;
    item->setOnTap([&](ImageButton*) { ++fired; });
    auto* row = layer->add(ButtonRow::make(h.engine(), std::move(item)));
    row->setPosition(512, 668);

    // Where the button is drawn: 284 above the centre becomes 241.4 above it.
    expectPoint(row->toWorld({0, 0}), {512, 384 + 284 * 0.85f});
    expectPoint(layer->toLocal({512, 384 + 284 * 0.85f}), {512, 668});
    expectPoint(scene->toWorld({512, 384}), {512, 384});

    struct Case {
        const char* name;
        Size frame;
        Point design; // unscaled design point the finger is on
        int fires;
    };
    // With a 64-unit-high picture the drawn button reaches 27.2 either side of 625.4, up to 652.6,
    // so a finger at 668 misses it. The larger window repeats the first point in design units and
    // must give the same answer.
    const Case cases[] = {
        {"on the drawn button", {1024, 768}, {512, 384 + 284 * 0.85f}, 1},
        {"where it would be unscaled", {1024, 768}, {512, 668}, 0},
        {"on the drawn button, larger window", {2048, 1536}, {512, 384 + 284 * 0.85f}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is shared by the cases, so the count starts again for each tap.
        fired = 0;
        runner().setViewSize(c.frame);
        h.tap(c.design.x, c.design.y);
        EXPECT_EQ(fired, c.fires);
    }
}

TEST_F(GeometryTest, ChildrenSortByZThenArrival) {
    auto* a = layer->add(std::make_unique<Node>(), 1);
    auto* b = layer->add(std::make_unique<Node>(), 0);
    auto* c = layer->add(std::make_unique<Node>(), 1);
    auto* d = layer->add(std::make_unique<Node>(), -2);
    // Lowest z comes first, and a stays ahead of c at z 1 because it was added earlier.
    EXPECT_EQ(layer->children(), (std::vector<Node*>{d, b, a, c}));
    b->setZ(5);
    EXPECT_EQ(layer->children(), (std::vector<Node*>{d, a, c, b}));
    a->setName("a");
    c->add(std::make_unique<Node>())->setName("deep");
    EXPECT_EQ(layer->find("a"), a);
    // The node named "deep" is a child of c, so find has to search below the layer's direct
    // children.
    EXPECT_NE(layer->find("deep"), nullptr);
    EXPECT_EQ(layer->find("missing"), nullptr);
    EXPECT_EQ(layer->find("deep")->scene(), runner().runningScene());
}

TEST_F(GeometryTest, VisibilityOnScreenFollowsAncestors) {
    Node* parent = layer->add(std::make_unique<Node>());
    Node* child = parent->add(std::make_unique<Node>());
    EXPECT_TRUE(child->isVisibleOnScreen());
    parent->setVisible(false);
    // The child's own flag is untouched by hiding the parent; isVisibleOnScreen is the question
    // that takes the ancestors into account.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleOnScreen());
}

TEST_F(GeometryTest, DefaultsOfTheNodeKinds) {
    auto sprite = Sprite::make(h.engine(), "missing.png");
    EXPECT_EQ(sprite->pivot(), Point(0.5f, 0.5f));
    EXPECT_EQ(sprite->size(), Size(64, 64)) << "a missing image shows the 64x64 placeholder";
    EXPECT_EQ(sprite->imageFile(), "missing.png");
    EXPECT_EQ(Node().pivot(), Point(0, 0));
    EXPECT_EQ(Layer::make<Layer>(h.engine())->size(), Size(1024, 768)) << "a layer spans the design size";
    Scene scene(h.engine());
    EXPECT_EQ(scene.pivot(), Point(0.5f, 0.5f));
    EXPECT_EQ(scene.position(), Point(512, 384));
    EXPECT_EQ(scene.size(), Size(1024, 768));

    // Swapping the image keeps the sprite's placement.
    sprite->setPosition(10, 20);
    sprite->setScale(0.5f);
    sprite->setRotation(15);
    sprite->setVisible(false);
    // The values set above are far from scale 1, rotation 0 and visible, so an image swap that
    // reset the node would fail the checks below.
    sprite->setImage("other.png");
    EXPECT_EQ(sprite->imageFile(), "other.png");
    EXPECT_EQ(sprite->position(), Point(10, 20));
    EXPECT_FLOAT_EQ(sprite->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->rotation(), 15.0f);
    EXPECT_FALSE(sprite->isVisible());
}
