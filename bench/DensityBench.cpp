// What the 2x pictures cost: a whole autoplayed game drawn every frame offscreen (SDL's software renderer)
// at the design size with 1x pictures, and at twice the design size with 2x pictures, each in a child
// process of its own. Printed side by side: the most picture bytes the renderer held at once (uploads and
// scaled copies), the peak resident size, and the time to draw a frame. Then the frames of a switch: the
// decoration scene drawn at 2048 x 1536 with 1x pictures, the view moving to 2x, and the frames that follow
// until every picture is sharp.
//
//   density_bench [ASSET_DIR] [chocolate|peach] [SCREENSHOT_DIR]
//
// With SCREENSHOT_DIR, each scene of the game is saved a second after it begins, at both sizes
// (`<scene>-<width>x<height>.png`), to look at side by side.
#include "ChildRun.h"
#include "Session.h"
#include "app/Design.h"
#include "autoplay/Autoplay.h"
#include "render/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef ICECREAM_BENCH_ASSET_DIR
#define ICECREAM_BENCH_ASSET_DIR "assets"
#endif

namespace {

constexpr double kMB = 1024.0 * 1024.0;
constexpr engine::Size kDesign = design::kSize;
constexpr engine::Size kTwice{2.0f * kDesign.width, 2.0f * kDesign.height};
// The window's frame interval, which a held frame waits out as the window would.
constexpr std::chrono::microseconds kFrameInterval{16667};
// Frames drawn after the switch at most (the pictures have moved long before).
constexpr int kSwitchFrames = 60;

// Figures of one drawn game, written by the child through a pipe.
struct Figures {
    double heldBytes = 0;  // most picture bytes the renderer held at once
    double storeBytes = 0; // the texture store's bytes (at its density) in that frame
    double meanMs = 0, p99Ms = 0, maxMs = 0;
    double frames = 0;
    double heldFrames = 0;   // frames not drawn while their pictures were being decoded
    double incomplete = 0;   // frames drawn without some pictures after waiting for them
    double switchFrames = 0; // switch run: frames until every picture was sharp
    double peakRss = 0;      // filled in by the parent
};

double millisSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void summarise(std::vector<double> ms, Figures& f) {
    if (ms.empty()) return;
    double sum = 0;
    for (double m : ms)
        sum += m;
    std::sort(ms.begin(), ms.end());
    f.frames = static_cast<double>(ms.size());
    f.meanMs = sum / f.frames;
    f.p99Ms = ms[std::min(ms.size() - 1, static_cast<std::size_t>(0.99 * f.frames))];
    f.maxMs = ms.back();
}

frontend::SessionOptions options(const std::string& assets, engine::Size view) {
    frontend::SessionOptions o;
    o.assetDir = assets;
    o.settingsFile =
        (std::filesystem::temp_directory_path() / "icecream-density-bench-settings.json").string();
    o.view = view;
    return o;
}

// Frames into a scene when its picture is saved.
constexpr int kShotAfterFrames = 60;

// The running scene's layer class, or "" between scenes.
std::string sceneName(frontend::Session& session) {
    const engine::Scene* scene = session.runner().runningScene();
    const engine::Node* layer = scene ? scene->layer() : nullptr;
    return layer ? layer->className() : std::string();
}

// Saves each scene's frame kShotAfterFrames frames after it began into `dir` (nothing when empty).
struct SceneShots {
    std::string dir;
    std::string scene;
    int frames = 0;
    void afterFrame(frontend::Session& session, const render::OffscreenCanvas& canvas, engine::Size view) {
        const std::string now = sceneName(session);
        frames = now == scene ? frames + 1 : 0;
        scene = now;
        if (dir.empty() || frames != kShotAfterFrames) return;
        const std::string file = dir + "/" + now + "-" + std::to_string(static_cast<int>(view.width)) + "x" +
                                 std::to_string(static_cast<int>(view.height)) + ".png";
        std::string problem;
        if (!canvas.savePNG(file, &problem)) std::fprintf(stderr, "density_bench: %s\n", problem.c_str());
    }
};

// The whole game at `view` (its density follows), every frame drawn on a canvas of that size.
Figures wholeGame(const std::string& assets, int flavour, engine::Size view, const std::string& shotDir) {
    std::ostringstream quiet;
    frontend::Session session(options(assets, view), quiet, quiet);
    render::OffscreenCanvas canvas(static_cast<int>(view.width), static_cast<int>(view.height));
    // As in the window: a frame never waits for a picture's decoding.
    canvas.renderer().setWaitForPictures(false);
    autoplay::Autoplayer player(autoplay::wholeGame(flavour), session);
    Figures f;
    std::vector<double> ms;
    SceneShots shots{shotDir, {}, 0};
    while (player.tick() == autoplay::Autoplayer::Status::Running) {
        session.step();
        const auto start = std::chrono::steady_clock::now();
        canvas.draw(session.runner());
        ms.push_back(millisSince(start));
        if (canvas.renderer().heldFrames() > 0) {
            ++f.heldFrames;
            // The window shows its last frame until the next one is due: the workers have that long.
            std::this_thread::sleep_until(start + kFrameInterval);
        }
        shots.afterFrame(session, canvas, view);
        const double held = static_cast<double>(canvas.renderer().uploadedBytes());
        if (held > f.heldBytes) {
            f.heldBytes = held;
            f.storeBytes = static_cast<double>(session.engine().textures().bytes());
        }
    }
    f.incomplete = canvas.renderer().incompleteFrames();
    summarise(ms, f);
    return f;
}

// The decoration scene at 2048 x 1536 with 1x pictures, then the view moves to 2x: the frames from the switch
// until the renderer holds no picture at its old density.
Figures densitySwitch(const std::string& assets, int flavour) {
    std::ostringstream quiet;
    frontend::Session session(options(assets, kDesign), quiet, quiet);
    render::OffscreenCanvas canvas(static_cast<int>(kTwice.width), static_cast<int>(kTwice.height));
    canvas.renderer().setWaitForPictures(false);
    autoplay::Autoplayer player(autoplay::wholeGame(flavour), session);
    while (player.tick() == autoplay::Autoplayer::Status::Running &&
           sceneName(session) != "IceCreamMakerClass2")
        session.step();
    for (int i = 0; i < 120; ++i) {
        session.step();
        canvas.draw(session.runner());
    }
    session.runner().setViewSize(kTwice);
    Figures f;
    std::vector<double> ms;
    for (int i = 0; i < kSwitchFrames; ++i) {
        session.step();
        const auto start = std::chrono::steady_clock::now();
        canvas.draw(session.runner());
        ms.push_back(millisSince(start));
        if (canvas.renderer().picturesAwaitingDensity() == 0) break;
        // Frames come at the window's pace: the new pictures are decoded meanwhile.
        std::this_thread::sleep_until(start + kFrameInterval);
    }
    f.switchFrames = static_cast<double>(ms.size());
    summarise(ms, f);
    return f;
}

void row(const char* what, double one, double two, const char* unit, int decimals) {
    std::printf("%-44s %10.*f %10.*f %8.2fx  %s\n", what, decimals, one, decimals, two,
                one > 0 ? two / one : 0.0, unit);
}

} // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : ICECREAM_BENCH_ASSET_DIR;
    const int flavour = argc > 2 && std::string(argv[2]) == "peach" ? 7 : 5;
    const std::string shots = argc > 3 ? argv[3] : "";
    if (!shots.empty()) std::filesystem::create_directories(shots);
    Figures one, two, change;
    auto inChild = [](auto play, Figures& f) {
        return benchrun::runInChild(
            [&]() -> std::optional<Figures> {
                engine::setLogQuiet(true);
                return play();
            },
            f, f.peakRss);
    };
    if (!inChild([&] { return wholeGame(assets, flavour, kDesign, shots); }, one) ||
        !inChild([&] { return wholeGame(assets, flavour, kTwice, shots); }, two) ||
        !inChild([&] { return densitySwitch(assets, flavour); }, change)) {
        std::fprintf(stderr, "density_bench: a run did not finish\n");
        return 1;
    }
    std::printf("%-44s %10s %10s %9s\n", "whole game drawn every frame", "1024x768", "2048x1536", "2x / 1x");
    row("pictures the renderer held at most (MB)", one.heldBytes / kMB, two.heldBytes / kMB, "", 1);
    row("texture store's bytes then (MB)", one.storeBytes / kMB, two.storeBytes / kMB, "", 1);
    row("peak resident (MB)", one.peakRss / kMB, two.peakRss / kMB, "", 1);
    row("frame drawing time, mean (ms)", one.meanMs, two.meanMs, "", 2);
    row("frame drawing time, 99th percentile (ms)", one.p99Ms, two.p99Ms, "", 2);
    row("frame drawing time, longest (ms)", one.maxMs, two.maxMs, "", 2);
    std::printf("%-44s %10.0f %10.0f\n", "frames", one.frames, two.frames);
    std::printf("%-44s %10.0f %10.0f\n", "of those held for their pictures", one.heldFrames, two.heldFrames);
    std::printf("%-44s %10.0f %10.0f\n", "drawn without some pictures", one.incomplete, two.incomplete);
    std::printf(
        "\nswitch to 2x at 2048x1536 in the decoration scene: %.0f frames until every picture is sharp;"
        " longest %.1f ms, mean %.1f ms\n",
        change.switchFrames, change.maxMs, change.meanMs);
    return 0;
}
