// Autoplayer moves of the making scene's last steps: whipped cream, the pour, the electric mixer, the
// container, the refrigerator, the scoop and the finish button. Each move waits for the stage and the
// sub-state it needs, then drags or taps by node name.
#include "autoplay/StepMoves.h"
#include "making/Steps.h"

namespace autoplay {

namespace {

using making::stageOf;

// The last steps ask for the same gestures for both flavours.
// kind, node, drag target, stage, sub-state, value, what it does (then an offset).
const StepMove kMoves[] = {
    // step 12: the mixer comes down, goes into the bowl and is switched on (as in step 14)
    {kTap, "electricMixer", "", stageOf(12), "creamMixerState", 0,
     "step 12: bring the mixer down from the shelf"},
    {kDrag, "electricMixer", "whiskZone", stageOf(12), "creamMixerState", 1,
     "step 12: carry the mixer into the bowl"},
    {kTap, "mixerSwitch", "", stageOf(12), "creamMixerState", 2, "step 12: switch the mixer on"},
    // step 13
    {kDrag, "creamBowl", "refrigeratorTrans4", stageOf(13), "creamOverBowl", 0,
     "step 13: drag the whipped cream over the mixture"},
    {kTap, "creamBowl", "", stageOf(13), "creamOverBowl", 1, "step 13: tap to pour"},
    // step 14
    {kTap, "electricMixer", "", stageOf(14), "mixerState", 0, "step 14: bring the mixer down from the shelf"},
    {kDrag, "electricMixer", "whiskZone", stageOf(14), "mixerState", 1,
     "step 14: carry the mixer into the bowl"},
    {kTap, "mixerSwitch", "", stageOf(14), "mixerState", 2, "step 14: switch the mixer on"},
    // steps 15 and 16, stage 15; one touch arms the bowl and carries it over the container
    {kTap, "closedContainer", "", stageOf(15), "containerState", 0,
     "step 15: take the lid off the container"},
    {kDrag, "mixedBowl", "refrigeratorTrans4", stageOf(15), "containerState", 1,
     "step 15: carry the mixed bowl over the container"},
    {kTap, "mixedBowl", "", stageOf(15), "containerState", 3, "step 15: tap to pour"},
    // The lid lies mostly left of the screen; its right end reaches x 75.
    {kTap,
     "containerLid",
     "",
     stageOf(16),
     "containerState",
     4,
     "step 16: tap the lid to close the container",
     {160, 0}},
    // step 17
    {kTap, "fridgeDoorZone", "", stageOf(17), "fridgeState", 0, "step 17: open the refrigerator"},
    {kTap, "freezerDoorZone", "", stageOf(17), "fridgeState", 1, "step 17: open the freezer"},
    {kDrag, "openContainer", "freezerInsideZone", stageOf(17), "fridgeState", 2,
     "step 17: put the container into the freezer"},
    {kTap, "freezerInsideZone", "", stageOf(17), "fridgeState", 3, "step 17: close the freezer"},
    {kTap, "fridgeOpenDoorZone", "", stageOf(17), "fridgeState", 4,
     "step 17: close the refrigerator and wait"},
    {kTap, "fridgeDoorZone", "", stageOf(17), "fridgeState", 5, "step 17: open the refrigerator again"},
    {kTap, "freezerDoorZone", "", stageOf(17), "fridgeState", 6, "step 17: open the freezer again"},
    {kTap, "containerInFreezer", "", stageOf(17), "fridgeState", 7, "step 17: take the container out"},
    {kTap, "containerLid", "", stageOf(17), "fridgeState", 8, "step 17: tap the lid"},
    // step 18; after the scooping only a move hands the loaded scoop over, then it is carried to
    // the bowl
    {kDrag, "scoopSpoon", "openContainer", stageOf(18), "scoopState", 0,
     "step 18: drag the scoop onto the container"},
    {kDrag,
     "servingBowl",
     "servingBowl",
     stageOf(18),
     "scoopState",
     1,
     "step 18: move to take the loaded scoop",
     {-40, 0}},
    {kDrag, "servingBowl", "servingBowl", stageOf(18), "scoopState", 2,
     "step 18: carry the loaded scoop over the serving bowl"},
    {kTap, "servingBowl", "", stageOf(18), "scoopState", 2, "step 18: tap to drop the ice ball"},
    {kTap, "finishButton", "", stageOf(18), "scoopState", 3, "step 18: tap the finish button"},
};

} // namespace

std::vector<AutoMove> makingSteps12To18(int) {
    std::vector<AutoMove> moves;
    addStepMoves(moves, kMoves);
    return moves;
}

} // namespace autoplay
