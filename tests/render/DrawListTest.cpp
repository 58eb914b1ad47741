// The walk of the node tree into a draw list, with no drawing backend at all: where each picture and text
// line lands in output pixels, what is left out, the drawing order, the fade and the overlay, and what tells
// two frames apart.
#include "render/SceneWalk.h"

#include "GameHarness.h"

#include "engine/Density.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lines as a backend would rasterise them: 10 pixels a character wide, `points` high; a line reading
// "unknown" has no font.
class FixedMeasure : public render::LineMeasure {
public:
    bool measure(const render::TextLine& line, int* width, int* height) override {
        if (line.text == "unknown") return false;
        *width = static_cast<int>(line.text.size()) * 10;
        *height = line.points;
        return true;
    }
};

std::unique_ptr<engine::Sprite> plain(const std::string& name, int w, int h, engine::Point at) {
    auto s = std::make_unique<engine::Sprite>();
    s->setImage(std::make_shared<engine::Texture>(
        name, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))));
    s->setName(name);
    s->setPosition(at);
    return s;
}

std::string corners(const render::Corners& c) {
    std::ostringstream out;
    for (std::size_t i = 0; i < c.x.size(); ++i)
        out << "(" << c.x[i] << ", " << c.y[i] << ")";
    return out.str();
}

class DrawList : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = std::make_unique<engine::Scene>(h.engine());
        scene = s.get();
        h.run(std::move(s));
    }
    render::DrawList walk(render::PixelSize out = {1024, 768}, const engine::Node* overlay = nullptr) {
        render::DrawList list;
        render::walkScene(h.runner(), overlay, out, measure, list);
        return list;
    }
    harness::GameHarness h;
    FixedMeasure measure;
    engine::Scene* scene = nullptr;
};

// A 100 x 50 picture centred on (200, 300): its corners (bottom left, bottom right, top right, top left)
// in output pixels, y down, for outputs of several sizes and shapes.
TEST_F(DrawList, APictureLandsOnItsBoxInOutputPixels) {
    struct Case {
        render::PixelSize out;
        render::Corners expected;
    };
    const std::vector<Case> cases = {
        {{1024, 768}, {{150, 250, 250, 150}, {493, 493, 443, 443}}},
        {{2048, 1536}, {{300, 500, 500, 300}, {986, 986, 886, 886}}},
        {{512, 768}, {{75, 125, 125, 75}, {493, 493, 443, 443}}},
    };
    scene->add(plain("box", 100, 50, {200, 300}));
    for (const Case& c : cases) {
        const render::DrawList list = walk(c.out);
        ASSERT_EQ(list.items.size(), 1u) << c.out.width << "x" << c.out.height;
        EXPECT_EQ(corners(list.items[0].at), corners(c.expected)) << c.out.width << "x" << c.out.height;
        EXPECT_EQ(list.items[0].kind, render::DrawItem::Kind::Picture);
        EXPECT_EQ(list.items[0].width, 100);
        EXPECT_EQ(list.items[0].alpha, 255);
    }
}

// What the walk leaves out, and the opacity of what it keeps: one row per tree.
TEST_F(DrawList, HiddenTransparentAndParkedNodesAreLeftOutAndOpacityMultiplies) {
    struct Case {
        const char* name;
        std::function<void(engine::Node&)> build;
        std::vector<int> alphas; // of the items, in order
    };
    const std::vector<Case> cases = {
        {"hidden",
         [](engine::Node& s) {
             s.add(plain("a", 10, 10, {100, 100}))->setVisible(false);
         },
         {}},
        {"transparent",
         [](engine::Node& s) {
             s.add(plain("a", 10, 10, {100, 100}))->setOpacity(0);
         },
         {}},
        {"parked",
         [](engine::Node& s) {
             s.add(plain("a", 10, 10, {100000, 100000}));
         },
         {}},
        {"edge of the screen",
         [](engine::Node& s) {
             s.add(plain("a", 10, 10, {1028, 300}));
         },
         {255}},
        {"half under half",
         [](engine::Node& s) {
             auto* parent = s.add(plain("p", 10, 10, {100, 100}));
             parent->setOpacity(128);
             parent->add(plain("c", 10, 10, {5, 5}))->setOpacity(128);
         },
         {128, 64}},
        {"hidden parent hides its child",
         [](engine::Node& s) {
             auto* parent = s.add(plain("p", 10, 10, {100, 100}));
             parent->add(plain("c", 10, 10, {5, 5}));
             parent->setVisible(false);
         },
         {}},
    };
    for (const Case& c : cases) {
        engine::Node* root = scene->add(std::make_unique<engine::Node>());
        c.build(*root);
        std::vector<int> alphas;
        for (const render::DrawItem& item : walk().items)
            alphas.push_back(item.alpha);
        EXPECT_EQ(alphas, c.alphas) << c.name;
        root->removeSelf();
    }
}

// Children below zero first, then the node, then the rest in order of arrival.
TEST_F(DrawList, ItemsFollowTheDrawingOrder) {
    auto* parent = scene->add(plain("parent", 20, 20, {300, 300}));
    parent->add(plain("above", 20, 20, {0, 0}));
    parent->add(plain("below", 30, 20, {0, 0}))->setZ(-1);
    parent->add(plain("last", 40, 20, {0, 0}));
    std::vector<int> widths;
    for (const render::DrawItem& item : walk().items)
        widths.push_back(item.width);
    EXPECT_EQ(widths, (std::vector<int>{30, 20, 20, 40}));
}

// A centred label's lines at the size they are shown: the font size times the output's scale, each line
// centred on the label's box by its measured width; a line without a font is left out.
TEST_F(DrawList, LabelLinesAreMeasuredAndPlacedAtTheOutputsSize) {
    auto* label = scene->add(engine::Label::make(h.engine(), "ab\nunknown\nabcd", "Arial", 20, {200, 100},
                                                 engine::HAlign::Center, engine::VAlign::Top));
    label->setPivot({0, 0});
    label->setPosition({100, 400});
    const render::DrawList list = walk({2048, 1536});
    ASSERT_EQ(list.items.size(), 2u);
    for (const render::DrawItem& item : list.items) {
        EXPECT_EQ(item.kind, render::DrawItem::Kind::Text);
        EXPECT_EQ(item.line.points, 40);
        // Centred: as far from the box's left edge (200 px) as from its right (600 px).
        const float middle = (item.at.x[0] + item.at.x[1]) / 2.0f;
        EXPECT_FLOAT_EQ(middle, 400.0f) << item.line.text;
        EXPECT_FLOAT_EQ(item.at.x[1] - item.at.x[0], static_cast<float>(item.width)) << item.line.text;
    }
    EXPECT_EQ(list.items[0].line.text, "ab");
    EXPECT_EQ(list.items[1].line.text, "abcd");
    EXPECT_LT(list.items[0].at.y[0], list.items[1].at.y[0]) << "the first line lies above the last";
}

// The fade lies over the scene and under the front end's overlay.
TEST_F(DrawList, TheFadeLiesBetweenTheSceneAndTheOverlay) {
    scene->add(plain("a", 10, 10, {100, 100}));
    scene->add(plain("b", 10, 10, {200, 100}));
    engine::Node overlay;
    overlay.add(plain("panel", 10, 10, {300, 100}));
    EXPECT_EQ(walk({1024, 768}, &overlay).fade, 0);

    auto next = std::make_unique<engine::Scene>(h.engine());
    next->add(plain("c", 10, 10, {100, 100}));
    h.runner().replaceWithFade(std::move(next), 1.0f);
    h.wait(0.25);
    const render::DrawList list = walk({1024, 768}, &overlay);
    EXPECT_GT(list.fade, 0);
    EXPECT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.fadeAt, 2u) << "the overlay's panel comes after the fade";
}

// A scene drawn short of the screen (the first home screen at 0.85 of its height) has its backdrop's first
// row carried up to the top edge and its last row down to the bottom, each band reaching a pixel under the
// backdrop; a scene that fills the screen, or a backdrop that does not span it, gets no band.
TEST_F(DrawList, AShortSceneCarriesItsBackdropsEdgeRowsToTheScreensEdges) {
    using Rows = render::DrawItem::Rows;
    struct Case {
        const char* name;
        float sceneScaleY;
        int backdropWidth;
        float backdropTurn;
        std::vector<Rows> bandRows; // the band items before the backdrop, in order
    };
    const Case cases[] = {
        {"full height", 1.0f, 1024, 0.0f, {}},
        {"0.85 of its height", 0.85f, 1024, 0.0f, {Rows::First, Rows::Last}},
        {"a backdrop narrower than the screen", 0.85f, 800, 0.0f, {}},
        {"a turned backdrop", 0.85f, 1024, 180.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (engine::Node* child : std::vector<engine::Node*>(scene->children()))
            scene->remove(child);
        scene->setScaleY(c.sceneScaleY);
        auto* backdrop = scene->add(plain("backdrop", c.backdropWidth, 768, {512, 384}));
        backdrop->setRotation(c.backdropTurn);
        scene->add(plain("box", 10, 10, {100, 100}));
        const render::DrawList list = walk();
        ASSERT_EQ(list.items.size(), c.bandRows.size() + 2);
        EXPECT_EQ(list.fadeAt, list.items.size());
        for (std::size_t i = 0; i < c.bandRows.size(); ++i) {
            const render::DrawItem& band = list.items[i];
            EXPECT_EQ(band.rows, c.bandRows[i]) << "band " << i;
            EXPECT_EQ(band.pictureId, list.items[c.bandRows.size()].pictureId) << "band " << i;
            // 0.85 of 768 centred: the backdrop spans y 57.6 to 710.4.
            const bool top = band.rows == Rows::First;
            EXPECT_EQ(corners(band.at), top ? "(0, 58.6)(1024, 58.6)(1024, 0)(0, 0)"
                                            : "(0, 768)(1024, 768)(1024, 709.4)(0, 709.4)");
        }
        EXPECT_EQ(list.items[c.bandRows.size()].rows, Rows::All) << "the backdrop itself is drawn whole";
    }
}

// Two walks of an unchanged tree give equal lists (the frame may be skipped); a moved node, a new opacity
// or a picture that moved to the other density tell them apart.
TEST_F(DrawList, EqualListsMeanTheSameLook) {
    auto* home = scene->add(engine::Sprite::make(h.engine(), "home.png"));
    home->setPosition(512, 384);
    const render::DrawList before = walk();
    EXPECT_EQ(walk(), before);

    home->setPosition(513, 384);
    EXPECT_FALSE(walk() == before) << "moved by one unit";
    home->setPosition(512, 384);
    home->setOpacity(254);
    EXPECT_FALSE(walk() == before) << "a new opacity";
    home->setOpacity(255);
    EXPECT_EQ(walk(), before);

    h.engine().textures().setDensity(engine::kDensity2x);
    const render::DrawList twice = walk();
    ASSERT_EQ(twice.items.size(), 1u);
    EXPECT_EQ(twice.items[0].density, engine::kDensity2x);
    EXPECT_EQ(twice.items[0].width, 2 * before.items[0].width);
    EXPECT_FALSE(twice == before) << "the same place at the other density";
}

} // namespace
