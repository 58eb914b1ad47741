// Trips to the background and back at every point of a whole game of each flavour: before every autoplayer
// move, in the middle of every scene fade and during the splash. While in the background scene time stands
// still and nothing changes; afterwards the scene, its timers, actions and published state are as they were,
// and the game plays on to the end.
#include "Play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Everything a trip to the background must leave alone, one line per fact.
std::vector<std::string> snapshot(rel::Game& game) {
    std::vector<std::string> lines;
    engine::SceneRunner& d = game.h.runner();
    std::ostringstream head;
    head << "scene " << game.h.sceneClass() << " time " << d.sceneTime() << " timers "
         << d.pendingTimerCount() << " actions " << d.runningActionCount() << " fade " << d.isFading()
         << " darkness " << d.fadeDarkness() << " textures " << game.h.engine().textures().count()
         << " music " << game.h.engine().sound().musicFile() << " touchDown " << d.input().isTouchDown();
    lines.push_back(head.str());
    const engine::Inspector state = game.h.state();
    for (const auto& [key, value] : state.values()) {
        std::ostringstream s;
        s << "state " << key << " = ";
        std::visit([&](const auto& v) { s << v; }, value);
        lines.push_back(s.str());
    }
    rel::forEachNode(d.runningScene(), [&](engine::Node* n) {
        std::ostringstream s;
        s << "node " << n->name() << " " << n->className() << " at " << n->x() << "," << n->y() << " scale "
          << n->scaleX() << "," << n->scaleY() << " rot " << n->rotation() << " visible " << n->isVisible()
          << " opacity " << static_cast<int>(n->opacity()) << " image " << n->imageFile() << " actions "
          << n->runningActions();
        lines.push_back(s.str());
    });
    return lines;
}

// "" when equal, else the first line that differs.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(nothing)";
        const std::string y = i < b.size() ? b[i] : "(nothing)";
        if (x != y) return "before: " + x + "\n after: " + y;
    }
    return {};
}

// Sends the game to the background for `seconds` of frames, checking each frame that time stands still and
// nothing changes, then brings it back; adds a failure naming `where` for every difference.
void tripToBackground(rel::Game& game, const std::string& where, double seconds = 2.0) {
    const std::vector<std::string> before = snapshot(game);
    const double time = game.h.runner().sceneTime();
    game.background();
    EXPECT_TRUE(game.h.runner().isPaused()) << where;
    for (auto& e : game.h.engine().sound().liveEffects())
        EXPECT_TRUE(e.paused) << where << ": effect " << e.file << " still plays in the background";
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        game.h.step();
        if (game.h.runner().sceneTime() != time) {
            ADD_FAILURE() << where << ": scene time ran in the background";
            break;
        }
    }
    const std::string inBackground = firstDifference(before, snapshot(game));
    EXPECT_EQ(inBackground, "") << where << ": the game changed while in the background";
    game.foreground();
    EXPECT_FALSE(game.h.runner().isPaused()) << where;
    const std::string afterwards = firstDifference(before, snapshot(game));
    EXPECT_EQ(afterwards, "") << where << ": the game is not as it was after coming back";
}

class EveryStageTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryStageTest, BackgroundAndForegroundBeforeEveryMoveAndDuringEveryFade) {
    const int flavour = GetParam();
    rel::Game game;
    ASSERT_TRUE(game.launch());

    // The splash: its one-second timer must not run in the background.
    game.h.wait(0.5);
    tripToBackground(game, "splash", 3.0);
    game.h.wait(0.45);
    EXPECT_EQ(game.h.sceneClass(), "SplashScreen") << "the splash left early: background time was counted";
    game.h.wait(0.1);
    EXPECT_EQ(game.h.sceneClass(), "HelloWorld");

    std::set<std::string> seen;
    std::string lastKey;
    bool lastFading = false;
    int trips = 0, heldTrips = 0, heldFrames = 0;
    const std::string failure = game.play(autoplay::wholeGame(flavour), [&] {
        const bool fading = game.h.runner().isFading();
        const double stage = game.h.num("stage");
        const std::string key =
            game.h.sceneClass() +
            (std::isnan(stage) ? "" : " stage " + std::to_string(static_cast<int>(stage)));
        if (fading && !lastFading) {
            // Half way into the fade.
            game.h.steps(3);
            tripToBackground(game, "fade after " + lastKey, 1.0);
            ++trips;
        } else if (game.h.runner().input().isTouchDown()) {
            // Ten frames into every drag, with the finger still down.
            if (++heldFrames == 10) {
                tripToBackground(game, "holding a drag in " + key, 0.5);
                ++heldTrips;
            }
        } else if (!fading && key != lastKey) {
            tripToBackground(game, key);
            seen.insert(key);
            ++trips;
            lastKey = key;
        }
        lastFading = game.h.runner().isFading();
        if (!game.h.runner().input().isTouchDown()) heldFrames = 0;
    });
    EXPECT_EQ(failure, "") << "the game did not play on after the trips";
    EXPECT_EQ(game.h.sceneClass(), "IceCreamMakerClass1");

    // Every making stage and the decoration scene were visited.
    for (int stage : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18})
        EXPECT_TRUE(seen.count("IceCreamMakerClass1 stage " + std::to_string(stage)))
            << "no trip at making stage " << stage;
    bool decoration = false;
    for (const std::string& s : seen)
        decoration = decoration || s.rfind("IceCreamMakerClass2", 0) == 0;
    EXPECT_TRUE(decoration) << "no trip in the decoration scene";
    EXPECT_TRUE(seen.count("HelloWorld")) << "no trip on the home screen";
    EXPECT_GT(heldTrips, 0) << "no drag was held long enough for a trip";
    RecordProperty("trips", trips);
    RecordProperty("tripsWithTheFingerDown", heldTrips);
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, EveryStageTest, ::testing::Values(5, 7), rel::flavourName);

} // namespace
