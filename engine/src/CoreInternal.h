// Private glue between the scene graph, the actions and the runner (not part of the public API).
#pragma once

namespace engine {

class SceneRunner;

namespace detail {

// The runner that is alive now, nullptr when none exists (also valid while the runner tears its
// scenes down, unlike Engine::current().runner()).
SceneRunner* liveRunner();

// True when the action the runner is stepping right now has been stopped from inside its own step
// (its node was removed or its actions were stopped by a callback). Composite actions check this after
// every child step and return at once, so nothing touches a node that is gone.
bool steppingActionStopped();

} // namespace detail
} // namespace engine
