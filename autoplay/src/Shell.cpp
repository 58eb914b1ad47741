// Autoplayer moves from the launch to the first step: the splash gives way to the home screen by itself,
// play opens the making scene, and once its chooser has come alive the flavour is chosen.
#include "autoplay/Autoplay.h"

namespace autoplay {

namespace {
const char* const kHome = "HelloWorld";
const char* const kMaking = "IceCreamMakerClass1";
} // namespace

std::vector<AutoMove> shellMoves(int flavour) {
    const std::string button = flavour == 7 ? "flavour7Button" : "flavour5Button";
    std::vector<AutoMove> moves;
    // The home screen has no touch gate; its play button is a plain picture that never moves.
    moves.push_back(tap("playButton").in(kHome).noGate().says("home: play"));
    moves.push_back(wait(kChooserDelay).in(kMaking).says("making: wait for the flavour chooser"));
    moves.push_back(tap(button)
                        .in(kMaking)
                        .when("stage", 0)
                        .when("flavour", 0)
                        .noGate()
                        .says(std::string("making: choose flavour ") + (flavour == 7 ? "7" : "5")));
    return moves;
}

} // namespace autoplay
