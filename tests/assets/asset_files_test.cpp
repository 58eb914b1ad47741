// Every manifest row was generated and decodes to its stated size; pictures and sounds have the
// properties the game relies on (transparent zones, same-size image sets, frame progress, colours, pointers).
#include "asset_support.h"
#include "engine/Density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

using namespace assettest;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers detect a missing
// sound by its size or by the -1 from mp3Seconds.
std::vector<unsigned char> readBytes(const std::string& file) {
    std::ifstream in(assetPath(file), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Length of an MPEG-1 Layer III stream in seconds (sum of its frames), or -1 if no frame is found.
double mp3Seconds(const std::vector<unsigned char>& d) {
    // Indexed by the top four bits of a frame's third byte, in kbit/s. The zeros at both ends mark
    // indexes that give no usable frame length.
    static const int kBitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[] = {44100, 48000, 32000, 0};
    size_t i = 0;
    // An ID3v2 tag may precede the audio. Its size is stored as four bytes of seven bits each and
    // leaves out the 10-byte tag header. Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the
    // first frame is looked for at offset 267.
    if (d.size() > 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3')
        i = 10 + ((d[6] & 0x7f) << 21 | (d[7] & 0x7f) << 14 | (d[8] & 0x7f) << 7 | (d[9] & 0x7f));
    double seconds = 0;
    int frames = 0;
    // Walks from header to header without decoding audio. Only the four header bytes must be
    // present, so a last frame cut short still counts, and other data after the frames ends the
    // walk with the sum so far.
    while (i + 4 <= d.size()) {
        // The mask drops the lowest bit, which only tells whether a checksum follows, so both 0xfa
        // and 0xfb are accepted.
        if (d[i] != 0xff || (d[i + 1] & 0xfe) != 0xfa) break; // MPEG-1, Layer III
        int bitrate = kBitrates[d[i + 2] >> 4], rate = kRates[(d[i + 2] >> 2) & 3], pad = (d[i + 2] >> 1) & 1;
        // A zero rate would divide by zero below, and a zero bitrate would move i by at most one
        // byte, or not at all and loop forever.
        if (!bitrate || !rate) break;
        // Frame length in bytes, rounded down, plus the padding byte. A third byte of 0x90 means
        // 128 kbit/s at 44100 Hz without padding: 144 * 128000 / 44100 gives 417.
        i += size_t(144 * bitrate * 1000 / rate + pad);
        // A Layer III frame of MPEG-1 holds 1152 samples per channel whatever its bitrate, about
        // 0.026 s at 44100 Hz, so variable bitrate files add up correctly too.
        seconds += 1152.0 / rate;
        ++frames;
    }
    // The negative result fails every lower bound the tests put on a length, so an unreadable
    // sound cannot pass as a very short one.
    return frames ? seconds : -1;
}

bool isTransparentZone(const std::string& file) {
    return file.find("_trans") != std::string::npos;
}

} // namespace

TEST(AssetFiles, EveryRowIsGeneratedAndDecodesToItsSize) {
    // With no rows the loop would check nothing and the test would pass.
    ASSERT_FALSE(manifest().empty());
    for (const auto& r : manifest()) {
        if (r.isSound()) {
            auto bytes = readBytes(r.file);
            EXPECT_GT(bytes.size(), 400u) << r.file << " missing or empty";
            EXPECT_GT(mp3Seconds(bytes), 0.0) << r.file << " is not an MPEG-1 Layer III stream";
            continue;
        }
        Picture pic;
        // Fatal, because the size and alpha checks below mean nothing without a decoded picture.
        // Those checks are not fatal, so one run can report several wrong pictures.
        ASSERT_TRUE(loadPicture(r.file, pic))
            << r.file << " (manifest line " << r.line << ") cannot be decoded";
        EXPECT_EQ(pic.width, r.width) << r.file << ": width";
        EXPECT_EQ(pic.height, r.height) << r.file << ": height";
        EXPECT_TRUE(pic.hasAlpha) << r.file << " has no alpha channel";
    }
}

// Each picture's 2x file is the same drawing at twice the pixels: averaged down 2 x 2 it gives the 1x picture
// back (edges drawn at the two densities differ by their anti-aliasing, so a few levels and a few pixels).
TEST(AssetFiles, EveryPictureHasATwiceAsLargeFileOfTheSameDrawing) {
    constexpr double kMostMeanLevels = 3.0;
    constexpr double kMostFarPixels = 0.02; // share of pixels off by more than 64 levels in a channel
    for (const auto& r : manifest()) {
        if (r.isSound()) continue;
        const std::string twice = engine::densityFileName(r.file, engine::kDensity2x);
        Picture one, two;
        ASSERT_TRUE(loadPicture(r.file, one)) << r.file;
        ASSERT_TRUE(loadPicture(twice, two))
            << twice << " (manifest line " << r.line << ") cannot be decoded";
        // Fatal, because the loop below addresses the 2x pixels by doubled 1x coordinates and
        // would read outside a smaller buffer.
        ASSERT_EQ(two.width, 2 * r.width) << twice;
        ASSERT_EQ(two.height, 2 * r.height) << twice;
        EXPECT_TRUE(two.hasAlpha) << twice;
        double levels = 0;
        std::size_t far = 0;
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Reads channel c of one pixel in the 2 x 2 block that covers 1x pixel (x, y).
                    // For (3, 1) the block is columns 6 and 7 of rows 2 and 3.
                    auto at = [&](int dx, int dy) {
                        return double(two.rgba[(std::size_t(2 * y + dy) * two.width + 2 * x + dx) * 4 + c]);
                    };
                    // Each channel is averaged on its own, alpha included. Block values 255, 255,
                    // 0, 0 give 127.5, which is 0.5 levels away from a 1x value of 128.
                    const double down = (at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1)) / 4.0;
                    const double d = std::fabs(down - one.rgba[(std::size_t(y) * one.width + x) * 4 + c]);
                    levels += d;
                    far += d > 64.0;
                }
        // Both sums run over channel values, four per pixel. A 100 x 100 picture has 40000
        // samples, so its differences must total less than 120000 levels and fewer than 800
        // samples may be far off.
        const double samples = 4.0 * one.width * one.height;
        EXPECT_LT(levels / samples, kMostMeanLevels) << twice << " does not show what " << r.file << " shows";
        EXPECT_LT(double(far) / samples, kMostFarPixels)
            << twice << " differs from " << r.file << " in places";
    }
}

TEST(AssetFiles, SoundsHaveTheirLengths) {
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
    };
    // Bounds are inclusive and in seconds. The names must match the manifest letter for letter,
    // odd spellings included.
    const Case cases[] = {
        {"other button.mp3", 0.05, 0.5}, {"cgocolate pics.mp3", 1.5, 3.5}, {"woter.mp3", 0.8, 2.5},
        {"mixar.mp3", 1.5, 3.0},         {"tach.mp3", 0.1, 0.8},           {"watch2.mp3", 5.5, 7.0},
        {"watch1.mp3", 0.5, 3.0},        {"mixer grinder.mp3", 5.5, 7.0},  {"sound_mainscreen.mp3", 10, 20}};
    std::set<std::string> listed;
    for (const auto& r : manifest())
        if (r.isSound()) listed.insert(r.file);
    // Equal counts, together with the lookup of each case below, make the two lists identical: a
    // sound added to the manifest fails here until it gets a length range.
    EXPECT_EQ(listed.size(), std::size(cases)) << "the game loads nine sounds";
    for (const auto& c : cases) {
        EXPECT_TRUE(listed.count(c.file)) << c.file << " is not in the manifest";
        double s = mp3Seconds(readBytes(c.file));
        EXPECT_GE(s, c.minSeconds) << c.file;
        EXPECT_LE(s, c.maxSeconds) << c.file;
    }
}

TEST(AssetFiles, TransparentZonesAreFullyTransparentAndOthersAreNot) {
    for (const auto& r : manifest()) {
        if (r.isSound()) continue;
        Picture pic;
        ASSERT_TRUE(loadPicture(r.file, pic)) << r.file;
        // Counts pixels with any alpha above zero, so even a faint trace of colour spoils a
        // transparent zone.
        size_t opaque = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                opaque += pic.alphaAt(x, y) > 0;
        // The other pictures need more than a hundredth of their pixels visible: at 250 x 90 that
        // is over 225.
        if (isTransparentZone(r.file) || r.file == "bowl_trans.png")
            EXPECT_EQ(opaque, 0u) << r.file << " must be fully transparent";
        else
            EXPECT_GT(opaque, size_t(pic.width * pic.height / 100)) << r.file << " is (nearly) blank";
    }
}

// Images swapped onto one sprite, and the frames it plays, have the size of the sprite's first image.
TEST(AssetFiles, ImagesOfOneSpriteShareItsSize) {
    // The sprite name serves only the failure messages; the size of "first" is what the others are
    // held to.
    struct Case {
        const char* sprite;
        const char* first;
        std::vector<std::string> others;
    };
    // Both ends are included and numbers are not padded: run("salt", 9, 14) gives the six names
    // salt9.png to salt14.png.
    auto run = [](const std::string& stem, int from, int to) {
        std::vector<std::string> v;
        for (int n = from; n <= to; ++n)
            v.push_back(stem + std::to_string(n) + ".png");
        return v;
    };
    // Takes the first list by value and appends to that copy, so calls can be nested to chain
    // several lists.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // An image given to a sprite must be added to its row here, or its size goes unchecked. Gaps
    // in a numbering need two runs, as with the salt frames, where 8 is left out.
    const std::vector<Case> cases = {
        {"flavourPack", "pack5.png",
         join(join({"pack7.png"}, run("choclate_flavour", 1, 24)), run("fuzzypeach_flavour", 1, 24))},
        {"powderBowl", "step2_bowl1.png",
         join(join({"step2_bowl5.png", "step2_bowl7.png"}, run("choclate_water", 1, 20)),
              run("fuzzypeach_water", 1, 20))},
        {"mixtureBowl", "choclate_water_mixer1.png",
         join(join({"fuzzypeach_water_mixer.png"}, run("choclate_water_mixer", 2, 15)),
              run("fuzzypeach_water_mixer", 2, 15))},
        {"condensedMilkBowl", "cream_mixig_bowls.png", run("cream_mixig", 1, 22)},
        {"oven", "step6_oven1.png", {"step6_oven2.png"}},
        {"ovenButton", "step6_button2.png", {"step6_button1.png"}},
        {"ovenBowl", "step6_chocolate.png", {"step6_fuzzypeach.png", "step6_oven_back1.png"}},
        {"bowlInOven",
         "step6_oven_in.png",
         {"step6_oven_chocolate.png", "step6_oven_fuzzypeach.png", "step6_oven_back.png"}},
        {"mixturePour", "step8_choclate1.png",
         join(run("step8_choclate", 2, 20), run("step8_fuzzypeach", 1, 20))},
        {"extractBowl",
         "step9_chocolate.png",
         {"step9_fuzzypeach.png", "step9_mix_chocolate.png", "step9_mix_fuzzypeach.png"}},
        {"extractBottle", "step9_choclate_02.png",
         join(join({"step9_choclate_01.png", "step9_fuzzypeach_01.png", "step9_fuzzypeach_02.png"},
                   run("step9_choclate", 1, 19)),
              run("step9_fuzzypeach", 1, 19))},
        {"saltShaker", "salt_botel.png", join(run("salt", 1, 7), run("salt", 9, 14))},
        {"whiskBowl", "step11_chocolate_mixer1.png",
         join(run("step11_chocolate_mixer", 2, 13), run("step11_fuzzypeach_mixer", 1, 13))},
        {"creamBowl", "step12_cream_mixer27.png",
         join(run("step12_cream_mixer", 1, 26), run("step13_cream", 1, 22))},
        {"mixerSwitch", "OFF.png", {"ON.png"}},
        {"mixerInBowl", "step14_mixer1.png", run("step14_mixer", 2, 5)},
        {"flavourMix", "step14_choclate_mixer_flavour1.png",
         join(run("step14_choclate_mixer_flavour", 2, 20), run("step14_fuzzypeach_mixer_flavour", 1, 20))},
        {"containerPour", "step15_choclate_box1.png",
         join(run("step15_choclate_box", 2, 21), run("step15_fuzzypeach_box", 1, 21))},
        {"openContainer",
         "open_box2.png",
         {"step16_choclate_box1.png", "step16_choclate_box2.png", "step16_fuzzypeach_box1.png",
          "step16_fuzzypeach_box2.png", "step17_chocolate_box.png", "step17_fuzzypeach_box.png"}},
        {"containerInFreezer", "step17_chocolate.png", {"step17_fuzzypeach.png"}},
        {"refrigerator", "step17_refrigerator1.png", run("step17_refrigerator", 2, 5)},
        {"scoopedContainer", "step18_chocolate1.png",
         join(run("step18_chocolate", 2, 5), run("step18_fuzzypeach", 1, 5))},
        {"loadedScoop", "step18_chocolate14.png", {"step18_fuzzypeach14.png"}},
        {"iceBall", "step20_chocolate.png", {"iceball_chocolate.png", "iceball_fuzzypeach.png"}},
        {"cupBack", "cap01.png", {"cap02.png", "cap09.png", "cap010.png", "cap018.png"}},
        {"cupFront", "cap1.png", run("cap", 2, 18)},
        {"creamTopping", "cream1.png", run("cream", 2, 40)},
        {"chocolateTopping", "chocolate1.png", run("chocolate", 2, 26)},
        {"candyTopping", "candy1.png", run("candy", 2, 32)},
        {"chocolateCandyTopping", "chocolate_candy1.png", run("chocolate_candy", 2, 40)},
        {"settingsSwitch", "setting_soundon.png", {"setting_soundoff.png"}},
    };
    // Compares sizes stated in the manifest and loads no picture;
    // EveryRowIsGeneratedAndDecodesToItsSize ties those sizes to the real files.
    for (const auto& c : cases) {
        const auto* first = row(c.first);
        ASSERT_NE(first, nullptr) << c.sprite << ": " << c.first << " not in the manifest";
        for (const auto& f : c.others) {
            const auto* o = row(f);
            ASSERT_NE(o, nullptr) << c.sprite << ": " << f << " not in the manifest";
            EXPECT_TRUE(o->width == first->width && o->height == first->height)
                << c.sprite << ": " << f << " is " << o->width << "x" << o->height << ", expected "
                << first->width << "x" << first->height << " like " << c.first;
        }
    }
}

// Frames of one flip-book (same kind, flavour and position, numbered by "n") differ from frame to frame.
TEST(AssetFiles, FlipBookFramesShowProgress) {
    // The inner map is keyed by frame number, so frames come in numeric order, with 2 before 10,
    // which sorting by file name would not give.
    std::map<std::string, std::map<int, std::string>> books;
    for (const auto& r : manifest()) {
        if (r.isSound() || !r.args.count("n") || !r.args.count("of")) continue;
        // The separators keep neighbouring parts apart, so "a" with "bc" and "ab" with "c" stay
        // different books. Two rows with the same key and number would leave only the later one.
        books[r.kind + "|" + r.arg("f") + "|" + r.arg("at") + "|" + r.arg("stage") + "|" + r.arg("v")]
             [r.intArg("n", 0)] = r.file;
    }
    // Guards against passing with hardly any books, for example if the argument names in the
    // manifest changed.
    ASSERT_GE(books.size(), 20u);
    for (const auto& [key, frames] : books) {
        const Picture* prev = nullptr;
        Picture a, b;
        std::string prevName;
        for (const auto& [n, file] : frames) {
            // The two buffers take turns so that the previous frame survives the load: the first
            // frame goes to a, the second to b, the third to a again.
            Picture& cur = prev == &a ? b : a;
            ASSERT_TRUE(loadPicture(file, cur)) << file;
            if (prev) {
                // The loop below indexes both buffers with one offset, so they must be equally
                // long.
                ASSERT_EQ(prev->rgba.size(), cur.rgba.size()) << prevName << " vs " << file;
                size_t changed = 0;
                for (size_t i = 0; i < cur.rgba.size(); i += 4) {
                    int d = 0;
                    for (int k = 0; k < 4; ++k)
                        d += std::abs(int(cur.rgba[i + k]) - int(prev->rgba[i + k]));
                    // A pixel counts as changed when its four channel differences sum to more than
                    // 24: 7 in each channel (28) counts, 6 in each (24) does not.
                    changed += d > 24;
                }
                // Only neighbouring frames are compared, so a book may return to an earlier
                // picture later on.
                EXPECT_GT(changed, 30u)
                    << file << " looks the same as " << prevName << " (" << changed << " pixels changed)";
            }
            prev = &cur;
            prevName = file;
        }
    }
}

namespace {
// Channel means scaled to 0..1. All zeros also stands for a picture with no pixel solid enough to
// count.
struct Mean {
    double r = 0, g = 0, b = 0;
};
// Averages only pixels with alpha above 200, so the transparent surroundings and soft edges do not
// shift the colour. If nothing qualifies the result stays black, which fails both colour checks
// since red must exceed green.
Mean meanColour(const std::string& file) {
    Picture pic;
    // The fatal ASSERT macros need a function returning void, so a failed load is recorded here
    // and the function goes on.
    EXPECT_TRUE(loadPicture(file, pic)) << file;
    Mean m;
    double n = 0;
    for (size_t i = 0; i < pic.rgba.size(); i += 4)
        if (pic.rgba[i + 3] > 200) {
            m.r += pic.rgba[i];
            m.g += pic.rgba[i + 1];
            m.b += pic.rgba[i + 2];
            ++n;
        }
    if (n > 0) m = {m.r / n / 255, m.g / n / 255, m.b / n / 255};
    return m;
}
} // namespace

TEST(AssetFiles, ChocolateIsBrownAndPeachIsOrange) {
    const char* chocolate[] = {"pack5.png", "iceball_chocolate.png", "chocolate_pics1.png",
                               "chocolate_balls1.png"};
    const char* peach[] = {"pack7.png", "iceball_fuzzypeach.png", "fuzzypeach_pics1.png",
                           "fuzzypeach_pics2.png"};
    for (const char* f : chocolate) {
        Mean m = meanColour(f);
        // Red over green over blue, and not too bright: 0.45, 0.30, 0.20 passes. The peach check
        // wants red above 0.8, so no picture can satisfy both.
        EXPECT_TRUE(m.r > m.g && m.g > m.b && m.r < 0.75)
            << f << " mean colour " << m.r << "," << m.g << "," << m.b << " is not brown";
    }
    for (const char* f : peach) {
        Mean m = meanColour(f);
        // The floor on green keeps out plain reds: 0.95, 0.65, 0.40 passes, while 0.95, 0.30, 0.10
        // does not.
        EXPECT_TRUE(m.r > 0.8 && m.r > m.g && m.g > m.b && m.g > 0.45)
            << f << " mean colour " << m.r << "," << m.g << "," << m.b << " is not peach/orange";
    }
}

// "arrow2.png" points straight down: its lowest opaque row is a narrow tip at the centre,
// and the widest row (the arrow head) lies in the lower half.
TEST(AssetFiles, ArrowPointsDown) {
    Picture pic;
    ASSERT_TRUE(loadPicture("arrow2.png", pic));
    int widestRow = -1, widest = 0, lowest = -1, lowestMid = 0;
    for (int y = 0; y < pic.height; ++y) {
        // First and last column of this row with alpha above 128; gaps between them are ignored.
        int lo = -1, hi = -1;
        for (int x = 0; x < pic.width; ++x)
            if (pic.alphaAt(x, y) > 128) {
                if (lo < 0) lo = x;
                hi = x;
            }
        if (lo < 0) continue;
        // The strict comparison keeps the topmost of equally wide rows.
        if (hi - lo > widest) widest = hi - lo, widestRow = y;
        // Rows are scanned downwards, so after the loop these two values describe the last row
        // that has solid pixels.
        lowest = y;
        lowestMid = (lo + hi) / 2;
    }
    // Fails for a picture without a solid pixel, where lowest is still -1.
    ASSERT_GE(lowest, 0);
    // Up to three empty rows may remain below the tip: at height 100 the lowest row must be 96 or
    // more.
    EXPECT_GE(lowest, pic.height - 4) << "the tip must reach the bottom edge";
    EXPECT_NEAR(lowestMid, pic.width / 2, 3) << "the tip must be at the bottom centre";
    EXPECT_GT(widestRow, pic.height / 2) << "the arrow head must be in the lower half";
}

// "watch2.png" turns about its bottom centre: the hand stands up from there to the top.
TEST(AssetFiles, ClockHandStandsOnItsBottomCentre) {
    Picture pic;
    ASSERT_TRUE(loadPicture("watch2.png", pic));
    int cx = pic.width / 2;
    // Samples the third row from the bottom and, below, the third from the top, leaving room for
    // soft edges. The pivot must be mostly solid, while any visible trace is enough for the tip.
    EXPECT_GT(pic.alphaAt(cx, pic.height - 3), 128u) << "pivot at the bottom centre";
    EXPECT_GT(pic.alphaAt(cx, 2), 0u) << "tip at the top centre";
    // Both sides must be empty at tip height, so a picture filled across its full width does not
    // pass as a hand.
    EXPECT_EQ(pic.alphaAt(0, 2), 0u);
    EXPECT_EQ(pic.alphaAt(pic.width - 1, 2), 0u);
}
