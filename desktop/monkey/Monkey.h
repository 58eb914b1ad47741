// The monkey: a seeded stream of random taps, drags, Back presses, trips to the background and waits sent
// through the session's real input and lifecycle paths, mixed with the autoplayer's moves so that every
// scene and every making step is reached. After every event it checks the game's health; a failure names
// the seed and the event index, and the same seed replays the same events exactly.
//
// The mix, per event (out of 100): 30 autoplayer move (the next move of the whole-game table that fits the
// scene's state, played to its end; after three events in a row without a fitting move in the decoration,
// its menu button for a new game), 20 tap at a random point, 12 tap on a random node of the running scene,
// 10 drag (from a random node or point to a random point, 2 to 40 frames), 5 Back key, 5 background and
// foreground pair (0 to 45 frames in the background), 18 wait (1 to 30 frames).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace frontend {
class Session;
}

namespace monkey {

// What to run.
struct Options {
    std::uint64_t seed = 1;
    // Events to send (the run stops early at the first failure).
    long long events = 1000;
    // Seconds of game time one autoplayer event may wait for its move before it gives up and resyncs.
    double moveTimeout = 10.0;
    // Scene time an unused texture may be kept alive by something other than a node before it counts as
    // leaked, seconds (flip-books hold their frames while they play).
    double orphanSeconds = 30.0;
    // Nodes (chocolate balls aside) a scene may grow by beyond what it had when it first ran.
    long long nodeSlack = 64;
    // One more check after the built-in ones (tests use it); a non-empty text fails the run with it.
    std::function<std::string()> extraCheck;
};

// What happened.
struct Result {
    bool ok = true;
    // "seed S event I (kind): what is wrong"; empty when ok.
    std::string failure;
    // Index of the failing event, -1 when ok.
    long long failedAt = -1;
    long long eventsRun = 0;
    // Events sent per kind ("autoplay", "tap", "nodeTap", "drag", "back", "background", "wait").
    std::map<std::string, long long> kinds;
    // Scene classes reached, and the making scene's stages reached.
    std::set<std::string> scenes;
    std::set<int> makingStages;
    // Autoplayer moves completed, and whole games finished (decoration scene left through its menu).
    long long movesPlayed = 0;
    long long gamesFinished = 0;
    std::uint64_t frames = 0;
    double gameSeconds = 0.0;
    // Largest node count (chocolate balls aside) and texture bytes a release keeps, over the run.
    std::size_t peakNodes = 0;
    std::size_t peakTextureBytes = 0;
    // The last events sent, oldest first, for failure reports.
    std::vector<std::string> lastEvents;
};

// Runs the monkey on a launched session. The session must stay alive for the call; the run uses its
// engine, input and lifecycle only.
Result run(frontend::Session& session, const Options& options);

// Prints a one-paragraph summary of `r` (events, kinds, scenes, stages, peaks) to `out`.
void printSummary(const Result& r, const Options& options, std::ostream& out);

// The command-line entry: when `args` contain --monkey, runs `icecream --headless --monkey SEED --events N
// [--assets DIR] [--settings FILE]` and returns the exit status (0 healthy, 1 a check failed, 2 bad options);
// nullopt when --monkey is not among `args`. Without --settings the run uses a scratch settings file (never
// the player's own), removed afterwards.
std::optional<int> runFromCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err);

} // namespace monkey
