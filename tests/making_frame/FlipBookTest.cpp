// Flip-books: length, frame order with repeated names, the kept last frame, moves left running; the sound
// rule and the water sound.
#include "MakingDriver.h"

#include <algorithm>

using making_test::design;
using making_test::MakingTest;
using making_test::near;

// Both ends of the range are included, so 2 to 4 gives three names. A range whose start lies after
// its end gives an empty list.
TEST_F(MakingTest, FrameRangeNamesEveryFrameWithoutLeadingZeros) {
    EXPECT_EQ(making::frameRange("fuzzypeach_water_mixer", 2, 4),
              (std::vector<std::string>{"fuzzypeach_water_mixer2.png", "fuzzypeach_water_mixer3.png",
                                        "fuzzypeach_water_mixer4.png"}));
    EXPECT_TRUE(making::frameRange("x", 3, 2).empty());
}

TEST_F(MakingTest, FlipBookShowsEachFrameForItsDelayAndKeepsTheLast) {
    // The time counts in seconds from the start of the flip-book. Probes must be listed in rising
    // order, because the clock only runs forward between them.
    struct Probe {
        double at;
        const char* image;
    };
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        float delay;
        std::vector<Probe> probes;
        double ends; // seconds until the action has finished
    };
    // Frame 22 ends the first range and starts the second, so the list has 25 names with 22 twice
    // in a row. At 0.1 s each, 22 shows from 2.1 to 2.3 s, 23 follows until 2.4 s, and the whole
    // takes 2.5 s.
    auto chocolate = making::frameRange("choclate_flavour", 1, 22);
    for (auto& f : making::frameRange("choclate_flavour", 22, 24))
        chocolate.push_back(f);
    // The probes avoid the moments when the picture changes. With 0.1 s frames, 1.25 s falls in
    // the thirteenth frame (1.2 to 1.3 s); with 0.15 s frames, 2.2 s falls in the fifteenth (2.1
    // to 2.25 s).
    const Case cases[] = {
        {"24 frames at 0.1 s",
         making::frameRange("fuzzypeach_flavour", 1, 24),
         0.1f,
         {{0.05, "fuzzypeach_flavour1.png"},
          {1.25, "fuzzypeach_flavour13.png"},
          {2.35, "fuzzypeach_flavour24.png"}},
         2.4},
        {"a name twice in a row holds for two delays",
         chocolate,
         0.1f,
         {{2.15, "choclate_flavour22.png"},
          {2.25, "choclate_flavour22.png"},
          {2.35, "choclate_flavour23.png"},
          {2.45, "choclate_flavour24.png"}},
         2.5},
        {"15 frames at 0.15 s",
         making::frameRange("choclate_water_mixer", 1, 15),
         0.15f,
         {{0.16, "choclate_water_mixer2.png"}, {2.2, "choclate_water_mixer15.png"}},
         2.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        making::Kitchen* s = kitchen();
        ASSERT_NE(s, nullptr);
        engine::Sprite* target = sprite("powderBowl");
        // All cases use the same sprite, so whatever still runs on it is stopped first; otherwise
        // the action counts below would include it. Place and scale are set to known values so
        // that the end of the case can show the flip-book left them alone.
        target->stopActions();
        target->setPosition(design(300, 300));
        target->setScale(0.5f);
        s->playFlipBook(target, c.frames, c.delay);
        mark();
        double last = 0;
        for (const Probe& p : c.probes) {
            until(p.at);
            last = p.at;
            EXPECT_EQ(target->imageFile(), p.image) << "at " << p.at << " s";
        }
        // Two frames before the end the action must still run. The maximum keeps the clock from
        // being asked to go back before the last probe; in the second case 2.5 s less two frames
        // is about 2.467 s, already past the probe at 2.45 s.
        until(std::max(last, c.ends - 2.0 / 60.0));
        EXPECT_EQ(target->runningActions(), 1u) << "still playing just before its end";
        // One frame of slack lets the action finish even if its end falls between two frames.
        until(std::max(last, c.ends + 1.0 / 60.0));
        EXPECT_EQ(target->runningActions(), 0u) << "over after frames x delay";
        EXPECT_EQ(target->imageFile(), c.frames.back());
        until(c.ends + 1.0);
        EXPECT_EQ(target->imageFile(), c.frames.back()) << "the last frame stays";
        EXPECT_TRUE(near(target->position(), design(300, 300)));
        EXPECT_FLOAT_EQ(target->scaleX(), 0.5f);
    }
}

TEST_F(MakingTest, FlipBookLeavesAMoveOnTheSameSpriteRunning) {
    making::Kitchen* s = kitchen();
    ASSERT_NE(s, nullptr);
    engine::Sprite* target = sprite("mixtureBowl");
    target->setPosition(design(100, 100));
    // The slide takes 1 s and the flip-book only 0.3 s, so the book ends while the sprite is still
    // moving. If starting it stopped other actions, the sprite would never arrive at 500.
    target->run(engine::slideTo(1.0f, design(500, 100)));
    s->playFlipBook(target, making::frameRange("choclate_water_mixer", 1, 3), 0.1f);
    h.wait(1.1);
    EXPECT_TRUE(near(target->position(), design(500, 100)));
    EXPECT_EQ(target->imageFile(), "choclate_water_mixer3.png");
}

TEST_F(MakingTest, SwapImageKeepsPlacementAndShowsTheNewPicture) {
    making::Kitchen* s = kitchen();
    ASSERT_NE(s, nullptr);
    engine::Sprite* target = sprite("flavourPack");
    target->setPosition(design(200, 210));
    target->setRotation(30.0f);
    target->setScale(0.7f);
    // The sprite is hidden on purpose: a swap must not make it visible again. The depth checked at
    // the end is not set here; it is the one the scene gave the sprite.
    target->setVisible(false);
    s->swapImage(target, "pack7.png");
    EXPECT_EQ(target->imageFile(), "pack7.png");
    EXPECT_TRUE(near(target->position(), design(200, 210)));
    EXPECT_FLOAT_EQ(target->rotation(), 30.0f);
    EXPECT_FLOAT_EQ(target->scaleX(), 0.7f);
    EXPECT_FALSE(target->isVisible());
    EXPECT_EQ(target->z(), 1);
}

TEST_F(MakingTest, SoundRulePlaysOnlyWhileSoundIsOn) {
    making::Kitchen* s = kitchen();
    ASSERT_NE(s, nullptr);
    auto& sound = h.engine().sound();
    auto played = [&](const std::string& file) {
        const auto& files = sound.playedFiles();
        return std::count(files.begin(), files.end(), file);
    };
    // The switch is a global and not part of the scene, which is why the test turns it back on at
    // its end.
    check = 0;
    s->soundAction();
    EXPECT_EQ(played("woter.mp3"), 0) << "sound off: the effect is unloaded, not played";
    check = 1;
    s->soundAction();
    EXPECT_EQ(played("woter.mp3"), 1);
    // The list must not be empty before its last entry is read, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(sound.liveEffects().empty());
    EXPECT_FALSE(sound.liveEffects().back().loop);
    check = 0;
    // The copy started by the second soundAction is the one that has to disappear from the live
    // effects here.
    s->playSound("woter.mp3");
    EXPECT_TRUE(std::none_of(sound.liveEffects().begin(), sound.liveEffects().end(),
                             [](const engine::LiveEffect& e) { return e.file == "woter.mp3"; }))
        << "turning the sound off unloads the playing copy";
    check = 1;
}
