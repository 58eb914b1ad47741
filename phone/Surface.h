// The game as a phone host drives it: start on a drawing surface, frames by the host's clock, touches, the
// Back key, the trips to the background, stop, and the last frame's pixels. Every call is made on the host's
// render thread, which becomes the game's thread; a call that does not fit the game's state (a frame before
// the start, a touch after the stop) is refused with one log line under the tag "surface" and returns false.
// The JNI natives of org.icecream.game.GameSurface (GameSurface.cpp) are thin wrappers over these.
#pragma once

#include "bridge/CallbackQueue.h"
#include "engine/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bridge {

// What the host hands the game at the start.
struct SurfaceStart {
    // Folder holding the generated pictures and sounds (must exist).
    std::string assetDir;
    // The app's private folder; the settings file is <dataDir>/settings.json (the folder must exist).
    std::string dataDir;
    // Drawing surface in pixels, 1 to kMaxSurfaceSide each way.
    int width = 0;
    int height = 0;
    // Open the sound device (a host without sound, or a test, passes false).
    bool sound = true;
};

// Longest side of a drawing surface the game accepts, pixels.
inline constexpr int kMaxSurfaceSide = 8192;
// At most this many fixed steps per frame; a longer stall of the host's clock is dropped, not caught up.
inline constexpr int kMaxStepsPerSurfaceFrame = 4;

// The phase of a touch the host reports.
enum class TouchPhase { Down, Move, Up, Cancel };

// Creates the engine with the host's folders and surface, runs the initialisation hook and the launch
// (the splash scene starts), and applies the host callbacks that arrived before the start.
bool surfaceStart(const SurfaceStart& start);
// The surface changed size (pixels): the picture is stretched to it from the next frame on. The size it
// has already changes nothing (the last frame can still be read).
bool surfaceResize(int width, int height);
// One frame at the host's clock `clockNanos` (any monotonic clock, nanoseconds): runs the fixed steps that
// are due since the last frame (none on the first frame after the start), then draws into the offscreen
// picture. Queued host callbacks are applied at the start of each step.
bool surfaceDrawFrame(std::int64_t clockNanos);
// A touch of pointer `pointer` at view pixel (x, y), origin top left. The game follows one finger at a
// time: touches of other pointers while one is down are taken and ignored.
bool surfaceTouch(TouchPhase phase, int pointer, float x, float y);
// The Back key was released.
bool surfaceBackKey();
// The host went to the background (a held touch is cancelled) / came back.
bool surfacePause();
bool surfaceResume();
// Applies the waiting host callbacks, flushes the settings and frees the engine, the scenes and the
// picture. A later surfaceStart starts the game afresh in the same process.
bool surfaceStop();
// As surfaceStop, without a log line when no game runs: the library is being unloaded.
void surfaceStopIfRunning();
// Where the frame's pixels go: the host's own buffer, reached only once the frame is known to fit (the JNI
// wrapper pins the Java array there) and given back after the one pass that fills it.
struct PixelDestination {
    // The buffer of at least the `capacity` values passed along; nullptr when it cannot be reached.
    std::function<std::uint32_t*()> lend;
    // Called with what lend returned, once it is filled (may be empty).
    std::function<void(std::uint32_t*)> giveBack;
};
// The last drawn frame as 0xAARRGGBB values, rows from the top, width * height of them written straight
// into the destination (no copy of the frame beside it); refused before the first frame after a start or a
// resize, and when `capacity` (values the host's buffer holds) is under width * height.
bool surfaceReadPixels(std::size_t capacity, const PixelDestination& destination);
// One row of `count` pixels, R, G, B, A bytes in memory, as 0xAARRGGBB values.
void argbFromRgbaRow(const std::uint32_t* rgba, std::uint32_t* argb, std::size_t count);
// The engine's state dump (JSON text); nullopt when refused.
std::optional<std::string> surfaceDump();
// The bounding box of the running scene's node named `name`, in view pixels (origin top left, x and y
// its top left corner); nullopt when no such node exists or the call is refused.
std::optional<engine::Rect> surfaceNodeBounds(const std::string& name);

// How a host callback reaches the game: queued while the game runs, applied at once (on the calling
// thread, one thread at a time) while it does not. A callback the queue refuses (too long a string) is
// dropped with its log line.
void deliverHostCallback(HostCallback callback);

} // namespace bridge
