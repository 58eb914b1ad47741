// Preloaded into a program the window benchmark starts (LD_PRELOAD): when the program's first frame has been
// handed to the display, writes the monotonic clock's time as "SECONDS.NANOSECONDS\n" to the file
// descriptor named in ICECREAM_FIRST_FRAME_FD, so the benchmark times the game and the plain program the same
// way. A frame reaches the display through SDL_RenderPresent (a renderer) or SDL_UpdateWindowSurface or
// SDL_UpdateWindowSurfaceRects (a window's own surface, whole or where it changed); on X11 each returns once
// the X server holds the pixels.
#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> told{false};

// Writes the time once, to the descriptor from the environment, and closes it.
void tellFirstFrame() {
    if (told.exchange(true)) return;
    const char* fdText = std::getenv("ICECREAM_FIRST_FRAME_FD");
    if (!fdText) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld.%09ld\n", static_cast<long long>(now.tv_sec),
                                static_cast<long>(now.tv_nsec));
    const int fd = std::atoi(fdText);
    if (n > 0 && write(fd, line, static_cast<std::size_t>(n)) < 0) std::perror("first frame");
    close(fd);
}

// SDL's own function of this name, found after this library in the search order.
template <class F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(renderer);
    tellFirstFrame();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int status = real(window);
    tellFirstFrame();
    return status;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto real = next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int status = real(window, rects, count);
    tellFirstFrame();
    return status;
}

} // extern "C"
