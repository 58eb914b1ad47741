// What the mouse pointer shows: a hand over what a touch would act on now, the arrow elsewhere.
#pragma once

#include "engine/SceneRunner.h"

namespace frontend {

// True when a touch going down at `world` (design units) in the running scene would be acted on now: the
// scene's listeners and their touch checks decide (the object to drag, the button, the door to tap),
// without a touch being delivered. Nothing counts during a fade.
bool touchableAt(const engine::SceneRunner& runner, engine::Point world);

} // namespace frontend
