// Peak memory of a whole autoplayed game drawn every frame (offscreen, SDL's software renderer at 1024x768)
// against the floor it cannot go below: the same game headless (no drawing, nothing decoded) plus the
// decoded pixels of the pictures on screen at the drawn run's peak. Each run is a child process of its own,
// so each peak is its own.
//
// A picture counts as on screen when the renderer drew it in that frame: visible nodes parked off screen (a
// list slid away) are not on screen, whatever they showed before.
//
//   memory_bench [ASSET_DIR] [chocolate|peach] [--drawn-only]
//
// --drawn-only plays the drawn game in this process alone (no child), for heap profilers that do not follow
// children (heaptrack, valgrind --tool=massif).
#include "ChildRun.h"
#include "Session.h"
#include "autoplay/Autoplay.h"
#include "render/SdlRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <unordered_set>

#ifndef ICECREAM_BENCH_ASSET_DIR
#define ICECREAM_BENCH_ASSET_DIR "assets"
#endif

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// Resident bytes of this process now.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Decoded bytes of the distinct pictures the running scene's visible nodes show: all of them, and those the
// renderer drew in its last frame (`drawn`, the ids it reports).
struct Shown {
    double visible = 0, onScreen = 0;
};
Shown bytesShown(engine::SceneRunner& d, const std::vector<std::uint64_t>& drawn) {
    std::unordered_set<const engine::Texture*> seen;
    const std::unordered_set<std::uint64_t> drawnIds(drawn.begin(), drawn.end());
    Shown bytes;
    std::function<void(engine::Node*)> visit = [&](engine::Node* n) {
        if (!n->isVisible()) return;
        std::shared_ptr<engine::Texture> tex;
        if (auto* s = dynamic_cast<engine::Sprite*>(n)) tex = s->texture();
        if (auto* item = dynamic_cast<engine::ImageButton*>(n)) tex = item->shownTexture();
        if (tex && tex->wasDecoded() && seen.insert(tex.get()).second) {
            bytes.visible += static_cast<double>(tex->bytes());
            if (drawnIds.count(tex->id()) != 0) bytes.onScreen += static_cast<double>(tex->bytes());
        }
        for (engine::Node* c : n->children())
            visit(c);
    };
    if (d.runningScene()) visit(d.runningScene());
    return bytes;
}

// What the drawn run saw when its sampled resident size peaked (bytes).
struct AtPeak {
    double shown = 0;   // decoded bytes on screen
    double held = 0;    // the renderer's uploaded pictures and scaled copies
    double visible = 0; // decoded bytes of every visible node, parked off screen or not
    double fullest = 0; // the most picture bytes the renderer drew in one frame of the whole run
};

// Plays the whole game in this process, drawn every frame or not; nothing when it does not finish.
std::optional<AtPeak> playWholeGame(const std::string& assets, int flavour, bool draw) {
    engine::setLogQuiet(true);
    std::ostringstream quiet;
    frontend::SessionOptions o;
    o.assetDir = assets;
    o.settingsFile =
        (std::filesystem::temp_directory_path() / "icecream-memory-bench-settings.json").string();
    frontend::Session session(o, quiet, quiet);
    std::unique_ptr<render::OffscreenCanvas> canvas;
    if (draw) canvas = std::make_unique<render::OffscreenCanvas>(1024, 768);
    autoplay::Autoplayer player(autoplay::wholeGame(flavour), session);
    double peak = 0;
    AtPeak at;
    while (player.tick() == autoplay::Autoplayer::Status::Running) {
        session.step();
        if (!canvas) continue;
        canvas->draw(session.runner());
        const double rss = residentBytes();
        if (rss > peak) {
            peak = rss;
            const Shown shown = bytesShown(session.runner(), canvas->renderer().shownTextures());
            at = {shown.onScreen, static_cast<double>(canvas->renderer().uploadedBytes()), shown.visible};
        }
    }
    if (player.status() != autoplay::Autoplayer::Status::Done) return std::nullopt;
    if (canvas) at.fullest = static_cast<double>(canvas->renderer().fullestFrameBytes());
    return at;
}

struct Result {
    double peakRss = 0; // the child's own peak (kernel's high-water mark), bytes
    AtPeak at;          // drawn run only
};

bool run(const std::string& assets, int flavour, bool draw, Result& r) {
    return benchrun::runInChild([&] { return playWholeGame(assets, flavour, draw); }, r.at, r.peakRss);
}

} // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : ICECREAM_BENCH_ASSET_DIR;
    const int flavour = argc > 2 && std::string(argv[2]) == "peach" ? 7 : 5;
    if (argc > 3 && std::string(argv[3]) == "--drawn-only")
        return playWholeGame(assets, flavour, true) ? 0 : 1;
    Result headless, drawn;
    if (!run(assets, flavour, false, headless) || !run(assets, flavour, true, drawn)) {
        std::fprintf(stderr, "memory_bench: a whole game did not finish\n");
        return 1;
    }
    const double floor = headless.peakRss + drawn.at.shown;
    // The renderer keeps pictures off screen in the room its fullest frame needed: no drawn run can hold
    // less than that frame's pictures at its peak.
    const double fullestFloor = headless.peakRss + drawn.at.fullest;
    std::printf("%-34s %10s\n", "whole game (peak resident)", "MB");
    std::printf("%-34s %10.1f\n", "headless, nothing drawn", headless.peakRss / kMB);
    std::printf("%-34s %10.1f\n", "drawn every frame", drawn.peakRss / kMB);
    std::printf("%-34s %10.1f\n", "pictures on screen at the peak", drawn.at.shown / kMB);
    std::printf("%-34s %10.1f\n", "visible pictures, parked or not", drawn.at.visible / kMB);
    std::printf("%-34s %10.1f\n", "renderer's pictures at the peak", drawn.at.held / kMB);
    std::printf("%-34s %10.1f\n", "floor: headless + on screen", floor / kMB);
    std::printf("%-34s %10.2f\n", "ratio drawn / floor", drawn.peakRss / floor);
    std::printf("%-34s %10.1f\n", "fullest frame's pictures", drawn.at.fullest / kMB);
    std::printf("%-34s %10.1f\n", "floor: headless + fullest frame", fullestFloor / kMB);
    std::printf("%-34s %10.2f\n", "ratio drawn / that floor", drawn.peakRss / fullestFloor);
    return 0;
}
