// Private glue between the scene graph, the actions and the runner (not part of the public API).
#pragma once

namespace engine {

class Engine;
class SceneRunner;

namespace detail {

// The runner that is alive now, nullptr when none exists (also valid while the runner tears its
// scenes down, when its engine is already half gone).
SceneRunner* liveRunner();

// The engine that is alive now, nullptr when none exists. Sprites, buttons and flip-books load their
// pictures from its texture store; a layer keeps it as its services().
Engine* liveEngine();

// True when the action the runner is stepping right now has been stopped from inside its own step
// (its node was removed or its actions were stopped by a callback). Composite actions check this after
// every child step and return at once, so nothing touches a node that is gone.
bool steppingActionStopped();

} // namespace detail
} // namespace engine
