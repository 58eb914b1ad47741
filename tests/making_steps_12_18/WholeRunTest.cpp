// A whole making run for each flavour, from the flavour button to the decoration scene, played by the
// autoplayer's moves through the real input path.
#include "LateSteps.h"

using late::LateStepsTest;

namespace {

// The waits of steps 12 to 18 that no player can shorten, in seconds: the opening slides and descents until
// the gate opens, the 6 s mixer runs, the pours, the 7 s freezing and the scooping.
constexpr double kStep12 = 1.35 + 0.8 + 6.0;
constexpr double kStep13 = 0.6 + 3.3;
constexpr double kStep14 = 0.45 + 0.8 + 6.0;
constexpr double kSteps15And16 = 0.5 + 0.8 + 3.15 + 0.5;
constexpr double kStep17 = 0.5 + 7.0;
constexpr double kStep18 = 0.42 + 0.9 + 0.6;

class WholeRunTest : public LateStepsTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeRunTest, PlaysFromTheFlavourChoiceToTheDecorationScene) {
    const int flavour = GetParam();
    h.wait(1.7);
    h.tapNode(flavour == 5 ? "flavour5Button" : "flavour7Button");
    ASSERT_EQ(h.num("flavour"), flavour);
    const double chosenAt = h.runner().sceneTime();

    std::vector<autoplay::AutoMove> moves = autoplay::makingSteps1To4(flavour);
    for (auto* part : {&autoplay::makingSteps5To11, &autoplay::makingSteps12To18})
        for (auto& m : part(flavour))
            moves.push_back(m);

    double step12At = -1.0;
    play(moves, [&] {
        if (step12At < 0 && h.num("stage") == 12) step12At = h.runner().sceneTime();
        return h.sceneClass() == "IceCreamMakerClass2";
    });
    ASSERT_EQ(h.sceneClass(), "IceCreamMakerClass2");
    EXPECT_EQ(flavour_global, flavour) << "the flavour reaches the decoration scene through the global";

    const double total = h.runner().sceneTime() - chosenAt;
    const double lastSteps = h.runner().sceneTime() - step12At;
    RecordProperty("gameSecondsFromChoice", std::to_string(total));
    RecordProperty("gameSecondsOfSteps12To18", std::to_string(lastSteps));
    ASSERT_GE(step12At, 0.0) << "stage 12 was never seen";
    EXPECT_GE(lastSteps, kStep12 + kStep13 + kStep14 + kSteps15And16 + kStep17 + kStep18 - 1e-6)
        << "a timed phase of steps 12 to 18 ended early";
    EXPECT_GT(total, lastSteps);
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, WholeRunTest, ::testing::Values(5, 7), late::flavourName);

} // namespace
