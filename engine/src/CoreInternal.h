// Private glue between the scene graph, the actions and the director (not part of the public API).
#pragma once

namespace engine {

class Director;

namespace detail {

// The director that is alive now, nullptr when none exists (also valid while the director tears its
// scenes down, unlike Engine::current().director()).
Director* liveDirector();

// True when the action the director is stepping right now has been stopped from inside its own step
// (its node was removed or its actions were stopped by a callback). Composite actions check this after
// every child step and return at once, so nothing touches a node that is gone.
bool steppingActionStopped();

} // namespace detail
} // namespace engine
