// What the game does when the machine lets it down: a damaged or unusable settings file, a crash between
// writing the settings and renaming them into place, one picture or sound missing, no sound device, and a
// host that lacks its classes or methods or calls back with nonsense. In each case the launch goes on and a
// whole game can be played.
#include "Play.h"

#include "engine/Engine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> logged(const std::string& tag) {
    std::vector<std::string> out;
    for (const auto& l : engine::logLines())
        if (l.tag == tag) out.push_back(l.message);
    return out;
}

// A private folder per test.
fs::path freshDir(const std::string& stem) {
    fs::path dir = fs::path(harness::tempSettingsPath(stem)).replace_extension("");
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// ---- the settings file ---------------------------------------------------------------------------------

// The values a player's earlier run flushed, plus one key of our own that must survive.
const char* const kFlushedBefore =
    R"({"AdScaleRatio": 1.0, "Ad_Gravity_Bottom": true, "Scale_Ratio": 1.0, "playerKey": "kept"})";

struct SettingsFault {
    const char* name;
    // Prepares the folder; returns the settings path the engine is given.
    std::function<fs::path(const fs::path& dir)> prepare;
    // The launch's flushes can succeed (the file is usable after the launch).
    bool writable;
    // The key flushed by the earlier run is still there afterwards.
    bool keepsPlayerKey;
};

const SettingsFault kSettingsFaults[] = {
    {"Corrupt",
     [](const fs::path& d) {
         writeFile(d / "settings.json", "{\"AdScaleRatio\": 1.0, \"Scale_Ratio\": [[[\x01\xff garbage");
         return d / "settings.json";
     },
     true, false},
    {"Empty",
     [](const fs::path& d) {
         writeFile(d / "settings.json", "");
         return d / "settings.json";
     },
     true, false},
    {"NotAnObject",
     [](const fs::path& d) {
         writeFile(d / "settings.json", "[1, 2, 3]");
         return d / "settings.json";
     },
     true, false},
    {"UnwritableFolder",
     [](const fs::path& d) {
         // A plain file where the settings folder should be: nothing can be created under it, even by root.
         writeFile(d / "folder", "not a folder");
         return d / "folder" / "settings.json";
     },
     false, false},
    {"HalfWrittenTempBeside",
     [](const fs::path& d) {
         writeFile(d / "settings.json", kFlushedBefore);
         // What a crash between writing and renaming leaves: a torn temporary file beside the real one.
         writeFile(d / "settings.json.tmp-99999", "{\"AdScaleRatio\": 1.0, \"Scal");
         writeFile(d / ("settings.json.tmp-" + std::to_string(::getpid())), "{\"torn");
         return d / "settings.json";
     },
     true, true},
    {"TruncatedWithGoodValuesBefore",
     [](const fs::path& d) {
         writeFile(d / "settings.json", std::string(kFlushedBefore).substr(0, 40));
         return d / "settings.json";
     },
     true, false},
};

class SettingsFaultTest : public ::testing::TestWithParam<SettingsFault> {};

TEST_P(SettingsFaultTest, LaunchGoesOnWithTheStoredOrDefaultValues) {
    const SettingsFault& fault = GetParam();
    engine::clearLog();
    const fs::path dir = freshDir(std::string("fault-") + fault.name);
    const fs::path file = fault.prepare(dir);

    engine::EngineConfig config = harness::testConfig();
    config.settingsFile = file.string();
    rel::Game game(config);
    ASSERT_TRUE(game.launch());
    EXPECT_EQ(game.h.sceneClass(), "SplashScreen");
    engine::Settings& s = game.h.engine().settings();
    EXPECT_FLOAT_EQ(s.get<float>("AdScaleRatio", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(s.get<float>("Scale_Ratio", -1.0f), 1.0f);
    EXPECT_TRUE(s.get<bool>("Ad_Gravity_Bottom", false));
    EXPECT_EQ(s.has("playerKey"), fault.keepsPlayerKey);
    const std::string afterLaunch = readFile(file);
    game.h.wait(1.2);
    EXPECT_EQ(game.h.sceneClass(), "HelloWorld") << "the launch did not go on to the home screen";

    if (fault.writable) {
        // What the launch wrote reached the file (a flush of bytes the file holds already writes nothing).
        const auto launched = nlohmann::json::parse(afterLaunch, nullptr, false);
        ASSERT_TRUE(launched.is_object()) << "the file does not parse after the launch:\n" << afterLaunch;
        EXPECT_EQ(launched.value("AdScaleRatio", 0.0), 1.0);
        EXPECT_EQ(launched.value("Scale_Ratio", 0.0), 1.0);
        EXPECT_EQ(launched.value("Ad_Gravity_Bottom", false), true);
        const auto doc = nlohmann::json::parse(readFile(file), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "the file does not parse after the launch:\n" << readFile(file);
        // The file holds what the game holds (the home screen has stored its own scale by now).
        EXPECT_EQ(doc.value("AdScaleRatio", 0.0), s.get<double>("AdScaleRatio"));
        EXPECT_EQ(doc.value("Scale_Ratio", 0.0), s.get<double>("Scale_Ratio"));
        EXPECT_EQ(doc.value("Ad_Gravity_Bottom", false), true);
        if (fault.keepsPlayerKey) {
            EXPECT_EQ(doc.value("playerKey", std::string()), "kept");
        }
    } else {
        EXPECT_EQ(s.flushCount(), 0);
        EXPECT_FALSE(logged("settings").empty()) << "a failed flush must say so in the log";
    }
    if (fault.name == std::string("ADirectory")) {
        EXPECT_EQ(readFile(dir / "settings.json" / "inside" / "note.txt"), "mine")
            << "the directory in the way was touched";
    }
    if (fault.name == std::string("UnwritableFolder")) {
        EXPECT_EQ(readFile(dir / "folder"), "not a folder");
    }
    // Nothing of ours is left behind beside the file.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-" + std::to_string(::getpid())),
                  std::string::npos)
            << "temporary file left: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFaultTest, ::testing::ValuesIn(kSettingsFaults),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A directory where the settings file should be: read as no stored values, and the launch goes on.
const SettingsFault kSettingsInTheWay[] = {
    {"ADirectory",
     [](const fs::path& d) {
         fs::create_directories(d / "settings.json" / "inside");
         writeFile(d / "settings.json" / "inside" / "note.txt", "mine");
         return d / "settings.json";
     },
     false, false},
};

INSTANTIATE_TEST_SUITE_P(InTheWay, SettingsFaultTest, ::testing::ValuesIn(kSettingsInTheWay),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A process killed at a random moment while it flushes over and over: every time, the file parses and holds
// a value at least as new as the last flush the process saw succeed.
TEST(SettingsCrash, AKillDuringFlushNeverLosesAFlushedValue) {
    const fs::path dir = freshDir("crash");
    const fs::path file = dir / "settings.json";
    std::mt19937 rng(20240611);
    long long lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            engine::setLogQuiet(true);
            engine::Settings s(file.string());
            long long n = s.get<int>("counter", 0);
            const std::string padding(4096, 'x'); // a file large enough to be written in several pieces
            s.set("padding", padding);
            for (;;) {
                s.set("counter", static_cast<int>(++n));
                if (s.flush()) {
                    if (::write(pipeFds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
                }
            }
        }
        ::close(pipeFds[1]);
        ::usleep(static_cast<useconds_t>(2000 + rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        long long n = 0, acked = lastSeen;
        while (::read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            acked = n;
        ::close(pipeFds[0]);

        engine::clearLog();
        engine::setLogQuiet(true);
        engine::Settings after(file.string());
        EXPECT_TRUE(logged("settings").empty()) << "round " << round << ": the file was torn";
        const long long stored = after.get<int>("counter", -1);
        EXPECT_GE(stored, acked) << "round " << round << ": a flushed value was lost";
        EXPECT_LE(stored, acked + 1) << "round " << round;
        // A slow start may be killed before its first flush: then there is no file yet, and nothing to be
        // whole.
        if (stored >= 0) {
            EXPECT_EQ(after.get<std::string>("padding").size(), 4096u) << "round " << round;
        }
        lastSeen = std::max(stored, acked);
    }
}

// ---- missing assets, no sound device ---------------------------------------------------------------------

// An asset folder of links to the generated assets, without `missing`.
fs::path assetsWithout(const std::string& missing) {
    const fs::path dir = freshDir("assets");
    for (const auto& entry : fs::directory_iterator(ICECREAM_TEST_ASSET_DIR))
        if (entry.path().filename() != missing)
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    return dir;
}

struct MissingAsset {
    const char* file;
    const char* tag; // "texture" or "sound"
};

const MissingAsset kMissingAssets[] = {
    {"Splash.png", "texture"},         {"main_bg_ipad.png", "texture"}, {"mainbg2.png", "texture"},
    {"sound_mainscreen.mp3", "sound"}, {"woter.mp3", "sound"},
};

class MissingAssetTest : public ::testing::TestWithParam<MissingAsset> {};

TEST_P(MissingAssetTest, OneLogLineAPlaceholderAndTheGameGoesOn) {
    const MissingAsset& m = GetParam();
    ASSERT_TRUE(fs::exists(fs::path(ICECREAM_TEST_ASSET_DIR) / m.file)) << "the generated assets changed";
    engine::clearLog();
    engine::EngineConfig config = harness::testConfig();
    config.assetDir = assetsWithout(m.file).string();
    rel::Game game(config);
    ASSERT_TRUE(game.launch());
    const std::string failure = game.play(autoplay::wholeGame(5));
    EXPECT_EQ(failure, "") << "the game did not go on without " << m.file;
    EXPECT_EQ(game.h.sceneClass(), "IceCreamMakerClass1");

    int lines = 0;
    for (const std::string& line : logged(m.tag))
        lines += line.find(m.file) != std::string::npos;
    EXPECT_EQ(lines, 1) << "expected exactly one '" << m.tag << "' line naming " << m.file;
    engine::Engine& eng = game.h.engine();
    if (std::string(m.tag) == "texture") {
        EXPECT_EQ(eng.textures().missingFiles(), std::vector<std::string>{m.file});
        auto shown = eng.textures().load(m.file);
        EXPECT_TRUE(shown->isPlaceholder());
        EXPECT_EQ(shown->width(), 64);
        EXPECT_EQ(shown->height(), 64);
    } else {
        EXPECT_EQ(eng.sound().missingFiles(), std::vector<std::string>{m.file});
        EXPECT_TRUE(eng.textures().missingFiles().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MissingAssetTest, ::testing::ValuesIn(kMissingAssets),
                         [](const auto& testInfo) {
                             std::string name;
                             for (char c : std::string(testInfo.param.file))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST(NoSoundDevice, FallsBackToSilenceAndTheGameKeepsItsSoundState) {
    engine::clearLog();
    ::setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    engine::EngineConfig config = harness::testConfig();
    config.audio = true;
    {
        rel::Game game(config);
        ASSERT_TRUE(game.launch());
        engine::Sound& sound = game.h.engine().sound();
        EXPECT_EQ(sound.backendName(), "null");
        EXPECT_FALSE(logged("sound").empty()) << "the log should say that no device opened";
        std::vector<autoplay::AutoMove> moves = autoplay::shellMoves(5);
        for (auto& m : autoplay::makingSteps1To4(5))
            moves.push_back(m);
        EXPECT_EQ(game.play(moves), "");
        EXPECT_EQ(game.h.num("stage"), 5) << "steps 1 to 4 should be done";
        EXPECT_FALSE(sound.playedFiles().empty()) << "sounds are still tracked without a device";
        EXPECT_EQ(sound.musicFile(), "sound_mainscreen.mp3");
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

// ---- the host --------------------------------------------------------------------------------------------

struct HostFault {
    const char* name;
    std::set<std::string> missing;
    bool missingAll;
    bool noHost;
};

const HostFault kHostFaults[] = {
    {"EveryClassMissing", {}, true, false},
    {"NoHostAtAll", {}, false, true},
    {"AdvertisementClassMissing", {"QelActivity"}, false, false},
    {"SomeMethodsMissing",
     {"AppActivity.showMore", "AppActivity.mainScreenTrue", "AndroidJNI"},
     false,
     false},
};

class HostFaultTest : public ::testing::TestWithParam<HostFault> {};

TEST_P(HostFaultTest, AWholeGameIsPlayedAndEveryMissingCallIsSkipped) {
    const HostFault& f = GetParam();
    rel::FakeHost host;
    host.missing = f.missing;
    host.missingAll = f.missingAll;
    rel::Game game(harness::testConfig(), &host);
    if (f.noHost) bridge::setHost(nullptr);
    ASSERT_TRUE(game.launch());
    EXPECT_EQ(game.play(autoplay::wholeGame(7)), "");
    EXPECT_EQ(game.h.sceneClass(), "IceCreamMakerClass1") << "the menu button should start a new game";

    ASSERT_FALSE(bridge::hostCalls().empty());
    bool sawAd = false;
    for (const bridge::HostCall& c : bridge::hostCalls()) {
        const bool missing = f.noHost || f.missingAll || f.missing.count(c.hostClass) ||
                             f.missing.count(c.hostClass + "." + c.method);
        EXPECT_EQ(c.delivered, !missing) << c.hostClass << "." << c.method;
        sawAd = sawAd || c.method == "showInterstitialAd";
    }
    EXPECT_TRUE(sawAd) << "the decoration's menu button asks for an advertisement";
    if (f.noHost) {
        EXPECT_EQ(host.calls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostFaultTest, ::testing::ValuesIn(kHostFaults),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The host's callbacks fired with empty, oversized and malformed values between the moves of a whole game.
TEST(HostCallbacks, MalformedArgumentsBetweenEveryMoveLeaveTheGamePlayable) {
    rel::Game game;
    ASSERT_TRUE(game.launch());
    const std::vector<std::string> texts = {"",     "-1",  "abc",  "99999999999999999999999", "1e309",
                                            "  12", "nan", "0x10", std::string(100000, '9'),  "\xff\xfe"};
    const std::vector<std::vector<int>> extras = {{}, {-1}, {0, 0, 0}, {2147483647, -2147483647 - 1, 5, 6}};
    int frame = 0;
    const std::string failure = game.play(autoplay::wholeGame(5), [&] {
        if (++frame % 7 != 0) return;
        const std::string& t = texts[(frame / 7) % texts.size()];
        const std::vector<int>& e = extras[(frame / 7) % extras.size()];
        bridge::getMorePath(t);
        bridge::ScaleMyView(t);
        bridge::getMoreAppImgPath({t, t}, {});
        bridge::getMoreAppBtnImgPath({}, {t});
        bridge::getMoreAppExtras(e);
        bridge::isMoreAppShowFromService(frame % 2);
        bridge::isshowFullAdAtLevelScreenFromService(frame % 3);
        bridge::FullAdClosedCallback(frame % 5);
        bridge::InternetTrueCallback();
        bridge::InternetFalseCallback();
        bridge::SignInSuccessfully();
        bridge::SignOutSuccessfully();
        // The view's pause and resume come in pairs from the host; a lone resume must not unfreeze anything.
        bridge::ResumeView();
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(game.h.sceneClass(), "IceCreamMakerClass1");
}

} // namespace
