// Benchmarks of a process's own peak memory run each case in a child process of its own.
#pragma once

#include <cstdlib>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace benchrun {

// Runs `play` (a callable returning std::optional<T>) in a forked child with SDL's dummy video and audio
// drivers; the child's answer comes back through a pipe into `out`, and the child's own peak resident size
// (the kernel's high-water mark) in bytes into `peakRss`. False when the child answered nothing (its play
// gave nothing or it died).
template <typename T, typename Play> bool runInChild(Play play, T& out, double& peakRss) {
    static_assert(std::is_trivially_copyable_v<T>, "the answer crosses a pipe as bytes");
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::optional<T> answer = play();
        const bool sent = answer && write(fds[1], &*answer, sizeof(T)) == static_cast<ssize_t>(sizeof(T));
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    const bool got = read(fds[0], &out, sizeof(T)) == static_cast<ssize_t>(sizeof(T));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    peakRss = static_cast<double>(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
    return got;
}

} // namespace benchrun
