// Writes a windowed session's input as a script that the headless runner replays frame for frame
// (`icecream --record FILE`, then `icecream --headless --script FILE`): for bug reports.
#pragma once

#include "engine/Types.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace frontend {

// Input lines in the script syntax, each after a `wait` for the frames stepped since the line before; the
// waits are written so that the runner's rounding up to whole frames gives back exactly those frames.
class Recorder {
public:
    // Opens `path` for writing; check ok().
    explicit Recorder(const std::string& path);
    // Writes the frames still owed and closes the file.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    bool ok() const { return static_cast<bool>(file_); }

    // One fixed step ran.
    void step() { ++frames_; }
    // Touches at design points (origin bottom left), the Back key and the trips to the background.
    void down(engine::Point design) { line("down", design); }
    void move(engine::Point design) { line("move", design); }
    void up(engine::Point design) { line("up", design); }
    void backKey() { line("key back"); }
    void background() { line("background"); }
    void foreground() { line("foreground"); }
    // Writes the owed frames now (the file is complete up to this moment).
    void flush();

private:
    void line(const char* command);
    void line(const char* command, engine::Point design);
    std::ofstream file_;
    std::uint64_t frames_ = 0;
};

} // namespace frontend
