// Autoplayer moves: placeholder until this part of the game is built.
#include "autoplay/Autoplay.h"

namespace autoplay {
std::vector<AutoMove> makingSteps12To18(int) { return {}; }
} // namespace autoplay
