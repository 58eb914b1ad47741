// Private glue between the scene graph, the actions and the runner (not part of the public API).
#pragma once

#include <string>

namespace engine {

class Engine;
class SceneRunner;

namespace detail {

// A mistake in the code that uses the engine (never one of the player or of a file): debug builds stop
// the process with `what`; release builds write it as a log line and the caller goes on safely.
void programmingError(const std::string& what);

// True when the action the runner is stepping right now has been stopped from inside its own step
// (its node was removed or its actions were stopped by a callback). Composite actions check this after
// every child step and return at once, so nothing touches a node that is gone.
bool steppingActionStopped();

} // namespace detail
} // namespace engine
