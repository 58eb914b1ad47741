// The kitchen's steps in one table: for each step of the making scene, the interaction stage that takes its
// touches, the station class that plays it, the test folder and the autoplayer file that cover it, and the
// prefix of its screenshots. The stage numbers, the README's table of steps and the tests read it here.
#pragma once

#include <array>
#include <string_view>

namespace making {

struct Step {
    int number; // the step as the player counts it (1 to 18; no 7: the oven of step 6 holds the bake)
    int stage;  // the making scene's `stage` while the step takes touches
    std::string_view station;  // the class of the station that plays it (in namespace making)
    std::string_view tests;    // the test folder, from the repository's top
    std::string_view autoplay; // the autoplayer's file of its moves, from the repository's top
    std::string_view picture;  // the name of its screenshot, without ".png"
};

inline constexpr std::array<Step, 17> kSteps{{
    {1, 2, "FlavourPowderStation", "tests/making_steps_01_04", "autoplay/src/MakingSteps01To04.cpp",
     "step01-powder"},
    {2, 3, "HotWaterStation", "tests/making_steps_01_04", "autoplay/src/MakingSteps01To04.cpp",
     "step02-water"},
    {3, 4, "WhiskStation", "tests/making_steps_01_04", "autoplay/src/MakingSteps01To04.cpp", "step03-whisk"},
    {4, 5, "FruitPiecesStation", "tests/making_steps_01_04", "autoplay/src/MakingSteps01To04.cpp",
     "step04-pieces"},
    {5, 6, "CondensedMilkStation", "tests/making_steps_05_11", "autoplay/src/MakingSteps05To11.cpp",
     "step05-milk"},
    {6, 7, "OvenStation", "tests/making_steps_05_11", "autoplay/src/MakingSteps05To11.cpp", "step06-oven"},
    {8, 8, "MixtureStation", "tests/making_steps_05_11", "autoplay/src/MakingSteps05To11.cpp",
     "step08-mixture"},
    {9, 9, "ExtractStation", "tests/making_steps_05_11", "autoplay/src/MakingSteps05To11.cpp",
     "step09-extract"},
    {10, 10, "SaltStation", "tests/making_steps_05_11", "autoplay/src/MakingSteps05To11.cpp", "step10-salt"},
    {11, 11, "SecondWhiskStation", "tests/making_steps_05_11", "autoplay/src/MakingSteps05To11.cpp",
     "step11-whisk"},
    {12, 12, "WhippedCreamStation", "tests/making_steps_12_18", "autoplay/src/MakingSteps12To18.cpp",
     "step12-cream"},
    {13, 13, "CreamFoldStation", "tests/making_steps_12_18", "autoplay/src/MakingSteps12To18.cpp",
     "step13-fold"},
    {14, 14, "ElectricMixerStation", "tests/making_steps_12_18", "autoplay/src/MakingSteps12To18.cpp",
     "step14-mixer"},
    {15, 15, "ContainerStation", "tests/making_steps_12_18", "autoplay/src/MakingSteps12To18.cpp",
     "step15-container"},
    {16, 15, "ContainerStation", "tests/making_steps_12_18", "autoplay/src/MakingSteps12To18.cpp",
     "step16-lid"},
    {17, 17, "RefrigeratorStation", "tests/making_steps_12_18", "autoplay/src/MakingSteps12To18.cpp",
     "step17-refrigerator"},
    {18, 18, "ScoopingStation", "tests/making_steps_12_18", "autoplay/src/MakingSteps12To18.cpp",
     "step18-scoop"},
}};

// The row of step `number`, nullptr for a number without one (7, or outside 1 to 18).
constexpr const Step* findStep(int number) {
    for (const Step& s : kSteps)
        if (s.number == number) return &s;
    return nullptr;
}

// The stage of step `number`, at compile time: a number without a row does not compile.
// (It looks the row up by value, not through findStep's pointer: the sanitizers' builds cannot compare a
// pointer with nullptr at compile time.)
consteval int stageOf(int number) {
    for (const Step& s : kSteps)
        if (s.number == number) return s.stage;
    throw "no such step";
}

} // namespace making
