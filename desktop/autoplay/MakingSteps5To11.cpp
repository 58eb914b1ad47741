// Autoplayer moves: placeholder until this part of the game is built.
#include "autoplay/Autoplay.h"

namespace autoplay {
std::vector<AutoMove> makingSteps5To11(int) { return {}; }
} // namespace autoplay
