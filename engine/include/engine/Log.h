// The debug log: tagged lines to standard error, the latest also kept in memory for tests and the dump.
// Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// One logged line.
struct LogLine {
    std::string tag;
    std::string message;
};

// How many of the latest lines are kept in memory (older ones are counted, not kept).
constexpr std::size_t kLogWindow = 1000;
// Longest message kept or echoed, in bytes; a longer one is cut and says how long it was.
constexpr std::size_t kLogMessageBytes = 1024;

// Writes "[tag] message" to stderr (unless quiet) and remembers the line.
void log(const std::string& tag, const std::string& message);
// A copy of the latest lines (at most kLogWindow, oldest first).
std::vector<LogLine> logLines();
// Lines logged since the start or the last clearLog(), kept or not.
std::uint64_t logLineCount();
// Forgets the remembered lines and the count (tests).
void clearLog();
// Shows every line to `watcher` as it is logged, on the logging thread and under the log's lock (so it must
// be short and must not log). An empty function removes it. For tests that follow more lines than the
// window keeps.
void setLogWatcher(std::function<void(const LogLine&)> watcher);
// Stops (or restarts) echoing to stderr; lines are still remembered.
void setLogQuiet(bool quiet);

} // namespace engine
