// Which engine a node belongs to: given where a scene, layer or picture node is made, passed down to
// plain nodes added to its tree, never found on its own; and the mistakes of using a node that has none or
// keeping one past its engine, which stop a debug build.
#include "CoreFixture.h"

#include <string>

using namespace engine;

namespace {

// A scene of `h`'s engine holding a plain layer; `layer` receives the layer.
std::unique_ptr<Scene> plainScene(harness::GameHarness& h, Layer** layer) {
    auto scene = std::make_unique<Scene>(h.engine());
    *layer = scene->add(std::make_unique<Layer>());
    return scene;
}

} // namespace

TEST(OwnershipTest, PlainNodesTakeTheEngineOfTheTreeTheyJoin) {
    harness::GameHarness h;
    Layer* layer = nullptr;
    h.run(plainScene(h, &layer));
    EXPECT_EQ(layer->engine(), &h.engine());
    EXPECT_EQ(layer->size(), h.runner().designSize()) << "a plain layer spans its engine's design size";

    // A subtree built apart belongs to no engine until it is added; then every node of it does.
    auto branch = std::make_unique<Node>();
    Node* leaf = branch->add(std::make_unique<Node>());
    EXPECT_EQ(leaf->engine(), nullptr);
    layer->add(std::move(branch));
    EXPECT_EQ(leaf->engine(), &h.engine());

    int fired = 0;
    leaf->callAfter(0.1f, [&fired] { ++fired; });
    h.wait(0.2);
    EXPECT_EQ(fired, 1) << "a timer of a node that joined the tree later runs on the scene's engine";
}

TEST(OwnershipTest, EachEngineRunsOnlyItsOwnScenes) {
    // Two engines side by side (the phone's library beside a test's), each stepped on its own.
    harness::GameHarness first, second;
    Layer* a = nullptr;
    Layer* b = nullptr;
    first.run(plainScene(first, &a));
    second.run(plainScene(second, &b));
    a->run(slideTo(1.0f, {100.0f, 0.0f}));
    b->run(slideTo(1.0f, {100.0f, 0.0f}));
    first.wait(0.5);
    EXPECT_NEAR(a->x(), 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(b->x(), 0.0f) << "stepping one engine moved a node of the other";
    EXPECT_EQ(b->runningActions(), 1u);
    EXPECT_EQ(first.runner().runningActionCount(), 1u);
}

TEST(OwnershipTest, AnEngineCountsItsNodesUntilTheyAreGone) {
    harness::GameHarness h;
    const std::size_t before = h.engine().liveNodes();
    {
        auto sprite = Sprite::make(h.engine(), "cup.png");
        auto plain = std::make_unique<Node>();
        EXPECT_EQ(h.engine().liveNodes(), before + 1) << "a node made plain belongs to no engine yet";
        sprite->add(std::move(plain));
        EXPECT_EQ(h.engine().liveNodes(), before + 2);
    }
    EXPECT_EQ(h.engine().liveNodes(), before);
}

// The mistakes below stop a debug build with a message; a release build logs them and goes on.
class OwnershipDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "release builds log these mistakes instead of stopping";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(OwnershipDeathTest, ANodeThatOutlivesItsEngine) {
    EXPECT_DEATH(
        {
            std::unique_ptr<Sprite> kept;
            {
                harness::GameHarness h;
                kept = Sprite::make(h.engine(), "cup.png");
            }
        },
        "1 node\\(s\\) outlive their engine");
}

TEST_F(OwnershipDeathTest, UsingANodeThatBelongsToNoEngine) {
    struct Case {
        const char* what;
        void (*use)(Node&);
        const char* message;
    };
    const Case cases[] = {
        {"an action",
         [](Node& n) {
             n.run(slideTo(1.0f, {1.0f, 1.0f}));
         },
         "an action started on a node"},
        {"a timer", [](Node& n) { n.callAfter(1.0f, [] {}); }, "a timer started on a node"},
        {"a repeating timer",
         [](Node& n) {
             n.callEvery(
                 1.0f, [](float) {}, "tick");
         },
         "a timer started on a node"},
        {"a picture", [](Node&) { Sprite().setImage("cup.png"); }, "picture 'cup.png' asked for by a node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(
            {
                Node plain;
                c.use(plain);
            },
            c.message);
    }
}

TEST_F(OwnershipDeathTest, ANodeOfOneEngineAddedToAnothersTree) {
    EXPECT_DEATH(
        {
            harness::GameHarness first;
            harness::GameHarness second;
            Layer* layer = nullptr;
            first.run(plainScene(first, &layer));
            layer->add(Sprite::make(second.engine(), "cup.png"));
        },
        "a node of one engine was added to another's tree");
}
