// The headless runner's script: one command a line, `#` starts a comment, points in the 1024x768 design
// space (origin bottom left, y up).
#pragma once

#include <cstddef>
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

// Limits of a script: far beyond any real one, small enough that a wrong file is refused at once.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} * 1024 * 1024;
constexpr std::size_t kMaxScriptLineBytes = 4096;

// Reads every line of `in`; stops at the first bad line (commands before it are kept but must not be run).
// A script larger than kMaxScriptBytes, a line longer than kMaxScriptLineBytes or a NUL byte is refused
// (reading stops just past the limit).
ParsedScript parseScript(std::istream& in);
// Same for a script held in a string.
ParsedScript parseScript(const std::string& text);
// The text of the script file `path`; false with a one-line `problem` when it is missing, unreadable,
// not a regular file (a folder, a FIFO, /dev/zero) or larger than kMaxScriptBytes.
bool readScriptFile(const std::string& path, std::string* text, std::string* problem);

} // namespace frontend
