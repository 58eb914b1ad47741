// The input recorder: frames become `wait` lines, input becomes the script's own commands.
#include "Recorder.h"

#include "app/Design.h"

#include <algorithm>
#include <cstdio>

namespace frontend {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// The runner's longest wait, in frames (3600 s).
constexpr std::uint64_t kLongestWaitFrames = 216000;
// A wait for n frames is written a quarter frame short: rounded up to whole frames it gives n again,
// whatever the rounding of the written decimals and of the runner's single-precision numbers.
constexpr double kShortBy = 0.25;
} // namespace

Recorder::Recorder(const std::string& path) : file_(path, std::ios::trunc) {
    if (file_)
        file_ << "# input recorded by icecream --record; replay with: icecream --headless --script FILE\n"
                 "# waits are whole frames of 1/60 s, points in the "
              << design::kSize.width << " x " << design::kSize.height << " design space\n";
}

Recorder::~Recorder() {
    flush();
}

void Recorder::flush() {
    while (frames_ > 0 && file_) {
        const std::uint64_t n = std::min(frames_, kLongestWaitFrames);
        char text[64];
        std::snprintf(text, sizeof text, "wait %.4f\n", (static_cast<double>(n) - kShortBy) * kFrame);
        file_ << text;
        frames_ -= n;
    }
    file_.flush();
}

void Recorder::line(const char* command) {
    flush();
    file_ << command << '\n';
}

void Recorder::line(const char* command, engine::Point design) {
    flush();
    char text[96];
    std::snprintf(text, sizeof text, "%s %.9g %.9g\n", command, static_cast<double>(design.x),
                  static_cast<double>(design.y));
    file_ << text;
}

} // namespace frontend
