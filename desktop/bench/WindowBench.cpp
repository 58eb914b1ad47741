// Processor cost of the game's window against plain SDL programs doing the least that looks the same, side by
// side in one run (each phase SECONDS of real time, in turn):
//   idle   the home screen with nothing moving, against a plain loop that copies one 1024x768 picture to
//          its window's surface 60 times a second;
//   play   the autoplayer in the window from the launch, against a plain loop drawing the quads of the
//          kitchen frame with SDL's renderer 60 times a second;
//   start  the `icecream` program from its exec to its first frame on screen, against a plain SDL program
//          that opens a window and shows the same picture, the splash screen (plain_start, linked with SDL
//          and its image library only); each started in turn, START_RUNS times (15 by default), the game
//          from the settings file a whole game leaves. Both are timed the same way: a preloaded library
//          (libfirst_present.so) writes the monotonic clock once their first present has returned (the X
//          server holds the frame then), and the screen's middle must show more than black at that moment.
//   2x     the whole autoplayed game in a 2048x1536 window with 2x pictures, each frame timed (its events,
//          the autoplayer's move, the step, drawing and present), against the same game drawn on an
//          offscreen canvas of that size, each frame's move, step and drawing timed alike (and its drawing
//          alone, as density_bench times it); held frames wait out the frame interval in both. Also the
//          frames the window showed and the share of the window each sent to the X server.
//          The X screen must be that large: `xvfb-run -a -s "-screen 0 2048x1536x24" window_bench`.
// Processor time is the whole process's (every thread) over the phase's wall time, in cores. Sound is off
// in both (SDL's dummy audio driver), so only drawing and the game's steps count. Every window shows its
// surface without GL (SDL_FRAMEBUFFER_ACCELERATION=0). Needs a display (an X server; `xvfb-run -a
// window_bench` works without one).
//
//   window_bench [ASSET_DIR] [SECONDS] [START_RUNS]      (SECONDS 0: the start-ups alone)
#include "Session.h"
#include "Window.h"
#include "autoplay/Autoplay.h"
#include "render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Xlib's macro of this name would hide the autoplayer's status type.
#undef Status

#ifndef ICECREAM_BENCH_ASSET_DIR
#define ICECREAM_BENCH_ASSET_DIR "assets"
#endif

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Home screen frames before the idle phase: the launch, the splash and the home screen's opening moves.
constexpr int kSettleFrames = 60 * 8;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Processor cores used while `body` runs.
template <class Body> double coresDuring(Body&& body) {
    const double cpu0 = processSeconds(), wall0 = wallSeconds();
    body();
    return (processSeconds() - cpu0) / std::max(1e-9, wallSeconds() - wall0);
}

// Sleeps until frame `n` of a loop started at `start` is due.
void sleepUntilFrame(double start, long n) {
    const double due = start + static_cast<double>(n) * kFrameSeconds;
    const double left = due - wallSeconds();
    if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

void drainEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

// The plain idle program: one picture copied to the window's surface every 1/60 s.
double plainIdle(const std::string& picture, double seconds) {
    SDL_Window* w =
        SDL_CreateWindow("plain idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Surface* screen = SDL_GetWindowSurface(w);
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, screen->format->format);
    if (loaded) SDL_BlitScaled(loaded, nullptr, frame, nullptr);
    const double cores = coresDuring([&] {
        const double start = wallSeconds();
        for (long n = 1; wallSeconds() - start < seconds; ++n) {
            drainEvents();
            SDL_BlitSurface(frame, nullptr, screen, nullptr);
            SDL_UpdateWindowSurface(w);
            sleepUntilFrame(start, n);
        }
    });
    SDL_FreeSurface(frame);
    if (loaded) SDL_FreeSurface(loaded);
    SDL_DestroyWindow(w);
    return cores;
}

frontend::SessionOptions sessionOptions(const std::string& assets, frontend::Window* window) {
    frontend::SessionOptions o;
    o.assetDir = assets;
    o.settingsFile =
        (std::filesystem::temp_directory_path() / "icecream-window-bench-settings.json").string();
    if (window) o.view = window->size();
    return o;
}

Uint32 quitNow(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

// The game's window, or the benchmark ends with the reason it could not be opened.
std::unique_ptr<frontend::Window> openWindow(const frontend::WindowOptions& options) {
    std::string problem;
    auto window = frontend::Window::open(options, &problem);
    if (!window) {
        std::fprintf(stderr, "window_bench: %s\n", problem.c_str());
        std::exit(1);
    }
    return window;
}

// The game's window run for `seconds` by its own loop (with `flavour`, the autoplayer from the launch;
// without, the home screen once settled).
double gameWindow(const std::string& assets, double seconds, int flavour, unsigned long long* drawn,
                  unsigned long long* steps, std::string* renderer) {
    auto window = openWindow(frontend::WindowOptions{});
    std::ostringstream quiet;
    frontend::Session session(sessionOptions(assets, window.get()), quiet, quiet);
    window->attach(session, quiet);
    std::unique_ptr<autoplay::Autoplayer> player;
    if (flavour)
        player = std::make_unique<autoplay::Autoplayer>(autoplay::wholeGame(flavour), session);
    else
        for (int i = 0; i < kSettleFrames; ++i)
            window->advanceFrame();
    const auto drawn0 = window->framesDrawn(), steps0 = window->stepsRun();
    const double cores = coresDuring([&] {
        const SDL_TimerID timer = SDL_AddTimer(static_cast<Uint32>(seconds * 1000.0), quitNow, nullptr);
        window->run(player.get());
        SDL_RemoveTimer(timer);
    });
    *drawn = window->framesDrawn() - drawn0;
    *steps = window->stepsRun() - steps0;
    *renderer = window->rendererName();
    return cores;
}

// The plain drawing program: the kitchen frame's quads drawn with SDL's software renderer on a window, the
// pictures at their drawn size, presented every 1/60 s.
double plainQuads(const std::string& assets, double seconds, std::size_t* count) {
    std::ostringstream quiet;
    frontend::Session session(sessionOptions(assets, nullptr), quiet, quiet);
    if (session.autoplay(autoplay::shellMoves(5)) != frontend::kExitOk) {
        std::fprintf(stderr, "window_bench: could not reach the kitchen\n");
        std::exit(1);
    }
    session.wait(3.0);
    SDL_Window* w =
        SDL_CreateWindow("plain quads", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    double cores = 0;
    {
        render::SdlRenderer drawer(r);
        drawer.setRecording(true);
        drawer.drawFrame(session.runner());
        drawer.setRecording(false);
        std::vector<render::DrawnQuad> quads = drawer.recorded();
        *count = quads.size();
        // The same pictures made once at the size they are drawn: the least a loop has to do per frame.
        std::vector<SDL_Texture*> made;
        for (auto& q : quads) {
            const int qw = static_cast<int>(q.x[1] - q.x[0]), qh = static_cast<int>(q.y[0] - q.y[3]);
            if (q.y[0] != q.y[1] || q.x[0] != q.x[3] || qw <= 0 || qh <= 0) continue;
            Uint32 format = 0;
            SDL_QueryTexture(q.texture, &format, nullptr, nullptr, nullptr);
            SDL_Texture* copy = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, qw, qh);
            if (!copy) continue;
            SDL_SetRenderTarget(r, copy);
            SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureAlphaMod(q.texture, 255);
            SDL_RenderCopy(r, q.texture, nullptr, nullptr);
            SDL_SetRenderTarget(r, nullptr);
            made.push_back(copy);
            q.texture = copy;
        }
        cores = coresDuring([&] {
            const double start = wallSeconds();
            for (long n = 1; wallSeconds() - start < seconds; ++n) {
                drainEvents();
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);
                for (const auto& q : quads) {
                    SDL_SetTextureAlphaMod(q.texture, q.alpha);
                    SDL_SetTextureBlendMode(q.texture, q.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                    const SDL_FRect dst{q.x[0], q.y[3], q.x[1] - q.x[0], q.y[0] - q.y[3]};
                    SDL_RenderCopyF(r, q.texture, nullptr, &dst);
                }
                SDL_RenderPresent(r);
                sleepUntilFrame(start, n);
            }
        });
        for (SDL_Texture* t : made)
            SDL_DestroyTexture(t);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    return cores;
}

// --- start-up ---

// Start-ups measured of each program by default, and the side of the square in the screen's middle that is
// looked at once the first frame is reported.
constexpr int kStartRuns = 15;
constexpr int kWatchSide = 32;
// How long a program may take to show its first frame.
constexpr int kStartTimeoutMs = 20000;
constexpr double kNanosecond = 1e-9;

// The square in the middle of the screen, as the X server holds it (nothing when it cannot be read).
std::vector<char> screenMiddle(Display* display) {
    const int screen = DefaultScreen(display);
    const int x = DisplayWidth(display, screen) / 2 - kWatchSide / 2;
    const int y = DisplayHeight(display, screen) / 2 - kWatchSide / 2;
    XImage* image =
        XGetImage(display, RootWindow(display, screen), x, y, kWatchSide, kWatchSide, AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<char> bytes(image->data,
                            image->data + static_cast<std::ptrdiff_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return bytes;
}

bool allZero(const std::vector<char>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * kNanosecond;
}

// What one start-up needs: the display to look at, the preloaded library that reports the first frame.
struct StartRig {
    Display* display = nullptr;
    std::string reporter; // libfirst_present.so
};

// The environment of a started program: this one's, with the first-frame reporter preloaded and told
// where to write.
std::vector<std::string> startEnvironment(const StartRig& rig, int fd) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LD_PRELOAD=", 0) != 0) env.emplace_back(*e);
    env.push_back("LD_PRELOAD=" + rig.reporter);
    env.push_back("ICECREAM_FIRST_FRAME_FD=" + std::to_string(fd));
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The first-frame time the program writes to `fd`, or -1 when none comes within the time allowed.
double reportedTime(int fd) {
    pollfd p{fd, POLLIN, 0};
    std::string text;
    char buffer[64];
    while (poll(&p, 1, kStartTimeoutMs) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) return std::strtod(text.c_str(), nullptr);
    }
    return -1;
}

// Seconds from the exec of `argv` to the return of its first present (the X server holds the frame then),
// or -1; also -1 when the screen's middle shows nothing but black at that moment. The program is ended
// once it has reported.
double secondsToFirstFrame(const StartRig& rig, std::vector<std::string> argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    const int childEnd = dup(fds[1]); // without close-on-exec: the started program writes to it
    close(fds[1]);
    std::vector<std::string> env = startEnvironment(rig, childEnd);
    std::vector<char*> args = pointers(argv), envp = pointers(env);
    pid_t pid = -1;
    const double start = monotonicSeconds();
    const int spawned = posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data());
    close(childEnd);
    double seconds = -1;
    if (spawned == 0) {
        const double shown = reportedTime(fds[0]);
        const std::vector<char> middle = screenMiddle(rig.display);
        if (shown > 0 && !middle.empty() && !allZero(middle)) seconds = shown - start;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(fds[0]);
    XSync(rig.display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the window goes before the next start
    return seconds;
}

struct Spread {
    double min = -1, median = -1;
};

Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return {};
    return {values.front(), values[values.size() / 2]};
}

// The settings file a whole game leaves behind (the home screen changed a value), made by the game itself:
// each start-up begins from it, as a player's does.
std::string playedSettings(const std::string& assets) {
    const auto file = std::filesystem::temp_directory_path() / "icecream-window-bench-played.json";
    std::filesystem::remove(file);
    {
        std::ostringstream quiet;
        frontend::SessionOptions o;
        o.assetDir = assets;
        o.settingsFile = file.string();
        frontend::Session session(o, quiet, quiet);
        session.wait(3.0);
    }
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's and the plain program's start-ups, in turn; prints the least and the median of each and the
// ratios.
void startUps(const std::string& self, const std::string& assets, int runs) {
    StartRig rig;
    rig.display = XOpenDisplay(nullptr);
    if (!rig.display) return;
    const std::filesystem::path dir = std::filesystem::path(self).parent_path();
    rig.reporter = (dir / "libfirst_present.so").string();
    const std::string game = (dir / "icecream").string();
    const std::string plain = (dir / "plain_start").string();
    // A folder of its own, as a player's settings have (the start looks through the file's folder).
    const auto folder = std::filesystem::temp_directory_path() / "icecream-window-bench-start";
    std::filesystem::create_directories(folder);
    const std::string settings = (folder / "settings.json").string();
    // The plain program shows the picture of the game's first frame, the splash screen.
    const std::string picture = (std::filesystem::path(assets) / "Splash.png").string();
    const std::string played = playedSettings(assets);
    std::vector<double> games, plains;
    for (int i = 0; i < runs; ++i) {
        std::ofstream(settings, std::ios::trunc) << played;
        games.push_back(secondsToFirstFrame(rig, {game, "--assets", assets, "--settings", settings}));
        plains.push_back(secondsToFirstFrame(rig, {plain, picture}));
    }
    XCloseDisplay(rig.display);
    const Spread g = spread(games), p = spread(plains);
    std::printf("%-6s exec to the first frame on screen, %d runs each in turn: game min %.3f median %.3f s, "
                "plain min %.3f median %.3f s, ratio of medians %.2f (of minima %.2f)\n",
                "start", runs, g.min, g.median, p.min, p.median, g.median / std::max(1e-9, p.median),
                g.min / std::max(1e-9, p.min));
    for (int i = 0; i < runs; ++i)
        std::printf("%-6s run %2d: game %.3f s, plain %.3f s\n", "start", i + 1,
                    games[static_cast<std::size_t>(i)], plains[static_cast<std::size_t>(i)]);
}

// Mean, 99th percentile and longest of frame times in milliseconds.
struct FrameTimes {
    double mean = 0, p99 = 0, longest = 0;
    std::size_t frames = 0;
    // The window's: frames shown, and the mean share of the window each handed to the X server.
    unsigned long long shown = 0;
    double sentShare = 0;
};

FrameTimes frameTimes(std::vector<double> ms) {
    FrameTimes t;
    if (ms.empty()) return t;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (const double m : ms)
        sum += m;
    t.frames = ms.size();
    t.mean = sum / static_cast<double>(ms.size());
    t.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    t.longest = ms.back();
    return t;
}

constexpr int kTwiceWidth = 2 * kWidth, kTwiceHeight = 2 * kHeight;
constexpr auto kFrameInterval = std::chrono::microseconds(16667);
// Frames of a whole game at most (it takes about 5,200 offscreen, more with the window's lingering).
constexpr int kMostGameFrames = 20000;

double millisSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The whole game for chocolate in a 2048x1536 window, frame by frame off the clock.
FrameTimes windowAtTwice(const std::string& assets) {
    frontend::WindowOptions wo;
    wo.width = kTwiceWidth;
    wo.height = kTwiceHeight;
    auto window = openWindow(wo);
    std::ostringstream quiet;
    frontend::Session session(sessionOptions(assets, window.get()), quiet, quiet);
    window->attach(session, quiet);
    // SDL clears a canvas's pixels when it makes it, before the timing; the window's surface is touched the
    // same way, so that neither's first frame pays for fresh memory pages (a window surface's shared pages
    // cost 12-18 ms to touch at this size). The display server's first read of them stays in the timing.
    if (window->rendererName() == "software")
        if (SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow()))
            SDL_FillRect(surface, nullptr, 0);
    autoplay::Autoplayer player(autoplay::wholeGame(5), session);
    std::vector<double> ms;
    double sent = 0; // window pixels handed to the X server, in whole windows
    unsigned long long shown = 0;
    while (player.status() == autoplay::Autoplayer::Status::Running && ms.size() < kMostGameFrames) {
        const auto start = std::chrono::steady_clock::now();
        const auto drawn = window->framesDrawn();
        window->advanceFrame(&player);
        ms.push_back(millisSince(start));
        if (window->framesDrawn() > drawn) {
            ++shown;
            for (const render::PixelRect& r : window->drawer().damage())
                sent += static_cast<double>(r.width) * r.height / (double(kTwiceWidth) * kTwiceHeight);
        }
        if (window->drawer().heldFrames() > 0) std::this_thread::sleep_until(start + kFrameInterval);
    }
    FrameTimes t = frameTimes(std::move(ms));
    t.shown = shown;
    t.sentShare = shown ? sent / static_cast<double>(shown) : 0.0;
    return t;
}

// The same game drawn every frame on a 2048x1536 offscreen canvas: each frame's autoplayer move, step and
// drawing timed as the window's are (`whole`), and the drawing alone, as density_bench times it (`drawing`).
void canvasAtTwice(const std::string& assets, FrameTimes* whole, FrameTimes* drawing) {
    std::ostringstream quiet;
    frontend::SessionOptions o = sessionOptions(assets, nullptr);
    o.view = {static_cast<float>(kTwiceWidth), static_cast<float>(kTwiceHeight)};
    frontend::Session session(o, quiet, quiet);
    render::OffscreenCanvas canvas(kTwiceWidth, kTwiceHeight);
    canvas.renderer().setWaitForPictures(false);
    autoplay::Autoplayer player(autoplay::wholeGame(5), session);
    std::vector<double> frames, drawn;
    while (frames.size() < kMostGameFrames) {
        const auto start = std::chrono::steady_clock::now();
        if (player.tick() != autoplay::Autoplayer::Status::Running) break;
        session.step();
        const auto drawStart = std::chrono::steady_clock::now();
        canvas.draw(session.runner());
        drawn.push_back(millisSince(drawStart));
        frames.push_back(millisSince(start));
        if (canvas.renderer().heldFrames() > 0) std::this_thread::sleep_until(start + kFrameInterval);
    }
    *whole = frameTimes(std::move(frames));
    *drawing = frameTimes(std::move(drawn));
}

void printTimes(const char* name, const FrameTimes& t) {
    std::printf("%-40s %8.2f %8.2f %8.2f %8zu\n", name, t.mean, t.p99, t.longest, t.frames);
}

void printRatio(const char* name, const FrameTimes& a, const FrameTimes& b) {
    std::printf("%-40s %8.2f %8.2f %8.2f\n", name, a.mean / std::max(1e-9, b.mean),
                a.p99 / std::max(1e-9, b.p99), a.longest / std::max(1e-9, b.longest));
}

void twiceTheDesignSize(const std::string& assets) {
    const FrameTimes win = windowAtTwice(assets);
    FrameTimes off, drawing;
    canvasAtTwice(assets, &off, &drawing);
    std::printf("\n%-40s %8s %8s %8s %8s\n", "2048x1536, 2x pictures (ms)", "mean", "p99", "longest",
                "frames");
    printTimes("window (events, move, step, draw, show)", win);
    printTimes("offscreen canvas (move, step, draw)", off);
    printTimes("offscreen canvas (drawing alone)", drawing);
    printRatio("ratio, window / canvas", win, off);
    printRatio("ratio, window / drawing alone", win, drawing);
    std::printf("window: %llu frames shown, each sending %.1f %% of the window to the X server on average\n",
                win.shown, 100.0 * win.sentShare);
}

// The idle and play phases, each `seconds` of real time.
void windowPhases(const std::string& assets, double seconds) {
    unsigned long long drawn = 0, steps = 0;
    std::string renderer;
    const double plainIdleCores =
        plainIdle((std::filesystem::path(assets) / "main_bg_ipad.png").string(), seconds);
    const double idleCores = gameWindow(assets, seconds, 0, &drawn, &steps, &renderer);
    std::printf("%-6s %-10s %10s %10s %8s %8s %8s\n", "phase", "renderer", "game cores", "plain cores",
                "ratio", "drawn", "steps");
    std::printf("%-6s %-10s %10.3f %10.3f %8.2f %8llu %8llu\n", "idle", renderer.c_str(), idleCores,
                plainIdleCores, idleCores / std::max(1e-9, plainIdleCores), drawn, steps);
    std::size_t quads = 0;
    const double plainPlayCores = plainQuads(assets, seconds, &quads);
    const double playCores = gameWindow(assets, seconds, 5, &drawn, &steps, &renderer);
    std::printf("%-6s %-10s %10.3f %10.3f %8.2f %8llu %8llu   (plain: %zu kitchen quads a frame)\n", "play",
                renderer.c_str(), playCores, plainPlayCores, playCores / std::max(1e-9, plainPlayCores),
                drawn, steps, quads);
    twiceTheDesignSize(assets);
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Every window here, the game's and the plain programs', shows its surface without GL, as the game's
    // window does without a GPU: each ratio is against the plain program at its cheapest.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string assets = argc > 1 ? argv[1] : ICECREAM_BENCH_ASSET_DIR;
    const double asked = argc > 2 ? std::atof(argv[2]) : 10.0;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : kStartRuns;
    engine::setLogQuiet(true);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "window_bench: no display: %s\n", SDL_GetError());
        return 1;
    }
    if (asked > 0) windowPhases(assets, std::max(1.0, asked));
    SDL_Quit();
    // The programs started here see the same setting in their environment.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    startUps(argv[0], assets, runs);
    return 0;
}
