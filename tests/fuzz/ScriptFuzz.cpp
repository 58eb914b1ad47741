// Fuzz target for the headless runner's script parser: any text as a script. The parser must not crash or
// throw; an accepted script has the right number of finite arguments for every command, lines in order, and
// reads back the same when written out again; a refused one names a line that exists.
#include "Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* nameOf(frontend::Command::Kind k) {
    using K = frontend::Command::Kind;
    switch (k) {
    case K::Wait:
        return "wait";
    case K::Down:
        return "down";
    case K::Move:
        return "move";
    case K::Up:
        return "up";
    case K::Tap:
        return "tap";
    case K::Drag:
        return "drag";
    case K::KeyBack:
        return "key back";
    case K::Background:
        return "background";
    case K::Foreground:
        return "foreground";
    case K::Dump:
        return "dump";
    case K::Screenshot:
        return "screenshot";
    }
    return "?";
}

std::size_t argumentsOf(frontend::Command::Kind k) {
    using K = frontend::Command::Kind;
    switch (k) {
    case K::Wait:
        return 1;
    case K::Down:
    case K::Move:
    case K::Up:
    case K::Tap:
        return 2;
    case K::Drag:
        return 5;
    default:
        return 0;
    }
}

// The commands written out as a script again.
std::string write(const std::vector<frontend::Command>& commands) {
    std::string out;
    for (const frontend::Command& c : commands) {
        out += nameOf(c.kind);
        for (float v : c.args) {
            char number[64];
            std::snprintf(number, sizeof number, " %.9g", static_cast<double>(v));
            out += number;
        }
        if (!c.file.empty()) out += " " + c.file;
        out += "\n";
    }
    return out;
}

bool same(const frontend::Command& a, const frontend::Command& b) {
    return a.kind == b.kind && a.args == b.args && a.file == b.file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const frontend::ParsedScript parsed = frontend::parseScript(text);
    long lines = 1;
    for (char c : text)
        lines += c == '\n';
    int previous = 0;
    for (const frontend::Command& c : parsed.commands) {
        if (c.line <= previous || c.line > lines) std::abort();
        previous = c.line;
        if (c.args.size() != argumentsOf(c.kind)) std::abort();
        for (float v : c.args)
            if (!std::isfinite(v)) std::abort();
        const bool takesFile =
            c.kind == frontend::Command::Kind::Dump || c.kind == frontend::Command::Kind::Screenshot;
        if (takesFile == c.file.empty()) std::abort();
    }
    if (parsed.error) {
        if (parsed.error->line <= previous || parsed.error->line > lines || parsed.error->message.empty())
            std::abort();
        return 0;
    }
    const frontend::ParsedScript again = frontend::parseScript(write(parsed.commands));
    if (again.error || again.commands.size() != parsed.commands.size()) std::abort();
    for (std::size_t i = 0; i < again.commands.size(); ++i)
        if (!same(again.commands[i], parsed.commands[i])) std::abort();
    return 0;
}
