// The monkey on the real headless session: ten seeds of 20,000 random events each run healthy and reach
// every scene; a seed replays the same events exactly; a failed check names the seed and the event and
// replays to the same failure.
#include "monkey/Monkey.h"
#include "Session.h"
#include "app/Globals.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"

#include "GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Events per seed; ICECREAM_MONKEY_EVENTS overrides (a long local run, or a short one under a slow build).
long long eventsPerSeed() {
    const char* env = std::getenv("ICECREAM_MONKEY_EVENTS");
    return env && *env ? std::atoll(env) : 20000;
}

// The engine of the monkey run in progress, which the planted faults and checks act on.
engine::Engine* runningEngine = nullptr;

struct MonkeyRun {
    std::ostringstream out, err;
    std::unique_ptr<frontend::Session> session;
    MonkeyRun() {
        // The game's process-wide globals as a new process has them (the home screen scales the view only
        // once per process, for one).
        resetGlobals();
        engine::setLogQuiet(true);
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = harness::tempSettingsPath("monkey");
        session = std::make_unique<frontend::Session>(o, out, err);
        runningEngine = &session->engine();
    }
    ~MonkeyRun() { runningEngine = nullptr; }
    monkey::Result run(const monkey::Options& options) { return monkey::run(*session, options); }
};

class MonkeySeedTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(MonkeySeedTest, TwentyThousandEventsStayHealthy) {
    monkey::Options o;
    o.seed = GetParam();
    o.events = eventsPerSeed();
    MonkeyRun m;
    const monkey::Result r = m.run(o);
    std::ostringstream summary;
    monkey::printSummary(r, o, summary);
    std::string last;
    for (const std::string& e : r.lastEvents)
        last += "\n  " + e;
    ASSERT_TRUE(r.ok) << r.failure << "\nreplay: icecream --headless --monkey " << o.seed << " --events "
                      << r.failedAt + 1 << "\n"
                      << summary.str() << "last events:" << last;
    EXPECT_EQ(r.eventsRun, o.events);
    for (const char* scene : {"SplashScreen", "HelloWorld", "IceCreamMakerClass1"})
        EXPECT_TRUE(r.scenes.count(scene)) << "never reached " << scene << "\n" << summary.str();
    RecordProperty("summary", summary.str());
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, MonkeySeedTest, ::testing::Range<std::uint64_t>(1, 11));

TEST(Monkey, TheSameSeedSendsTheSameEventsAndEndsInTheSameState) {
    monkey::Options o;
    o.seed = 424242;
    o.events = 400;
    monkey::Result a, b;
    std::string dumpA, dumpB;
    {
        MonkeyRun m;
        a = m.run(o);
        dumpA = m.session->engine().dumpState();
    }
    {
        MonkeyRun m;
        b = m.run(o);
        dumpB = m.session->engine().dumpState();
    }
    ASSERT_TRUE(a.ok) << a.failure;
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
    EXPECT_EQ(a.kinds, b.kinds);
    EXPECT_EQ(a.lastEvents, b.lastEvents);
    EXPECT_EQ(a.makingStages, b.makingStages);
    EXPECT_EQ(a.movesPlayed, b.movesPlayed);
    // The settings file's own name differs between the runs; everything else in the state must match.
    auto withoutPaths = [](std::string s) {
        for (std::size_t at; (at = s.find("monkey-")) != std::string::npos;)
            s.erase(at, s.find('"', at) - at);
        return s;
    };
    EXPECT_EQ(withoutPaths(dumpA), withoutPaths(dumpB));
}

TEST(Monkey, AFailedCheckNamesTheSeedAndEventAndReplaysToTheSameFailure) {
    // A check that trips on the first event after which the home screen runs: where that is depends only
    // on the seed.
    auto failOnHome = [] {
        auto* s = runningEngine->runner().runningScene();
        auto* layer = s ? s->layer() : nullptr;
        return layer && layer->className() == "HelloWorld" ? std::string("home screen reached")
                                                           : std::string();
    };
    monkey::Options o;
    o.seed = 7;
    o.events = 5000;
    o.extraCheck = failOnHome;
    monkey::Result first;
    {
        MonkeyRun m;
        first = m.run(o);
    }
    ASSERT_FALSE(first.ok);
    ASSERT_GE(first.failedAt, 0);
    EXPECT_EQ(first.eventsRun, first.failedAt + 1) << "the run must stop at the failing event";
    EXPECT_EQ(first.failure.rfind("seed 7 event " + std::to_string(first.failedAt) + " (", 0), 0u)
        << first.failure;
    EXPECT_NE(first.failure.find("home screen reached"), std::string::npos);

    o.events = first.failedAt + 1;
    MonkeyRun m;
    const monkey::Result replay = m.run(o);
    EXPECT_EQ(replay.failure, first.failure);
    EXPECT_EQ(replay.lastEvents, first.lastEvents);
}

// The monkey's own checks, each shown a fault of the kind it exists for.
struct PlantedFault {
    const char* name;
    // Plants the fault (called after every event); `event` counts the calls from 0.
    std::function<void(long long event)> plant;
    const char* expected; // part of the failure text
};

std::shared_ptr<engine::Texture>& heldAside() {
    static std::shared_ptr<engine::Texture> held;
    return held;
}

const PlantedFault kPlantedFaults[] = {
    {"NodesPileUp",
     [](long long) {
         auto* scene = runningEngine->runner().runningScene();
         if (scene && scene->layer()) scene->layer()->add(std::make_unique<engine::Node>());
     },
     "nodes (chocolate balls aside)"},
    {"TextureKeptAliveAfterItsScene",
     [](long long event) {
         if (event == 0) heldAside() = runningEngine->textures().load("Splash.png");
     },
     "texture Splash.png has been kept alive"},
    {"SettingsFileTorn",
     [](long long event) {
         if (event == 3) {
             std::ofstream out(runningEngine->settings().path(), std::ios::trunc);
             out << "{\"AdScaleRatio\": 1.0, \"Sca";
         }
     },
     "does not parse"},
};

class PlantedFaultTest : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(PlantedFaultTest, TheMonkeyFindsIt) {
    const PlantedFault& f = GetParam();
    long long calls = 0;
    monkey::Options o;
    o.seed = 11;
    o.events = 3000;
    o.extraCheck = [&] {
        f.plant(calls++);
        return std::string();
    };
    MonkeyRun m;
    const monkey::Result r = m.run(o);
    heldAside().reset();
    ASSERT_FALSE(r.ok) << "the planted fault went unnoticed for " << r.eventsRun << " events";
    EXPECT_NE(r.failure.find(f.expected), std::string::npos) << r.failure;
    RecordProperty("failure", r.failure);
}

INSTANTIATE_TEST_SUITE_P(Table, PlantedFaultTest, ::testing::ValuesIn(kPlantedFaults),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The command line: `icecream --headless --monkey SEED --events N`.
struct CommandCase {
    std::vector<std::string> args; // after the program name
    int status;
    std::string says; // part of the output or the error text
};

TEST(MonkeyCommandLine, StatusesAndMessages) {
    const std::string assets = ICECREAM_TEST_ASSET_DIR;
    const std::string settings = harness::tempSettingsPath("monkey-cli");
    const std::vector<CommandCase> cases = {
        {{"--headless", "--monkey", "3", "--events", "50", "--assets", assets, "--settings", settings},
         0,
         "seed 3, 50 events"},
        {{"--monkey", "3", "--events", "50", "--assets", assets}, 2, "--headless"},
        {{"--headless", "--monkey", "x", "--assets", assets}, 2, "--monkey"},
        {{"--headless", "--monkey", "3", "--events", "0", "--assets", assets}, 2, "--events"},
        {{"--headless", "--monkey", "3", "--events", "5", "--assets", assets + "/nowhere"},
         1,
         "no asset folder at " + assets + "/nowhere"},
    };
    for (const CommandCase& c : cases) {
        std::vector<std::string> args = {"icecream"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        std::ostringstream out, err;
        const auto status = monkey::runFromCommandLine(args, out, err);
        ASSERT_TRUE(status.has_value()) << joined;
        EXPECT_EQ(*status, c.status) << joined << "\nout: " << out.str() << "\nerr: " << err.str();
        EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos)
            << joined << " should say '" << c.says << "'\nout: " << out.str() << "\nerr: " << err.str();
    }
    std::ostringstream out, err;
    EXPECT_FALSE(monkey::runFromCommandLine({"icecream", "--headless", "--autoplay", "choc"}, out, err))
        << "without --monkey the ordinary command line runs";
}

} // namespace
