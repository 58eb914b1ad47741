// Every screen of the game, reached by the autoplayer through the real input path and drawn offscreen with
// the window's drawing code. Each picture must show a real scene (many colours, nothing missing), and the
// decorated ice cream must look different from the plain one where the toppings go.
#include "Png.h"
#include "Session.h"
#include "autoplay/Autoplay.h"
#include "making/Steps.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kShots = ICECREAM_SCREENSHOT_DIR;

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgba;
    std::uint32_t at(int x, int y) const { return rgba[static_cast<std::size_t>(y) * w + x]; }
};

Picture load(const fs::path& file) {
    Picture p;
    SDL_Surface* s = testpng::loadRgba(file.string());
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    p.rgba.resize(static_cast<std::size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.rgba[static_cast<std::size_t>(y) * p.w], static_cast<char*>(s->pixels) + y * s->pitch,
                    static_cast<std::size_t>(p.w) * 4);
    SDL_FreeSurface(s);
    return p;
}

std::size_t colours(const Picture& p) {
    std::set<std::uint32_t> seen(p.rgba.begin(), p.rgba.end());
    return seen.size();
}

// A session with its own settings file, quiet logs and the generated assets.
struct Shooter {
    std::ostringstream out, err;
    std::unique_ptr<frontend::Session> session;
    explicit Shooter(const std::string& name) {
        fs::create_directories(kShots);
        engine::setLogQuiet(true);
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = (fs::temp_directory_path() / ("icecream-screens-" + name + ".json")).string();
        session = std::make_unique<frontend::Session>(o, out, err);
    }
    fs::path shoot(const std::string& name) {
        const fs::path file = kShots / (name + ".png");
        std::string problem;
        EXPECT_TRUE(session->screenshot(file.string(), &problem)) << problem;
        EXPECT_EQ(session->engine().textures().missingFiles(), std::vector<std::string>{}) << name;
        return file;
    }
};

struct Screen {
    std::string name;
    int flavour;
    std::string until; // "" = no autoplay: just wait after the launch
    double wait;       // game seconds after reaching it
};

// The screen of step `number`, named and reached by the table of steps.
Screen stepScreen(int number, int flavour, double wait) {
    const making::Step* step = making::findStep(number);
    if (!step) {
        ADD_FAILURE() << "the table of steps has no step " << number;
        return {"no-step-" + std::to_string(number), flavour, "decoration", wait};
    }
    return {std::string(step->picture), flavour, "stage=" + std::to_string(step->stage), wait};
}

TEST(Screens, EveryScreenIsDrawnWithItsPictures) {
    const Screen screens[] = {
        {"splash", 5, "", 0.5},
        {"home", 5, "", 2.5},
        {"chooser", 5, "stage=0", 2.0},
        stepScreen(1, 5, 1.0),
        stepScreen(5, 7, 1.0),
        stepScreen(6, 5, 2.0),
        stepScreen(9, 7, 1.5),
        stepScreen(12, 7, 2.0),
        stepScreen(14, 7, 2.0),
        stepScreen(15, 5, 3.0),
        stepScreen(17, 5, 2.0),
        stepScreen(18, 7, 2.0),
        {"decoration", 7, "decoration", 1.0},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        Shooter run(s.name);
        if (!s.until.empty()) {
            std::string problem;
            frontend::StopGoal goal = frontend::StopGoal::parse(s.until, &problem);
            ASSERT_EQ(run.session->autoplayUntil(autoplay::wholeGame(s.flavour), goal), frontend::kExitOk)
                << run.err.str();
        }
        run.session->wait(s.wait);
        Picture p = load(run.shoot(s.name));
        ASSERT_EQ(p.w, 1024);
        ASSERT_EQ(p.h, 768);
        EXPECT_GT(colours(p), 200u) << "a flat picture: the scene did not draw";
    }
}

// The first home screen is drawn at 0.85 of its height: the bands above and below it show the background
// picture's own top and bottom rows, not black.
TEST(Screens, TheFirstHomeScreensBandsShowTheBackdropsEdges) {
    Shooter run("home-bands");
    run.session->wait(2.5);
    const fs::path file = fs::temp_directory_path() / "icecream-screens-home-bands.png";
    std::string problem;
    ASSERT_TRUE(run.session->screenshot(file.string(), &problem)) << problem;
    const Picture shot = load(file);
    const Picture backdrop = load(fs::path(ICECREAM_TEST_ASSET_DIR) / "main_bg_ipad.png");
    ASSERT_EQ(shot.w, 1024);
    ASSERT_EQ(backdrop.w, 1024);
    constexpr int kLevels = 24; // the stretch may blend a level or two; black is far off
    struct Band {
        const char* name;
        int shotY, backdropY;
    } const bands[] = {{"top", 10, 0}, {"bottom", 760, backdrop.h - 1}};
    for (const Band& b : bands) {
        for (int x : {8, 64, 100, 300, 512, 800, 1016}) {
            SCOPED_TRACE(std::string(b.name) + " band at x " + std::to_string(x));
            const std::uint32_t got = shot.at(x, b.shotY), want = backdrop.at(x, b.backdropY);
            EXPECT_LE(testpng::channelGap(got, want), kLevels)
                << std::hex << "shot " << got << ", picture " << want;
            EXPECT_GT(testpng::channelGap(got, 0xff000000u), kLevels) << "black";
        }
    }
    fs::remove(file);
}

// Each list board of the decoration scene, open as the player first sees it (board-cup.png, board-cream.png,
// ...): the whole game's moves up to the one that opens it.
TEST(Screens, EveryDecorationBoardIsDrawn) {
    const char* const boards[] = {"cup", "cream", "chocolate", "candy", "chocolateCandy", "chocolate balls"};
    const std::vector<autoplay::AutoMove> game = autoplay::wholeGame(5);
    for (const char* board : boards) {
        SCOPED_TRACE(board);
        const std::string opens = std::string("decoration: open the ") + board,
                          name = "board-" +
                                 std::string(board == std::string("chocolate balls") ? "balls" : board);
        std::vector<autoplay::AutoMove> moves;
        for (const autoplay::AutoMove& m : game) {
            moves.push_back(m);
            if (m.note.rfind(opens, 0) == 0) break;
        }
        ASSERT_EQ(moves.back().note.rfind(opens, 0), 0u) << "no move opens the board";
        Shooter run(name);
        ASSERT_EQ(run.session->autoplay(moves), frontend::kExitOk) << run.err.str();
        run.session->wait(1.2);
        Picture p = load(run.shoot(name));
        EXPECT_GT(colours(p), 200u) << "a flat picture: the board did not draw";
    }
}

TEST(Screens, TheDecoratedIceCreamShowsItsToppings) {
    for (int flavour : {5, 7}) {
        SCOPED_TRACE(flavour);
        const std::string tag = flavour == 5 ? "chocolate" : "peach";
        Shooter plain("plain-" + tag);
        std::string problem;
        ASSERT_EQ(plain.session->autoplayUntil(autoplay::wholeGame(flavour),
                                               frontend::StopGoal::parse("decoration", &problem)),
                  frontend::kExitOk)
            << plain.err.str();
        plain.session->wait(1.0);
        Picture before = load(plain.shoot("decoration-plain-" + tag));

        // The whole game but the last two moves: the menu button that leaves, and the wait after it.
        std::vector<autoplay::AutoMove> moves = autoplay::wholeGame(flavour);
        ASSERT_GE(moves.size(), 2u);
        ASSERT_EQ(moves[moves.size() - 2].node, "menuButton");
        moves.resize(moves.size() - 2);
        Shooter dressed("dressed-" + tag);
        ASSERT_EQ(dressed.session->autoplay(moves), frontend::kExitOk) << dressed.err.str();
        Picture after = load(dressed.shoot("decoration-dressed-" + tag));
        ASSERT_EQ(after.w, before.w);

        // The scoop stands in the middle of the screen; the toppings change a good part of it.
        std::size_t changed = 0, total = 0;
        for (int y = 150; y < 550; ++y)
            for (int x = 362; x < 662; ++x, ++total)
                changed += before.at(x, y) != after.at(x, y);
        EXPECT_GT(changed, total / 20) << changed << " of " << total << " pixels changed around the scoop";
    }
}

} // namespace
