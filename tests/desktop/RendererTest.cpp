// The offscreen renderer against the node tree: each sprite's pixels lie where its box is, through
// position, pivot, scale, mirroring, rotation, parents and the scene's own scale; opacity multiplies down
// the tree; z-order and arrival decide overlaps; labels, pressed buttons and the fade overlay are drawn.
#include "DesktopSupport.h"
#include "GameHarness.h"
#include "Png.h"
#include "render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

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
        auto s = std::make_unique<engine::Scene>(h.engine());
        scene = s.get();
        h.run(std::move(s));
    }
    // Draws the running frame on a canvas of w x h pixels.
    std::unique_ptr<render::OffscreenCanvas> draw(int w = 1024, int hgt = 768) {
        auto canvas = std::make_unique<render::OffscreenCanvas>(w, hgt);
        EXPECT_TRUE(canvas->ok()) << canvas->error();
        canvas->draw(h.runner());
        return canvas;
    }
    // Pixel under the design point on a full-size canvas.
    static std::uint32_t at(const render::OffscreenCanvas& c, float x, float y) {
        return c.pixel(static_cast<int>(x), static_cast<int>(767.0f - y));
    }
    harness::GameHarness h;
    engine::Scene* scene = nullptr;
};

struct Probe {
    float x, y;
    std::uint32_t colour;
};

void expectProbes(const render::OffscreenCanvas& c, const std::vector<Probe>& probes, float sx = 1.0f,
                  float sy = 1.0f, int height = 768) {
    for (const Probe& p : probes) {
        const int px = static_cast<int>(p.x * sx),
                  py = static_cast<int>(static_cast<float>(height - 1) - p.y * sy);
        EXPECT_EQ(hex(c.pixel(px, py)), hex(p.colour)) << "at design (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(RenderScene, SpriteFillsItsBoxWithYUpAndCentrePivot) {
    scene->add(solidSprite("box", 100, 50, kRed, {200, 300}));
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
    auto* parked = scene->add(engine::Sprite::make(h.engine(), "arrow2.png"));
    parked->setPosition(100000, 100000);
    auto* shown = scene->add(engine::Sprite::make(h.engine(), "home.png"));
    shown->setPosition(500, 400);
    auto c = draw();
    EXPECT_EQ(shown->texture()->decodeCount(), 1);
    EXPECT_FALSE(parked->texture()->wasDecoded()) << "a sprite far off screen had its pixels decoded";
    // Once uploaded, the renderer's copy is the only one: the engine does not keep the pixels twice.
    EXPECT_FALSE(shown->texture()->isDecoded());
    EXPECT_EQ(h.engine().textures().decodedBytes(), 0u);
    EXPECT_EQ(h.engine().textures().bytes(), shown->texture()->bytes() + parked->texture()->bytes());
    // Drawing it again uses the upload: no second decode.
    c->draw(h.runner());
    EXPECT_EQ(shown->texture()->decodeCount(), 1);
}

// A picture file is decoded once, straight into what the software renderer draws from, and drawn pixel for
// pixel as the file holds it (translucent pixels over black); a torn file shows the magenta placeholder,
// read and logged once, and a picture made in memory is uploaded as before.
TEST_F(RenderScene, APictureFileIsDecodedIntoWhatIsDrawnFrom) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("icecream-render-decode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    constexpr int kW = 40, kH = 30;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto* bytes = static_cast<std::uint8_t*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 - (i / 4) % 2 * 128 : i * 37 + 11);
    ASSERT_EQ(IMG_SavePNG(s, (folder / "pattern.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    {
        std::ifstream in(folder / "pattern.png", std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(folder / "torn.png", std::ios::binary) << png.substr(0, png.size() / 2);
    }
    engine::TextureStore store(folder.string());
    auto* sprite = scene->add(std::make_unique<engine::Sprite>());
    sprite->setImage(store.load("pattern.png"));
    sprite->setPivot({0, 0});
    sprite->setPosition(100, 200);
    auto* torn = scene->add(std::make_unique<engine::Sprite>());
    torn->setImage(store.load("torn.png"));
    torn->setPosition(600, 400);
    auto* made = scene->add(solidSprite("made", 10, 10, kGreen, {800, 100}));
    engine::clearLog();
    auto c = draw();

    const engine::Texture& picture = *sprite->texture();
    EXPECT_EQ(picture.decodeCount(), 1);
    EXPECT_FALSE(picture.isDecoded()) << "the engine kept the pixels beside what is drawn";
    engine::TextureStore again(folder.string());
    const auto file = again.load("pattern.png");
    const engine::PixelRows want = file->pixels();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint8_t* p = want.data + y * want.pitch + x * 4;
            auto over = [&](int v) { return v * p[3] / 255; };
            const std::uint32_t drawn = c->pixel(100 + x, 767 - 200 - (kH - 1) + y);
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(channel(drawn, k), over(p[k]), 1)
                    << "pixel " << x << ", " << y << " channel " << k;
        }
    EXPECT_EQ(torn->texture()->decodeCount(), 1);
    EXPECT_TRUE(torn->texture()->isPlaceholder());
    EXPECT_EQ(engine::logLines().size(), 1u);
    const std::uint32_t check = at(*c, 600, 400);
    EXPECT_TRUE(channel(check, 1) == 0 && channel(check, 0) == channel(check, 2) &&
                (channel(check, 0) == 255 || channel(check, 0) == 40))
        << hex(check) << " is not one of the placeholder's checks";
    EXPECT_EQ(hex(at(*c, 800, 100)), hex(kGreen));
    EXPECT_EQ(c->renderer().uploadedBytes(),
              picture.bytes() + torn->texture()->bytes() + made->texture()->bytes());
    std::filesystem::remove_all(folder);
}

// Off screen, a picture stays uploaded only within the renderer's off-screen budget (the most recently drawn
// first), and never longer than a few seconds; past the budget it is freed at the first frame drawn without
// it and decoded again, drawn the same, when it comes back.
TEST_F(RenderScene, APictureOffScreenIsKeptWithinTheBudgetAndDecodedAgainPastIt) {
    struct Case {
        const char* name;
        std::size_t budget;
        std::size_t heldWhileAway; // bytes uploaded after a second off screen
        int decodesOnReturn;       // decodes of the picture in the case, its first showing included
    };
    const std::size_t homeBytes = h.engine().textures().load("home.png")->bytes();
    for (const Case k :
         {Case{"past the budget", homeBytes - 1, 0, 2}, Case{"within it", homeBytes, homeBytes, 1}}) {
        SCOPED_TRACE(k.name);
        auto* sprite = scene->add(engine::Sprite::make(h.engine(), "home.png"));
        sprite->setPosition(500, 400);
        const int decodedBefore = sprite->texture()->decodeCount();
        render::OffscreenCanvas c(1024, 768);
        ASSERT_TRUE(c.ok()) << c.error();
        c.renderer().setOffScreenBudget(k.budget);
        c.draw(h.runner());
        const std::uint32_t shownPixel = at(c, 500, 400);
        EXPECT_EQ(c.renderer().uploadedBytes(), homeBytes);
        sprite->setPosition(100000, 100000);
        constexpr int kSecond = 60, kSeveralSeconds = 5 * 60;
        c.draw(h.runner());
        EXPECT_EQ(c.renderer().uploadedBytes(), k.heldWhileAway) << "at the first frame without it";
        for (int i = 0; i < kSecond; ++i)
            c.draw(h.runner());
        EXPECT_EQ(c.renderer().uploadedBytes(), k.heldWhileAway);
        sprite->setPosition(500, 400);
        c.draw(h.runner());
        EXPECT_EQ(sprite->texture()->decodeCount() - decodedBefore, k.decodesOnReturn);
        EXPECT_EQ(hex(at(c, 500, 400)), hex(shownPixel));
        EXPECT_FALSE(sprite->texture()->isDecoded()) << "the engine kept its pixels beside the upload";
        // Several seconds away drop it whatever the budget.
        sprite->setPosition(100000, 100000);
        for (int i = 0; i < kSeveralSeconds; ++i)
            c.draw(h.runner());
        EXPECT_EQ(c.renderer().cachedTextures(), 0u);
        EXPECT_EQ(c.renderer().uploadedBytes(), 0u);
        sprite->removeSelf();
    }
}

// When one picture takes another's place (a scene change, a panel swapped), only the new one stays uploaded
// once the frame is drawn.
TEST_F(RenderScene, WithoutABudgetOnlyThePicturesOnScreenStayUploaded) {
    auto* first = scene->add(engine::Sprite::make(h.engine(), "home.png"));
    first->setPosition(500, 400);
    render::OffscreenCanvas c(1024, 768);
    ASSERT_TRUE(c.ok()) << c.error();
    c.renderer().setOffScreenBudget(0);
    c.draw(h.runner());
    const std::size_t firstBytes = c.renderer().uploadedBytes();
    ASSERT_GT(firstBytes, 0u);
    first->setVisible(false);
    auto* second = scene->add(engine::Sprite::make(h.engine(), "arrow2.png"));
    second->setPosition(500, 400);
    c.draw(h.runner());
    EXPECT_EQ(c.renderer().uploadedBytes(), second->texture()->bytes());
    EXPECT_EQ(second->texture()->decodeCount(), 1);
}

TEST_F(RenderScene, ASteadilyScaledPictureIsHeldOnceAsItsScaledCopy) {
    auto made = std::make_unique<engine::Sprite>();
    made->setImage(solid(100, 100, kRed, kBlue));
    made->setPosition(300, 300);
    auto* sprite = scene->add(std::move(made));
    sprite->setScale(0.5f);
    auto c = draw();
    c->draw(h.runner());
    c->draw(h.runner());
    ASSERT_EQ(c->renderer().scaledCopies(), 1u);
    // Only the 50 x 50 copy is held, not the 100 x 100 upload beside it.
    EXPECT_EQ(c->renderer().uploadedBytes(), 50u * 50u * 4u);
    expectProbes(*c, {{285, 300, kRed}, {315, 300, kBlue}, {270, 300, kBlack}, {330, 300, kBlack}});
    // At its own size again the upload is made again from the picture, and drawn right.
    sprite->setScale(1.0f);
    c->draw(h.runner());
    expectProbes(*c, {{260, 300, kRed}, {340, 300, kBlue}, {245, 300, kBlack}, {355, 300, kBlack}});
    // Turned, it is drawn from the upload too.
    sprite->setScale(0.5f);
    for (int i = 0; i < 3; ++i)
        c->draw(h.runner());
    sprite->setRotation(180.0f);
    c->draw(h.runner());
    expectProbes(*c, {{285, 300, kBlue}, {315, 300, kRed}});
}

TEST_F(RenderScene, DesignSpaceStretchesOverTheWholeCanvas) {
    scene->add(solidSprite("box", 100, 50, kRed, {200, 300}));
    struct Size {
        int w, h;
    };
    for (Size s : {Size{512, 384}, Size{1280, 480}, Size{600, 900}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        auto c = draw(s.w, s.h);
        const float sx = static_cast<float>(s.w) / 1024.0f, sy = static_cast<float>(s.h) / 768.0f;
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

TEST_F(RenderScene, PixelsStayInsideTheBoxUnderRotationAndScale) {
    struct Case {
        float rotation, sx, sy;
    };
    for (Case k : {Case{0, 1, 1}, Case{90, 1, 1}, Case{30, 1, 1}, Case{-45, 2, 0.5f}, Case{180, -1, 1}}) {
        SCOPED_TRACE("rotation " + std::to_string(k.rotation) + " scale " + std::to_string(k.sx) + "," +
                     std::to_string(k.sy));
        if (auto* old = scene->find("box")) scene->remove(old);
        engine::Sprite* s = scene->add(solidSprite("box", 160, 40, kRed, {500, 400}));
        s->setRotation(k.rotation);
        s->setScale(k.sx, k.sy);
        auto c = draw();
        const engine::Rect box = s->box();
        int red = 0, outside = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                if (channel(c->pixel(x, y), 0) < 128) continue;
                ++red;
                const float dx = static_cast<float>(x) + 0.5f, dy = 768.0f - (static_cast<float>(y) + 0.5f);
                if (dx < box.left() - 1.5f || dx > box.right() + 1.5f || dy < box.bottom() - 1.5f ||
                    dy > box.top() + 1.5f)
                    ++outside;
            }
        EXPECT_EQ(outside, 0);
        // The drawn area is the image's area after scale, whatever the rotation.
        const float area = 160 * 40 * std::fabs(k.sx * k.sy);
        EXPECT_NEAR(red, area, area * 0.05);
        expectProbes(*c, {{500, 400, kRed}});
    }
}

TEST_F(RenderScene, RotationIsClockwiseAboutThePivot) {
    // A 100x20 bar with its pivot at its left end, turned 90 degrees clockwise, hangs down from its pivot.
    engine::Sprite* bar = scene->add(solidSprite("bar", 100, 20, kRed, {500, 400}));
    bar->setPivot({0.0f, 0.5f});
    bar->setRotation(90);
    auto c = draw();
    expectProbes(*c, {{500, 350, kRed}, {500, 305, kRed}, {500, 450, kBlack}, {550, 400, kBlack}});
}

namespace {

// A 60 x 90 picture told apart at every turn: red top left, green top right, blue bottom half, and a clear
// square in the bottom left corner.
constexpr int kTurnW = 60, kTurnH = 90;
std::uint32_t turnColour(int x, int y) {
    if (y >= kTurnH / 2) return x < 20 && y >= kTurnH - 20 ? 0 : kBlue;
    return x < kTurnW / 2 ? kRed : kGreen;
}
std::shared_ptr<engine::Texture> turnPicture() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kTurnW * kTurnH * 4));
    for (int y = 0; y < kTurnH; ++y)
        for (int x = 0; x < kTurnW; ++x) {
            const std::uint32_t c = turnColour(x, y);
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kTurnW + x) * 4)];
            for (int i = 0; i < 4; ++i)
                p[i] = static_cast<std::uint8_t>(c >> (24 - 8 * i));
        }
    return std::make_shared<engine::Texture>("turned", kTurnW, kTurnH, std::move(px));
}

// Which of black, red, green and blue a pixel (0xRRGGBBAA) shows most.
int colourClass(std::uint32_t px) {
    const int r = channel(px, 0), g = channel(px, 1), b = channel(px, 2);
    if (std::max({r, g, b}) < 128) return 0;
    return r >= g && r >= b ? 1 : (g >= b ? 2 : 3);
}

// The same picture turned by cairo, the independent reference: on black, centred at design (cx, cy) under
// a layer stretched by (kx, 1), turned `deg` clockwise and mirrored left to right when `mirrored`;
// 0xRRGGBBAA pixels of a 1024 x 768 canvas.
std::vector<std::uint32_t> cairoTurned(float cx, float cy, float kx, float deg, bool mirrored) {
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTurnW, kTurnH);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < kTurnH; ++y)
        for (int x = 0; x < kTurnW; ++x) {
            const std::uint32_t c = turnColour(x, y);
            const std::uint32_t a = c & 0xff; // premultiplied: the colours are full or clear
            const std::uint32_t argb = a ? (a << 24) | (c >> 8) : 0;
            std::memcpy(data + y * stride + x * 4, &argb, 4);
        }
    cairo_surface_mark_dirty(img);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, kx, 1);
    cairo_translate(cr, cx, 768 - cy);
    cairo_rotate(cr, deg * M_PI / 180.0);
    cairo_scale(cr, mirrored ? -1 : 1, 1);
    cairo_translate(cr, -kTurnW / 2.0, -kTurnH / 2.0);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    std::vector<std::uint32_t> px(1024 * 768);
    const unsigned char* o = cairo_image_surface_get_data(out);
    const int ostride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            std::uint32_t argb;
            std::memcpy(&argb, o + y * ostride + x * 4, 4);
            px[static_cast<std::size_t>(y * 1024 + x)] = (argb << 8) | 0xff;
        }
    cairo_surface_destroy(out);
    cairo_surface_destroy(img);
    return px;
}

// How a drawn 1024 x 768 frame agrees with `want` (0xRRGGBBAA) away from the edges between its colours,
// where the two may sample a pixel either way: the picture's pixels there, and how many show another colour.
struct Agreement {
    int drawn = 0, differing = 0;
};
template <class Canvas> Agreement awayFromEdges(const std::vector<std::uint32_t>& want, const Canvas& c) {
    auto wanted = [&](int x, int y) { return colourClass(want[static_cast<std::size_t>(y * 1024 + x)]); };
    auto onEdge = [&](int x, int y, int expected) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (wanted(x + dx, y + dy) != expected) return true;
        return false;
    };
    Agreement a;
    for (int y = 1; y < 767; ++y)
        for (int x = 1; x < 1023; ++x) {
            const int expected = wanted(x, y);
            if (onEdge(x, y, expected)) continue;
            a.drawn += expected != 0;
            a.differing += expected != colourClass(c.pixel(x, y));
        }
    return a;
}

} // namespace

// A turned sprite is drawn turned, at every angle (quarter turns included) and under the making scene's
// stretched layer: it matches cairo's turn of the same picture pixel for pixel away from the edges between
// its colours (where the two may sample a pixel either way), but for at most 1 % of the picture's pixels.
TEST_F(RenderScene, TurnedPicturesMatchAnIndependentTurnAtEveryAngle) {
    constexpr double kMostDiffering = 0.01;
    constexpr float kMakingStretch = 1026.0f / 1024.0f;
    auto layer = std::make_unique<engine::Node>();
    engine::Node* holder = scene->add(std::move(layer));
    struct Turn {
        float deg;
        bool mirrored;
    };
    const Turn turns[] = {{0, false},   {45, false}, {90, false}, {180, false},
                          {270, false}, {90, true},  {270, true}};
    for (float kx : {1.0f, kMakingStretch})
        for (const Turn& turn : turns) {
            const float deg = turn.deg;
            SCOPED_TRACE("turned " + std::to_string(deg) + (turn.mirrored ? " mirrored" : "") +
                         " under a layer stretched " + std::to_string(kx));
            if (auto* old = holder->find("turned")) holder->remove(old);
            holder->setScale(kx, 1.0f);
            auto s = std::make_unique<engine::Sprite>();
            s->setImage(turnPicture());
            s->setName("turned");
            s->setPosition(400, 300);
            s->setRotation(deg);
            s->setScaleX(turn.mirrored ? -1.0f : 1.0f);
            holder->add(std::move(s));
            const std::vector<std::uint32_t> want = cairoTurned(400, 300, kx, deg, turn.mirrored);
            for (int frame = 0; frame < 3; ++frame) { // the first drawing and the steady (scaled copy) one
                auto c = draw();
                const auto [drawn, differing] = awayFromEdges(want, *c);
                ASSERT_GT(drawn, 0);
                EXPECT_LE(differing, drawn * kMostDiffering)
                    << differing << " of " << drawn << " pixels differ from cairo's turn (frame " << frame
                    << ")";
            }
        }
}

TEST_F(RenderScene, MirroredScaleFlipsTheImage) {
    auto s = std::make_unique<engine::Sprite>();
    s->setImage(solid(100, 40, kRed, kGreen)); // left half red, right half green
    s->setPosition(300, 300);
    engine::Sprite* sprite = scene->add(std::move(s));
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
    holder->add(solidSprite("child", 20, 20, kBlue, {50, 50})); // world box 180..220 x 180..220
    scene->add(std::move(holder));
    auto c = draw();
    expectProbes(*c, {{200, 200, kBlue}, {183, 183, kBlue}, {217, 217, kBlue}, {176, 200, kBlack}});

    // The scene shrinks to 0.85 of its height about the screen centre: design y 200 lands on
    // 384 + (200 - 384) * 0.85 = 227.6, and the bands above and below carry the backdrop's edge rows.
    scene->add(solidSprite("backdrop", 1024, 768, kGreen, {512, 384}), -1);
    scene->setScaleY(0.85f);
    auto scaled = draw();
    expectProbes(*scaled, {{200, 227, kBlue}, {200, 760, kGreen}, {200, 10, kGreen}, {200, 700, kGreen}});
}

TEST_F(RenderScene, OpacityMultipliesDownTheTree) {
    struct Case {
        std::uint8_t parent, child;
        int expectedRed;
    };
    for (Case k : {Case{255, 255, 255}, Case{255, 128, 128}, Case{128, 128, 64}, Case{0, 255, 0}}) {
        SCOPED_TRACE(std::to_string(k.parent) + " x " + std::to_string(k.child));
        if (auto* old = scene->find("parent")) scene->remove(old);
        auto parent = std::make_unique<engine::Node>();
        parent->setName("parent");
        parent->setOpacity(k.parent);
        engine::Sprite* s = parent->add(solidSprite("box", 40, 40, kRed, {300, 300}));
        s->setOpacity(k.child);
        scene->add(std::move(parent));
        auto c = draw();
        EXPECT_NEAR(channel(at(*c, 300, 300), 0), k.expectedRed, 3);
    }
}

TEST_F(RenderScene, TranslucentPixelsBlendAndOpaqueOnesCover) {
    scene->add(solidSprite("under", 200, 100, kGreen, {300, 300}));
    scene->add(solidSprite("glass", 50, 50, 0xff000080, {260, 300})); // half-transparent red
    scene->add(solidSprite("wall", 50, 50, 0x0000ffff, {340, 300}));  // opaque blue
    auto c = draw();
    const std::uint32_t glass = at(*c, 260, 300);
    EXPECT_NEAR(channel(glass, 0), 128, 3) << hex(glass);
    EXPECT_NEAR(channel(glass, 1), 127, 3) << hex(glass);
    EXPECT_EQ(hex(at(*c, 340, 300)), hex(kBlue));
}

TEST_F(RenderScene, DrawOrderFollowsZThenArrivalWithNegativeChildrenUnderTheirParent) {
    // Three sprites on one spot: later arrival wins a z tie, higher z wins over arrival.
    scene->add(solidSprite("a", 50, 50, kRed, {100, 100}), 1);
    scene->add(solidSprite("b", 50, 50, kGreen, {100, 100}), 1);
    scene->add(solidSprite("c", 50, 50, kBlue, {100, 100}), 0);
    // A parent with a child below it (z -1) and a child above it (z 1), each offset so all three show.
    engine::Sprite* parent = scene->add(solidSprite("p", 60, 60, kRed, {500, 500}));
    parent->add(solidSprite("under", 60, 60, kBlue, {50, 30}), -1); // parent space: covers the right
    parent->add(solidSprite("over", 20, 20, kGreen, {30, 30}), 1);  // the parent's centre
    auto c = draw();
    expectProbes(*c, {{100, 100, kGreen}, {510, 500, kRed}, {540, 500, kBlue}, {500, 500, kGreen}});
}

TEST_F(RenderScene, InvisibleNodesHideTheirSubtree) {
    engine::Sprite* s = scene->add(solidSprite("box", 40, 40, kRed, {300, 300}));
    s->add(solidSprite("inner", 10, 10, kGreen, {20, 20}));
    s->setVisible(false);
    auto c = draw();
    expectProbes(*c, {{300, 300, kBlack}, {290, 290, kBlack}});
}

TEST_F(RenderScene, PressedButtonShowsItsPressedPicture) {
    auto item = engine::ImageButton::make(h.engine(), "setting_soundon.png", "setting_soundoff.png", nullptr);
    engine::ImageButton* raw = item.get();
    auto menu = engine::ButtonRow::make(h.engine(), std::move(item));
    menu->setPosition(0, 0);
    raw->setPosition(300, 300);
    scene->add(std::move(menu));
    auto normal = draw();
    raw->setPressed(true);
    auto pressed = draw();
    int differing = 0;
    const engine::Rect box = raw->box();
    for (int y = int(box.bottom()) + 2; y < int(box.top()) - 2; ++y)
        for (int x = int(box.left()) + 2; x < int(box.right()) - 2; ++x)
            differing += at(*normal, static_cast<float>(x), static_cast<float>(y)) !=
                         at(*pressed, static_cast<float>(x), static_cast<float>(y));
    EXPECT_GT(differing, 20) << "the pressed picture looked like the normal one";
    EXPECT_NE(at(*normal, box.centerX(), box.centerY()), kBlack);
}

TEST_F(RenderScene, LabelTextLiesInsideItsBoxAndFollowsAlignment) {
    struct Case {
        engine::HAlign h;
        float expectedMid; // design x of the text's middle, box 400..800
    };
    for (Case k : {Case{engine::HAlign::Left, -1}, Case{engine::HAlign::Center, 600},
                   Case{engine::HAlign::Right, -1}}) {
        SCOPED_TRACE(static_cast<int>(k.h));
        if (auto* old = scene->find("text")) scene->remove(old);
        auto label = engine::Label::make(h.engine(), "Tap to pour", "Arial", 40, {400, 200}, k.h,
                                         engine::VAlign::Center);
        label->setName("text");
        label->setColor({255, 255, 255, 255});
        label->setPosition(600, 400);
        engine::Label* raw = scene->add(std::move(label));
        auto c = draw();
        const engine::Rect box = raw->box();
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        int lit = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                if (channel(c->pixel(x, y), 1) < 128) continue;
                ++lit;
                const float dx = static_cast<float>(x) + 0.5f, dy = 767.5f - static_cast<float>(y);
                minX = std::min(minX, dx), maxX = std::max(maxX, dx);
                minY = std::min(minY, dy), maxY = std::max(maxY, dy);
            }
        ASSERT_GT(lit, 200) << "no text drawn";
        EXPECT_GE(minX, box.left());
        EXPECT_LE(maxX, box.right());
        // Centred vertically: the ink sits around the box's middle line.
        EXPECT_NEAR((minY + maxY) / 2, 400, 12);
        EXPECT_NEAR(maxX - minX, raw->lines()[0].width, 12);
        if (k.h == engine::HAlign::Left) {
            EXPECT_LT(minX, box.left() + 8);
        }
        if (k.h == engine::HAlign::Right) {
            EXPECT_GT(maxX, box.right() - 8);
        }
        if (k.expectedMid > 0) {
            EXPECT_NEAR((minX + maxX) / 2, k.expectedMid, 4);
        }
    }
}

TEST_F(RenderScene, FadeDarkensToBlackAtItsMidpoint) {
    scene->add(solidSprite("white", 1024, 768, 0xffffffff, {512, 384}));
    auto next = std::make_unique<engine::Scene>(h.engine());
    next->add(solidSprite("white", 1024, 768, 0xffffffff, {512, 384}));
    h.runner().replaceWithFade(std::move(next), 0.1f);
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

// A 320 x 240 software canvas in a pixel format of its own. Without its surface (`inPlace` false) the
// renderer cannot reach the pixels and leaves the fade to SDL's blended fill.
struct FormatCanvas {
    SDL_Surface* surface;
    SDL_Renderer* target;
    std::unique_ptr<render::SdlRenderer> drawer;
    FormatCanvas(Uint32 format, bool inPlace)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, format)),
          target(SDL_CreateSoftwareRenderer(surface)), drawer(std::make_unique<render::SdlRenderer>(target)) {
        if (inPlace) drawer->setDrawnSurface(surface);
    }
    ~FormatCanvas() {
        drawer.reset();
        SDL_DestroyRenderer(target);
        SDL_FreeSurface(surface);
    }
    FormatCanvas(const FormatCanvas&) = delete;
    FormatCanvas& operator=(const FormatCanvas&) = delete;
    // Draws the frame of `runner` through to the pixels; the bytes of the picture.
    std::size_t drawBytes(const engine::SceneRunner& runner) {
        drawer->drawFrame(runner);
        SDL_RenderFlush(target);
        return static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
    }
};

// Frames of a fade between two scenes of pictures (opaque, translucent and cut-out pixels), drawn on a
// surface of each byte order a window or the canvas may have, come out byte for byte as SDL's own blended
// fill draws them over the same frame.
TEST_F(RenderScene, TheFadeDarkensEveryByteOrderAsSdlsBlendedFillDoes) {
    const auto build = [&](engine::Scene& s) {
        s.add(solidSprite("back", 1024, 768, 0x3080c0ff, {512, 384}));
        s.add(solidSprite("glass", 400, 300, 0xff402080, {400, 300}));
        s.add(engine::Sprite::make(h.engine(), "main_play_ipad.png"))->setPosition(600, 450);
    };
    build(*scene);
    auto next = std::make_unique<engine::Scene>(h.engine());
    build(*next);
    h.runner().replaceWithFade(std::move(next), 0.1f);
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_BGR888};
    std::vector<std::unique_ptr<FormatCanvas>> ours, sdls;
    for (const Uint32 format : formats) {
        ours.push_back(std::make_unique<FormatCanvas>(format, true));
        sdls.push_back(std::make_unique<FormatCanvas>(format, false));
    }
    int faded = 0;
    for (int frame = 0; frame < 8; ++frame, h.step()) {
        faded += h.runner().fadeDarkness() > 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(formats[i])) + " frame " + std::to_string(frame));
            const std::size_t bytes = ours[i]->drawBytes(h.runner());
            ASSERT_EQ(sdls[i]->drawBytes(h.runner()), bytes);
            const auto* a = static_cast<const std::uint8_t*>(ours[i]->surface->pixels);
            const auto* b = static_cast<const std::uint8_t*>(sdls[i]->surface->pixels);
            const auto diff = std::mismatch(a, a + bytes, b);
            EXPECT_EQ(diff.first, a + bytes) << "first different byte " << (diff.first - a) << ": "
                                             << int(diff.first == a + bytes ? 0 : *diff.first) << " against "
                                             << int(diff.first == a + bytes ? 0 : *diff.second);
        }
    }
    EXPECT_GE(faded, 4) << "the frames compared did not lie in the fade";
}

// Whether the frame just drawn on `c` was drawn only in part (its damage neither empty nor the whole output).
bool drewInPart(const FormatCanvas& c) {
    const std::vector<render::PixelRect>& d = c.drawer->damage();
    return !d.empty() && !(d.size() == 1 && d.front() == render::PixelRect{0, 0, c.surface->w, c.surface->h});
}

// A renderer that draws only where a frame changed leaves, frame after frame, exactly the pixels of the whole
// frame drawn afresh: a picture moving over a backdrop that leaves a black band, translucent glass, turned
// and mirrored pictures, a fade from scene to scene, and a panel moving over a frame held dark by the fade
// (where only the changed part may be darkened again) and across the stretched rows of a scene drawn short.
TEST_F(RenderScene, DrawingOnlyWhatChangedLeavesTheWholeFramesPixels) {
    // A plain backdrop short of the right edge, or the home screen's picture over the whole width.
    const auto build = [&](engine::Scene& s, bool wholeWidth) {
        if (wholeWidth)
            s.add(engine::Sprite::make(h.engine(), "main_bg_ipad.png"))->setPosition(512, 384);
        else
            s.add(solidSprite("back", 900, 768, 0x3080c0ff, {450, 384}));
        s.add(solidSprite("glass", 400, 300, 0xff402080, {400, 300}));
        // Turned, and mirrored: sampled otherwise when cut at a clip's edge, so drawn whole or not at all.
        engine::Sprite* turned = s.add(engine::Sprite::make(h.engine(), "main_play_ipad.png"));
        turned->setPosition(640, 420);
        turned->setRotation(25.0f);
        engine::Sprite* mirrored = s.add(engine::Sprite::make(h.engine(), "main_play_ipad.png"));
        mirrored->setPosition(560, 560);
        mirrored->setScale(-1.3f, 1.1f);
        return s.add(engine::Sprite::make(h.engine(), "main_play_ipad.png"));
    };
    engine::Sprite* mover = build(*scene, false);
    engine::Node panel;
    engine::Sprite* card = panel.add(solidSprite("card", 120, 90, 0xf0f0f0c0, {100, 690}));
    FormatCanvas changes(SDL_PIXELFORMAT_RGBA32, true), whole(SDL_PIXELFORMAT_RGBA32, true);
    changes.drawer->setDrawOnlyChanges(true);
    changes.drawer->setOverlay(&panel);
    whole.drawer->setOverlay(&panel);
    int inPart = 0, inPartUnderFade = 0;
    const auto compare = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const std::size_t bytes = changes.drawBytes(h.runner());
        ASSERT_EQ(whole.drawBytes(h.runner()), bytes);
        const auto* a = static_cast<const std::uint8_t*>(changes.surface->pixels);
        const auto* b = static_cast<const std::uint8_t*>(whole.surface->pixels);
        const auto diff = std::mismatch(a, a + bytes, b);
        EXPECT_EQ(diff.first, a + bytes) << "first different byte " << (diff.first - a) << ": "
                                         << int(diff.first == a + bytes ? 0 : *diff.first) << " against "
                                         << int(diff.first == a + bytes ? 0 : *diff.second);
        inPart += drewInPart(changes);
        inPartUnderFade += drewInPart(changes) && h.runner().fadeDarkness() > 0;
    };
    for (int frame = 0; frame < 6; ++frame, h.step()) {
        mover->setPosition(1000.0f - 150.0f * static_cast<float>(frame), 450.0f);
        compare("moving, frame " + std::to_string(frame));
    }
    // The next scene is drawn short of the screen: its backdrop's top and bottom rows, stretched, fill the
    // bands, which the panel crosses.
    auto next = std::make_unique<engine::Scene>(h.engine());
    build(*next, true)->setPosition(700, 200);
    next->setScale(1.0f, 0.85f);
    h.runner().replaceWithFade(std::move(next), 0.1f);
    for (int frame = 0; frame < 8; ++frame, h.step()) {
        compare("fading, frame " + std::to_string(frame));
        // The same moment again with the panel moved: the fade stands, the panel's two places change.
        card->setPosition(100.0f + 30.0f * static_cast<float>(frame), 690.0f);
        compare("panel moved under the fade, frame " + std::to_string(frame));
    }
    compare("still");
    EXPECT_GE(inPart, 6) << "the frames were drawn whole, not only where they changed";
    EXPECT_GE(inPartUnderFade, 3) << "no frame held dark by the fade was drawn in part";
}

} // namespace

// In a view twice the design size a sprite shows its picture's 2x file pixel for pixel, in the rectangle the
// 1x picture fills in a view of the design size.
TEST_F(RenderScene, EachViewShowsThePictureFileOfItsDensityPixelForPixel) {
    struct Case {
        int width, height;
        const char* file; // what the canvas must show, pixel for pixel
    };
    const Case cases[] = {{1024, 768, "main_play_ipad.png"}, {2048, 1536, "main_play_ipad@2x.png"}};
    auto* sprite = scene->add(engine::Sprite::make(h.engine(), "main_play_ipad.png"));
    sprite->setPosition(512, 384);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        h.runner().setViewSize({static_cast<float>(c.width), static_cast<float>(c.height)});
        ASSERT_EQ(sprite->size(), engine::Size(220, 220)) << "the sprite's size is in design units";
        SDL_Surface* png = testpng::loadRgba(std::string(ICECREAM_TEST_ASSET_DIR) + "/" + c.file);
        ASSERT_NE(png, nullptr) << IMG_GetError();
        const int k = c.width / 1024;
        ASSERT_EQ(png->w, 220 * k);
        auto canvas = draw(c.width, c.height);
        // The box's top left corner, design (402, 494), in canvas pixels.
        const int left = 402 * k, top = (768 - 494) * k;
        int compared = 0, wrong = 0;
        for (int y = 0; y < png->h; ++y)
            for (int x = 0; x < png->w; ++x) {
                const auto* p = static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch + x * 4;
                if (p[3] != 255) continue;
                ++compared;
                const std::uint32_t want = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                                           (std::uint32_t(p[2]) << 8) | 0xffu;
                if (canvas->pixel(left + x, top + y) != want && wrong++ == 0)
                    ADD_FAILURE() << "first difference at (" << x << ", " << y
                                  << "): " << hex(canvas->pixel(left + x, top + y)) << " against "
                                  << hex(want);
            }
        SDL_FreeSurface(png);
        EXPECT_GT(compared, 20000 * k * k);
        EXPECT_EQ(wrong, 0) << "of " << compared << " opaque pixels";
    }
}

// A still scene is drawn once and then skipped; when the pictures move to the other density, every frame is
// drawn until the last picture has moved (a few pictures a frame), even though the scene stands still, and
// then frames are skipped again.
TEST_F(RenderScene, ASwitchOfDensityIsDrawnFrameByFrameUntilEveryPictureHasMoved) {
    for (const char* file : {"Splash.png", "main_bg_ipad.png", "mainbg1.png", "sideview.png"}) {
        auto* s = scene->add(engine::Sprite::make(h.engine(), file));
        s->setPosition(512, 384);
    }
    render::OffscreenCanvas c(2048, 1536);
    ASSERT_TRUE(c.ok()) << c.error();
    render::SdlRenderer& drawer = c.renderer();
    EXPECT_TRUE(drawer.drawFrameIfChanged(h.runner()));
    EXPECT_FALSE(drawer.drawFrameIfChanged(h.runner())) << "an unchanged frame was drawn again";

    h.engine().textures().setDensity(engine::kDensity2x);
    int drawn = 0;
    while (drawn < 10 && drawer.drawFrameIfChanged(h.runner()))
        ++drawn;
    EXPECT_GE(drawn, 2) << "four large pictures moved to 2x in one frame";
    EXPECT_LT(drawn, 10) << "frames kept being drawn after the switch";
    EXPECT_EQ(drawer.picturesAwaitingDensity(), 0u) << "frames were skipped before every picture moved";
}

// --- a renderer that never waits for decoding (the window)
// ---------------------------------------------------

// Draws frames on `c` until one is drawn, waiting a frame interval after each held one as the window does;
// the number of frames held before it (-1: none drawn within a second).
int heldUntilDrawn(render::OffscreenCanvas& c, const engine::SceneRunner& runner) {
    constexpr int kSecondOfFrames = 60;
    for (int held = 0; held < kSecondOfFrames; ++held) {
        if (c.renderer().drawFrame(runner)) return held;
        SDL_Delay(16);
    }
    return -1;
}

// A picture new on screen is decoded by the workers while the frame waits: the frames meanwhile are not
// drawn (the last one stays), then the frame is drawn whole, pixel for pixel as a frame that waited.
TEST_F(RenderScene, AFrameThatMayNotWaitIsHeldUntilItsPicturesAreDecodedThenDrawnWhole) {
    auto* sprite = scene->add(engine::Sprite::make(h.engine(), "sideview.png"));
    sprite->setPosition(512, 384);
    const auto whole = draw();
    render::OffscreenCanvas c(1024, 768);
    ASSERT_TRUE(c.ok()) << c.error();
    c.renderer().setWaitForPictures(false);
    const int held = heldUntilDrawn(c, h.runner());
    ASSERT_GE(held, 1) << "a frame was drawn before its new picture was decoded";
    EXPECT_EQ(c.renderer().incompleteFrames(), 0);
    EXPECT_EQ(c.renderer().picturesBeingDecoded(), 0u);
    for (const Probe& p : {Probe{512, 384, 0}, Probe{300, 200, 0}, Probe{700, 600, 0}})
        EXPECT_EQ(hex(at(c, p.x, p.y)), hex(at(*whole, p.x, p.y))) << "at (" << p.x << ", " << p.y << ")";
    EXPECT_TRUE(c.renderer().drawFrame(h.runner())) << "a frame with every picture at hand was held";
}

// A frame drawn without a picture still being decoded (after the most frames held) is drawn again once the
// picture is in, though the scene stands still, and the damage says where: the picture's place, not the
// whole frame; then frames are skipped again.
TEST_F(RenderScene, AFrameDrawnWithoutAPictureIsDrawnAgainWhereItComesIn) {
    auto* backdrop = scene->add(engine::Sprite::make(h.engine(), "Splash.png"));
    backdrop->setPosition(512, 384);
    render::OffscreenCanvas c(1024, 768);
    ASSERT_TRUE(c.ok()) << c.error();
    render::SdlRenderer& drawer = c.renderer();
    drawer.setWaitForPictures(false);
    ASSERT_GE(heldUntilDrawn(c, h.runner()), 0);
    EXPECT_FALSE(drawer.drawFrameIfChanged(h.runner())) << "an unchanged frame was drawn again";
    // A small picture new on screen, its frames asked for faster than it decodes.
    auto* icon = scene->add(engine::Sprite::make(h.engine(), "sideview.png"));
    icon->setPosition(800, 200);
    icon->setScale(0.25f);
    bool drawn = false;
    for (int i = 0; i <= render::SdlRenderer::kMostHeldFrames && !drawn; ++i)
        drawn = drawer.drawFrameIfChanged(h.runner());
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawer.incompleteFrames(), 1) << "the picture was decoded before the frames gave up waiting";
    // Its copy at the size drawn may hold a frame more once it is decoded.
    bool again = false;
    for (int i = 0; i < 100 && !again; ++i) {
        SDL_Delay(10);
        again = drawer.drawFrameIfChanged(h.runner());
    }
    ASSERT_TRUE(again) << "the frame that lacked the picture stayed";
    ASSERT_EQ(drawer.damage().size(), 1u);
    const render::PixelRect r = drawer.damage().front();
    const engine::Rect box = icon->box(); // design space, y up; the canvas is one pixel a design unit
    const auto px = [](int v) { return static_cast<float>(v); };
    EXPECT_TRUE(px(r.x) <= box.left() && px(r.x + r.width) >= box.right() && px(r.y) <= 768 - box.top() &&
                px(r.y + r.height) >= 768 - box.bottom() && r.width < 1024 / 2)
        << "damage (" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    EXPECT_FALSE(drawer.drawFrameIfChanged(h.runner())) << "frames kept being drawn once the picture was in";
}

// Pictures of the scene's visible nodes parked off screen (a list slid away) are decoded ahead, within the
// off-screen budget, so that the frame that brings them on screen neither waits nor decodes; past the
// budget they wait until they are shown.
TEST_F(RenderScene, ParkedPicturesAreDecodedAheadWithinTheBudget) {
    struct Case {
        const char* name;
        bool withinBudget;
    };
    for (const Case k : {Case{"within the budget", true}, Case{"past it", false}}) {
        SCOPED_TRACE(k.name);
        auto* shown = scene->add(engine::Sprite::make(h.engine(), "home.png"));
        shown->setPosition(500, 400);
        auto* list = scene->add(engine::Sprite::make(h.engine(), "sideview.png"));
        list->setPosition(100000, 100000);
        const std::size_t listBytes = list->texture()->bytes();
        render::OffscreenCanvas c(1024, 768);
        ASSERT_TRUE(c.ok()) << c.error();
        c.renderer().setWaitForPictures(false);
        c.renderer().setOffScreenBudget(k.withinBudget ? listBytes : listBytes - 1);
        ASSERT_GE(heldUntilDrawn(c, h.runner()), 0);
        for (int i = 0; i < 30 && c.renderer().picturesBeingDecoded() > 0; ++i) {
            c.renderer().drawFrame(h.runner());
            SDL_Delay(16);
        }
        EXPECT_EQ(list->texture()->wasDecoded(), k.withinBudget);
        list->setPosition(512, 384);
        EXPECT_EQ(c.renderer().drawFrame(h.runner()), k.withinBudget) << "the frame showing the list";
        ASSERT_GE(heldUntilDrawn(c, h.runner()), 0);
        EXPECT_EQ(list->texture()->decodeCount(), 1);
        shown->removeSelf();
        list->removeSelf();
        h.engine().textures().releaseUnused();
    }
}

// By default the renderer holds at most what its fullest frame drew: a list that closes stays uploaded in
// the room a lighter frame leaves, and opens again without a decode.
TEST_F(RenderScene, AListThatOpensAgainIsNotDecodedAgainAndNothingHeldPassesTheFullestFrame) {
    auto* board = scene->add(engine::Sprite::make(h.engine(), "sideview.png"));
    board->setPosition(512, 384);
    auto* item = scene->add(engine::Sprite::make(h.engine(), "home.png"));
    item->setPosition(512, 384);
    render::OffscreenCanvas c(1024, 768);
    ASSERT_TRUE(c.ok()) << c.error();
    c.renderer().setWaitForPictures(false);
    ASSERT_GE(heldUntilDrawn(c, h.runner()), 0);
    const std::size_t fullest = c.renderer().fullestFrameBytes();
    EXPECT_EQ(fullest, board->texture()->bytes() + item->texture()->bytes());
    for (int round = 0; round < 3; ++round) {
        board->setPosition(100000, 100000);
        item->setPosition(100000, 100000);
        for (int i = 0; i < 20; ++i) {
            c.renderer().drawFrame(h.runner());
            ASSERT_LE(c.renderer().uploadedBytes(), fullest) << "frame " << i << " of round " << round;
        }
        board->setPosition(512, 384);
        item->setPosition(512, 384);
        EXPECT_TRUE(c.renderer().drawFrame(h.runner())) << "the list waited when it opened again";
    }
    EXPECT_EQ(board->texture()->decodeCount(), 1);
    EXPECT_EQ(item->texture()->decodeCount(), 1);
}

// Pictures new on screen at a scale of their own (a list opening) are scaled into their kept copies before
// the frame that shows them, over held frames when they are many: that frame draws every one from its copy,
// and holds no upload beside a copy.
TEST_F(RenderScene, ScaledPicturesNewOnScreenAreScaledBeforeTheFrameThatShowsThem) {
    std::size_t copyBytes = 0;
    for (const char* file : {"Splash.png", "main_bg_ipad.png", "mainbg1.png", "sideview.png"}) {
        auto* s = scene->add(engine::Sprite::make(h.engine(), file));
        s->setScale(0.5f);
        s->setPosition(512, 384);
        copyBytes += static_cast<std::size_t>(s->texture()->width() / 2) *
                     static_cast<std::size_t>(s->texture()->height() / 2) * 4;
    }
    render::OffscreenCanvas c(1024, 768);
    ASSERT_TRUE(c.ok()) << c.error();
    c.renderer().setWaitForPictures(false);
    const int held = heldUntilDrawn(c, h.runner());
    ASSERT_GE(held, 1);
    ASSERT_EQ(c.renderer().incompleteFrames(), 0) << "held " << held;
    EXPECT_EQ(c.renderer().scaledCopies(), 4u) << "pictures were scaled in the frame that showed them";
    EXPECT_EQ(c.renderer().uploadedBytes(), copyBytes) << "uploads were kept beside their copies";
    const auto whole = draw();
    for (const Probe& p : {Probe{512, 384, 0}, Probe{300, 300, 0}, Probe{700, 450, 0}})
        EXPECT_EQ(hex(at(c, p.x, p.y)), hex(at(*whole, p.x, p.y))) << "at (" << p.x << ", " << p.y << ")";
}

// New pictures of a scene that comes all at once (four of 2048 x 1536 at 2x, 12 MB each) are handed to the
// workers a few a frame, since every texture they are decoded into is cleared by SDL on the drawing thread:
// one in the first frame, then the rest in the frames held meanwhile, and the frame is drawn whole.
TEST_F(RenderScene, ABigSceneIsHandedToTheWorkersOverAFewHeldFrames) {
    for (const char* file : {"Splash.png", "main_bg_ipad.png", "mainbg1.png", "sideview.png"}) {
        auto* s = scene->add(engine::Sprite::make(h.engine(), file));
        s->setPosition(512, 384);
    }
    h.runner().setViewSize({2048, 1536});
    render::OffscreenCanvas c(2048, 1536);
    ASSERT_TRUE(c.ok()) << c.error();
    c.renderer().setWaitForPictures(false);
    EXPECT_FALSE(c.renderer().drawFrame(h.runner()));
    EXPECT_EQ(c.renderer().picturesBeingDecoded(), 1u) << "new textures past the frame's allowance were made";
    // Frames a while apart, so that the workers keep up with them even in a slow build on a busy machine:
    // the frame waits for the pictures handed out in the frames before it, never past the limit.
    constexpr Uint32 kSlowFrameMs = 300;
    int held = 0;
    for (; held < render::SdlRenderer::kMostHeldFrames && !c.renderer().drawFrame(h.runner()); ++held)
        SDL_Delay(kSlowFrameMs);
    ASSERT_GE(held, 2) << "the frame was drawn before the last pictures were handed out";
    EXPECT_EQ(c.renderer().incompleteFrames(), 0) << "held " << held;
    const auto whole = draw(2048, 1536);
    for (const Probe& p : {Probe{1024, 768, 0}, Probe{300, 200, 0}, Probe{1700, 1300, 0}})
        EXPECT_EQ(hex(c.pixel(int(p.x), int(p.y))), hex(whole->pixel(int(p.x), int(p.y))))
            << "at (" << p.x << ", " << p.y << ")";
}
