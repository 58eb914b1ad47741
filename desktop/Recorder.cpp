// The input recorder: frames become `wait` lines, input becomes the script's own commands.
#include "Recorder.h"

#include "app/Design.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frontend {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// The runner's longest wait, in frames (3600 s).
constexpr std::uint64_t kLongestWaitFrames = 216000;
// The owed frames are written at least this often, so a killed window's script is whole up to a second ago.
constexpr std::uint64_t kFramesBetweenFlushes = 60;
// A wait for n frames is written a quarter frame short: rounded up to whole frames it gives n again,
// whatever the rounding of the written decimals and of the runner's single-precision numbers.
constexpr double kShortBy = 0.25;
std::string header() {
    const auto whole = [](float units) { return std::to_string(static_cast<int>(units)); };
    return "# input recorded by icecream --record; replay with: icecream --headless --script FILE\n"
           "# waits are whole frames of 1/60 s, points in the " +
           whole(design::kSize.width) + " x " + whole(design::kSize.height) + " design space\n";
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISLNK(mode)) return "it is a symbolic link";
    return "it is not a regular file";
}
} // namespace

std::unique_ptr<Recorder> Recorder::open(const std::string& path, std::string* problem) {
    auto fail = [&](const std::string& why) {
        if (problem) *problem = "cannot write the recording to " + engine::printablePath(path) + ": " + why;
        return nullptr;
    };
    if (path.empty() || path.find('\0') != std::string::npos) return fail("not a file name");
    // Looked at before anything opens it: opening a FIFO waits for a reader, opening a device can act.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail(kindOf(st.st_mode));
    // O_NOFOLLOW: a link put there since is not followed; O_NONBLOCK: nor does a FIFO put there block.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return fail(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = kindOf(st.st_mode);
        ::close(fd);
        return fail(why);
    }
    // Emptied only now that it is known to be a regular file of its own.
    if (::ftruncate(fd, 0) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return fail(why);
    }
    std::unique_ptr<Recorder> recorder(new Recorder(path, fd));
    recorder->write(header());
    if (!recorder->ok()) return fail(recorder->error());
    return recorder;
}

Recorder::Recorder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

Recorder::~Recorder() {
    flush();
    if (fd_ >= 0 && ::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
}

void Recorder::write(const std::string& text) {
    if (!error_.empty()) return;
    // Each line in one call: a window killed between two calls leaves whole lines only.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? std::strerror(errno) : "nothing was written";
            engine::log("record", "cannot write the recording to " + engine::printablePath(path_) + ": " +
                                      error_ + "; input from now on is not recorded");
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void Recorder::step() {
    if (++frames_ >= kFramesBetweenFlushes) flush();
}

void Recorder::flush() {
    while (frames_ > 0) {
        const std::uint64_t n = std::min(frames_, kLongestWaitFrames);
        char text[64];
        std::snprintf(text, sizeof text, "wait %.4f\n", (static_cast<double>(n) - kShortBy) * kFrame);
        write(text);
        frames_ -= n;
    }
}

void Recorder::line(const char* command) {
    flush();
    write(std::string(command) + '\n');
}

void Recorder::line(const char* command, engine::Point design) {
    flush();
    char text[96];
    std::snprintf(text, sizeof text, "%s %.9g %.9g\n", command, static_cast<double>(design.x),
                  static_cast<double>(design.y));
    write(text);
}

} // namespace frontend
