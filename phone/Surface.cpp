// The host-driven game: one state struct behind one lock. The host's render thread is the game's thread;
// the lock only makes a call from another thread wait its turn instead of racing the game.
#include "Surface.h"

#include "app/AppInit.h"
#include "app/Design.h"
#include "bridge/CallbackQueue.h"
#include "bridge/Host.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace bridge {
namespace {

constexpr const char* kTag = "surface";
constexpr const char* kViewTitle = "Ice Cream Maker";
constexpr const char* kSettingsName = "settings.json";
// A label font shipped beside the pictures wins over the system's.
constexpr const char* kBundledFont = "DejaVuSans-Bold.ttf";
constexpr double kNanosPerSecond = 1e9;

enum class Phase { Stopped, Running, Background };

// Everything of the host-driven game.
struct SurfaceState {
    Phase phase = Phase::Stopped;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::OffscreenCanvas> canvas;
    int width = 0, height = 0;
    bool frameDrawn = false;
    // The host's clock at the last frame and the game time owed since (seconds).
    bool clockStarted = false;
    std::int64_t lastClock = 0;
    double owed = 0.0;
    // The one pointer the game follows.
    bool touching = false;
    int pointer = 0;
};

SurfaceState state;
std::mutex stateLock;
// The thread inside a surface call; a host method that the game reached and that calls back in finds itself.
std::atomic<std::thread::id> holder;
std::atomic<bool> gameRuns{false};

// One surface call's hold on the state. Refused (never a deadlock) when the calling thread is already
// inside a surface call: a host method that the game called is calling back into the game.
class Turn {
public:
    explicit Turn(const char* call, bool quiet = false) {
        if (holder.load() == std::this_thread::get_id()) {
            if (!quiet)
                engine::log(kTag, std::string(call) + " refused: called from inside the game's own call to "
                                                      "the host (post it to the next frame)");
            return;
        }
        lock_ = std::unique_lock<std::mutex>(stateLock);
        holder.store(std::this_thread::get_id());
    }
    ~Turn() {
        if (lock_.owns_lock()) holder.store(std::thread::id());
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool ok() const { return lock_.owns_lock(); }

private:
    std::unique_lock<std::mutex> lock_;
};

bool refuse(const char* call, const std::string& why) {
    engine::log(kTag, std::string(call) + " refused: " + why);
    return false;
}

// Empty when the game is in a phase where `call` may run, else why not.
std::string wrongPhase(bool backgroundOk) {
    if (state.phase == Phase::Stopped) return "the game is not started";
    if (state.phase == Phase::Background && !backgroundOk) return "the game is in the background";
    return {};
}

bool sizeFits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

engine::EngineConfig configFor(const SurfaceStart& start) {
    namespace fs = std::filesystem;
    engine::EngineConfig config;
    config.assetDir = start.assetDir;
    config.settingsFile = (fs::path(start.dataDir) / kSettingsName).string();
    config.audio = start.sound;
    config.designSize = design::kSize;
    std::error_code ec;
    const fs::path font = fs::path(start.assetDir) / kBundledFont;
    if (fs::is_regular_file(font, ec)) config.fontFile = font.string();
    return config;
}

// A new offscreen picture of the surface's size; false (logged) when it cannot be made.
bool makeCanvas(const char* call, int width, int height) {
    auto canvas = std::make_unique<render::OffscreenCanvas>(width, height);
    if (!canvas->ok()) return refuse(call, canvas->error());
    state.canvas = std::move(canvas);
    state.width = width;
    state.height = height;
    state.frameDrawn = false;
    return true;
}

void freeGame() {
    if (state.engine) {
        state.engine->settings().flush();
        icecream_app_shutdown();
    }
    state.canvas.reset();
    state.engine.reset();
    state = SurfaceState{};
    gameRuns.store(false);
}

void cancelHeldTouch() {
    if (!state.touching) return;
    state.touching = false;
    state.engine->runner().input().touchCancelled();
}

// Nanoseconds from `from` to `to`, saturated at the ends of the range instead of overflowing (a host
// clock may jump from one end to the other); negative when the clock went back.
std::int64_t clockDelta(std::int64_t from, std::int64_t to) {
    std::int64_t delta = 0;
    if (__builtin_sub_overflow(to, from, &delta))
        return to > from ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
    return delta;
}

// The fixed steps due by the host's clock, as the desktop's window loop runs them. A clock that stands
// still or goes back runs none, even with a step owed from a stall (the game counts from the new value).
void runDueSteps(std::int64_t clockNanos) {
    if (!state.clockStarted) {
        state.clockStarted = true;
        state.lastClock = clockNanos;
    }
    const std::int64_t elapsed = clockDelta(state.lastClock, clockNanos);
    state.lastClock = clockNanos;
    if (elapsed <= 0) return;
    state.owed += static_cast<double>(elapsed) / kNanosPerSecond;
    const double dt = state.engine->runner().frameInterval();
    int steps = 0;
    while (state.owed >= dt && steps < kMaxStepsPerSurfaceFrame) {
        applyHostCallbacksForOneStep();
        state.engine->step();
        state.owed -= dt;
        ++steps;
    }
    // A longer stall is dropped, not caught up: one step stays owed, for the next frame the clock moves on.
    if (steps == kMaxStepsPerSurfaceFrame) state.owed = std::min(state.owed, dt);
}

} // namespace

bool surfaceStart(const SurfaceStart& start) {
    Turn turn("start");
    if (!turn.ok()) return false;
    if (state.phase != Phase::Stopped) return refuse("start", "the game is already running (stop it first)");
    if (!sizeFits(start.width, start.height))
        return refuse("start", "surface size " + sizeText(start.width, start.height) + " is not 1 to " +
                                   std::to_string(kMaxSurfaceSide) + " pixels each way");
    if (!isFolder(start.assetDir)) return refuse("start", "no asset folder at '" + start.assetDir + "'");
    if (!isFolder(start.dataDir)) return refuse("start", "no data folder at '" + start.dataDir + "'");
    state.engine = std::make_unique<engine::Engine>(configFor(start));
    engine::SceneRunner& runner = state.engine->runner();
    const engine::Size view{static_cast<float>(start.width), static_cast<float>(start.height)};
    runner.setView(kViewTitle, view);
    runner.setViewSize(view);
    if (!makeCanvas("start", start.width, start.height)) {
        freeGame();
        return false;
    }
    // A run's dump lists its own host calls; what the host sent before the start lands before the launch.
    clearHostCalls();
    applyHostCallbacks();
    icecream_app_init();
    state.engine->launch();
    state.phase = Phase::Running;
    gameRuns.store(true);
    return true;
}

bool surfaceResize(int width, int height) {
    Turn turn("resize");
    if (!turn.ok()) return false;
    if (const std::string why = wrongPhase(true); !why.empty()) return refuse("resize", why);
    if (!sizeFits(width, height))
        return refuse("resize", "surface size " + sizeText(width, height) + " is not 1 to " +
                                    std::to_string(kMaxSurfaceSide) + " pixels each way");
    // Hosts report the size again whenever the surface is re-created: the picture (and the last frame) stays.
    if (width == state.width && height == state.height) return true;
    if (!makeCanvas("resize", width, height)) return false;
    state.engine->runner().setViewSize({static_cast<float>(width), static_cast<float>(height)});
    return true;
}

bool surfaceDrawFrame(std::int64_t clockNanos) {
    Turn turn("drawFrame");
    if (!turn.ok()) return false;
    if (const std::string why = wrongPhase(true); !why.empty()) return refuse("drawFrame", why);
    runDueSteps(clockNanos);
    state.canvas->draw(state.engine->runner());
    state.frameDrawn = true;
    return true;
}

bool surfaceTouch(TouchPhase phase, int pointer, float x, float y) {
    static const char* const names[] = {"touchDown", "touchMove", "touchUp", "touchCancel"};
    const char* call = names[static_cast<int>(phase)];
    Turn turn(call);
    if (!turn.ok()) return false;
    if (const std::string why = wrongPhase(false); !why.empty()) return refuse(call, why);
    if (phase != TouchPhase::Cancel && (!std::isfinite(x) || !std::isfinite(y)))
        return refuse(call, "the touch point is not a number");
    if (phase != TouchPhase::Cancel && !engine::touchInRange({x, y}))
        return refuse(call, "the touch point is more than " +
                                std::to_string(static_cast<int>(engine::kFarthestTouch)) +
                                " pixels from the origin");
    engine::SceneRunner& runner = state.engine->runner();
    const bool followed = state.touching && state.pointer == pointer;
    switch (phase) {
    case TouchPhase::Down:
        if (state.touching) break; // a second finger
        state.touching = true;
        state.pointer = pointer;
        runner.touchDown({x, y});
        break;
    case TouchPhase::Move:
        if (followed) runner.touchMove({x, y});
        break;
    case TouchPhase::Up:
        if (!followed) break;
        state.touching = false;
        runner.touchUp({x, y});
        break;
    case TouchPhase::Cancel:
        if (followed) cancelHeldTouch();
        break;
    }
    return true;
}

bool surfaceBackKey() {
    Turn turn("backKey");
    if (!turn.ok()) return false;
    if (const std::string why = wrongPhase(false); !why.empty()) return refuse("backKey", why);
    state.engine->runner().keyUp(engine::Key::Back);
    return true;
}

bool surfacePause() {
    Turn turn("pause");
    if (!turn.ok()) return false;
    if (const std::string why = wrongPhase(false); !why.empty())
        return refuse("pause",
                      why == "the game is in the background" ? "the game is already in the background" : why);
    cancelHeldTouch();
    state.engine->toBackground();
    state.phase = Phase::Background;
    return true;
}

bool surfaceResume() {
    Turn turn("resume");
    if (!turn.ok()) return false;
    if (state.phase == Phase::Stopped) return refuse("resume", "the game is not started");
    if (state.phase != Phase::Background) return refuse("resume", "the game is not in the background");
    state.engine->toForeground();
    state.phase = Phase::Running;
    return true;
}

bool surfaceStop() {
    Turn turn("stop");
    if (!turn.ok()) return false;
    if (state.phase == Phase::Stopped) return refuse("stop", "the game is not started");
    // Nothing the host sent while the game ran is lost.
    applyHostCallbacks();
    freeGame();
    return true;
}

void surfaceStopIfRunning() {
    Turn turn("stop", true);
    if (!turn.ok() || state.phase == Phase::Stopped) return;
    applyHostCallbacks();
    freeGame();
}

bool surfaceReadPixels(std::size_t capacity, const PixelDestination& destination) {
    Turn turn("readPixels");
    if (!turn.ok()) return false;
    if (const std::string why = wrongPhase(true); !why.empty()) return refuse("readPixels", why);
    if (!state.frameDrawn) return refuse("readPixels", "no frame has been drawn at this size yet");
    const SDL_Surface* picture = state.canvas->surface();
    const std::size_t count = static_cast<std::size_t>(picture->w) * static_cast<std::size_t>(picture->h);
    if (capacity < count)
        return refuse("readPixels", "the buffer holds " + std::to_string(capacity) +
                                        " pixels, the frame has " + std::to_string(count));
    std::uint32_t* argb = destination.lend ? destination.lend() : nullptr;
    if (!argb) return refuse("readPixels", "the host's buffer cannot be reached");
    const auto width = static_cast<std::size_t>(picture->w);
    for (int y = 0; y < picture->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * picture->pitch);
        argbFromRgbaRow(row, argb + static_cast<std::size_t>(y) * width, width);
    }
    if (destination.giveBack) destination.giveBack(argb);
    return true;
}

void argbFromRgbaRow(const std::uint32_t* rgba, std::uint32_t* argb, std::size_t count) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "R, G, B, A in memory read as 0xAABBGGRR");
    constexpr std::uint32_t kAlphaGreen = 0xff00ff00u, kByte = 0xffu;
    constexpr int kRedBlueShift = 16;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t v = rgba[i];
        argb[i] = (v & kAlphaGreen) | ((v & kByte) << kRedBlueShift) | ((v >> kRedBlueShift) & kByte);
    }
}

std::optional<std::string> surfaceDump() {
    Turn turn("dumpState");
    if (!turn.ok()) return std::nullopt;
    if (const std::string why = wrongPhase(true); !why.empty()) {
        refuse("dumpState", why);
        return std::nullopt;
    }
    return state.engine->dumpState();
}

std::optional<engine::Rect> surfaceNodeBounds(const std::string& name) {
    Turn turn("nodeBounds");
    if (!turn.ok()) return std::nullopt;
    if (const std::string why = wrongPhase(true); !why.empty()) {
        refuse("nodeBounds", why);
        return std::nullopt;
    }
    engine::SceneRunner& runner = state.engine->runner();
    engine::Scene* scene = runner.runningScene();
    engine::Node* node = scene ? scene->find(name) : nullptr;
    if (!node) return std::nullopt;
    const engine::Rect box = node->box();
    const engine::Node* parent = node->parent();
    auto toView = [&](float x, float y) {
        const engine::Point world = parent ? parent->toWorld({x, y}) : engine::Point{x, y};
        return runner.designToView(world);
    };
    const engine::Point corners[4] = {toView(box.left(), box.bottom()), toView(box.right(), box.bottom()),
                                      toView(box.right(), box.top()), toView(box.left(), box.top())};
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const engine::Point& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return engine::Rect{left, top, right - left, bottom - top};
}

void deliverHostCallback(HostCallback callback) {
    if (!postHostCallback(std::move(callback))) return;
    if (gameRuns.load()) return;
    // No game thread exists: apply here, one host thread at a time. Inside a host method that a callback
    // reached, the outer call is applying already; the new one waits for the next delivery or step.
    Turn turn("callback", true);
    if (turn.ok() && state.phase == Phase::Stopped) applyHostCallbacks();
}

} // namespace bridge
