// What the mouse pointer shows: a hand over what a tap would reach now, the arrow elsewhere.
#pragma once

#include "engine/SceneRunner.h"

namespace frontend {

// True when the topmost picture, button or text at `world` (design units) in the running scene can take a
// touch now: a button of an enabled menu that is enabled itself, or anything else whose scene layer listens
// for touches at this moment (its touch gate is open). Backdrops covering most of the screen do not count;
// nothing counts during a fade.
bool touchableAt(engine::SceneRunner& runner, engine::Point world);

} // namespace frontend
