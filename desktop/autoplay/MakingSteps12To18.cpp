// Autoplayer moves of the making scene's last steps: whipped cream, the pour, the electric mixer, the
// container, the refrigerator, the scoop and the finish button. Each move waits for the stage and the
// sub-state it needs, then drags or taps by node name.
#include "autoplay/Autoplay.h"

#include <string>

namespace autoplay {

namespace {
const char* const kMaking = "IceCreamMakerClass1";

// The mixer interaction of steps 12 and 14: bring it down, carry it into the bowl, switch it on.
void mixerMoves(std::vector<AutoMove>& moves, int stage, const std::string& stateKey,
                const std::string& step) {
    moves.push_back(tap("electricMixer")
                        .in(kMaking)
                        .when("stage", stage)
                        .when(stateKey, 0)
                        .says(step + ": bring the mixer down from the shelf"));
    moves.push_back(drag("electricMixer", "whiskZone")
                        .in(kMaking)
                        .when("stage", stage)
                        .when(stateKey, 1)
                        .says(step + ": carry the mixer into the bowl"));
    moves.push_back(tap("mixerSwitch")
                        .in(kMaking)
                        .when("stage", stage)
                        .when(stateKey, 2)
                        .says(step + ": switch the mixer on"));
}

// A tap on a refrigerator zone in the given fridgeState.
AutoMove fridgeTap(const std::string& node, int state, const std::string& what) {
    return tap(node).in(kMaking).when("stage", 17).when("fridgeState", state).says("step 17: " + what);
}
} // namespace

std::vector<AutoMove> makingSteps12To18(int /*flavour: the last steps ask for the same gestures*/) {
    std::vector<AutoMove> moves;
    mixerMoves(moves, 12, "creamMixerState", "step 12");
    moves.push_back(drag("creamBowl", "refrigeratorTrans4")
                        .in(kMaking)
                        .when("stage", 13)
                        .when("creamOverBowl", 0)
                        .says("step 13: drag the whipped cream over the mixture"));
    moves.push_back(
        tap("creamBowl").in(kMaking).when("stage", 13).when("creamOverBowl", 1).says("step 13: tap to pour"));
    mixerMoves(moves, 14, "mixerState", "step 14");

    moves.push_back(tap("closedContainer")
                        .in(kMaking)
                        .when("stage", 15)
                        .when("containerState", 0)
                        .says("step 15: take the lid off the container"));
    // One touch arms the bowl and carries it over the container.
    moves.push_back(drag("mixedBowl", "refrigeratorTrans4")
                        .in(kMaking)
                        .when("stage", 15)
                        .when("containerState", 1)
                        .says("step 15: carry the mixed bowl over the container"));
    moves.push_back(tap("mixedBowl")
                        .in(kMaking)
                        .when("stage", 15)
                        .when("containerState", 3)
                        .says("step 15: tap to pour"));
    // The lid lies mostly left of the screen; its right end reaches x 75.
    moves.push_back(tap("containerLid")
                        .by(160, 0)
                        .in(kMaking)
                        .when("stage", 15)
                        .when("containerState", 4)
                        .says("step 16: tap the lid to close the container"));

    moves.push_back(fridgeTap("fridgeDoorZone", 0, "open the refrigerator"));
    moves.push_back(fridgeTap("freezerDoorZone", 1, "open the freezer"));
    moves.push_back(drag("openContainer", "freezerInsideZone")
                        .in(kMaking)
                        .when("stage", 17)
                        .when("fridgeState", 2)
                        .says("step 17: put the container into the freezer"));
    moves.push_back(fridgeTap("freezerInsideZone", 3, "close the freezer"));
    moves.push_back(fridgeTap("fridgeOpenDoorZone", 4, "close the refrigerator and wait"));
    moves.push_back(fridgeTap("fridgeDoorZone", 5, "open the refrigerator again"));
    moves.push_back(fridgeTap("freezerDoorZone", 6, "open the freezer again"));
    moves.push_back(fridgeTap("containerInFreezer", 7, "take the container out"));
    moves.push_back(fridgeTap("containerLid", 8, "tap the lid"));

    moves.push_back(drag("scoopSpoon", "openContainer")
                        .in(kMaking)
                        .when("stage", 18)
                        .when("scoopState", 0)
                        .says("step 18: drag the scoop onto the container"));
    // After the scooping only a move hands the loaded scoop over; then it is carried to the bowl.
    moves.push_back(drag("servingBowl", "servingBowl")
                        .by(-40, 0)
                        .in(kMaking)
                        .when("stage", 18)
                        .when("scoopState", 1)
                        .says("step 18: move to take the loaded scoop"));
    moves.push_back(drag("servingBowl", "servingBowl")
                        .in(kMaking)
                        .when("stage", 18)
                        .when("scoopState", 2)
                        .says("step 18: carry the loaded scoop over the serving bowl"));
    moves.push_back(tap("servingBowl")
                        .in(kMaking)
                        .when("stage", 18)
                        .when("scoopState", 2)
                        .says("step 18: tap to drop the ice ball"));
    moves.push_back(tap("finishButton")
                        .in(kMaking)
                        .when("stage", 18)
                        .when("scoopState", 3)
                        .says("step 18: tap the finish button"));
    return moves;
}

} // namespace autoplay
