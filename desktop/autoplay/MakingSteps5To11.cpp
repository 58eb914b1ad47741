// Autoplayer moves of the making scene's steps 5 to 11: the condensed milk, the oven (door, bowl in, door,
// switch, the bake, door, bowl out, door), the mixture, the extract (bottle, cap, pour), the salt and the
// whisk. Each move waits for the stage and the sub-state it needs, then drags or taps by node name.
#include "autoplay/Autoplay.h"

namespace autoplay {

namespace {
const char* const kMaking = "IceCreamMakerClass1";
} // namespace

// The moves are the same for both flavours: only the pictures and the hints differ.
std::vector<AutoMove> makingSteps5To11(int) {
    return {
        // step 5, stage 6
        drag("condensedMilkBowl", "refrigeratorTrans4")
            .in(kMaking)
            .when("stage", 6)
            .when("milkReady", 0)
            .says("step 5: drag the condensed milk over the bowl"),
        tap("condensedMilkBowl")
            .in(kMaking)
            .when("stage", 6)
            .when("milkReady", 1)
            .says("step 5: tap to pour"),
        // step 6, stage 7
        tap("ovenDoorZone")
            .in(kMaking)
            .when("stage", 7)
            .when("ovenState", 0)
            .says("step 6: open the oven door"),
        drag("ovenBowl", "ovenInsideZone")
            .in(kMaking)
            .when("stage", 7)
            .when("ovenState", 1)
            .says("step 6: carry the bowl into the oven"),
        tap("ovenOpenDoorZone")
            .in(kMaking)
            .when("stage", 7)
            .when("ovenState", 2)
            .when("ovenClosedWithBowl", 0)
            .says("step 6: close the door on the bowl"),
        tap("ovenButton")
            .in(kMaking)
            .when("stage", 7)
            .when("ovenState", 2)
            .when("ovenClosedWithBowl", 1)
            .says("step 6: switch the oven on"),
        tap("ovenDoorZone")
            .in(kMaking)
            .when("stage", 7)
            .when("ovenState", 3)
            .when("bakingDone", 1)
            .says("step 6: open the door after the bake"),
        drag("bowlInOven", "")
            .by(-400, -20)
            .in(kMaking)
            .when("stage", 7)
            .when("ovenState", 4)
            .says("step 6: take the baked bowl out to the table"),
        tap("ovenOpenDoorZone")
            .in(kMaking)
            .when("stage", 7)
            .when("ovenState", 6)
            .says("step 6: close the empty oven"),
        // step 8, stage 8
        drag("mixtureBowl", "refrigeratorTrans4")
            .in(kMaking)
            .when("stage", 8)
            .when("mixtureReady", 0)
            .says("step 8: drag the mixture over the baked bowl"),
        tap("mixtureBowl").in(kMaking).when("stage", 8).when("mixtureReady", 1).says("step 8: tap to pour"),
        // step 9, stage 9
        tap("extractBottle")
            .in(kMaking)
            .when("stage", 9)
            .when("extractState", 0)
            .says("step 9: bring the extract bottle down"),
        tap("extractCap")
            .in(kMaking)
            .when("stage", 9)
            .when("extractState", 1)
            .says("step 9: take the cap off"),
        drag("extractBottle", "refrigeratorTrans4")
            .in(kMaking)
            .when("stage", 9)
            .when("extractState", 2)
            .says("step 9: carry the bottle over the bowl"),
        tap("extractBottle").in(kMaking).when("stage", 9).when("extractState", 3).says("step 9: tap to pour"),
        // step 10, stage 10
        tap("saltShaker")
            .in(kMaking)
            .when("stage", 10)
            .when("saltState", 0)
            .says("step 10: bring the salt down"),
        drag("saltShaker", "refrigeratorTrans4")
            .in(kMaking)
            .when("stage", 10)
            .when("saltState", 2)
            .says("step 10: carry the salt over the bowl"),
        tap("saltShaker")
            .in(kMaking)
            .when("stage", 10)
            .when("saltState", 3)
            .says("step 10: sprinkle the salt"),
        // step 11, stage 11
        drag("whisk", "whiskZone")
            .in(kMaking)
            .when("stage", 11)
            .when("whiskState", 0)
            .says("step 11: drag the whisk into the bowl"),
        tap("whiskBowl")
            .in(kMaking)
            .when("stage", 11)
            .when("whiskState", 1)
            .says("step 11: put the bowl aside"),
    };
}

} // namespace autoplay
