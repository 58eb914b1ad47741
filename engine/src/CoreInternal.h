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

} // namespace detail
} // namespace engine
