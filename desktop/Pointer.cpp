// The pointer rule: the engine is asked whether a touch at the point would be taken, without delivering it.
#include "Pointer.h"

namespace frontend {

bool touchableAt(const engine::SceneRunner& runner, engine::Point world) {
    return runner.runningScene() && !runner.isFading() && runner.input().wouldTake(world);
}

} // namespace frontend
