// One fixed step of a busy scene: 300 sprites, 50 of them running actions; and the state dump of that
// scene, beside the same document built as a tree of JSON values and printed by the library.
#include "engine/Engine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

// Measures one step of a fixed scene, and two ways of writing that scene's state as text. Each
// benchmark builds its own scene before its timed loop, so loading and the first step are not
// measured. The stepping loop advances one scene from pass to pass, while the dump loops leave
// theirs unstepped and write the same state each time. The tree version also compares its text
// with the engine's once, ahead of its loop, and reports the result as a counter.
engine::EngineConfig benchConfig() {
    engine::EngineConfig c;
    // No images needed: every sprite shows the cache's placeholder.
    c.assetDir = (std::filesystem::temp_directory_path() / "icecream-bench-no-assets").string();
    c.settingsFile = (std::filesystem::temp_directory_path() / "icecream-bench-settings.json").string();
    c.audio = false;
    return c;
}

// The busy scene: 300 sprites on one layer, 50 of them running looping actions, stepped once.
struct BusyScene {
    static constexpr int kSprites = 300;
    static constexpr int kMoving = 50;
    // Initialised before the constructor body runs, which builds the scene on it and then hands it
    // the scene's ownership.
    engine::Engine eng{benchConfig()};

    BusyScene() {
        engine::setLogQuiet(true);
        auto scene = std::make_unique<engine::Scene>(eng);
        auto* layer = scene->add(engine::Layer::make<engine::Layer>(eng));
        for (int i = 0; i < kSprites; ++i) {
            // The remainders spread the load: ten picture names are shared by 30 sprites each, and
            // the second argument cycles through 0 to 4. Sprite 37 asks for bench7.png with 2.
            auto* s = layer->add(engine::Sprite::make(eng, "bench" + std::to_string(i % 10) + ".png"), i % 5);
            s->setName("sprite" + std::to_string(i));
            const int row = i / 30;
            // A grid of 30 columns and 10 rows: sprite 35 is in row 1, column 5, at (170, 70), and
            // the last, 299, is at (986, 630).
            s->setPosition(static_cast<float>(i % 30) * 34.0f, static_cast<float>(row) * 70.0f);
            if (i < kMoving) move(*s, i);
        }
        eng.runner().run(std::move(scene));
        // Stepped before the log is cleared, so lines written during this first step go too.
        eng.step();
        // The missing pictures' lines would fill the dump's log; a game's log is a few dozen lines.
        engine::clearLog();
    }
    // A mix of the action kinds the game uses, each looping so the load stays constant.
    static void move(engine::Sprite& s, int i) {
        // Even sprites slide 40 out and 40 back and end at scale 1, so repeated rounds do not
        // carry them away. Odd ones turn 90 degrees a round while hopping with no net
        // displacement. The 50 moving sprites split 25 to 25.
        if (i % 2 == 0)
            s.run(engine::forever(engine::chain(
                engine::slideBy(0.5f, {40.0f, 0.0f}), engine::overshoot(engine::growTo(0.3f, 1.2f)),
                engine::slideBy(0.5f, {-40.0f, 0.0f}), engine::growTo(0.2f, 1.0f))));
        else
            s.run(engine::forever(
                engine::together(engine::turnBy(1.0f, 90.0f), engine::hop(1.0f, {0.0f, 0.0f}, 20.0f, 2))));
    }
};

void BM_StepBusyScene(benchmark::State& state) {
    BusyScene busy;
    for (auto _ : state) {
        busy.eng.step();
        // Makes the compiler treat the step's memory writes as observed, so they cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.counters["actions"] = static_cast<double>(busy.eng.runner().runningActionCount());
    // Counts the sprites only; the scene and its layer are left out.
    state.counters["nodes"] = BusyScene::kSprites;
}
BENCHMARK(BM_StepBusyScene);

void BM_DumpBusyScene(benchmark::State& state) {
    BusyScene busy;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string dump = busy.eng.dumpState();
        // Overwritten on each pass, so the counter reports the length of the last dump, not a sum.
        bytes = dump.size();
        benchmark::DoNotOptimize(dump.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DumpBusyScene);

// The floor: the same document as a tree of library values, printed by the library, the way the dump was
// first written.
namespace tree {
using nlohmann::json;

// The visitor turns whichever alternative the variant holds into the matching JSON type. The
// library's default object sorts its keys, so insertion order does not affect the printed text.
json values(const engine::Inspector& in) {
    json out = json::object();
    for (const auto& [key, v] : in.values())
        out[key] = std::visit([](const auto& x) { return json(x); }, v);
    return out;
}

// Appends to one flat array, depth first, with a node ahead of its children. An unnamed node gets
// no entry, but its children are still visited.
void nodes(const engine::Node* node, json& out) {
    if (!node->name().empty()) {
        const engine::Rect b = node->box();
        json n = {{"name", node->name()},
                  {"class", node->className()},
                  {"image", node->imageFile()},
                  {"position", {node->x(), node->y()}},
                  {"rotation", node->rotation()},
                  {"scale", {node->scaleX(), node->scaleY()}},
                  {"z", node->z()},
                  {"visible", node->isVisible()},
                  {"opacity", node->opacity()},
                  {"box", {b.origin.x, b.origin.y, b.size.width, b.size.height}},
                  {"actions", node->runningActions()}};
        // Only the direct parent is considered; when it is missing or unnamed the key is left out
        // rather than written empty. It must be added before n is moved into the array.
        if (node->parent() && !node->parent()->name().empty()) n["parent"] = node->parent()->name();
        out.push_back(std::move(n));
    }
    for (const engine::Node* child : node->children())
        nodes(child, out);
}

json sound(const engine::Sound& s) {
    // Starts as an explicit array so that no live effects prints as [] and not null.
    json effects = json::array();
    for (const auto& fx : s.liveEffects())
        effects.push_back({{"id", fx.id}, {"file", fx.file}, {"paused", fx.paused}, {"loop", fx.loop}});
    return {{"backend", s.backendName()},         {"music", s.musicFile()},
            {"musicPlaying", s.isMusicPlaying()}, {"musicVolume", s.musicVolume()},
            {"effectsVolume", s.effectsVolume()}, {"effects", std::move(effects)},
            {"played", s.playedFiles()},          {"missing", s.missingFiles()}};
}

// Needs a running scene with a layer, as both are dereferenced unchecked.
std::string dump(const engine::Engine& e) {
    const engine::SceneRunner& d = e.runner();
    engine::Scene* scene = d.runningScene();
    engine::Inspector published;
    scene->layer()->inspect(published);
    json all = json::array();
    nodes(scene, all);
    json settings = json::object();
    for (const auto& [key, v] : e.settings().values())
        settings[key] = std::visit([](const auto& x) { return json(x); }, v);
    json lines = json::array();
    for (const engine::LogLine& l : engine::logLines())
        lines.push_back("[" + l.tag + "] " + l.message);
    const engine::TextureStore& t = e.textures();
    // Nested braces become an object when every element is a pair starting with a string,
    // otherwise an array: sceneScale prints as two numbers, textures as named fields.
    const json doc = {{"time", d.sceneTime()},
                      {"frames", d.frameCount()},
                      {"paused", d.isPaused()},
                      {"transition", d.isFading()},
                      {"scene", scene->layer()->className()},
                      {"state", values(published)},
                      {"sceneScale", {scene->scaleX(), scene->scaleY()}},
                      {"nodes", std::move(all)},
                      {"sound", sound(e.sound())},
                      {"textures",
                       {{"count", t.count()},
                        {"density", t.density()},
                        {"bytes", t.bytes()},
                        {"decodedBytes", t.decodedBytes()},
                        {"missing", t.missingFiles()}}},
                      {"settings", {{"file", e.settings().path()}, {"values", std::move(settings)}}},
                      {"timers", d.pendingTimerCount()},
                      {"runningActions", d.runningActionCount()},
                      {"log", {{"count", engine::logLineCount()}, {"lines", std::move(lines)}}}};
    // Indents by two spaces and leaves non-ASCII text as UTF-8. Invalid UTF-8 is replaced, where
    // the default handler would throw.
    return doc.dump(2, ' ', false, json::error_handler_t::replace);
}
} // namespace tree

void BM_DumpBusySceneAsJsonTree(benchmark::State& state) {
    BusyScene busy;
    std::size_t bytes = 0;
    // No step comes between the two dumps, so both describe the same moment. A mismatch does not
    // stop the run; it only shows in the counter.
    const bool same = tree::dump(busy.eng) == busy.eng.dumpState();
    for (auto _ : state) {
        const std::string dump = tree::dump(busy.eng);
        bytes = dump.size();
        benchmark::DoNotOptimize(dump.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // 1 when the tree's text is the dump's, byte for byte.
    state.counters["same"] = same ? 1.0 : 0.0;
}
BENCHMARK(BM_DumpBusySceneAsJsonTree);

} // namespace

// Stands outside the unnamed namespace because it defines the program's main, which runs the
// benchmarks registered above.
BENCHMARK_MAIN();
