#include "bridge/Host.h"

#include <deque>
#include <mutex>

namespace bridge {
namespace {
// The installed host and the record of calls, behind one lock: host calls may come from any thread.
struct HostState {
    std::mutex lock;
    Host* installed = nullptr;
    std::deque<HostCall> window;
    std::uint64_t total = 0;
};

HostState& state() {
    // Never destroyed: a host thread may still call in while the process exits.
    static HostState* s = new HostState;
    return *s;
}
} // namespace

void setHost(Host* h) {
    std::lock_guard<std::mutex> hold(state().lock);
    state().installed = h;
}

Host* host() {
    std::lock_guard<std::mutex> hold(state().lock);
    return state().installed;
}

std::vector<HostCall> hostCalls(std::uint64_t* total) {
    HostState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    if (total) *total = s.total;
    return {s.window.begin(), s.window.end()};
}

std::uint64_t hostCallCount() {
    std::lock_guard<std::mutex> hold(state().lock);
    return state().total;
}

void clearHostCalls() {
    HostState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.window.clear();
    s.total = 0;
}

// Used by demoClass: one call through the installed host, recorded whether or not the host had it.
void callHost(const char* hostClass, const char* method) {
    // The host is called outside the lock: it may take its time, or call back into the game.
    Host* target = host();
    const bool delivered = target && target->callStaticVoid(hostClass, method);
    HostState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.window.push_back({hostClass, method, delivered});
    if (s.window.size() > kHostCallWindow) s.window.pop_front();
    ++s.total;
}

} // namespace bridge
