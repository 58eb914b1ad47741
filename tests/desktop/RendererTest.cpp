// The offscreen renderer against the node tree: each sprite's pixels lie where its box is, through
// position, anchor, scale, mirroring, rotation, parents and the scene's own scale; opacity multiplies down
// the tree; z-order and arrival decide overlaps; labels, pressed buttons and the fade overlay are drawn.
#include "Renderer.h"
#include "DesktopSupport.h"
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using desktoptest::solid;
using desktoptest::solidSprite;

constexpr std::uint32_t kRed = 0xff0000ff, kGreen = 0x00ff00ff, kBlue = 0x0000ffff, kBlack = 0x000000ff;

std::string hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// One channel of 0xRRGGBBAA: 0 red, 1 green, 2 blue.
int channel(std::uint32_t px, int c) {
    return static_cast<int>((px >> (24 - 8 * c)) & 0xff);
}

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = engine::Scene::create();
        scene = s.get();
        h.run(std::move(s));
    }
    // Draws the running frame on a canvas of w x h pixels.
    std::unique_ptr<frontend::OffscreenCanvas> draw(int w = 1024, int hgt = 768) {
        auto canvas = std::make_unique<frontend::OffscreenCanvas>(w, hgt);
        EXPECT_TRUE(canvas->ok()) << canvas->error();
        canvas->draw(h.director());
        return canvas;
    }
    // Pixel under the design point on a full-size canvas.
    static std::uint32_t at(const frontend::OffscreenCanvas& c, float x, float y) {
        return c.pixel(static_cast<int>(x), static_cast<int>(767.0f - y));
    }
    harness::GameHarness h;
    engine::Scene* scene = nullptr;
};

struct Probe {
    float x, y;
    std::uint32_t colour;
};

void expectProbes(const frontend::OffscreenCanvas& c, const std::vector<Probe>& probes, float sx = 1.0f,
                  float sy = 1.0f, int height = 768) {
    for (const Probe& p : probes) {
        const int px = static_cast<int>(p.x * sx), py = static_cast<int>(height - 1 - p.y * sy);
        EXPECT_EQ(hex(c.pixel(px, py)), hex(p.colour)) << "at design (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(RenderScene, SpriteFillsItsBoxWithYUpAndCentreAnchor) {
    scene->addChild(solidSprite("box", 100, 50, kRed, {200, 300}));
    auto c = draw();
    // Box (150..250, 275..325): corners just inside are red, just outside black.
    expectProbes(*c, {{200, 300, kRed},
                      {152, 277, kRed},
                      {248, 323, kRed},
                      {146, 300, kBlack},
                      {254, 300, kBlack},
                      {200, 271, kBlack},
                      {200, 329, kBlack},
                      {200, 768 - 300, kBlack}});
}

TEST_F(RenderScene, ParkedSpritesAreNeitherDecodedNorDrawn) {
    auto* parked = scene->addChild(engine::Sprite::create("arrow2.png"));
    parked->setPosition(100000, 100000);
    auto* shown = scene->addChild(engine::Sprite::create("home.png"));
    shown->setPosition(500, 400);
    auto c = draw();
    EXPECT_EQ(shown->getTexture()->decodeCount(), 1);
    EXPECT_FALSE(parked->getTexture()->wasDecoded()) << "a sprite far off screen had its pixels decoded";
    // Once uploaded, the renderer's copy is the only one: the engine does not keep the pixels twice.
    EXPECT_FALSE(shown->getTexture()->isDecoded());
    EXPECT_EQ(h.engine().textures().decodedBytes(), 0u);
    EXPECT_EQ(h.engine().textures().bytes(), shown->getTexture()->bytes() + parked->getTexture()->bytes());
    // Drawing it again uses the upload: no second decode.
    c->draw(h.director());
    EXPECT_EQ(shown->getTexture()->decodeCount(), 1);
}

TEST_F(RenderScene, APictureOffScreenForSecondsIsDroppedAndDecodedAgainWhenItReturns) {
    auto* sprite = scene->addChild(engine::Sprite::create("home.png"));
    sprite->setPosition(500, 400);
    auto c = draw();
    const std::uint32_t shownPixel = at(*c, 500, 400);
    EXPECT_EQ(c->renderer().cachedTextures(), 1u);
    // Off screen: a second's frames keep the upload (flip-books come back soon), several seconds drop it.
    sprite->setPosition(100000, 100000);
    constexpr int kSecond = 60, kSeveralSeconds = 5 * 60;
    for (int i = 0; i < kSecond; ++i)
        c->draw(h.director());
    EXPECT_EQ(c->renderer().cachedTextures(), 1u);
    for (int i = 0; i < kSeveralSeconds; ++i)
        c->draw(h.director());
    EXPECT_EQ(c->renderer().cachedTextures(), 0u);
    EXPECT_EQ(c->renderer().uploadedBytes(), 0u);
    sprite->setPosition(500, 400);
    c->draw(h.director());
    EXPECT_EQ(sprite->getTexture()->decodeCount(), 2);
    EXPECT_EQ(hex(at(*c, 500, 400)), hex(shownPixel));
}

TEST_F(RenderScene, ASteadilyScaledPictureIsHeldOnceAsItsScaledCopy) {
    auto made = std::make_unique<engine::Sprite>();
    made->setTexture(solid(100, 100, kRed, kBlue));
    made->setPosition(300, 300);
    auto* sprite = scene->addChild(std::move(made));
    sprite->setScale(0.5f);
    auto c = draw();
    c->draw(h.director());
    c->draw(h.director());
    ASSERT_EQ(c->renderer().scaledCopies(), 1u);
    // Only the 50 x 50 copy is held, not the 100 x 100 upload beside it.
    EXPECT_EQ(c->renderer().uploadedBytes(), 50u * 50u * 4u);
    expectProbes(*c, {{285, 300, kRed}, {315, 300, kBlue}, {270, 300, kBlack}, {330, 300, kBlack}});
    // At its own size again the upload is made again from the picture, and drawn right.
    sprite->setScale(1.0f);
    c->draw(h.director());
    expectProbes(*c, {{260, 300, kRed}, {340, 300, kBlue}, {245, 300, kBlack}, {355, 300, kBlack}});
    // Turned, it is drawn from the upload too.
    sprite->setScale(0.5f);
    for (int i = 0; i < 3; ++i)
        c->draw(h.director());
    sprite->setRotation(180.0f);
    c->draw(h.director());
    expectProbes(*c, {{285, 300, kBlue}, {315, 300, kRed}});
}

TEST_F(RenderScene, ExactFitStretchesTheDesignSpaceToTheCanvas) {
    scene->addChild(solidSprite("box", 100, 50, kRed, {200, 300}));
    struct Size {
        int w, h;
    };
    for (Size s : {Size{512, 384}, Size{1280, 480}, Size{600, 900}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        auto c = draw(s.w, s.h);
        const float sx = s.w / 1024.0f, sy = s.h / 768.0f;
        expectProbes(*c,
                     {{200, 300, kRed},
                      {155, 280, kRed},
                      {245, 320, kRed},
                      {140, 300, kBlack},
                      {260, 300, kBlack},
                      {200, 265, kBlack},
                      {200, 335, kBlack}},
                     sx, sy, s.h);
    }
}

TEST_F(RenderScene, PixelsStayInsideTheBoundingBoxUnderRotationAndScale) {
    struct Case {
        float rotation, sx, sy;
    };
    for (Case k : {Case{0, 1, 1}, Case{90, 1, 1}, Case{30, 1, 1}, Case{-45, 2, 0.5f}, Case{180, -1, 1}}) {
        SCOPED_TRACE("rotation " + std::to_string(k.rotation) + " scale " + std::to_string(k.sx) + "," +
                     std::to_string(k.sy));
        if (auto* old = scene->findNode("box")) scene->removeChild(old);
        engine::Sprite* s = scene->addChild(solidSprite("box", 160, 40, kRed, {500, 400}));
        s->setRotation(k.rotation);
        s->setScale(k.sx, k.sy);
        auto c = draw();
        const engine::Rect box = s->getBoundingBox();
        int red = 0, outside = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                if (channel(c->pixel(x, y), 0) < 128) continue;
                ++red;
                const float dx = x + 0.5f, dy = 768.0f - (y + 0.5f);
                if (dx < box.getMinX() - 1.5f || dx > box.getMaxX() + 1.5f || dy < box.getMinY() - 1.5f ||
                    dy > box.getMaxY() + 1.5f)
                    ++outside;
            }
        EXPECT_EQ(outside, 0);
        // The drawn area is the image's area after scale, whatever the rotation.
        const float area = 160 * 40 * std::fabs(k.sx * k.sy);
        EXPECT_NEAR(red, area, area * 0.05);
        expectProbes(*c, {{500, 400, kRed}});
    }
}

TEST_F(RenderScene, RotationIsClockwiseAboutTheAnchor) {
    // A 100x20 bar anchored at its left end, turned 90 degrees clockwise, hangs down from its anchor.
    engine::Sprite* bar = scene->addChild(solidSprite("bar", 100, 20, kRed, {500, 400}));
    bar->setAnchorPoint({0.0f, 0.5f});
    bar->setRotation(90);
    auto c = draw();
    expectProbes(*c, {{500, 350, kRed}, {500, 305, kRed}, {500, 450, kBlack}, {550, 400, kBlack}});
}

TEST_F(RenderScene, MirroredScaleFlipsTheImage) {
    auto s = std::make_unique<engine::Sprite>();
    s->setTexture(solid(100, 40, kRed, kGreen)); // left half red, right half green
    s->setPosition(300, 300);
    engine::Sprite* sprite = scene->addChild(std::move(s));
    auto plain = draw();
    expectProbes(*plain, {{270, 300, kRed}, {330, 300, kGreen}});
    sprite->setScaleX(-1.0f);
    auto mirrored = draw();
    expectProbes(*mirrored, {{270, 300, kGreen}, {330, 300, kRed}});
}

TEST_F(RenderScene, ParentTransformsAndTheScenesScaleApply) {
    auto holder = std::make_unique<engine::Node>();
    holder->setPosition(100, 100);
    holder->setScale(2.0f);
    holder->addChild(solidSprite("child", 20, 20, kBlue, {50, 50})); // world box 180..220 x 180..220
    scene->addChild(std::move(holder));
    auto c = draw();
    expectProbes(*c, {{200, 200, kBlue}, {183, 183, kBlue}, {217, 217, kBlue}, {176, 200, kBlack}});

    // The scene shrinks to 0.85 of its height about the screen centre: design y 200 lands on
    // 384 + (200 - 384) * 0.85 = 227.6, and the top rows stay black.
    scene->addChild(solidSprite("backdrop", 1024, 768, kGreen, {512, 384}), -1);
    scene->setScaleY(0.85f);
    auto scaled = draw();
    expectProbes(*scaled, {{200, 227, kBlue}, {200, 760, kBlack}, {200, 10, kBlack}, {200, 700, kGreen}});
}

TEST_F(RenderScene, OpacityMultipliesDownTheTree) {
    struct Case {
        std::uint8_t parent, child;
        int expectedRed;
    };
    for (Case k : {Case{255, 255, 255}, Case{255, 128, 128}, Case{128, 128, 64}, Case{0, 255, 0}}) {
        SCOPED_TRACE(std::to_string(k.parent) + " x " + std::to_string(k.child));
        if (auto* old = scene->findNode("parent")) scene->removeChild(old);
        auto parent = std::make_unique<engine::Node>();
        parent->setName("parent");
        parent->setOpacity(k.parent);
        engine::Sprite* s = parent->addChild(solidSprite("box", 40, 40, kRed, {300, 300}));
        s->setOpacity(k.child);
        scene->addChild(std::move(parent));
        auto c = draw();
        EXPECT_NEAR(channel(at(*c, 300, 300), 0), k.expectedRed, 3);
    }
}

TEST_F(RenderScene, TranslucentPixelsBlendAndOpaqueOnesCover) {
    scene->addChild(solidSprite("under", 200, 100, kGreen, {300, 300}));
    scene->addChild(solidSprite("glass", 50, 50, 0xff000080, {260, 300})); // half-transparent red
    scene->addChild(solidSprite("wall", 50, 50, 0x0000ffff, {340, 300}));  // opaque blue
    auto c = draw();
    const std::uint32_t glass = at(*c, 260, 300);
    EXPECT_NEAR(channel(glass, 0), 128, 3) << hex(glass);
    EXPECT_NEAR(channel(glass, 1), 127, 3) << hex(glass);
    EXPECT_EQ(hex(at(*c, 340, 300)), hex(kBlue));
}

TEST_F(RenderScene, DrawOrderFollowsZThenArrivalWithNegativeChildrenUnderTheirParent) {
    // Three sprites on one spot: later arrival wins a z tie, higher z wins over arrival.
    scene->addChild(solidSprite("a", 50, 50, kRed, {100, 100}), 1);
    scene->addChild(solidSprite("b", 50, 50, kGreen, {100, 100}), 1);
    scene->addChild(solidSprite("c", 50, 50, kBlue, {100, 100}), 0);
    // A parent with a child below it (z -1) and a child above it (z 1), each offset so all three show.
    engine::Sprite* parent = scene->addChild(solidSprite("p", 60, 60, kRed, {500, 500}));
    parent->addChild(solidSprite("under", 60, 60, kBlue, {50, 30}), -1); // parent space: covers the right
    parent->addChild(solidSprite("over", 20, 20, kGreen, {30, 30}), 1);  // the parent's centre
    auto c = draw();
    expectProbes(*c, {{100, 100, kGreen}, {510, 500, kRed}, {540, 500, kBlue}, {500, 500, kGreen}});
}

TEST_F(RenderScene, InvisibleNodesHideTheirSubtree) {
    engine::Sprite* s = scene->addChild(solidSprite("box", 40, 40, kRed, {300, 300}));
    s->addChild(solidSprite("inner", 10, 10, kGreen, {20, 20}));
    s->setVisible(false);
    auto c = draw();
    expectProbes(*c, {{300, 300, kBlack}, {290, 290, kBlack}});
}

TEST_F(RenderScene, PressedButtonShowsItsPressedPicture) {
    auto item = engine::MenuItemImage::create("setting_soundon.png", "setting_soundoff.png", nullptr);
    engine::MenuItemImage* raw = item.get();
    auto menu = engine::Menu::create(std::move(item));
    menu->setPosition(0, 0);
    raw->setPosition(300, 300);
    scene->addChild(std::move(menu));
    auto normal = draw();
    raw->setSelected(true);
    auto pressed = draw();
    int differing = 0;
    const engine::Rect box = raw->getBoundingBox();
    for (int y = int(box.getMinY()) + 2; y < int(box.getMaxY()) - 2; ++y)
        for (int x = int(box.getMinX()) + 2; x < int(box.getMaxX()) - 2; ++x)
            differing += at(*normal, x, y) != at(*pressed, x, y);
    EXPECT_GT(differing, 20) << "the pressed picture looked like the normal one";
    EXPECT_NE(at(*normal, box.getMidX(), box.getMidY()), kBlack);
}

TEST_F(RenderScene, LabelTextLiesInsideItsBoxAndFollowsAlignment) {
    struct Case {
        engine::TextHAlignment h;
        float expectedMid; // design x of the text's middle, box 400..800
    };
    for (Case k : {Case{engine::TextHAlignment::Left, -1}, Case{engine::TextHAlignment::Center, 600},
                   Case{engine::TextHAlignment::Right, -1}}) {
        SCOPED_TRACE(static_cast<int>(k.h));
        if (auto* old = scene->findNode("text")) scene->removeChild(old);
        auto label = engine::Label::createWithSystemFont("Tap to pour", "Arial", 40, {400, 200}, k.h,
                                                         engine::TextVAlignment::Center);
        label->setName("text");
        label->setTextColor({255, 255, 255, 255});
        label->setPosition(600, 400);
        engine::Label* raw = scene->addChild(std::move(label));
        auto c = draw();
        const engine::Rect box = raw->getBoundingBox();
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        int lit = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                if (channel(c->pixel(x, y), 1) < 128) continue;
                ++lit;
                const float dx = x + 0.5f, dy = 767.5f - y;
                minX = std::min(minX, dx), maxX = std::max(maxX, dx);
                minY = std::min(minY, dy), maxY = std::max(maxY, dy);
            }
        ASSERT_GT(lit, 200) << "no text drawn";
        EXPECT_GE(minX, box.getMinX());
        EXPECT_LE(maxX, box.getMaxX());
        // Centred vertically: the ink sits around the box's middle line.
        EXPECT_NEAR((minY + maxY) / 2, 400, 12);
        EXPECT_NEAR(maxX - minX, raw->lines()[0].width, 12);
        if (k.h == engine::TextHAlignment::Left) {
            EXPECT_LT(minX, box.getMinX() + 8);
        }
        if (k.h == engine::TextHAlignment::Right) {
            EXPECT_GT(maxX, box.getMaxX() - 8);
        }
        if (k.expectedMid > 0) {
            EXPECT_NEAR((minX + maxX) / 2, k.expectedMid, 4);
        }
    }
}

TEST_F(RenderScene, FadeDarkensToBlackAtItsMidpoint) {
    scene->addChild(solidSprite("white", 1024, 768, 0xffffffff, {512, 384}));
    auto next = engine::Scene::create();
    next->addChild(solidSprite("white", 1024, 768, 0xffffffff, {512, 384}));
    h.director().replaceSceneWithFade(std::move(next), 0.1f);
    h.step();
    std::vector<int> levels;
    for (int i = 0; i < 6; ++i) {
        auto c = draw();
        levels.push_back(channel(at(*c, 512, 384), 0));
        h.step();
    }
    // Darkening to black around the midpoint, then brightening again.
    const auto darkest = std::min_element(levels.begin(), levels.end());
    EXPECT_LE(*darkest, 30);
    EXPECT_GT(levels.front(), *darkest + 60);
    EXPECT_GT(levels.back(), *darkest + 60);
    auto after = draw();
    EXPECT_EQ(hex(at(*after, 512, 384)), hex(0xffffffff));
}

} // namespace
