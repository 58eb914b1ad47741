// Writes a windowed session's input as a script that the headless runner replays frame for frame
// (`icecream --record FILE`, then `icecream --headless --script FILE`): for bug reports.
#pragma once

#include "engine/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace frontend {

// Input lines in the script syntax, each after a `wait` for the frames stepped since the line before; the
// waits are written so that the runner's rounding up to whole frames gives back exactly those frames.
// Written like the game's other files: only a regular file is written (a FIFO, a device or a folder is
// refused without being opened), never through a symbolic link, and every write error is kept for error().
// Each line goes to the file as it happens and the waits at least once a second of game time, so a window
// that is killed leaves a script that replays up to that moment.
class Recorder {
public:
    // The recorder writing `path` (emptied first); nullptr with the reason in `problem` when it cannot be
    // written there.
    static std::unique_ptr<Recorder> open(const std::string& path, std::string* problem);
    // Writes the frames still owed and closes the file.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // False once a write failed; error() says why.
    bool ok() const { return error_.empty(); }
    // The first write error ("No space left on device"), or empty.
    const std::string& error() const { return error_; }
    // The file being written.
    const std::string& path() const { return path_; }

    // One fixed step ran.
    void step();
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
    Recorder(std::string path, int fd);
    void line(const char* command);
    void line(const char* command, engine::Point design);
    void write(const std::string& text);
    std::string path_;
    int fd_ = -1;
    std::uint64_t frames_ = 0;
    std::string error_;
};

} // namespace frontend
