// The phone library's readPixels: the last frame into the host's array as 0xAARRGGBB values, beside the
// floor of a plain memcpy of the same bytes (what any copy of the frame costs), at a phone's 2400 x 1080.
#include "Surface.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 2400, kHeight = 1080;
constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;

// A game started on a 2400 x 1080 surface with one frame drawn; stopped at the end.
struct DrawnGame {
    DrawnGame() {
        engine::setLogQuiet(true);
        const auto data = std::filesystem::temp_directory_path() / "icecream-surface-bench";
        std::filesystem::create_directories(data);
        bridge::SurfaceStart start;
        start.assetDir = ICECREAM_BENCH_ASSET_DIR;
        start.dataDir = data.string();
        start.width = kWidth;
        start.height = kHeight;
        start.sound = false;
        ok = bridge::surfaceStart(start) && bridge::surfaceDrawFrame(0);
    }
    ~DrawnGame() {
        if (ok) bridge::surfaceStop();
    }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;
    bool ok = false;
};

void BM_ReadPixels2400x1080(benchmark::State& state) {
    DrawnGame game;
    if (!game.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::vector<std::uint32_t> host(kPixels, 0);
    bridge::PixelDestination into;
    into.lend = [&] { return host.data(); };
    for (auto _ : state) {
        bridge::surfaceReadPixels(host.size(), into);
        benchmark::DoNotOptimize(host.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kPixels * 4));
}
BENCHMARK(BM_ReadPixels2400x1080)->Unit(benchmark::kMillisecond);

// The floor: the frame's bytes copied as they are, with no conversion and no game around them.
void BM_MemcpyFloor2400x1080(benchmark::State& state) {
    std::vector<std::uint32_t> frame(kPixels, 0x80402010u), host(kPixels, 0);
    for (auto _ : state) {
        std::memcpy(host.data(), frame.data(), kPixels * 4);
        benchmark::DoNotOptimize(host.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kPixels * 4));
}
BENCHMARK(BM_MemcpyFloor2400x1080)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
