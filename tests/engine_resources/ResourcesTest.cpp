// Texture cache, labels, sound engine, settings store and the state dump, on small fixtures written by
// the tests themselves (so they do not depend on the game's generated art).
#include "GameHarness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The folder comes from a build definition and is shared by the tests in this program, so each
// file name used here has to stand for one content.
const fs::path kFixture = ICECREAM_TEST_ASSET_DIR;

// Writes a w x h PNG of one colour into the fixture folder.
void writePng(const std::string& name, int w, int h) {
    fs::create_directories(kFixture);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    // Written beside and renamed, so tests running at the same time never read a half-written picture.
    const fs::path tmp = kFixture / (name + ".tmp" + std::to_string(::getpid()));
    // ASSERT leaves this helper, not the calling test, which would then go on without the picture.
    ASSERT_EQ(IMG_SavePNG(s, tmp.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    fs::rename(tmp, kFixture / name);
}

void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    fs::path tmp = p;
    tmp += ".tmp" + std::to_string(::getpid());
    // The stream is a temporary that closes at the end of this statement, so the text is fully
    // written before the rename puts it in place. Binary mode keeps the bytes exactly as given.
    std::ofstream(tmp, std::ios::binary) << text;
    fs::rename(tmp, p);
}

std::size_t logCount(const std::string& tag) {
    std::size_t n = 0;
    for (const auto& l : engine::logLines())
        n += l.tag == tag;
    return n;
}

class Resources : public ::testing::Test {
protected:
    // Both pictures are written again before each test, and the log is cleared last so that the
    // counts start from zero.
    void SetUp() override {
        writePng("a.png", 40, 30);
        writePng("b.png", 10, 20);
        engine::clearLog();
    }
};

// ---- texture cache ------------------------------------------------------------------------------------

TEST_F(Resources, ImageSizeIsTheNodeSize) {
    harness::GameHarness h;
    auto sprite = engine::Sprite::make(h.engine(), "a.png");
    EXPECT_EQ(sprite->size(), engine::Size(40, 30));
    EXPECT_EQ(sprite->imageFile(), "a.png");
    EXPECT_EQ(h.engine().textures().count(), 1u);
    // 40 x 30 pixels of 4 bytes make 4800. The store counts them from the picture's size, before
    // any pixel is decoded.
    EXPECT_EQ(h.engine().textures().bytes(), 40u * 30u * 4u);
}

TEST_F(Resources, MissingImageGivesPlaceholderAndOneLogLine) {
    harness::GameHarness h;
    auto first = engine::Sprite::make(h.engine(), "nowhere.png");
    // A second request for the same missing file must find the cached placeholder and log nothing
    // more.
    auto second = engine::Sprite::make(h.engine(), "nowhere.png");
    EXPECT_TRUE(first->texture()->isPlaceholder());
    // With no file there is no size to take over, so the placeholder brings its own 64 x 64.
    EXPECT_EQ(first->size(), engine::Size(64, 64));
    EXPECT_EQ(h.engine().textures().missingFiles(), std::vector<std::string>{"nowhere.png"});
    EXPECT_EQ(logCount("texture"), 1u);
}

TEST_F(Resources, PixelsAreDecodedOnlyWhenFirstAskedFor) {
    harness::GameHarness h;
    auto sprite = engine::Sprite::make(h.engine(), "a.png");
    const auto& tex = sprite->texture();
    // This has to be checked before pixels() is called, since that call does the decoding.
    EXPECT_FALSE(tex->isDecoded()) << "loading a sprite decoded its pixels";
    EXPECT_EQ(tex->size(), engine::Size(40, 30)) << "the size comes from the header";
    const engine::PixelRows px = tex->pixels();
    ASSERT_NE(px.data, nullptr);
    EXPECT_TRUE(tex->isDecoded());
    EXPECT_EQ(px.width, 40);
    EXPECT_EQ(px.height, 30);
    // The rows are packed with no padding, 160 bytes each. The byte comparison of the PNG kinds
    // further down relies on this.
    EXPECT_EQ(px.pitch, 40 * 4);
    EXPECT_FALSE(tex->isPlaceholder());
}

TEST_F(Resources, BrokenPixelsBehindAGoodHeaderShowThePlaceholderAtTheHeaderSize) {
    // A real PNG header (signature and IHDR of 40 x 30) followed by nothing usable.
    std::string png;
    {
        std::ifstream in(kFixture / "a.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), 33 bytes in all. A shorter file would leave nothing to cut off.
    ASSERT_GT(png.size(), 33u);
    writeText(kFixture / "torn.png", png.substr(0, 33) + "not deflate data at all");
    harness::GameHarness h;
    auto sprite = engine::Sprite::make(h.engine(), "torn.png");
    // The size comes from the intact header, so loading succeeds and the damage shows when the
    // pixels are asked for. The placeholder then takes the 40 x 30 already given out, because a
    // size that changed later would upset layouts built on it.
    EXPECT_EQ(sprite->size(), engine::Size(40, 30));
    const engine::PixelRows px = sprite->texture()->pixels();
    ASSERT_NE(px.data, nullptr);
    EXPECT_EQ(px.width, 40);
    EXPECT_TRUE(sprite->texture()->isPlaceholder());
    EXPECT_EQ(logCount("texture"), 1u);
}

// Every kind of PNG decodes to the RGBA rows SDL_image's loader gives for it, converted to RGBA, whether
// into the texture's own rows or straight into a caller's memory with rows wider than the picture.
TEST_F(Resources, EveryKindOfPngDecodesToTheLoadersPixels) {
    struct Kind {
        const char* name;
        Uint32 format;
        bool colourKey;
    };
    // Odd sizes make SDL pad its rows: 13 pixels of 3 bytes are 39, rounded up to 40. Code that
    // takes the width for the pitch then gives slanted pictures.
    constexpr int kW = 13, kH = 7;
    for (const Kind& k :
         {Kind{"rgba.png", SDL_PIXELFORMAT_RGBA32, false}, Kind{"rgb.png", SDL_PIXELFORMAT_RGB24, false},
          Kind{"palette.png", SDL_PIXELFORMAT_INDEX8, false},
          Kind{"palette-key.png", SDL_PIXELFORMAT_INDEX8, true}}) {
        SCOPED_TRACE(k.name);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, k.format);
        ASSERT_NE(s, nullptr);
        auto* bytes = static_cast<std::uint8_t*>(s->pixels);
        // 37 is odd, so the bytes go through all 256 values before they repeat: 11, 48, 85 and so
        // on. In the RGBA picture this varies the alpha as well.
        for (int i = 0; i < s->pitch * s->h; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        // The indexed format is the one with a palette here; for the others this pointer is null.
        if (s->format->palette) {
            std::vector<SDL_Color> colours(256);
            // The three factors give each index a colour of its own, wrapped to 8 bits: index 11
            // becomes 77, 143 and 63 (319 - 256).
            for (int i = 0; i < 256; ++i)
                colours[static_cast<std::size_t>(i)] = {static_cast<Uint8>(i * 7), static_cast<Uint8>(i * 13),
                                                        static_cast<Uint8>(i * 29), 255};
            SDL_SetPaletteColors(s->format->palette, colours.data(), 0, 256);
        }
        // The key is the index of the first pixel, 11, so at least that pixel is saved as
        // transparent.
        if (k.colourKey) SDL_SetColorKey(s, SDL_TRUE, bytes[0]);
        ASSERT_EQ(IMG_SavePNG(s, (kFixture / k.name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);

        SDL_Surface* loaded = IMG_Load((kFixture / k.name).c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // The reference is what comes back from the file, not the surface that was saved, because
        // the texture has to agree with the loader.
        SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(reference, nullptr);
        std::vector<std::uint8_t> want;
        for (int y = 0; y < kH; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(reference->pixels) + y * reference->pitch;
            // Copies 52 bytes of each row and leaves out SDL's padding, so `want` ends up as 7
            // packed rows, 364 bytes.
            want.insert(want.end(), row, row + kW * 4);
        }
        SDL_FreeSurface(reference);

        // A store of its own, without an engine, starts with an empty cache for each kind of
        // picture.
        engine::TextureStore store(kFixture.string());
        const auto tex = store.load(k.name);
        const engine::PixelRows px = tex->pixels();
        ASSERT_FALSE(tex->isPlaceholder());
        EXPECT_EQ(std::vector<std::uint8_t>(px.data, px.data + kW * kH * 4), want);

        // Into rows 3 pixels wider than the picture: the picture's pixels land in each row, the rest stays.
        engine::TextureStore other(kFixture.string());
        const auto fresh = other.load(k.name);
        // 16 x 4 = 64 bytes a row, of which 52 belong to the picture and 12 must stay untouched.
        constexpr int kPitch = (kW + 3) * 4;
        // The filler value shows up any write past the picture's edge, which the count at the end
        // of each row looks for.
        std::vector<std::uint8_t> rows(kPitch * kH, 0xab);
        ASSERT_TRUE(fresh->decodeInto(rows.data(), kPitch));
        EXPECT_FALSE(fresh->isDecoded()) << "the texture kept a copy of what it decoded into the rows";
        EXPECT_EQ(fresh->decodeCount(), 1);
        for (int y = 0; y < kH; ++y) {
            const auto* row = rows.data() + y * kPitch;
            EXPECT_EQ(std::vector<std::uint8_t>(row, row + kW * 4),
                      std::vector<std::uint8_t>(want.begin() + y * kW * 4, want.begin() + (y + 1) * kW * 4))
                << "row " << y;
            EXPECT_EQ(std::count(row + kW * 4, row + kPitch, 0xab), kPitch - kW * 4) << "row " << y;
        }
    }
}

// Decoding into a caller's rows keeps the loader's promises: a torn file shows the placeholder, read and
// logged once; rows narrower than the picture and textures that hold their pixels already are refused.
TEST_F(Resources, DecodingIntoRowsRefusesWhatItCannotFill) {
    std::string png;
    {
        std::ifstream in(kFixture / "a.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Half of the file still gives the picture's size but not all of its pixel data, so the load
    // works and the decoding fails.
    writeText(kFixture / "torn-into.png", png.substr(0, png.size() / 2));
    harness::GameHarness h;
    // Exactly big enough for 40 x 30 packed rows, the tightest memory a caller may pass for this
    // picture.
    std::vector<std::uint8_t> rows(40 * 30 * 4);
    const auto torn = h.engine().textures().load("torn-into.png");
    // This failed attempt is the one real read of the file: it counts as a decode, turns the
    // texture into a placeholder and writes the log line. The calls that follow must answer from
    // that state.
    EXPECT_FALSE(torn->decodeInto(rows.data(), 40 * 4));
    EXPECT_TRUE(torn->isPlaceholder());
    EXPECT_EQ(torn->decodeCount(), 1);
    EXPECT_EQ(logCount("texture"), 1u);
    EXPECT_FALSE(torn->decodeInto(rows.data(), 40 * 4)) << "a placeholder was decoded into rows";
    EXPECT_EQ(torn->pixels().width, 40) << "the placeholder's checks are at most 64 a side";
    EXPECT_EQ(torn->decodeCount(), 1) << "the torn file was read again";
    EXPECT_EQ(logCount("texture"), 1u);

    const auto good = h.engine().textures().load("a.png");
    // 39 x 4 = 156 bytes cannot hold a row of 160. The refusal comes before the file is read, so
    // the decode count stays 0 and the texture remains usable.
    EXPECT_FALSE(good->decodeInto(rows.data(), 39 * 4)) << "rows narrower than the picture were written";
    EXPECT_EQ(good->decodeCount(), 0);
    // Makes the texture hold its own pixels, which is the state the next call must refuse.
    good->pixels();
    EXPECT_FALSE(good->decodeInto(rows.data(), 40 * 4)) << "decoded again beside the pixels it holds";
    EXPECT_EQ(good->decodeCount(), 1);
}

TEST_F(Resources, ReleaseDropsOnlyTexturesNoNodeUses) {
    harness::GameHarness h;
    auto kept = engine::Sprite::make(h.engine(), "a.png");
    { auto gone = engine::Sprite::make(h.engine(), "b.png"); }
    auto& cache = h.engine().textures();
    // The sprite that used b.png is destroyed at the end of its block, yet the texture is still
    // cached. Losing its last user does not drop a texture; releaseUnused() does.
    ASSERT_EQ(cache.count(), 2u);
    cache.releaseUnused();
    EXPECT_EQ(cache.files(), std::vector<std::string>{"a.png"});
}

TEST_F(Resources, SwappedImageReleasesTheOldOne) {
    harness::GameHarness h;
    auto s = engine::Sprite::make(h.engine(), "a.png");
    s->setPosition(5, 6);
    s->setRotation(30);
    // The swap takes over the new picture's size but leaves position and rotation alone, so a node
    // can change its look in place.
    s->setImage("b.png");
    EXPECT_EQ(s->size(), engine::Size(10, 20));
    EXPECT_EQ(s->position(), engine::Point(5, 6));
    EXPECT_EQ(s->rotation(), 30.0f);
    // The sprite has let go of a.png by now, so the release finds b.png in use and nothing else.
    h.engine().textures().releaseUnused();
    EXPECT_EQ(h.engine().textures().files(), std::vector<std::string>{"b.png"});
}

// ---- labels -------------------------------------------------------------------------------------------

TEST_F(Resources, LabelShrinksToFitItsBox) {
    harness::GameHarness h;
    auto label = engine::Label::make(h.engine(), "Drag the chocolate powder pack to the bowl", "Arial", 40,
                                     {590, 115}, engine::HAlign::Center, engine::VAlign::Center);
    label->setOverflow(engine::Overflow::Shrink);
    // The label's size stays the box it was given, however small the text inside becomes.
    EXPECT_EQ(label->size(), engine::Size(590, 115));
    float widest = 0;
    for (const auto& l : label->lines())
        widest = std::max(widest, l.width);
    EXPECT_LE(widest, 590.0f);
    // Height is checked as well as width: a text that fits each line's width may still have too
    // many lines for the box.
    EXPECT_LE(label->lineHeight() * static_cast<float>(label->lines().size()), 115.0f);
    EXPECT_LE(label->renderFontSize(), 40.0f);
}

TEST_F(Resources, LabelKeepsExplicitLineBreaks) {
    harness::GameHarness h;
    auto label =
        engine::Label::make(h.engine(), "Tap on the container cap \nto close", "Arial", 40, {590, 115});
    label->setOverflow(engine::Overflow::Shrink);
    ASSERT_EQ(label->lines().size(), 2u);
    // The space before the break is dropped, so it adds nothing to the line's width or its text.
    EXPECT_EQ(label->lines()[0].text, "Tap on the container cap");
    EXPECT_EQ(label->lines()[1].text, "to close");
}

TEST_F(Resources, ASpaceBeforeALineBreakDoesNotWrapIntoAnEmptyLine) {
    harness::GameHarness h;
    const std::string first = "Drag the chocolate milk mixture";
    // Without a box the text stands on one line, and that line's width is what the words need. The
    // width is copied out before the temporary label is destroyed.
    const float width = engine::Label::make(h.engine(), first, "Arial", 40)->lines().at(0).width;
    // the box is just wide enough for the words, not for the space after them
    auto label =
        engine::Label::make(h.engine(), first + " \nbowl into the oven", "Arial", 40, {width + 1, 115});
    label->setOverflow(engine::Overflow::Shrink);
    ASSERT_EQ(label->lines().size(), 2u);
    EXPECT_EQ(label->lines()[0].text, first);
    EXPECT_EQ(label->lines()[1].text, "bowl into the oven");
    // Still the full font size: two lines fit the box, so there was nothing to shrink. A line
    // wrongly added for the space would have counted against the height.
    EXPECT_EQ(label->renderFontSize(), 40.0f);
}

// A text that needs more than one line is broken evenly, as a book sets it: as few lines as the box allows,
// none left with a lone short word when a better break exists, and the words themselves unchanged.
TEST_F(Resources, LabelBreaksItsLinesEvenly) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Tap on the bottle to open it", 590, {"Tap on the", "bottle to open it"}}, // not "...open" / "it"
        {"Tap the oven door to close", 590, {"Tap the oven", "door to close"}},
        {"Drag the scoop to the bowl", 590, {"Drag the scoop", "to the bowl"}},
        {"Drag the scoop to the bowl", 900, {"Drag the scoop to the bowl"}}, // one line: left as it is
        {"Drag the chocolate flavoured \npowder to the bowl",
         700,
         {"Drag the chocolate flavoured", "powder to the bowl"}}, // explicit breaks stand
        {"Unbreakable", 40, {"Unbreakable"}},                     // a word wider than the box
    };
    harness::GameHarness h;
    for (const Case& c : cases) {
        // A height of 0 does not hold back the number of lines, so the width alone decides the
        // breaks.
        auto label = engine::Label::make(h.engine(), c.text, "Arial", 40, {c.width, 0});
        std::vector<std::string> got;
        // The texts are gathered first so that a failure prints the complete set of lines, not
        // just the first that differs.
        for (const auto& l : label->lines())
            got.push_back(l.text);
        EXPECT_EQ(got, c.lines) << "\"" << c.text << "\" in a box " << c.width << " wide";
    }
}

TEST_F(Resources, UnboxedLabelIsAsBigAsItsText) {
    harness::GameHarness h;
    auto small = engine::Label::make(h.engine(), "Privacy", "Arial", 20);
    auto large = engine::Label::make(h.engine(), "Privacy Policy", "Arial", 40);
    EXPECT_GT(large->size().width, small->size().width);
    EXPECT_GT(large->size().height, small->size().height);
    // With no box there is nothing to fit into, so the font keeps the size asked for and the label
    // grows instead.
    EXPECT_EQ(large->renderFontSize(), 40.0f);
}

// ---- sound engine ---------------------------------------------------------------------------------------

TEST_F(Resources, VolumesAreClampedToZeroOne) {
    struct Case {
        float asked, kept;
    };
    // Values outside the range move to the nearer end: 10 becomes 1 and -3 becomes 0. A tiny
    // volume inside it must be kept as it is and not rounded to zero.
    const Case cases[] = {{10.0f, 1.0f}, {-3.0f, 0.0f}, {0.000001f, 0.000001f}, {0.5f, 0.5f}};
    harness::GameHarness h;
    auto& s = h.engine().sound();
    for (const Case& c : cases) {
        s.setEffectsVolume(c.asked);
        s.setMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(s.effectsVolume(), c.kept) << "asked " << c.asked;
        EXPECT_FLOAT_EQ(s.musicVolume(), c.kept) << "asked " << c.asked;
    }
}

TEST_F(Resources, EffectsAreTrackedByIdAndFile) {
    // The file just has to exist, since the null backend checks for the file but does not decode
    // it.
    writeText(kFixture / "click.mp3", "not really audio, but the null backend does not decode");
    harness::GameHarness h;
    auto& s = h.engine().sound();
    unsigned a = s.playEffect("click.mp3");
    unsigned b = s.playEffect("click.mp3");
    // 0 is the id returned when nothing was played, so a real effect must have another one.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // Asserted, not just expected, because the lines below index both effects.
    ASSERT_EQ(s.liveEffects().size(), 2u);
    s.pauseEffects();
    EXPECT_TRUE(s.liveEffects()[0].paused && s.liveEffects()[1].paused);
    s.resumeEffects();
    // Stopping goes by id, so the other effect from the same file plays on.
    s.stopEffect(a);
    ASSERT_EQ(s.liveEffects().size(), 1u);
    EXPECT_EQ(s.liveEffects()[0].id, b);
    // Unloading goes by file and also ends the effects still playing from it.
    s.unloadEffect("click.mp3");
    EXPECT_TRUE(s.liveEffects().empty());
}

TEST_F(Resources, EffectsOfUnknownLengthEndAfterTenSecondsUnlessLooping) {
    writeText(kFixture / "ding.mp3", "the null backend knows no lengths");
    harness::GameHarness h;
    auto& s = h.engine().sound();
    s.playEffect("ding.mp3");
    const unsigned looping = s.playEffect("ding.mp3", true);
    // The time adds up over calls: 9.9 s is short of the ten-second limit, and the next 0.2 s make
    // 10.1 and pass it.
    s.advance(9.9);
    EXPECT_EQ(s.liveEffects().size(), 2u);
    s.advance(0.2);
    ASSERT_EQ(s.liveEffects().size(), 1u);
    // The looping effect has no end of its own, so it must outlive the limit that ended the other.
    EXPECT_EQ(s.liveEffects()[0].id, looping);
}

TEST_F(Resources, MissingSoundLogsOnceAndPlaysNothing) {
    harness::GameHarness h;
    auto& s = h.engine().sound();
    EXPECT_EQ(s.playEffect("gone.mp3"), 0u);
    EXPECT_EQ(s.playEffect("gone.mp3"), 0u);
    s.playMusic("gone too.mp3", true);
    EXPECT_TRUE(s.liveEffects().empty());
    EXPECT_EQ(s.musicFile(), "");
    // Effects and music share one list, in the order first asked for, and the second request for
    // gone.mp3 adds no entry.
    EXPECT_EQ(s.missingFiles(), (std::vector<std::string>{"gone.mp3", "gone too.mp3"}));
}

TEST_F(Resources, MusicKeepsPlayingAtNearZeroVolume) {
    writeText(kFixture / "tune.mp3", "x");
    harness::GameHarness h;
    auto& s = h.engine().sound();
    s.playMusic("tune.mp3", true);
    // Such a small volume must not be taken for a stop: the music stays the current one and can be
    // turned up again.
    s.setMusicVolume(0.000001f);
    EXPECT_TRUE(s.isMusicPlaying());
    EXPECT_EQ(s.musicFile(), "tune.mp3");
    EXPECT_TRUE(s.isMusicLooping());
}

// A tenth of a second of silence as a 16-bit mono WAV file.
void writeSilence(const fs::path& p) {
    // 800 samples of 2 bytes each, 1600 bytes.
    constexpr std::uint32_t kRate = 8000, kBytes = kRate / 10 * 2;
    std::string wav = "RIFF";
    // WAV numbers are little-endian, so the lowest byte goes first: 1600 is 0x640 and becomes 40
    // 06 00 00 in hex.
    const auto put = [&wav](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    put(36 + kBytes, 4);
    wav += "WAVEfmt ";
    // The length of the format fields that follow. They must add up to 16 bytes, or a reader looks
    // for the data chunk in the wrong place.
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(kRate, 4);
    // Bytes per second: 8000 samples of 2 bytes. The next two fields are the bytes per sample
    // frame and the bits per sample.
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(kBytes, 4);
    wav.append(kBytes, '\0');
    writeText(p, wav);
}

// An engine made without its sound device opens it later (the window does, after its first frame): the
// music that was started goes on there at its volume, and asking again opens nothing more.
TEST_F(Resources, TheSoundDeviceOpenedLaterTakesOverTheMusicAndItsVolume) {
    // SDL reads the driver's name when audio is opened, so this has to come before openAudio().
    // The dummy driver lets the test run on a machine without sound.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeSilence(kFixture / "silence.wav");
    harness::GameHarness h;
    auto& s = h.engine().sound();
    // The harness starts on the null backend. Without that there would be no switch to test.
    ASSERT_EQ(s.backendName(), "null");
    s.playMusic("silence.wav", true);
    s.setMusicVolume(0.5f);
    // Pausing before the device opens means the switch must carry over the pause too, and not
    // simply start the file again.
    s.pauseMusic();
    ASSERT_TRUE(h.engine().openAudio()) << "no dummy sound device";
    EXPECT_EQ(s.backendName(), "sdl:dummy");
    EXPECT_EQ(s.musicFile(), "silence.wav");
    EXPECT_FALSE(s.isMusicPlaying()) << "the paused music was let go";
    EXPECT_FLOAT_EQ(s.musicVolume(), 0.5f);
    s.resumeMusic();
    EXPECT_TRUE(s.isMusicPlaying());
    // The second call reports success because a device is open already, and the backend stays the
    // same.
    EXPECT_TRUE(h.engine().openAudio());
    EXPECT_EQ(s.backendName(), "sdl:dummy");
    EXPECT_GT(s.playEffect("silence.wav"), 0u) << "an effect cannot be played on the device";
    // back() on an empty list is undefined, so this has to stop the test.
    ASSERT_FALSE(s.liveEffects().empty());
    EXPECT_GE(s.liveEffects().back().channel, 0) << "the effect plays on no channel of the device";
}

// ---- settings store -------------------------------------------------------------------------------------

TEST_F(Resources, SettingsRoundTripEveryType) {
    const std::string file = harness::tempSettingsPath("roundtrip");
    {
        engine::Settings s(file);
        s.set("Scale_Ratio", 0.85f);
        s.set("Ad_Gravity_Bottom", true);
        s.set("count", 7);
        // A string literal converts to bool more readily than to std::string, so the store needs
        // to take it as text. Reading it back as "peach" shows that it does.
        s.set("name", "peach");
        ASSERT_TRUE(s.flush());
    }
    // A second store on the same path knows nothing but the file, so the values below have really
    // been through the disk.
    engine::Settings again(file);
    EXPECT_FLOAT_EQ(again.get<float>("Scale_Ratio"), 0.85f);
    EXPECT_TRUE(again.get<bool>("Ad_Gravity_Bottom"));
    EXPECT_EQ(again.get<int>("count"), 7);
    EXPECT_EQ(again.get<std::string>("name"), "peach");
    // A key that is absent gives the fallback passed in.
    EXPECT_EQ(again.get<int>("absent", 42), 42);
}

TEST_F(Resources, NumbersBeyondATypesRangeAreClamped) {
    const fs::path file = harness::tempSettingsPath("range");
    // 1e300 is too large for int and float, -1e19 lies below even a 64-bit integer, and the last
    // number, 2^53 + 1, is a whole number beyond int. Converting an out-of-range floating value to
    // int is undefined in C++, so the limit has to be applied before the cast.
    writeText(file, "{\"big\": 1e300, \"small\": -1e19, \"huge\": 9007199254740993}");
    engine::Settings s(file.string());
    EXPECT_EQ(s.get<int>("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.get<int>("small"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.get<float>("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(s.get<int>("huge"), std::numeric_limits<int>::max());
}

TEST_F(Resources, FlushReplacesTheFileAndLeavesNoTemporary) {
    const fs::path file = harness::tempSettingsPath("atomic");
    // The key already in the file has to survive a flush that sets a different one.
    writeText(file, "{\"old\": 1}");
    engine::Settings s(file.string());
    s.set("AdScaleRatio", 1.0f);
    ASSERT_TRUE(s.flush());
    std::size_t siblings = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        siblings += entry.path().filename().string().rfind(file.filename().string(), 0) == 0;
    EXPECT_EQ(siblings, 1u) << "a temporary file was left beside the settings";
    json doc = json::parse(std::ifstream(file));
    EXPECT_EQ(doc["old"], 1);
    EXPECT_EQ(doc["AdScaleRatio"], 1.0);
}

// A flush writes the file only when its bytes would change, and held flushes are written once, on release:
// each case runs its steps on a store over a file that a first flush wrote, then counts the writes (a write
// replaces the file, so its inode changes).
struct FlushCase {
    const char* name;
    std::function<void(engine::Settings&, const fs::path&)> steps;
    int writes;                   // flushes that wrote the file
    std::optional<bool> replaced; // the file is a new one (not asked where the old one was removed)
    // Read from the disk, not from the store, because the two differ while a change is waiting to
    // be written.
    double storedRate;            // "rate" as the file holds it at the end
};

ino_t inodeOf(const fs::path& p) {
    // The word struct is needed because a function of the same name hides the type. A file that
    // cannot be examined gives 0.
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(Resources, FlushWritesOnlyWhatChangedAndHeldFlushesOnce) {
    const FlushCase cases[] = {
        {"the same value again",
         [](engine::Settings& s, const fs::path&) {
             s.set("rate", 1.0);
             // The value equals the stored one, so the text would come out the same and no write
             // is due.
             s.flush();
         },
         0, false, 1.0},
        {"a new value",
         [](engine::Settings& s, const fs::path&) {
             s.set("rate", 0.85);
             s.flush();
         },
         1, true, 0.85},
        {"the file removed meanwhile",
         [](engine::Settings& s, const fs::path& f) {
             fs::remove(f);
             // No value has changed, but with the file gone the comparison must not skip the
             // write, or the settings would be lost.
             s.flush();
         },
         1, std::nullopt, 1.0},
        {"three held flushes, then the release",
         [](engine::Settings& s, const fs::path& f) {
             s.holdFlushes();
             for (const double v : {0.5, 0.6, 0.7}) {
                 s.set("rate", v);
                 // A held flush reports success although nothing is on the disk yet, so callers
                 // need not know about the hold.
                 EXPECT_TRUE(s.flush());
             }
             EXPECT_EQ(json::parse(std::ifstream(f))["rate"], 1.0) << "a held flush wrote the file";
             EXPECT_TRUE(s.releaseFlushes());
             // The first release did the one write. This one finds nothing waiting, still succeeds
             // and must not write again.
             EXPECT_TRUE(s.releaseFlushes());
         },
         1, true, 0.7},
        {"a release with no flush held",
         [](engine::Settings& s, const fs::path&) {
             s.holdFlushes();
             s.set("rate", 0.25);
             // A value was set but no flush was asked for while holding, so the release owes no
             // write: 0.25 stays in memory and the file keeps 1.0.
             EXPECT_TRUE(s.releaseFlushes());
         },
         0, false, 1.0},
    };
    for (const FlushCase& c : cases) {
        const fs::path file = harness::tempSettingsPath("changes");
        {
            engine::Settings first(file.string());
            first.set("rate", 1.0);
            ASSERT_TRUE(first.flush());
        }
        // Taken after the first store's flush and before the steps, so a difference later can come
        // from the steps alone.
        const ino_t before = inodeOf(file);
        // A new store counts its flushes from zero, which leaves out the write that prepared the
        // file.
        engine::Settings s(file.string());
        c.steps(s, file);
        EXPECT_EQ(s.flushCount(), c.writes) << c.name;
        // Rows without an answer are skipped: once the old file has been deleted, the file system
        // may give its inode number to the new one, so the comparison would say nothing.
        if (c.replaced) {
            EXPECT_EQ(inodeOf(file) != before, *c.replaced) << c.name;
        }
        EXPECT_EQ(json::parse(std::ifstream(file))["rate"].get<double>(), c.storedRate) << c.name;
    }
}

TEST_F(Resources, CorruptSettingsReadAsEmptyAndAreRewritten) {
    // The array and the quoted text are valid JSON but not objects, so parsing alone does not
    // reject them. The store has to check the kind of the value as well.
    const std::string cases[] = {"{not json", "[1, 2, 3]", "", "\"text\""};
    for (const std::string& content : cases) {
        const fs::path file = harness::tempSettingsPath("corrupt");
        writeText(file, content);
        engine::clearLog();
        engine::Settings s(file.string());
        EXPECT_TRUE(s.values().empty()) << "content: " << content;
        // Content that is empty must read as no settings like the rest, but no log line is asked
        // of it.
        if (!content.empty()) {
            EXPECT_EQ(logCount("settings"), 1u) << "content: " << content;
        }
        s.set("Ad_Gravity_Bottom", true);
        // The flush has to succeed over the bad content and leave a proper object behind, so the
        // next start reads normally.
        ASSERT_TRUE(s.flush());
        EXPECT_TRUE(json::parse(std::ifstream(file))["Ad_Gravity_Bottom"].get<bool>())
            << "content: " << content;
    }
}

TEST_F(Resources, UnwritableSettingsFolderFailsWithoutCrashing) {
    // A regular file stands where the settings folder would have to be, so neither the folder nor
    // a file below it can be made, whatever rights the test runs with.
    const fs::path blocker = harness::tempSettingsPath("blocker");
    writeText(blocker, "a file where a folder should be");
    engine::Settings s((blocker / "settings.json").string());
    s.set("k", 1);
    EXPECT_FALSE(s.flush());
    // A failed flush keeps the value in memory, so the running program goes on with it.
    EXPECT_EQ(s.get<int>("k"), 1);
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    void set(const char* name, const std::string& value) {
        // The old value has to be noted before it is overwritten.
        remember(name);
        ::setenv(name, value.c_str(), 1);
    }
    void unset(const char* name) {
        remember(name);
        ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional stands for a variable that did not exist, which is removed again and
        // not set to an empty text.
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    void remember(const char* name) {
        // Just the first value seen is the outside one. A test may set a name and then unset it,
        // as happens with XDG_CONFIG_HOME below, and a second note would save the test's own
        // value.
        if (saved_.count(name)) return;
        const char* old = std::getenv(name);
        // The text is copied at once, because the pointer from getenv may no longer be valid after
        // the variable changes.
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(Resources, SettingsAreConfigurationAndTheOldDataFileIsTheLegacyOne) {
    // Declared before the first change, so the variables are put back when the test leaves, even
    // through a failed assertion.
    ScopedEnv env;
    env.set("HOME", "/home/u");
    env.set("XDG_CONFIG_HOME", "/tmp/xdg-config");
    env.set("XDG_DATA_HOME", "/tmp/xdg-data");
    // With the variable set to an absolute path, the file is that folder, then the application's
    // name, then settings.json. HOME plays no part yet.
    EXPECT_EQ(engine::Settings::defaultPath("icecream"), "/tmp/xdg-config/icecream/settings.json");
    EXPECT_EQ(engine::Settings::legacyPath("icecream"), "/tmp/xdg-data/icecream/settings.json");
    // Unset or relative (the base directory rules ignore a relative value): the home folder's defaults.
    env.unset("XDG_CONFIG_HOME");
    env.set("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(engine::Settings::defaultPath("icecream"), "/home/u/.config/icecream/settings.json");
    EXPECT_EQ(engine::Settings::legacyPath("icecream"), "/home/u/.local/share/icecream/settings.json");
}

// What an earlier version left at the old place, and what the new place already holds.
enum class Old { File, None, Folder };
enum class New { None, File, Link };
struct MoveCase {
    const char* name;
    Old old;
    New at;
    bool moves;
    const char* oldAfter; // the old place's content afterwards; nullptr: gone
    const char* newAfter; // the new place's content afterwards (through a link); nullptr: none
};

// Each row fixes what lies at both places before the move and what must be there after it. The aim
// of the table is that settings at the new place win and that the old file goes away solely when
// its content has moved.
const MoveCase kMoveCases[] = {
    {"the first start moves the file", Old::File, New::None, true, nullptr, "old"},
    {"a file at the new place is never replaced", Old::File, New::File, false, "old", "new"},
    {"nor a link there", Old::File, New::Link, false, "old", "linked"},
    {"nothing at the old place", Old::None, New::None, false, nullptr, nullptr},
    {"a folder at the old place is no settings file", Old::Folder, New::None, false, nullptr, nullptr},
};

TEST_F(Resources, TheOldSettingsFileMovesOnceAndIsNeverLost) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        // Without its extension the temporary file path serves as a folder name for this row.
        const fs::path dir = fs::path(harness::tempSettingsPath("move")).replace_extension();
        // In the first row nothing creates the config folder, so the move has to make the missing
        // folders itself.
        const fs::path from = dir / "data/icecream/settings.json", to = dir / "config/icecream/settings.json";
        if (c.old == Old::File) writeText(from, "old");
        // The folder itself is named settings.json, so a check for mere existence would take it
        // for the file.
        if (c.old == Old::Folder) fs::create_directories(from);
        if (c.at == New::File) writeText(to, "new");
        if (c.at == New::Link) {
            writeText(dir / "elsewhere.json", "linked");
            fs::create_directories(to.parent_path());
            // The link points to a real file. Content read through it afterwards shows that
            // neither the link nor its target was overwritten.
            fs::create_symlink(dir / "elsewhere.json", to);
        }
        EXPECT_EQ(engine::Settings::moveLegacyFile(from.string(), to.string()), c.moves);
        auto content = [](const fs::path& p) -> std::optional<std::string> {
            // is_regular_file follows links, so the linked row reads its target. A folder and a
            // missing path both count as no content, which is why the folder row expects nullptr
            // on both sides.
            if (!fs::is_regular_file(p)) return std::nullopt;
            std::ifstream in(p);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(content(from), c.oldAfter ? std::optional<std::string>(c.oldAfter) : std::nullopt);
        EXPECT_EQ(content(to), c.newAfter ? std::optional<std::string>(c.newAfter) : std::nullopt);
        // Clears the row's files, so nothing is left for a later run to find.
        fs::remove_all(dir);
    }
}

// Through the engine, as the game starts: the values of the old file are the ones read, once.
TEST_F(Resources, AnEngineWithTheDefaultFileReadsTheMovedSettings) {
    ScopedEnv env;
    const fs::path dir = fs::path(harness::tempSettingsPath("engine-move")).replace_extension();
    env.set("XDG_CONFIG_HOME", (dir / "config").string());
    env.set("XDG_DATA_HOME", (dir / "data").string());
    writeText(dir / "data/icecream/settings.json", R"({"Scale_Ratio": 0.5, "kept": "yes"})");
    engine::EngineConfig config = harness::testConfig();
    // With no settings file configured, the engine falls back to the default path, and that is the
    // case in which it looks for an old file.
    config.settingsFile.clear();
    {
        harness::GameHarness h(config);
        // The engine works on the new path, not on the place where the values came from.
        EXPECT_EQ(h.engine().settings().path(), (dir / "config/icecream/settings.json").string());
        EXPECT_EQ(h.engine().settings().get<std::string>("kept"), "yes");
        // The file was moved and not copied, so the old place is empty once the engine has
        // started.
        EXPECT_FALSE(fs::exists(dir / "data/icecream/settings.json"));
    }
    // An old file that turns up again later (an old version ran) is left alone: the new one wins.
    writeText(dir / "data/icecream/settings.json", R"({"kept": "no"})");
    {
        harness::GameHarness h(config);
        EXPECT_EQ(h.engine().settings().get<std::string>("kept"), "yes");
        // The old file is neither read nor deleted now, since the new place already holds
        // settings.
        EXPECT_TRUE(fs::exists(dir / "data/icecream/settings.json"));
    }
    fs::remove_all(dir);
}

// ---- state dump -----------------------------------------------------------------------------------------

class Published : public engine::Layer {
public:
    // The dump gives this name as its "scene", so the layer stands for the scene that holds it.
    std::string className() const override { return "Published"; }
    // What is set here appears under "state" in the dump.
    void inspect(engine::Inspector& out) const override {
        out.set("stage", 6);
        out.set("hint", "Tap to pour");
    }
};

TEST_F(Resources, DumpShowsSceneStateNodesAndSections) {
    harness::GameHarness h;
    auto scene = std::make_unique<engine::Scene>(h.engine());
    auto layer = std::make_unique<Published>();
    layer->init();
    // The layer takes over the sprite and hands back a plain pointer, which stays usable after the
    // layer itself has moved into the scene. The 3 is the drawing order, shown as "z".
    auto* sprite = layer->add(engine::Sprite::make(h.engine(), "a.png"), 3);
    sprite->setName("milkBowl");
    sprite->setPosition(100, 200);
    scene->add(std::move(layer));
    h.run(std::move(scene));
    // The callback runs when the dump is made, so it reports the values of that moment.
    h.engine().addDumpSection("globals", [](engine::Inspector& in) { in.set("check", 1); });
    h.steps(3);

    json doc = json::parse(h.engine().dumpState());
    EXPECT_EQ(doc["scene"], "Published");
    EXPECT_EQ(doc["state"]["stage"], 6);
    EXPECT_EQ(doc["state"]["hint"], "Tap to pour");
    EXPECT_EQ(doc["globals"]["check"], 1);
    // The three steps are the only frames counted; starting the scene adds none.
    EXPECT_EQ(doc["frames"], 3);
    // The list holds the sprite but not the layer. The size is asserted because the next line
    // takes the first entry.
    ASSERT_EQ(doc["nodes"].size(), 1u);
    const json& n = doc["nodes"][0];
    EXPECT_EQ(n["name"], "milkBowl");
    EXPECT_EQ(n["image"], "a.png");
    EXPECT_EQ(n["z"], 3);
    // The box is given by its lower corner and size, and the position is the sprite's centre: 100
    // - 40 / 2 = 80 and 200 - 30 / 2 = 185.
    EXPECT_EQ(n["box"], json::array({80.0, 185.0, 40.0, 30.0}));
    EXPECT_TRUE(doc["settings"].contains("values"));
    EXPECT_EQ(doc["textures"]["count"], 1);
}

} // namespace
