// The game's own figures: a whole autoplayed game per flavour headless (with and without drawing each frame
// offscreen), its longest frame and texture memory, launch to the first drawn frame, each scene's init, and
// the decoration scene with many chocolate balls: placing them by taps and selecting one, each fitted for
// growth. Wall-clock timing lives here only; the game never reads the clock.
#include "Session.h"
#include "app/Globals.h"
#include "app/SplashScreen.h"
#include "autoplay/Autoplay.h"
#include "decoration/IceCreamMakerClass2.h"
#include "home/HelloWorldScene.h"
#include "making/IceCreamMakerClass1.h"
#include "render/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#ifndef ICECREAM_BENCH_ASSET_DIR
#error "the game benchmark needs ICECREAM_BENCH_ASSET_DIR (the generated assets)"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

frontend::SessionOptions sessionOptions(bool launch = true) {
    frontend::SessionOptions o;
    o.assetDir = ICECREAM_BENCH_ASSET_DIR;
    o.settingsFile = (std::filesystem::temp_directory_path() / "icecream-bench-game-settings.json").string();
    o.launch = launch;
    return o;
}

// Bytes of the distinct textures that the running scene's nodes show.
std::size_t bytesShown(engine::SceneRunner& d) {
    std::unordered_set<const engine::Texture*> seen;
    std::size_t bytes = 0;
    std::function<void(engine::Node*)> visit = [&](engine::Node* n) {
        if (auto* s = dynamic_cast<engine::Sprite*>(n))
            if (s->texture() && seen.insert(s->texture().get()).second) bytes += s->texture()->bytes();
        if (auto* item = dynamic_cast<engine::ImageButton*>(n))
            if (item->shownTexture() && seen.insert(item->shownTexture().get()).second)
                bytes += item->shownTexture()->bytes();
        for (engine::Node* c : n->children())
            visit(c);
    };
    if (d.runningScene()) visit(d.runningScene());
    return bytes;
}

// A whole game from the launch to the new making scene after the decoration, played by the autoplayer.
// Arguments: flavour (5 or 7), draw (0 no, 1 every frame offscreen).
void BM_WholeGame(benchmark::State& state) {
    const int flavour = static_cast<int>(state.range(0));
    const bool draw = state.range(1) != 0;
    engine::setLogQuiet(true);
    double gameSeconds = 0, wallSeconds = 0, longestFrame = 0, launchMs = 0, excessAfterRelease = 0;
    double peakBytes = 0, frames = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto start = Clock::now();
        frontend::Session session(sessionOptions(), out, err);
        std::unique_ptr<render::OffscreenCanvas> canvas;
        if (draw) canvas = std::make_unique<render::OffscreenCanvas>(1024, 768);
        autoplay::Autoplayer player(autoplay::wholeGame(flavour), session);
        engine::Scene* lastScene = nullptr;
        bool first = true;
        while (player.tick() == autoplay::Autoplayer::Status::Running) {
            const auto t = Clock::now();
            session.step();
            if (canvas) canvas->draw(session.runner());
            const double ms = millisSince(t);
            longestFrame = std::max(longestFrame, ms);
            if (first) {
                launchMs = millisSince(start);
                first = false;
            }
            auto& textures = session.engine().textures();
            peakBytes = std::max(peakBytes, static_cast<double>(textures.bytes()));
            ++frames;
            // At each new scene: release, then compare the cache with what the nodes show.
            if (session.runner().runningScene() != lastScene && !session.runner().isFading()) {
                lastScene = session.runner().runningScene();
                state.PauseTiming();
                textures.releaseUnused();
                const double excess =
                    static_cast<double>(textures.bytes()) - static_cast<double>(bytesShown(session.runner()));
                excessAfterRelease = std::max(excessAfterRelease, excess);
                state.ResumeTiming();
            }
        }
        if (player.status() != autoplay::Autoplayer::Status::Done) {
            state.SkipWithError(player.failure().c_str());
            return;
        }
        gameSeconds += session.runner().sceneTime();
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["gameSecondsPerWallSecond"] = gameSeconds / wallSeconds;
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["longestFrameMs"] = longestFrame;
    state.counters["launchToFirstFrameMs"] = launchMs;
    state.counters["peakTextureMB"] = peakBytes / (1024.0 * 1024.0);
    state.counters["cacheExcessAfterReleaseBytes"] = excessAfterRelease;
}
BENCHMARK(BM_WholeGame)
    ->ArgsProduct({{5, 7}, {0, 1}})
    ->ArgNames({"flavour", "draw"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Launch to the first drawn frame: the engine, the init hook, the launch handler, one step, one offscreen
// drawing of the splash (images decoded cold every time: a new engine has an empty cache).
void BM_LaunchToFirstDrawnFrame(benchmark::State& state) {
    engine::setLogQuiet(true);
    render::OffscreenCanvas canvas(1024, 768);
    for (auto _ : state) {
        std::ostringstream out, err;
        auto session = std::make_unique<frontend::Session>(sessionOptions(), out, err);
        session->step();
        canvas.draw(session->runner());
        benchmark::DoNotOptimize(canvas.pixel(512, 384));
        // The session's shutdown is not part of the launch.
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Each scene's createScene (its init), on a fresh engine (cold: every picture decoded) or after a first
// one (warm: the pictures cached). Argument: 0 splash, 1 home, 2 making, 3 decoration; second: warm.
void BM_SceneInit(benchmark::State& state) {
    using Make = std::unique_ptr<engine::Scene> (*)(engine::Engine&);
    static const Make kMakers[] = {&SplashScreen::createScene, &HelloWorld::createScene,
                                   &IceCreamMakerClass1::createScene, &IceCreamMakerClass2::createScene};
    static const char* const kNames[] = {"splash", "home", "making", "decoration"};
    const Make make = kMakers[state.range(0)];
    const bool warm = state.range(1) != 0;
    engine::setLogQuiet(true);
    flavour_global = 5;
    for (auto _ : state) {
        state.PauseTiming();
        std::ostringstream out, err;
        auto session = std::make_unique<frontend::Session>(sessionOptions(false), out, err);
        if (warm) benchmark::DoNotOptimize(make(session->engine()));
        state.ResumeTiming();
        auto scene = make(session->engine());
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        session.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(kNames[state.range(0)]) + (warm ? " warm" : " cold"));
}
// Fixed iterations: the untimed set-up (a new session each time) is far longer than the timed init.
BENCHMARK(BM_SceneInit)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(20);

// The decoration scene with `balls` chocolate balls placed through its own taps (the list opened, an item
// tapped, as often as needed).
struct Decorated {
    static constexpr int kBallItems = 20; // pictures in the ball list
    std::ostringstream out, err;
    std::unique_ptr<frontend::Session> session;
    IceCreamMakerClass2* layer = nullptr;

    explicit Decorated(int balls) {
        engine::setLogQuiet(true);
        session = std::make_unique<frontend::Session>(sessionOptions(false), out, err);
        flavour_global = 5;
        temp = 1;
        check = 1;
        session->runner().run(IceCreamMakerClass2::createScene(session->engine()));
        session->wait(1.2);
        layer = dynamic_cast<IceCreamMakerClass2*>(session->runner().runningScene()->layer());
        // The nodes are looked up once: a name search walks the whole tree, balls included.
        engine::Scene* scene = session->runner().runningScene();
        auto centre = [](const engine::Node* n) {
            const engine::Rect box = n->box();
            return n->parent()->toWorld({box.centerX(), box.centerY()});
        };
        const engine::Node* button = scene->find("chocolateBallButton");
        std::vector<const engine::Node*> items;
        for (int i = 1; i <= kBallItems; ++i)
            items.push_back(scene->find("chocolateBallItem" + std::to_string(i)));
        while (layer->ballCount < balls) {
            session->tap(centre(button));
            session->step();
            session->tap(centre(items[static_cast<std::size_t>(layer->ballCount % kBallItems)]));
            session->step();
        }
    }
};

// Placing N balls (argument) by taps, from an empty decoration scene: every tap adds a child to the scene and
// is routed past all the balls already placed. The fitted growth is printed as BigO (at most n log n holds).
void BM_PlaceBallsByTaps(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Decorated d(balls);
        benchmark::DoNotOptimize(d.layer->ballCount);
        state.PauseTiming();
        d.session.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["balls"] = balls;
}
BENCHMARK(BM_PlaceBallsByTaps)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->ArgName("balls")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

// One frame of the decoration scene holding N balls (argument), drawn offscreen or not (second argument).
void BM_DecorationFrame(benchmark::State& state) {
    Decorated d(static_cast<int>(state.range(0)));
    std::unique_ptr<render::OffscreenCanvas> canvas;
    if (state.range(1)) canvas = std::make_unique<render::OffscreenCanvas>(1024, 768);
    for (auto _ : state) {
        d.session->step();
        if (canvas) canvas->draw(d.session->runner());
    }
    state.counters["balls"] = d.layer->ballCount;
}
BENCHMARK(BM_DecorationFrame)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"balls", "draw"});

// A tap that selects a ball in the first ball's slot (the scene searches newest first), from touch down to
// the frame after the touch ends.
void BM_DecorationTapSelect(benchmark::State& state) {
    Decorated d(static_cast<int>(state.range(0)));
    engine::Sprite* oldest = d.layer->ballWithTag(10000);
    const engine::Rect box = oldest->box();
    const engine::Point at = oldest->parent()->toWorld({box.centerX(), box.centerY()});
    for (auto _ : state) {
        d.session->tap(at);
        d.session->step();
    }
    state.counters["selectedBall"] = d.layer->selectedBall;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecorationTapSelect)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->ArgName("balls")
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
