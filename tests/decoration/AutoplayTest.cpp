// The autoplayer's decoration moves, played through the harness from a fresh decoration scene: every move
// must find its scene state in time, the ice cream ends up dressed as the moves chose, and the menu button
// leads to a new making scene.
#include "autoplay/Autoplay.h"
#include "DecorationDriver.h"

using deco_test::DecorationTest;

namespace {

// Steps until the move's scene and conditions hold (at most `limit` seconds); false if they never do.
bool awaitMove(harness::GameHarness& h, const autoplay::AutoMove& m, double limit = 5.0) {
    const int frames = static_cast<int>(limit * 60.0);
    for (int i = 0; i <= frames; ++i) {
        bool ready = m.scene.empty() || h.sceneClass() == m.scene;
        for (const autoplay::Await& a : m.until)
            ready = ready && h.num(a.key) == a.value;
        if (ready && m.gate) ready = h.num("touchGate") == 1;
        if (ready) return true;
        h.step();
    }
    return false;
}

void play(harness::GameHarness& h, const autoplay::AutoMove& m) {
    using Kind = autoplay::AutoMove::Kind;
    switch (m.kind) {
    case Kind::Tap:
        h.tapNode(m.node, m.offset);
        break;
    case Kind::Drag: {
        const engine::Point from = h.centre(m.node);
        const engine::Point to = m.target.empty() ? from + m.offset : h.centre(m.target) + m.offset;
        h.drag(from.x, from.y, to.x, to.y, m.seconds);
        break;
    }
    case Kind::Wait:
        h.wait(m.seconds);
        break;
    case Kind::Back:
        h.runner().keyUp(engine::Key::Back);
        break;
    }
}

} // namespace

TEST_F(DecorationTest, AutoplayerDecoratesTheIceCreamAndStartsANewGame) {
    start(7);
    const auto moves = autoplay::decorationMoves(7);
    ASSERT_FALSE(moves.empty());
    std::size_t i = 0;
    // Everything up to the menu button.
    for (; i < moves.size() && moves[i].node != "menuButton"; ++i) {
        ASSERT_TRUE(awaitMove(h, moves[i])) << "move " << i << " never became possible: " << moves[i].note;
        play(h, moves[i]);
    }
    h.step();
    EXPECT_EQ(h.num("cup"), 10);
    EXPECT_EQ(h.text("cupBackImage"), "cap010.png");
    EXPECT_EQ(h.num("cream"), 3);
    EXPECT_EQ(h.num("chocolate"), 5);
    EXPECT_EQ(h.num("candy"), 7);
    EXPECT_EQ(h.num("chocolateCandy"), 2);
    EXPECT_EQ(h.num("ballCount"), 4);
    EXPECT_EQ(h.num("ballsDeleted"), 1);
    EXPECT_EQ(h.text("scoopImage"), "iceball_fuzzypeach.png");

    for (; i < moves.size(); ++i) {
        ASSERT_TRUE(awaitMove(h, moves[i])) << "move " << i << " never became possible: " << moves[i].note;
        play(h, moves[i]);
    }
    EXPECT_EQ(h.sceneClass(), "IceCreamMakerClass1");
    EXPECT_EQ(host.count("QelActivity", "showInterstitialAd"), 1);
}
