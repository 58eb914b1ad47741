// Shared set-up of the shell tests: the globals back at their start values, a recording host, and a fresh
// engine (re-made when a test needs its own settings file).
#pragma once

#include "GameHarness.h"

#include "app/Globals.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace shell_test {

// A host that has every method except those of the classes named missing, and remembers what it got.
class RecordingHost : public bridge::Host {
public:
    bool callStaticVoid(const std::string& hostClass, const std::string& method) override {
        if (missing.count(hostClass)) return false;
        received.push_back(hostClass + "." + method);
        return true;
    }
    std::set<std::string> missing;
    std::vector<std::string> received;
};

// "Class.method" of every recorded host call, in order.
inline std::vector<std::string> hostCallNames() {
    std::vector<std::string> out;
    for (const auto& c : bridge::hostCalls())
        out.push_back(c.hostClass + "." + c.method);
    return out;
}

// Messages logged under `tag`, in order.
inline std::vector<std::string> logged(const std::string& tag) {
    std::vector<std::string> out;
    for (const auto& l : engine::logLines())
        if (l.tag == tag) out.push_back(l.message);
    return out;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        engine::clearLog();
        bridge::setHost(&host);
        restart(harness::testConfig());
    }
    void TearDown() override {
        h_.reset();
        bridge::setHost(nullptr);
    }
    // Replaces the engine with a fresh one made from `config`.
    void restart(engine::EngineConfig config) {
        h_.reset();
        h_.emplace(std::move(config));
    }
    harness::GameHarness& h() { return *h_; }
    engine::Sound& sound() { return h().engine().sound(); }
    engine::Settings& settings() { return h().engine().settings(); }

    RecordingHost host;

private:
    std::optional<harness::GameHarness> h_;
};

} // namespace shell_test
