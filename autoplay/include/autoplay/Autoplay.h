// The autoplayer: plays the game through the real input path from a table of moves. Each move waits until
// the running scene is in the state it names, then taps or drags nodes found by name.
#pragma once

#include "engine/SceneRunner.h"
#include "engine/Types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace autoplay {

// A condition on the running scene's published state: `key` equals `value` (flags count as 0/1).
struct Await {
    std::string key;
    double value = 0.0;
};

// One move of the autoplayer.
struct AutoMove {
    enum class Kind { Tap, Drag, Wait, Back };
    Kind kind = Kind::Tap;
    // Node tapped, or dragged from (the centre of its bounding box), found by name in the running scene.
    std::string node;
    // Drag: node whose box centre the drag ends on (empty: end at node's centre + offset).
    std::string target;
    // Added to the tap point or to the drag's end point, design units.
    engine::Point offset;
    // Class name the running scene's layer must have before the move (empty: any).
    std::string scene;
    // Published values that must all hold before the move.
    std::vector<Await> until;
    // Drag: seconds from press to release; Wait: seconds to wait.
    float seconds = 0.4f;
    // Also wait for the scene's "touchGate" to be open (menu buttons do not need it).
    bool gate = true;
    // Also wait until `node` runs no actions (it has stopped sliding in).
    bool still = true;
    // What the move does, for failure messages.
    std::string note;

    // Builder: another condition.
    AutoMove& when(const std::string& key, double value) {
        until.push_back({key, value});
        return *this;
    }
    AutoMove& in(const std::string& sceneClass) {
        scene = sceneClass;
        return *this;
    }
    AutoMove& noGate() {
        gate = false;
        return *this;
    }
    AutoMove& moving() {
        still = false;
        return *this;
    }
    AutoMove& by(float dx, float dy) {
        offset = {dx, dy};
        return *this;
    }
    AutoMove& lasting(float s) {
        seconds = s;
        return *this;
    }
    AutoMove& says(const std::string& text) {
        note = text;
        return *this;
    }
};

inline AutoMove tap(const std::string& node) {
    AutoMove m;
    m.kind = AutoMove::Kind::Tap;
    m.node = node;
    return m;
}
inline AutoMove drag(const std::string& node, const std::string& target) {
    AutoMove m;
    m.kind = AutoMove::Kind::Drag;
    m.node = node;
    m.target = target;
    return m;
}
inline AutoMove wait(float seconds) {
    AutoMove m;
    m.kind = AutoMove::Kind::Wait;
    m.seconds = seconds;
    m.gate = false;
    m.still = false;
    return m;
}
inline AutoMove back() {
    AutoMove m;
    m.kind = AutoMove::Kind::Back;
    m.gate = false;
    m.still = false;
    return m;
}

// The making scene's flavour chooser (and its home button) come alive this long after the scene is made.
// A wait starts once the fade into the scene has ended, and the scene's own time runs through that fade, so
// waiting the scene's own delay is enough.
constexpr float kChooserDelay = 1.6f;

// The tables, one per part of the game; `flavour` is 5 (chocolate) or 7 (fuzzy peach).
std::vector<AutoMove> shellMoves(int flavour);        // splash, home, play, flavour choice
std::vector<AutoMove> makingSteps1To4(int flavour);   // powder, hot water, whisk, fruit pieces
std::vector<AutoMove> makingSteps5To11(int flavour);  // milk, oven, mixture, extract, salt, whisk
std::vector<AutoMove> makingSteps12To18(int flavour); // cream, mixer, container, fridge, scoop, finish
std::vector<AutoMove> decorationMoves(int flavour);   // cups, toppings, balls, menu button
// The whole game from the splash through the decoration and back to a new making scene.
std::vector<AutoMove> wholeGame(int flavour);

// Where the autoplayer's presses go: points in the design space (origin bottom left), delivered through the
// front end's real input path. Implemented by the headless session and the window.
class Input {
public:
    virtual ~Input() = default;
    virtual void touchDown(engine::Point design) = 0;
    virtual void touchMove(engine::Point design) = 0;
    virtual void touchUp(engine::Point design) = 0;
    // A release of the Back key.
    virtual void backKey() = 0;
    // The scene runner the presses reach (the moves wait on its running scene and count its frames).
    virtual engine::SceneRunner& runner() = 0;
};

// Runs a table of moves against the running scene of the input's runner, one frame at a time: call tick()
// once before every engine step. A move waits (at most `timeoutSeconds` of unpaused frames) until the running
// layer has the move's class, every `until` value holds, the "touchGate" is open when `gate` is set, no fade
// runs, and the node (and a drag's target) exists and, when `still` is set, runs no actions. Then a tap
// presses the centre of the node's box for one frame, a drag holds it and moves one step along the line
// every frame for `seconds`, a wait lets `seconds` pass, and a back press releases the Back key.
class Autoplayer {
public:
    enum class Status { Running, Done, Failed };
    Autoplayer(std::vector<AutoMove> moves, Input& input, double timeoutSeconds = 60.0);
    // One frame of work. Done once every move ran; Failed (see failure()) when a move timed out.
    Status tick();
    Status status() const { return status_; }
    // "move 12 (making: pour the milk): ..." naming the move's index, note and what it still waited for.
    const std::string& failure() const { return failure_; }
    // Moves completed so far.
    std::size_t movesDone() const { return index_; }
    std::size_t moveCount() const { return moves_.size(); }

private:
    // Empty when `m` may start now, else what it waits for.
    std::string blocker(const AutoMove& m) const;
    void start(const AutoMove& m);
    std::vector<AutoMove> moves_;
    Input& input_;
    double timeout_;
    std::size_t index_ = 0;
    Status status_ = Status::Running;
    std::string failure_;
    // Progress within the current move.
    bool acting_ = false;
    int frame_ = 0;        // frames since the move started acting
    int frames_ = 0;       // frames the move acts for
    long long waited_ = 0; // unpaused frames spent waiting for the current move
    engine::Point from_, to_;
};

} // namespace autoplay
