#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {
// The whole state of the log: one lock for the window, the count and the echo (so echoed lines of two
// threads never interleave).
struct LogState {
    std::mutex lock;
    std::deque<LogLine> window;
    std::uint64_t total = 0;
    std::atomic<bool> quiet{false};
    std::function<void(const LogLine&)> watcher;
};

LogState& state() {
    // Never destroyed: a thread may still log while the process exits.
    static LogState* s = new LogState;
    return *s;
}

std::string bounded(const std::string& message) {
    if (message.size() <= kLogMessageBytes) return message;
    return message.substr(0, kLogMessageBytes) + "... (" + std::to_string(message.size()) + " bytes)";
}
} // namespace

void log(const std::string& tag, const std::string& message) {
    LogLine line{tag.substr(0, kLogMessageBytes), bounded(message)};
    LogState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.quiet.load()) std::fprintf(stderr, "[%s] %s\n", line.tag.c_str(), line.message.c_str());
    if (s.watcher) s.watcher(line);
    s.window.push_back(std::move(line));
    if (s.window.size() > kLogWindow) s.window.pop_front();
    ++s.total;
}

std::vector<LogLine> logLines() {
    LogState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    return {s.window.begin(), s.window.end()};
}

std::uint64_t logLineCount() {
    LogState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.total;
}

void clearLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.window.clear();
    s.total = 0;
}

void setLogWatcher(std::function<void(const LogLine&)> watcher) {
    LogState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.watcher = std::move(watcher);
}

void setLogQuiet(bool q) {
    state().quiet.store(q);
}

} // namespace engine
