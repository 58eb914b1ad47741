// Autoplayer moves of the making scene's first four steps: the powder pack, the hot water, the whisk and the
// fruit pieces. Each move waits for the stage and the sub-state it needs, then drags or taps by node name.
#include "autoplay/Autoplay.h"
#include "making/Steps.h"

#include <string>

namespace autoplay {

namespace {
const char* const kMaking = "IceCreamMakerClass1";
constexpr int kPieces = 9;
} // namespace

std::vector<AutoMove> makingSteps1To4(int flavour) {
    std::vector<AutoMove> moves = {
        drag("flavourPack", "refrigeratorTrans4")
            .in(kMaking)
            .when("stage", making::stageOf(1))
            .when("packOverBowl", 0)
            .says("step 1: drag the powder pack over the bowl"),
        tap("flavourPack")
            .in(kMaking)
            .when("stage", making::stageOf(1))
            .when("packOverBowl", 1)
            .says("step 1: tap the pack to pour"),
        drag("hotWaterBowl", "refrigeratorTrans4")
            .in(kMaking)
            .when("stage", making::stageOf(2))
            .when("waterOverBowl", 0)
            .says("step 2: drag the hot water over the bowl"),
        tap("hotWaterBowl")
            .in(kMaking)
            .when("stage", making::stageOf(2))
            .when("waterOverBowl", 1)
            .says("step 2: tap to pour"),
        drag("whisk", "whiskZone")
            .in(kMaking)
            .when("stage", making::stageOf(3))
            .when("whiskDone", 0)
            .says("step 3: drag the whisk into the bowl"),
        tap("mixtureBowl")
            .in(kMaking)
            .when("stage", making::stageOf(3))
            .when("whiskDone", 1)
            .says("step 3: put the bowl aside"),
    };
    // Highest index first: under a piece's centre no other piece with a higher index is left on the plate,
    // so the finger always takes the piece it aims at.
    for (int i = kPieces - 1; i >= 0; --i) {
        const std::string piece = "fruitPieces[" + std::to_string(flavour) + "][" + std::to_string(i) + "]";
        moves.push_back(drag(piece, "pieceBowl")
                            .in(kMaking)
                            .when("stage", making::stageOf(4))
                            .when("piecesPlaced", kPieces - 1 - i)
                            .says("step 4: piece " + std::to_string(i) + " into the bowl"));
    }
    return moves;
}

} // namespace autoplay
