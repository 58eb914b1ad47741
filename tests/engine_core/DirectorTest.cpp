// Scene changes (at once and through a fade), the engine object, the platform seam and inspection.
#include "CoreFixture.h"

using namespace engine;
using coretest::CoreTest;
using coretest::ProbeLayer;

// SetUp puts a counting scene in place of the fixture's first one, and the tests then ask for the
// scene built by nextScene. The two counters show which scene has been destroyed and how often;
// layer and incoming only point into scenes and do not own them.
class DirectorTest : public CoreTest {
protected:
    int oldDestroyed = 0;
    int newDestroyed = 0;
    ProbeLayer* incoming = nullptr;

    // Replaces the fixture's first scene with one that counts its destruction, and builds the next one.
    void SetUp() override {
        ProbeLayer* first = nullptr;
        director().replaceScene(coretest::probeScene(&first, &oldDestroyed));
        h.step();
        // The base class left layer pointing into the scene just replaced, so it must move to the
        // new one before a test uses it.
        layer = first;
        ASSERT_EQ(director().getRunningScene()->getLayer(), first);
    }
    std::unique_ptr<Scene> nextScene() { return coretest::probeScene(&incoming, &newDestroyed); }
    // A claiming listener on `node` that records "<tag>" on began.
    void listen(Node* node, const std::string& tag, std::vector<std::string>& log) {
        auto l = EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The tag is copied because the listener outlives this
        // call; log is held by reference and must stay alive for as long as touches can arrive.
        l->onTouchBegan = [&log, tag](Touch*, Event*) { return log.push_back(tag), true; };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(l), node);
    }
};

// Both timers fall due in step 6. The request made in the first one takes effect once the step is
// over, so the second still runs; then the old scene goes, together with its timers.
TEST_F(DirectorTest, ReplaceSceneFromATimerWaitsUntilTheStepReturns) {
    bool laterTimerRan = false;
    layer->scheduleOnce(
        [this] {
            director().replaceScene(nextScene());
            // Still safe to use the old layer: it is destroyed only after the step.
            EXPECT_EQ(director().getRunningScene()->getLayer(), layer);
            layer->events.push_back("still here");
            EXPECT_EQ(oldDestroyed, 0);
        },
        0.1f);
    layer->scheduleOnce([&] { laterTimerRan = true; }, 0.1f);
    h.steps(6);
    EXPECT_TRUE(laterTimerRan) << "an immediate replace lets the rest of the frame finish";
    EXPECT_EQ(oldDestroyed, 1);
    EXPECT_EQ(newDestroyed, 0);
    EXPECT_EQ(director().getRunningScene()->getLayer(), incoming);
    EXPECT_EQ(director().timerCount(), 0u);
}

// The test takes no step: the swap happens by the time h.up returns. The old menu's listener must
// go with its scene, which leaves a count of zero.
TEST_F(DirectorTest, ReplaceSceneFromAButtonCallbackAppliesAfterTheTouch) {
    auto item = MenuItemImage::create("go.png", "go.png", [this](MenuItemImage* self) {
        director().replaceScene(nextScene());
        self->setSelected(true); // the button is still alive here
    });
    layer->addChild(Menu::create(std::move(item)))->setPosition(100, 100);
    h.down(100, 100);
    h.up(100, 100);
    EXPECT_EQ(oldDestroyed, 1) << "applied when the touch dispatch returned";
    EXPECT_EQ(director().getRunningScene()->getLayer(), incoming);
    EXPECT_EQ(director().getEventDispatcher()->touchListenerCount(), 0u);
}

// The second request takes the place of the first, which is still waiting. The scene dropped that
// way must be destroyed, and its own counter shows it.
TEST_F(DirectorTest, ReplacingTwiceInOneCallbackKeepsTheLastScene) {
    int firstDestroyed = 0;
    ProbeLayer* dropped = nullptr;
    layer->scheduleOnce(
        [&] {
            director().replaceScene(coretest::probeScene(&dropped, &firstDestroyed));
            director().replaceScene(nextScene());
        },
        0.0f);
    h.step();
    EXPECT_EQ(firstDestroyed, 1);
    EXPECT_EQ(director().getRunningScene()->getLayer(), incoming);
}

// A 0.1 s fade is 6 frames, three to darken and three to brighten, so darkness is 1/3 after the
// first step, 2/3 after the second, 1/3 after the fifth and 0 after the sixth. The old scene goes
// at the midpoint, and the new one gets time and input only once the fade is over.
TEST_F(DirectorTest, FadeBlocksInputAndStartsTheNewSceneAtItsEnd) {
    std::vector<std::string> log;
    listen(layer, "old", log);
    // Due after 3 frames, well inside the fade, so it would appear in the log if the old scene
    // still got time.
    layer->scheduleOnce([&] { log.push_back("old timer"); }, 0.05f);
    auto next = nextScene();
    listen(incoming, "new", log);
    incoming->scheduleOnce(
        [&] { log.push_back("new timer @" + std::to_string(director().getTotalFrames())); }, 0.5f);
    Node* mover = incoming->addChild(std::make_unique<Node>());
    mover->runAction(moveBy(0.5f, {30, 0}));

    // Down and up without a step in between, so only the loop below advances time.
    auto press = [this] {
        h.down(10, 10);
        h.up(10, 10);
    };
    const auto start = director().getTotalFrames();
    director().replaceSceneWithFade(std::move(next), 0.1f);
    EXPECT_TRUE(director().isInTransition());
    press();
    EXPECT_TRUE(log.empty()) << "the outgoing scene stops getting input at once";

    std::vector<float> darkness;
    for (int i = 0; i < 6; ++i) {
        h.step();
        darkness.push_back(director().getTransitionDarkness());
        if (i < 5) press(); // after the sixth step the fade is over
        if (i == 1) {
            EXPECT_EQ(director().getRunningScene()->getLayer(), layer) << "old scene shown in the first half";
        }
        if (i == 2) {
            EXPECT_EQ(oldDestroyed, 1) << "dark at the midpoint: the old scene is gone";
        }
    }
    EXPECT_TRUE(log.empty()) << "no input and no time reach either scene during the fade";
    EXPECT_FALSE(director().isInTransition());
    EXPECT_NEAR(darkness[0], 1.0f / 3.0f, 0.01f);
    EXPECT_NEAR(darkness[1], 2.0f / 3.0f, 0.01f);
    EXPECT_NEAR(darkness[4], 1.0f / 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(darkness[5], 0.0f);
    EXPECT_EQ(director().getRunningScene()->getLayer(), incoming);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 0.0f) << "the new scene's actions start after the fade";

    h.steps(30);
    ASSERT_EQ(log.size(), 1u);
    // The 30 frames of the 0.5 s timer count from the end of the 6-frame fade, not from when the
    // timer was set.
    EXPECT_EQ(log[0], "new timer @" + std::to_string(start + 6 + 30));
    EXPECT_NEAR(mover->getPositionX(), 30.0f, 0.01f);
    press();
    EXPECT_EQ(log.back(), "new");
}

// Both timers are due in the same step. An immediate replace lets the frame finish, but a fade
// cuts the old scene off inside the step, so the second timer does not run.
TEST_F(DirectorTest, FadeStartedFromATimerStopsTheOldSceneAtOnce) {
    bool sameFrameTimer = false;
    layer->scheduleOnce([this] { director().replaceSceneWithFade(nextScene(), 0.1f); }, 0.0f);
    layer->scheduleOnce([&] { sameFrameTimer = true; }, 0.0f);
    h.step();
    EXPECT_FALSE(sameFrameTimer) << "the outgoing scene gets no more time once the fade starts";
    EXPECT_TRUE(director().isInTransition());
    h.steps(6);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(oldDestroyed, 1);
    EXPECT_EQ(director().getRunningScene()->getLayer(), incoming);
}

// Three steps bring the fade to its midpoint, where the old scene goes, so the release must not
// reach its listener. The dispatcher still has to note the release, or it would go on reporting a
// held touch.
TEST_F(DirectorTest, TouchHeldAcrossAFadeEndsQuietly) {
    std::vector<std::string> log;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return log.push_back("began"), true; };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(l), layer);
    h.down(10, 10);
    director().replaceSceneWithFade(nextScene(), 0.1f);
    h.steps(3);
    h.up(10, 10);
    h.steps(3);
    EXPECT_EQ(log, std::vector<std::string>{"began"});
    EXPECT_FALSE(director().getEventDispatcher()->isTouchDown());
}

TEST_F(DirectorTest, ScenesOwnedByTheDirectorDieWithTheEngine) {
    int destroyed = 0;
    {
        // Leaving this scope tears down an engine whose layer still has an endless action, a timer
        // and a menu. The counter lives outside the scope so that it can be read afterwards, and
        // it must show exactly one destruction.
        harness::GameHarness other;
        ProbeLayer* l = nullptr;
        other.run(coretest::probeScene(&l, &destroyed));
        l->runAction(repeatForever(rotateBy(1.0f, 10)));
        l->schedule([](float) {}, 0.0f, "tick");
        auto menu = Menu::create(MenuItemImage::create("a.png", "a.png", nullptr));
        l->addChild(std::move(menu));
        other.step();
    }
    EXPECT_EQ(destroyed, 1);
}

// A plain TEST, because the fixture would already have made an engine and the first check needs
// none to exist.
TEST(EngineTest, CurrentEngineAndItsSubsystems) {
    EXPECT_FALSE(Engine::exists());
    {
        harness::GameHarness h;
        EXPECT_TRUE(Engine::exists());
        EXPECT_EQ(Director::getInstance(), &h.director());
        EXPECT_EQ(TextureCache::getInstance(), &h.engine().textures());
        EXPECT_EQ(h.engine().platform().name(), "headless");
        EXPECT_DOUBLE_EQ(h.director().getAnimationInterval(), 1.0 / 60.0);
        EXPECT_EQ(h.director().getWinSize(), Size(1024, 768));
        h.engine().addInspector("globals", [](Inspector& in) { in.set("check", 1); });
        h.engine().addInspector("globals", [](Inspector& in) { in.set("check", 0); });
        ASSERT_EQ(h.engine().inspectors().size(), 1u) << "a section added again replaces the first";
        Inspector in;
        h.engine().inspectors()[0].second(in);
        EXPECT_EQ(in.number("check"), 0.0);
    }
    EXPECT_FALSE(Engine::exists());
}

TEST(InspectorTest, KeepsFirstOrderAndReplacesInPlace) {
    Inspector in;
    in.set("stage", 3);
    in.set("hint", "Tap to pour");
    in.set("touchGate", true);
    in.set("stage", 4);
    ASSERT_EQ(in.values().size(), 3u);
    EXPECT_EQ(in.values()[0].first, "stage");
    EXPECT_EQ(in.number("stage"), 4.0);
    EXPECT_EQ(in.number("touchGate"), 1.0);
    EXPECT_EQ(in.number("hint"), std::nullopt);
    EXPECT_EQ(in.number("missing"), std::nullopt);
    EXPECT_EQ(std::get<std::string>(*in.get("hint")), "Tap to pour");
}

// The scheme may be in upper or lower case and a host is required. A bracketed IPv6 host and a
// numeric port pass, while a space, a newline or a port of letters is refused. openURL must give
// the same answer as isWebAddress and record an address only when it accepts it.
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
        // Made anew for each row, so the list of opened addresses never carries over from an
        // earlier one.
        NullPlatform p;
        EXPECT_EQ(p.openURL(c.url), c.web) << "'" << c.url << "'";
        EXPECT_EQ(p.openedURLs().size(), c.web ? 1u : 0u);
    }
}

// Construction registers the object and destruction clears it again, so getInstance is null on
// both sides of the inner scope. The first check needs a process in which no other Application is
// alive.
TEST(ApplicationTest, ConstructionMakesItCurrent) {
    struct App : Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        App app;
        EXPECT_EQ(Application::getInstance(), &app);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}
