// The headless runner's script: one command a line, `#` starts a comment, points in the 1024x768 design
// space (origin bottom left, y up).
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

// One parsed script line.
struct Command {
    enum class Kind { Wait, Down, Move, Up, Tap, Drag, KeyBack, Background, Foreground, Dump, Screenshot };
    Kind kind = Kind::Wait;
    // Numbers in the order written: wait S | down/move/up/tap X Y | drag X1 Y1 X2 Y2 S (seconds, design
    // units).
    std::vector<float> args;
    // dump and screenshot: the file to write (the rest of the line, blanks inside kept).
    std::string file;
    // 1-based line number in the script, for messages.
    int line = 0;
};

// Why a script was refused: the 1-based line and what is wrong with it.
struct ScriptError {
    int line = 0;
    std::string message;
};

// A whole script, or the first bad line.
struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;
};

// Reads every line of `in`; stops at the first bad line (commands before it are kept but must not be run).
ParsedScript parseScript(std::istream& in);
// Same for a script held in a string.
ParsedScript parseScript(const std::string& text);

} // namespace frontend
