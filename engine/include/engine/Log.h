// The debug log: tagged lines to standard error, also kept in memory so tests can read them.
#pragma once

#include <string>
#include <vector>

namespace engine {

// One logged line.
struct LogLine {
    std::string tag;
    std::string message;
};

// Writes "[tag] message" to stderr (unless quiet) and remembers the line.
void log(const std::string& tag, const std::string& message);
// Every line logged in this process so far (oldest first).
const std::vector<LogLine>& logLines();
// Forgets the remembered lines (tests).
void clearLog();
// Stops (or restarts) echoing to stderr; lines are still remembered.
void setLogQuiet(bool quiet);

} // namespace engine
