// Reliability test support: the game launched the way a front end launches it (init hook, surface request,
// launch handler) on a fresh test engine, input through the real touch path, the lifecycle handlers, and the
// autoplayer driven one frame at a time with a hook between frames.
#pragma once

#include "GameHarness.h"

#include "app/AppInit.h"
#include "app/Globals.h"
#include "autoplay/Autoplay.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace rel {

// A host that has every method of every class except the classes or "Class.method" names in `missing`.
class FakeHost : public bridge::Host {
public:
    bool callStaticVoid(const std::string& hostClass, const std::string& method) override {
        ++calls;
        if (missingAll || missing.count(hostClass) || missing.count(hostClass + "." + method)) return false;
        return true;
    }
    std::set<std::string> missing;
    bool missingAll = false;
    int calls = 0;
};

// Every node of the running scene, the scene included.
inline void forEachNode(engine::Node* n, const std::function<void(engine::Node*)>& fn) {
    if (!n) return;
    fn(n);
    for (engine::Node* c : n->children())
        forEachNode(c, fn);
}

inline std::size_t nodeCount(engine::SceneRunner& d) {
    std::size_t count = 0;
    forEachNode(d.runningScene(), [&](engine::Node*) { ++count; });
    return count;
}

// The launched game on one engine. Not copyable; destroys the delegate before the engine.
class Game : public autoplay::Input {
public:
    explicit Game(engine::EngineConfig config = harness::testConfig(), bridge::Host* host = nullptr)
        : h(std::move(config)) {
        resetGlobals();
        bridge::setHost(host ? host : &defaultHost);
    }
    ~Game() override {
        icecream_app_shutdown();
        bridge::setHost(nullptr);
    }

    // The init hook, the surface request and the launch handler; false if there was no delegate.
    bool launch() {
        icecream_app_init();
        return h.engine().launch();
    }
    void background() { h.engine().toBackground(); }
    void foreground() { h.engine().toForeground(); }

    void touchDown(engine::Point p) override { h.down(p.x, p.y); }
    void touchMove(engine::Point p) override { h.move(p.x, p.y); }
    void touchUp(engine::Point p) override { h.up(p.x, p.y); }
    void backKey() override { h.runner().keyUp(engine::Key::Back); }
    engine::SceneRunner& runner() override { return h.runner(); }

    // Plays `moves` one frame at a time (at most `maxSeconds` of frames). `between` runs before every
    // autoplayer tick and may step the engine itself. Returns "" when every move ran, else the reason.
    std::string play(std::vector<autoplay::AutoMove> moves, const std::function<void()>& between = {},
                     double maxSeconds = 900.0) {
        autoplay::Autoplayer player(std::move(moves), *this);
        const long long frames = static_cast<long long>(maxSeconds * 60.0);
        for (long long i = 0; i < frames; ++i) {
            if (between) between();
            if (player.tick() != autoplay::Autoplayer::Status::Running) break;
            h.step();
        }
        switch (player.status()) {
        case autoplay::Autoplayer::Status::Done:
            return {};
        case autoplay::Autoplayer::Status::Failed:
            return player.failure();
        default:
            return "still running after " + std::to_string(maxSeconds) + " s at move " +
                   std::to_string(player.movesDone());
        }
    }

    harness::GameHarness h;
    FakeHost defaultHost;
};

inline std::string flavourName(const ::testing::TestParamInfo<int>& testInfo) {
    return testInfo.param == 5 ? "chocolate" : "fuzzypeach";
}

} // namespace rel
