// Parsing of the headless runner's scripts.
#include "Script.h"

#include "engine/Files.h"
#include "engine/Input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace frontend {

namespace {

struct Syntax {
    const char* name;
    Command::Kind kind;
    int numbers;     // how many numbers follow
    bool takesFile;  // the rest of the line is a file name
    int durationArg; // index of a seconds argument that must not be negative, -1 if none
};

constexpr Syntax kCommands[] = {
    {"wait", Command::Kind::Wait, 1, false, 0},
    {"down", Command::Kind::Down, 2, false, -1},
    {"move", Command::Kind::Move, 2, false, -1},
    {"up", Command::Kind::Up, 2, false, -1},
    {"tap", Command::Kind::Tap, 2, false, -1},
    {"drag", Command::Kind::Drag, 5, false, 4},
    {"background", Command::Kind::Background, 0, false, -1},
    {"foreground", Command::Kind::Foreground, 0, false, -1},
    {"dump", Command::Kind::Dump, 0, true, -1},
    {"screenshot", Command::Kind::Screenshot, 0, true, -1},
};

// The longest wait a script may ask for in one command (a typo guard: an hour of game time).
constexpr float kLongestWait = 3600.0f;

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool parseNumber(const std::string& word, float& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v)) return false;
    // Beyond a float's range the value would become infinite in the command.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    // strtod also reads hexadecimal and "inf"/"nan"; a script only holds plain decimals.
    for (char c : word)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    out = static_cast<float>(v);
    return true;
}

std::string plural(int n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// "key back": the only key a script can press; an error message or empty.
std::string parseKey(std::istringstream& words, Command& cmd) {
    std::string key, extra;
    words >> key;
    if (key.empty()) return "key needs a key name (key back)";
    if (key != "back") return "unknown key '" + key + "' (only 'back' is known)";
    if (words >> extra) return "unexpected '" + extra + "' after key back";
    cmd.kind = Command::Kind::KeyBack;
    return {};
}

// The numbers after a command of `syntax`; an error message or empty.
std::string parseNumbers(const Syntax& syntax, std::istringstream& words, Command& cmd) {
    const std::string name = syntax.name;
    std::vector<std::string> rest;
    for (std::string w; words >> w;)
        rest.push_back(w);
    if (static_cast<int>(rest.size()) != syntax.numbers)
        return name + " takes " + plural(syntax.numbers, "number") + ", got " +
               plural(static_cast<int>(rest.size()), "word");
    for (const std::string& w : rest) {
        float v = 0.0f;
        if (!parseNumber(w, v)) return "'" + w + "' is not a number";
        // Every number but the seconds is a coordinate of a touch.
        const bool coordinate = static_cast<int>(cmd.args.size()) != syntax.durationArg;
        if (coordinate && !engine::touchInRange({v, 0.0f}))
            return "'" + w + "' is beyond the farthest touch (" +
                   std::to_string(int(engine::kFarthestTouch)) + " from the origin)";
        cmd.args.push_back(v);
    }
    if (syntax.durationArg >= 0) {
        const float seconds = cmd.args[static_cast<std::size_t>(syntax.durationArg)];
        if (seconds < 0.0f) return name + ": seconds must not be negative";
        if (seconds > kLongestWait)
            return name + ": more than " + std::to_string(int(kLongestWait)) + " seconds";
    }
    return {};
}

// Parses one non-empty, comment-free line; an error message or empty.
std::string parseLine(const std::string& body, Command& cmd) {
    std::istringstream words(body);
    std::string name;
    words >> name;
    if (name == "key") return parseKey(words, cmd);
    for (const Syntax& syntax : kCommands) {
        if (name != syntax.name) continue;
        cmd.kind = syntax.kind;
        if (!syntax.takesFile) return parseNumbers(syntax, words, cmd);
        cmd.file = trim(body.substr(name.size()));
        if (cmd.file.empty()) return name + " needs a file name";
        return {};
    }
    return "unknown command '" + name + "'";
}

} // namespace

ParsedScript parseScript(std::istream& in) {
    // Read at most one byte past the limit: an endless stream is refused, not swallowed.
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= kMaxScriptBytes && in) {
        in.read(chunk,
                static_cast<std::streamsize>(std::min(sizeof chunk, kMaxScriptBytes + 1 - text.size())));
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    return parseScript(text);
}

ParsedScript parseScript(const std::string& text) {
    ParsedScript out;
    int number = 0;
    if (text.size() > kMaxScriptBytes) {
        const auto lines = std::count(text.begin(), text.begin() + kMaxScriptBytes, '\n');
        out.error = ScriptError{static_cast<int>(lines) + 1, "the script is larger than 4 MB"};
        return out;
    }
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (raw.size() > kMaxScriptLineBytes) {
            out.error = ScriptError{number, "the line is longer than " + std::to_string(kMaxScriptLineBytes) +
                                                " bytes"};
            return out;
        }
        if (raw.find('\0') != std::string::npos) {
            out.error = ScriptError{number, "the line holds a NUL byte"};
            return out;
        }
        std::string body = raw;
        if (auto hash = body.find('#'); hash != std::string::npos) body.erase(hash);
        body = trim(body);
        if (body.empty()) continue;
        Command cmd;
        cmd.line = number;
        if (std::string problem = parseLine(body, cmd); !problem.empty()) {
            out.error = ScriptError{number, problem};
            return out;
        }
        out.commands.push_back(std::move(cmd));
    }
    return out;
}

bool readScriptFile(const std::string& path, std::string* text, std::string* problem) {
    engine::FileRead read = engine::readRegularFile(path, kMaxScriptBytes);
    const std::string name = engine::printablePath(path);
    switch (read.status) {
    case engine::ReadStatus::Ok:
        *text = std::move(read.bytes);
        return true;
    case engine::ReadStatus::NotRegular:
        *problem = "the script " + name + " is not a file (" + read.reason + ")";
        return false;
    case engine::ReadStatus::TooLarge:
        *problem = "the script " + name + " is larger than 4 MB";
        return false;
    case engine::ReadStatus::Missing:
    case engine::ReadStatus::Unreadable:
        break;
    }
    *problem = "cannot read the script " + name + " (" + read.reason + ")";
    return false;
}

} // namespace frontend
