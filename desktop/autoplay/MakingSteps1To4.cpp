// Autoplayer moves: placeholder until this part of the game is built.
#include "autoplay/Autoplay.h"

namespace autoplay {
std::vector<AutoMove> makingSteps1To4(int) { return {}; }
} // namespace autoplay
