// The autoplayer's runner: waits for each move's conditions on the running scene, then plays the move through
// the front end's input path one frame at a time. Also the whole game's move list.
#include "autoplay/Autoplay.h"

#include "engine/Engine.h"

#include <cmath>
#include <sstream>

namespace autoplay {

namespace {

engine::Node* findInRunningScene(const engine::SceneRunner& runner, const std::string& name) {
    engine::Scene* scene = runner.runningScene();
    return scene ? scene->find(name) : nullptr;
}

// World centre of the node's bounding box.
engine::Point centreOf(const engine::Node& node) {
    const engine::Rect box = node.box();
    const engine::Point local{box.centerX(), box.centerY()};
    return node.parent() ? node.parent()->toWorld(local) : local;
}

std::string show(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

int framesFor(const engine::SceneRunner& runner, double seconds) {
    const double dt = runner.frameInterval();
    return static_cast<int>(std::ceil(seconds / dt - 1e-6));
}

} // namespace

std::vector<AutoMove> wholeGame(int flavour) {
    std::vector<AutoMove> all;
    for (auto part : {shellMoves, makingSteps1To4, makingSteps5To11, makingSteps12To18, decorationMoves}) {
        auto moves = part(flavour);
        all.insert(all.end(), moves.begin(), moves.end());
    }
    return all;
}

Autoplayer::Autoplayer(std::vector<AutoMove> moves, Input& input, double timeoutSeconds)
    : moves_(std::move(moves)), input_(input), timeout_(timeoutSeconds) {
    if (moves_.empty()) status_ = Status::Done;
}

namespace {

// What of the move's published conditions (its `until` values, the touch gate) does not hold yet; empty
// when all do.
std::string stateBlocker(const AutoMove& m, const engine::Inspector& state) {
    for (const Await& a : m.until) {
        const auto v = state.number(a.key);
        if (!v) return a.key + " == " + show(a.value) + " (not published)";
        if (std::fabs(*v - a.value) > 1e-9) return a.key + " == " + show(a.value) + " (is " + show(*v) + ")";
    }
    if (m.gate) {
        const auto g = state.number("touchGate");
        if (!g || *g == 0.0) return "the touch gate to open";
    }
    return {};
}

// Which node a tap or drag still waits for (missing, or the moved node still sliding); empty when none.
std::string nodeBlocker(const engine::SceneRunner& runner, const AutoMove& m) {
    if (m.kind != AutoMove::Kind::Tap && m.kind != AutoMove::Kind::Drag) return {};
    for (const std::string* name : {&m.node, &m.target}) {
        if (name->empty()) continue;
        engine::Node* n = findInRunningScene(runner, *name);
        if (!n) return "node " + *name + " (not in the running scene)";
        if (m.still && name == &m.node && n->runningActions() > 0) return "node " + *name + " to stop moving";
    }
    return {};
}

} // namespace

std::string Autoplayer::blocker(const AutoMove& m) const {
    engine::SceneRunner& runner = input_.runner();
    if (runner.isFading()) return "the scene change to end";
    engine::Scene* scene = runner.runningScene();
    engine::Node* layer = scene ? scene->layer() : nullptr;
    const std::string cls = layer ? layer->className() : std::string();
    if (!m.scene.empty() && cls != m.scene)
        return "scene " + m.scene + " (running: " + (cls.empty() ? "none" : cls) + ")";
    engine::Inspector state;
    if (layer) layer->inspect(state);
    if (std::string waiting = stateBlocker(m, state); !waiting.empty()) return waiting;
    return nodeBlocker(runner, m);
}

void Autoplayer::start(const AutoMove& m) {
    acting_ = true;
    frame_ = 0;
    switch (m.kind) {
    case AutoMove::Kind::Tap: {
        from_ = to_ = centreOf(*findInRunningScene(input_.runner(), m.node)) + m.offset;
        frames_ = 1;
        input_.touchDown(from_);
        break;
    }
    case AutoMove::Kind::Drag: {
        from_ = centreOf(*findInRunningScene(input_.runner(), m.node));
        to_ =
            (m.target.empty() ? from_ : centreOf(*findInRunningScene(input_.runner(), m.target))) + m.offset;
        frames_ = std::max(1, framesFor(input_.runner(), m.seconds)) + 1;
        input_.touchDown(from_);
        break;
    }
    case AutoMove::Kind::Wait:
        frames_ = framesFor(input_.runner(), m.seconds);
        break;
    case AutoMove::Kind::Back:
        input_.backKey();
        frames_ = 0;
        break;
    }
}

Autoplayer::Status Autoplayer::tick() {
    if (status_ != Status::Running) return status_;
    const AutoMove& m = moves_[index_];
    if (!acting_) {
        const std::string waitingFor = blocker(m);
        if (!waitingFor.empty()) {
            engine::SceneRunner& runner = input_.runner();
            // Time spent in the background does not count against the move.
            if (!runner.isPaused()) ++waited_;
            if (static_cast<double>(waited_) * runner.frameInterval() >= timeout_) {
                status_ = Status::Failed;
                failure_ = "move " + std::to_string(index_) + " (" + (m.note.empty() ? "no note" : m.note) +
                           "): timed out after " + show(timeout_) + " s waiting for " + waitingFor;
            }
            return status_;
        }
        start(m);
    } else {
        ++frame_;
        if (m.kind == AutoMove::Kind::Drag && frame_ < frames_) {
            // frames_ - 1 moves along the line, the last one on the end point, then the release.
            const float t = static_cast<float>(frame_) / static_cast<float>(frames_ - 1);
            input_.touchMove(from_ + (to_ - from_) * t);
        } else if (frame_ >= frames_ && (m.kind == AutoMove::Kind::Tap || m.kind == AutoMove::Kind::Drag)) {
            input_.touchUp(to_);
        }
    }
    if (frame_ >= frames_) {
        acting_ = false;
        waited_ = 0;
        if (++index_ == moves_.size()) status_ = Status::Done;
    }
    return status_;
}

} // namespace autoplay
