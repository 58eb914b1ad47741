// One fixed step of a busy scene: 300 sprites, 50 of them running actions.
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

engine::EngineConfig benchConfig() {
    engine::EngineConfig c;
    // No images needed: every sprite shows the cache's placeholder.
    c.assetDir = (std::filesystem::temp_directory_path() / "icecream-bench-no-assets").string();
    c.settingsFile = (std::filesystem::temp_directory_path() / "icecream-bench-settings.json").string();
    c.audio = false;
    return c;
}

void BM_StepBusyScene(benchmark::State& state) {
    engine::setLogQuiet(true);
    engine::Engine eng(benchConfig());
    auto scene = std::make_unique<engine::Scene>(eng);
    auto* layer = scene->add(engine::Layer::make<engine::Layer>(eng));
    const int sprites = 300, moving = 50;
    for (int i = 0; i < sprites; ++i) {
        auto* s = layer->add(engine::Sprite::make(eng, "bench" + std::to_string(i % 10) + ".png"), i % 5);
        const int row = i / 30;
        s->setPosition(static_cast<float>(i % 30) * 34.0f, static_cast<float>(row) * 70.0f);
        if (i < moving) {
            // A mix of the action kinds the game uses, each looping so the load stays constant.
            if (i % 2 == 0)
                s->run(engine::forever(engine::chain(
                    engine::slideBy(0.5f, {40.0f, 0.0f}), engine::overshoot(engine::growTo(0.3f, 1.2f)),
                    engine::slideBy(0.5f, {-40.0f, 0.0f}), engine::growTo(0.2f, 1.0f))));
            else
                s->run(engine::forever(engine::together(engine::turnBy(1.0f, 90.0f),
                                                        engine::hop(1.0f, {0.0f, 0.0f}, 20.0f, 2))));
        }
    }
    eng.runner().run(std::move(scene));
    eng.step();
    for (auto _ : state) {
        eng.step();
        benchmark::ClobberMemory();
    }
    state.counters["actions"] = static_cast<double>(eng.runner().runningActionCount());
    state.counters["nodes"] = sprites;
}
BENCHMARK(BM_StepBusyScene);

} // namespace

BENCHMARK_MAIN();
