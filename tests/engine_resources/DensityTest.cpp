// Pictures at two pixel densities: which file serves a density, which density a view shows, and how the
// texture store moves cached pictures between densities while their sprites keep their design size. The
// fixture pictures are one colour per file, so the decoded pixels tell which file was read.
#include "GameHarness.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A folder of its own below the shared one keeps these pictures apart from other tests' files.
const fs::path kFolder = fs::path(ICECREAM_TEST_ASSET_DIR) / "density";

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kOneX{200, 40, 40};
constexpr Rgb kTwoX{40, 40, 200};

void writePng(const std::string& name, int w, int h, Rgb c) {
    fs::create_directories(kFolder);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    // The picture is written under a name with the process id and then renamed within the same
    // folder, so a test running in parallel finds a whole file or none. IMG_SavePNG writes PNG
    // whatever the name ends in.
    const fs::path tmp = kFolder / (name + ".tmp" + std::to_string(::getpid()));
    // ASSERT returns from this helper alone; the test that called it goes on.
    ASSERT_EQ(IMG_SavePNG(s, tmp.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    fs::rename(tmp, kFolder / name);
}

std::size_t logCount(const std::string& tag) {
    std::size_t n = 0;
    for (const auto& l : engine::logLines())
        n += l.tag == tag;
    return n;
}

// The colour of the first decoded pixel of `tex`.
Rgb firstPixel(const engine::Texture& tex) {
    // Asking for the pixels decodes them if they are not held yet, so any check of isDecoded() has
    // to come before a call to this function.
    const engine::PixelRows px = tex.pixels();
    return {px.data[0], px.data[1], px.data[2]};
}

bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class Density : public ::testing::Test {
protected:
    void SetUp() override {
        writePng("both.png", 30, 20, kOneX);
        writePng("both@2x.png", 60, 40, kTwoX);
        writePng("only1x.png", 30, 20, kOneX);
        writePng("wrong.png", 30, 20, kOneX);
        // Twice 30 x 20 would be 60 x 40. At 50 wide this file does not match its 1x picture and
        // must not be used.
        writePng("wrong@2x.png", 50, 40, kTwoX);
        // Cleared last, so the counts in the tests start from zero.
        engine::clearLog();
    }
    static engine::EngineConfig config() {
        engine::EngineConfig c = harness::testConfig();
        c.assetDir = kFolder.string();
        return c;
    }
};

TEST(DensityRules, TheTwoXFileSitsBesideThePictureWithAMarkBeforeItsExtension) {
    struct Case {
        const char* file;
        int density;
        const char* expected;
    };
    // The mark goes before the last dot of the file name proper. A dot in a folder name ("a.b/c")
    // or at the start of the name (".hidden") begins no extension, so there the mark goes at the
    // end. A density of 0 is treated like 1.
    const Case cases[] = {
        {"bowl.png", 1, "bowl.png"},
        {"bowl.png", 2, "bowl@2x.png"},
        {"other button.png", 2, "other button@2x.png"},
        {"a.b/c", 2, "a.b/c@2x"},
        {"dir/step1.frame.png", 2, "dir/step1.frame@2x.png"},
        {"noext", 2, "noext@2x"},
        {".hidden", 2, ".hidden@2x"},
        {"bowl.png", 0, "bowl.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::densityFileName(c.file, c.density), c.expected)
            << c.file << " at " << c.density << "x";
}

TEST(DensityRules, AViewOneAndAHalfTimesTheDesignInEitherDirectionShowsTwoX) {
    struct Case {
        float w, h;
        int expected;
    };
    // The limits are 1.5 x 1024 = 1536 wide and 1.5 x 768 = 1152 high, and reaching one of them is
    // enough. 1535 x 1151 misses both by one. A side of zero or less gives 1x even when the other
    // side is large enough.
    const Case cases[] = {
        {1024, 768, 1},  {1535, 1151, 1}, {1536, 768, 2}, {1024, 1152, 2}, {2048, 1536, 2},
        {1920, 1080, 2}, {1280, 800, 1},  {0, 1536, 1},   {3000, -1, 1},   {512, 384, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::densityForView(c.w, c.h, 1024, 768), c.expected) << c.w << "x" << c.h;
}

TEST_F(Density, ALargeViewDecodesTheTwoXFileAndKeepsTheDesignSize) {
    harness::GameHarness h(config());
    // The view is set before the picture is loaded, so the first load already has to choose the 2x
    // file.
    h.runner().setViewSize({2048, 1536});
    ASSERT_EQ(h.engine().textures().density(), 2);
    auto sprite = engine::Sprite::make(h.engine(), "both.png");
    const auto& tex = *sprite->texture();
    EXPECT_EQ(sprite->size(), engine::Size(30, 20))
        << "the sprite's size is in design units at every density";
    EXPECT_EQ(tex.density(), 2);
    // The count follows the 2x file, 9600 bytes, while the sprite keeps 30 x 20.
    EXPECT_EQ(tex.bytes(), 60u * 40u * 4u);
    const engine::PixelRows px = tex.pixels();
    EXPECT_EQ(px.width, 60);
    EXPECT_EQ(px.height, 40);
    EXPECT_TRUE(firstPixel(tex) == kTwoX) << "decoded the 1x file in a 2x view";
    EXPECT_EQ(logCount("texture"), 0u);
}

TEST_F(Density, WithoutAUsableTwoXFileThePictureShowsItsOneXFileAndSaysSoOnce) {
    struct Case {
        const char* file;
    };
    const Case cases[] = {{"only1x.png"}, {"wrong.png"}};
    for (const Case& c : cases) {
        engine::clearLog();
        // A new engine for each row starts with an empty cache, so one row's texture cannot answer
        // for the next.
        harness::GameHarness h(config());
        h.runner().setViewSize({2048, 1536});
        auto first = engine::Sprite::make(h.engine(), c.file);
        // The second sprite asks for the same file again, which must not add a second log line.
        auto second = engine::Sprite::make(h.engine(), c.file);
        const auto& tex = *first->texture();
        EXPECT_EQ(tex.density(), 1) << c.file;
        EXPECT_FALSE(tex.isPlaceholder()) << c.file;
        EXPECT_EQ(first->size(), engine::Size(30, 20)) << c.file;
        EXPECT_TRUE(firstPixel(tex) == kOneX) << c.file;
        EXPECT_EQ(logCount("texture"), 1u) << c.file;
    }
}

TEST_F(Density, CachedPicturesFollowTheViewBothWaysAndDecodeOnlyTheDensityShown) {
    harness::GameHarness h(config());
    auto sprite = engine::Sprite::make(h.engine(), "both.png");
    const auto& tex = *sprite->texture();
    // This also decodes the 1x pixels, so that there is something to drop at the switch below.
    EXPECT_TRUE(firstPixel(tex) == kOneX);
    h.runner().setViewSize({2048, 1536});
    EXPECT_EQ(tex.density(), 2);
    EXPECT_FALSE(tex.isDecoded()) << "the 1x pixels were kept after the switch";
    EXPECT_TRUE(firstPixel(tex) == kTwoX);
    EXPECT_EQ(sprite->size(), engine::Size(30, 20));
    const int decodes = tex.decodeCount();
    // 2040 x 1530 is still past the 1.5 limit, so the density stays 2 and the pixels already
    // decoded must be kept.
    h.runner().setViewSize({2040, 1530});
    EXPECT_EQ(tex.decodeCount(), decodes);
    EXPECT_TRUE(tex.isDecoded()) << "a new size at the same density decoded again";
    // Below both limits again, so the texture has to go back to the 1x file.
    h.runner().setViewSize({800, 600});
    EXPECT_EQ(tex.density(), 1);
    EXPECT_TRUE(firstPixel(tex) == kOneX);
    EXPECT_EQ(tex.id(), sprite->texture()->id()) << "sprites keep their texture across a switch";
}

TEST_F(Density, PlaceholdersStayPlaceholdersAtEveryDensity) {
    harness::GameHarness h(config());
    auto missing = engine::Sprite::make(h.engine(), "nowhere.png");
    h.runner().setViewSize({2048, 1536});
    EXPECT_TRUE(missing->texture()->isPlaceholder());
    // A placeholder has no file to look for at 2x, so the switch leaves it at density 1 and at its
    // own 64 x 64.
    EXPECT_EQ(missing->texture()->density(), 1);
    EXPECT_EQ(missing->size(), engine::Size(64, 64));
    EXPECT_EQ(logCount("texture"), 1u) << "the missing picture was reported again at 2x";
}

} // namespace
