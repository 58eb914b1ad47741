// Autoplayer moves of the making scene's steps 5 to 11: the condensed milk, the oven (door, bowl in, door,
// switch, the bake, door, bowl out, door), the mixture, the extract (bottle, cap, pour), the salt and the
// whisk. Each move waits for the stage and the sub-state it needs, then drags or taps by node name.
#include "autoplay/StepMoves.h"
#include "making/Steps.h"

namespace autoplay {

namespace {

using making::stageOf;

// The moves are the same for both flavours: only the pictures and the hints differ.
// kind, node, drag target, stage, sub-state, value, what it does (then an offset and a second condition).
const StepMove kMoves[] = {
    // step 5
    {kDrag, "condensedMilkBowl", "refrigeratorTrans4", stageOf(5), "milkReady", 0,
     "step 5: drag the condensed milk over the bowl"},
    {kTap, "condensedMilkBowl", "", stageOf(5), "milkReady", 1, "step 5: tap to pour"},
    // step 6
    {kTap, "ovenDoorZone", "", stageOf(6), "ovenState", 0, "step 6: open the oven door"},
    {kDrag, "ovenBowl", "ovenInsideZone", stageOf(6), "ovenState", 1, "step 6: carry the bowl into the oven"},
    {kTap,
     "ovenOpenDoorZone",
     "",
     stageOf(6),
     "ovenState",
     2,
     "step 6: close the door on the bowl",
     {},
     "ovenClosedWithBowl",
     0},
    {kTap,
     "ovenButton",
     "",
     stageOf(6),
     "ovenState",
     2,
     "step 6: switch the oven on",
     {},
     "ovenClosedWithBowl",
     1},
    {kTap,
     "ovenDoorZone",
     "",
     stageOf(6),
     "ovenState",
     3,
     "step 6: open the door after the bake",
     {},
     "bakingDone",
     1},
    {kDrag,
     "bowlInOven",
     "",
     stageOf(6),
     "ovenState",
     4,
     "step 6: take the baked bowl out to the table",
     {-400, -20}},
    {kTap, "ovenOpenDoorZone", "", stageOf(6), "ovenState", 6, "step 6: close the empty oven"},
    // step 8
    {kDrag, "mixtureBowl", "refrigeratorTrans4", stageOf(8), "mixtureReady", 0,
     "step 8: drag the mixture over the baked bowl"},
    {kTap, "mixtureBowl", "", stageOf(8), "mixtureReady", 1, "step 8: tap to pour"},
    // step 9
    {kTap, "extractBottle", "", stageOf(9), "extractState", 0, "step 9: bring the extract bottle down"},
    {kTap, "extractCap", "", stageOf(9), "extractState", 1, "step 9: take the cap off"},
    {kDrag, "extractBottle", "refrigeratorTrans4", stageOf(9), "extractState", 2,
     "step 9: carry the bottle over the bowl"},
    {kTap, "extractBottle", "", stageOf(9), "extractState", 3, "step 9: tap to pour"},
    // step 10
    {kTap, "saltShaker", "", stageOf(10), "saltState", 0, "step 10: bring the salt down"},
    {kDrag, "saltShaker", "refrigeratorTrans4", stageOf(10), "saltState", 2,
     "step 10: carry the salt over the bowl"},
    {kTap, "saltShaker", "", stageOf(10), "saltState", 3, "step 10: sprinkle the salt"},
    // step 11
    {kDrag, "whisk", "whiskZone", stageOf(11), "whiskState", 0, "step 11: drag the whisk into the bowl"},
    {kTap, "whiskBowl", "", stageOf(11), "whiskState", 1, "step 11: put the bowl aside"},
};

} // namespace

std::vector<AutoMove> makingSteps5To11(int) {
    std::vector<AutoMove> moves;
    addStepMoves(moves, kMoves);
    return moves;
}

} // namespace autoplay
