#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<LogLine>& lines() {
    static std::vector<LogLine> all;
    return all;
}
bool& quiet() {
    static bool q = false;
    return q;
}
} // namespace

void log(const std::string& tag, const std::string& message) {
    lines().push_back({tag, message});
    if (!quiet()) std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
}

const std::vector<LogLine>& logLines() {
    return lines();
}

void clearLog() {
    lines().clear();
}

void setLogQuiet(bool q) {
    quiet() = q;
}

} // namespace engine
