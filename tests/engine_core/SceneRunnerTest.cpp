// Scene changes (at once and through a fade), the engine object, the platform seam and inspection.
#include "CoreFixture.h"

#include <nlohmann/json.hpp>

using namespace engine;
using coretest::CoreTest;
using coretest::ProbeLayer;
using nlohmann::json;

class SceneRunnerTest : public CoreTest {
protected:
    // Each probe scene gets the address of one of these counters and raises it when it is
    // destroyed, which lets a test pin down the moment a scene goes.
    int oldDestroyed = 0;
    int newDestroyed = 0;
    // Layer of the scene nextScene built last. It owns nothing and is only good while that scene
    // lives.
    ProbeLayer* incoming = nullptr;

    // Replaces the fixture's first scene with one that counts its destruction, and builds the next one.
    void SetUp() override {
        ProbeLayer* first = nullptr;
        runner().replace(coretest::probeScene(h.engine(), &first, &oldDestroyed));
        h.step();
        // The layer the base fixture set up went with the scene just replaced, so the pointer has
        // to move to the new one before a test uses it.
        layer = first;
        ASSERT_EQ(runner().runningScene()->layer(), first);
    }
    // A further call overwrites incoming and counts into the same newDestroyed.
    std::unique_ptr<Scene> nextScene() { return coretest::probeScene(h.engine(), &incoming, &newDestroyed); }
    // A claiming handler on `node` that records "<tag>" on began.
    void listen(Node* node, const std::string& tag, std::vector<std::string>& log) {
        auto l = std::make_unique<TouchHandler>();
        // The comma expression records the tag first and then returns true, which claims the
        // touch.
        l->onDown = [&log, tag](Touch*) { return log.push_back(tag), true; };
        runner().input().add(std::move(l), node);
    }
};

TEST_F(SceneRunnerTest, ReplaceFromATimerWaitsUntilTheStepReturns) {
    bool laterTimerRan = false;
    layer->callAfter(0.1f, [this] {
        // Called from inside a step, so the change is only noted here. Destroying the scene at
        // once would pull the layer away from under the timer that is running.
        runner().replace(nextScene());
        // Still safe to use the old layer: it is destroyed only after the step.
        EXPECT_EQ(runner().runningScene()->layer(), layer);
        layer->events.push_back("still here");
        EXPECT_EQ(oldDestroyed, 0);
    });
    // Due in the same frame as the timer that replaces the scene, and set after it, so it shows
    // whether the remaining timers still get their turn.
    layer->callAfter(0.1f, [&] { laterTimerRan = true; });
    // Six steps of 1/60 s make up the 0.1 s, so both timers fire in the last one.
    h.steps(6);
    EXPECT_TRUE(laterTimerRan) << "an immediate replace lets the rest of the frame finish";
    EXPECT_EQ(oldDestroyed, 1);
    EXPECT_EQ(newDestroyed, 0);
    EXPECT_EQ(runner().runningScene()->layer(), incoming);
    // The old scene's timers must go with it, or one could later call into a destroyed layer.
    EXPECT_EQ(runner().pendingTimerCount(), 0u);
}

TEST_F(SceneRunnerTest, ReplaceFromAButtonCallbackAppliesAfterTheTouch) {
    auto item = ImageButton::make(h.engine(), "go.png", "go.png", [this](ImageButton* self) {
        runner().replace(nextScene());
        self->setPressed(true); // the button is still alive here
    });
    layer->add(ButtonRow::make(h.engine(), std::move(item)))->setPosition(100, 100);
    h.down(100, 100);
    // No step follows the release, so the checks below show that the change is applied at the end
    // of the touch itself.
    h.up(100, 100);
    EXPECT_EQ(oldDestroyed, 1) << "applied when the touch dispatch returned";
    EXPECT_EQ(runner().runningScene()->layer(), incoming);
    EXPECT_EQ(runner().input().touchHandlerCount(), 0u);
}

TEST_F(SceneRunnerTest, ReplacingTwiceInOneCallbackKeepsTheLastScene) {
    int firstDestroyed = 0;
    ProbeLayer* dropped = nullptr;
    // A delay of zero is due in the very next step, which puts both calls inside one callback.
    layer->callAfter(0.0f, [&] {
        runner().replace(coretest::probeScene(h.engine(), &dropped, &firstDestroyed));
        runner().replace(nextScene());
    });
    h.step();
    // The scene given first never ran, but the runner already owned it and must still destroy it
    // once.
    EXPECT_EQ(firstDestroyed, 1);
    EXPECT_EQ(runner().runningScene()->layer(), incoming);
}

TEST_F(SceneRunnerTest, FadeHoldsInputBackWhileBothScenesKeepTheirTime) {
    std::vector<std::string> log;
    listen(layer, "old", log);
    // 0.05 s is three steps, and the third is the one in which the old scene goes, so this entry
    // must never appear.
    layer->callAfter(0.05f, [&] { log.push_back("old timer"); });
    auto next = nextScene();
    listen(incoming, "new", log);
    // Set before the fade begins, so its 0.5 s, or 30 steps, count from here and not from the end
    // of the fade. The frame number goes into the log to prove it.
    incoming->callAfter(0.5f, [&] { log.push_back("new timer @" + std::to_string(runner().frameCount())); });
    Node* mover = incoming->add(std::make_unique<Node>());
    // 30 units in 0.5 s is one unit per step: 6 after the fade's six steps, 30 after thirty.
    mover->run(slideBy(0.5f, {30, 0}));

    // Down and up without a step in between, so only the loop below advances time.
    auto press = [this] {
        h.down(10, 10);
        h.up(10, 10);
    };
    const auto start = runner().frameCount();
    runner().replaceWithFade(std::move(next), 0.1f);
    EXPECT_TRUE(runner().isFading());
    press();
    EXPECT_TRUE(log.empty()) << "the outgoing scene stops getting input at once";

    std::vector<float> darkness;
    // The 0.1 s fade takes six steps, three to darken and three to clear, so the darkness runs
    // 1/3, 2/3, 1, 2/3, 1/3, 0. A press after each of the first five shows that neither scene
    // hears anything.
    for (int i = 0; i < 6; ++i) {
        h.step();
        darkness.push_back(runner().fadeDarkness());
        if (i < 5) press(); // after the sixth step the fade is over
        if (i == 1) {
            EXPECT_EQ(runner().runningScene()->layer(), layer) << "old scene shown in the first half";
        }
        if (i == 2) {
            EXPECT_EQ(oldDestroyed, 1) << "dark at the midpoint: the old scene is gone";
        }
    }
    EXPECT_TRUE(log.empty()) << "no input reaches either scene during the fade";
    EXPECT_FALSE(runner().isFading());
    EXPECT_NEAR(darkness[0], 1.0f / 3.0f, 0.01f);
    EXPECT_NEAR(darkness[1], 2.0f / 3.0f, 0.01f);
    EXPECT_NEAR(darkness[4], 1.0f / 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(darkness[5], 0.0f);
    EXPECT_EQ(runner().runningScene()->layer(), incoming);
    EXPECT_NEAR(mover->x(), 6.0f, 0.01f) << "the new scene's actions ran through the fade";

    // With the six steps of the fade this makes 29, one short of the timer's 30.
    h.steps(23);
    EXPECT_TRUE(log.empty()) << "the new scene's timer is due 0.5 s after the scene was made";
    h.step();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "new timer @" + std::to_string(start + 30)) << "not 0.1 s late for the fade";
    EXPECT_NEAR(mover->x(), 30.0f, 0.01f);
    // Input is back once the fade is over, and goes to the new scene.
    press();
    EXPECT_EQ(log.back(), "new");
}

TEST_F(SceneRunnerTest, TimersKeepCountingThroughAFade) {
    // A 0.1 s fade is six steps; the old scene goes at the dark midpoint, after the third, and the sixth
    // ends the fade before the timers run. The delays sit well off the frame edges, so each timer is due
    // in exactly one step.
    struct Case {
        const char* name;
        bool onIncoming;
        float delay;
        bool repeats;
        // Steps after the fade starts, in which the timer fires (empty: never).
        std::vector<int> firesAt;
    };
    // Delays in steps: 0.025 s is 1.5, so the timer fires in step 2; 0.075 s is 4.5, so step 5.
    // Repeating every 0.04 s falls at 2.4, 4.8 and 7.2, hence steps 3, 5 and 8. If each round were
    // counted from the step that fired the last one, it would be 3, 6 and 9.
    const Case cases[] = {
        {"outgoing, due before the dark", false, 0.025f, false, {2}},
        {"outgoing, due after the dark: gone with its scene", false, 0.075f, false, {}},
        {"incoming, due while it waits for the dark", true, 0.025f, false, {2}},
        {"incoming, due after the dark, still fading", true, 0.075f, false, {5}},
        {"incoming, repeating on its own schedule", true, 0.04f, true, {3, 5, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand because the framework runs it once per test, while each case needs a
        // fresh outgoing scene and a layer pointing to it.
        SetUp();
        auto next = nextScene();
        ProbeLayer* owner = c.onIncoming ? incoming : layer;
        std::vector<int> fired;
        std::vector<bool> fading;
        const auto start = runner().frameCount();
        // Notes the step, counted from the start of the fade, and whether the fade was still on at
        // that moment.
        auto record = [&] {
            fired.push_back(static_cast<int>(runner().frameCount() - start));
            fading.push_back(runner().isFading());
        };
        if (c.repeats)
            owner->callEvery(
                c.delay, [&](float) { record(); }, "tick");
        else
            owner->callAfter(c.delay, record);
        runner().replaceWithFade(std::move(next), 0.1f);
        h.steps(9);
        EXPECT_EQ(fired, c.firesAt);
        for (std::size_t i = 0; i < fired.size(); ++i)
            EXPECT_EQ(fading[i], fired[i] < 6) << "fired in step " << fired[i];
        // The repeating timer refers to locals of this round. Replacing its scene ends it before
        // they go out of scope.
        runner().replace(nextScene());
        h.step();
    }
}

TEST_F(SceneRunnerTest, FadeStartedFromATimerLetsTheOldSceneRunUntilTheDark) {
    bool sameFrameTimer = false;
    // The fade starts in the middle of a step here, unlike in the tests above. The timer after it
    // belongs to the outgoing scene and must still fire in this step.
    layer->callAfter(0.0f, [this] { runner().replaceWithFade(nextScene(), 0.1f); });
    layer->callAfter(0.0f, [&] { sameFrameTimer = true; });
    h.step();
    EXPECT_TRUE(sameFrameTimer) << "the outgoing scene keeps its time until the dark midpoint";
    EXPECT_TRUE(runner().isFading());
    h.steps(6);
    EXPECT_FALSE(runner().isFading());
    EXPECT_EQ(oldDestroyed, 1);
    EXPECT_EQ(runner().runningScene()->layer(), incoming);
}

TEST_F(SceneRunnerTest, TouchHeldAcrossAFadeEndsQuietly) {
    std::vector<std::string> log;
    auto l = std::make_unique<TouchHandler>();
    l->onDown = [&](Touch*) { return log.push_back("began"), true; };
    l->onUp = [&](Touch*) { log.push_back("ended"); };
    runner().input().add(std::move(l), layer);
    // The old layer's handler claims this touch and would normally be owed its ended call.
    h.down(10, 10);
    runner().replaceWithFade(nextScene(), 0.1f);
    h.steps(3);
    // After three steps the old scene and its handler are gone, so the release has nobody to go
    // to. The input must still clear its own record of the finger, or it would go on reporting a
    // touch.
    h.up(10, 10);
    h.steps(3);
    EXPECT_EQ(log, std::vector<std::string>{"began"});
    EXPECT_FALSE(runner().input().isTouchDown());
}

TEST_F(SceneRunnerTest, ScenesOwnedByTheRunnerDieWithTheEngine) {
    // Declared outside the block because the scene writes to it while the harness is being torn
    // down.
    int destroyed = 0;
    {
        harness::GameHarness other;
        ProbeLayer* l = nullptr;
        other.run(coretest::probeScene(other.engine(), &l, &destroyed));
        l->run(forever(turnBy(1.0f, 10)));
        l->callEvery(
            0.0f, [](float) {}, "tick");
        auto row =
            ButtonRow::make(other.engine(), ImageButton::make(other.engine(), "a.png", "a.png", nullptr));
        l->add(std::move(row));
        // At the end of the block an endless action, a repeating timer and a button row are all
        // still attached. None is stopped by hand, so the engine has to take them down together
        // with the scene.
        other.step();
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(EngineTest, TheEngineAndItsSubsystems) {
    {
        harness::GameHarness h;
        EXPECT_EQ(h.engine().platform().name(), "headless");
        EXPECT_DOUBLE_EQ(h.runner().frameInterval(), 1.0 / 60.0);
        EXPECT_EQ(h.runner().designSize(), Size(1024, 768));
        h.engine().addDumpSection("globals", [](Inspector& in) { in.set("check", 1); });
        h.engine().addDumpSection("globals", [](Inspector& in) { in.set("check", 0); });
        EXPECT_TRUE(h.engine().hasDumpSection("globals"));
        // The dump has to be valid JSON, since parse throws otherwise. Comparing the whole
        // "globals" object also shows that nothing of the first section is left beside the second.
        const json doc = json::parse(h.engine().dumpState());
        EXPECT_EQ(doc["globals"], json({{"check", 0}})) << "a section added again replaces the first";
    }
}

TEST(InspectorTest, KeepsFirstOrderAndReplacesInPlace) {
    Inspector in;
    in.set("stage", 3);
    in.set("hint", "Tap to pour");
    in.set("touchGate", true);
    // The name exists already, so the value changes in its old slot: the list stays at three
    // entries with "stage" first.
    in.set("stage", 4);
    ASSERT_EQ(in.values().size(), 3u);
    EXPECT_EQ(in.values()[0].first, "stage");
    EXPECT_EQ(in.number("stage"), 4.0);
    EXPECT_EQ(in.number("touchGate"), 1.0);
    // Text has no number, and the answer is the same as for a name never set. Only get can tell
    // the two apart.
    EXPECT_EQ(in.number("hint"), std::nullopt);
    EXPECT_EQ(in.number("missing"), std::nullopt);
    EXPECT_EQ(std::get<std::string>(*in.get("hint")), "Tap to pour");
}

TEST(PlatformTest, OnlyWebAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://example.org/icecream/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org:8443/a?b=c#d", true},
        {"https://[2001:db8::1]/x", true},
        {"https://[::1]:8080/", true},
        {"https://[::1]:/", false},
        {"https://[::1]x/", false},
        {"https://[a]/", false},
        {"https://[::g]/", false},
        {"https://me@example.org/", true},
        {"https://example.org:/", false},
        {"https://-example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--flag", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"https://host:port/", false},
        {"", false},
    };
    setLogQuiet(true);
    for (const auto& c : cases) {
        EXPECT_EQ(isWebAddress(c.url), c.web) << "'" << c.url << "'";
        // A new platform for each address keeps the count at 0 or 1. It shows that a refused
        // address is not recorded as opened, besides returning false.
        NullPlatform p;
        EXPECT_EQ(p.openWebAddress(c.url), c.web) << "'" << c.url << "'";
        EXPECT_EQ(p.openedAddresses().size(), c.web ? 1u : 0u);
    }
}

TEST(ApplicationTest, ConstructionMakesItCurrent) {
    // The four overrides only make the class complete enough to create; the test looks at nothing
    // but its lifetime.
    struct App : Application {
        void onSurfaceRequest(SurfaceFormat&) override {}
        bool onLaunch(Engine&) override { return true; }
        void onBackground(Engine&) override {}
        void onForeground(Engine&) override {}
    };
    EXPECT_EQ(Application::current(), nullptr);
    {
        App app;
        EXPECT_EQ(Application::current(), &app);
    }
    // Destruction clears the pointer again, so current never refers to an application that is
    // gone. The first check relies on the same rule for objects made earlier in the process.
    EXPECT_EQ(Application::current(), nullptr);
}
