// Touch routing: topmost first, claiming and exclusive handlers, the gate, rows of image buttons, keys.
#include "CoreFixture.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// A handler that records every call as "<tag>:<phase>" into a shared log.
TouchHandler* recorder(SceneRunner& runner, Node* node, const std::string& tag, std::vector<std::string>& log,
                       bool claims = true, bool exclusive = false) {
    // The log is captured by reference and must outlive the handler, while tag and claims are
    // copied into the callbacks. Ownership moves to the runner's input in the last line; the
    // pointer returned is only for later changes such as closing the gate, and is good only while
    // the node lives.
    auto l = std::make_unique<TouchHandler>();
    l->setExclusive(exclusive);
    // The return value is the claim: false still records the began call, but the touch's later
    // phases then go to other handlers.
    l->onDown = [&log, tag, claims](Touch*) {
        log.push_back(tag + ":began");
        return claims;
    };
    l->onMove = [&log, tag](Touch*) { log.push_back(tag + ":moved"); };
    l->onUp = [&log, tag](Touch*) { log.push_back(tag + ":ended"); };
    l->onCancel = [&log, tag](Touch*) { log.push_back(tag + ":cancelled"); };
    return runner.input().add(std::move(l), node);
}

// One string per log lets a single comparison check the calls, their order and their number
// together. An empty log gives an empty string.
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

} // namespace

class InputTest : public CoreTest {
protected:
    std::vector<std::string> log;
    std::vector<std::string> fired;

    // A row of one 64x64 button (the placeholder image) at `at` in the layer.
    ButtonRow* button(const std::string& name, Point at, int z = 0) {
        // The normal and pressed pictures get different file names so that a test can tell from
        // shownTexture which one is up.
        auto item = ImageButton::make(h.engine(), name + ".png", name + "-down.png",
                                      [this, name](ImageButton*) { fired.push_back(name); });
        item->setName(name);
        // The z goes to the row, not to the button in it. The button stays at the row's origin, so
        // the row's position is also the button's centre.
        auto* row = layer->add(ButtonRow::make(h.engine(), std::move(item)), z);
        row->setPosition(at);
        return row;
    }
};

TEST_F(InputTest, ClaimedTouchGetsMovedAndEndedOthersDoNot) {
    Node* low = layer->add(std::make_unique<Node>(), 0);
    Node* high = layer->add(std::make_unique<Node>(), 1);
    recorder(runner(), low, "low", log);
    recorder(runner(), high, "high", log, /*claims=*/false);
    // Two frames of 1/60 s give the two moved calls expected below. The upper node declines the
    // touch, which therefore passes on to the lower one and stays with it.
    h.drag(100, 100, 200, 200, 2.0 / 60.0);
    EXPECT_EQ(joined(log), "high:began low:began low:moved low:moved low:ended");
}

TEST_F(InputTest, HandlersAreOfferedTheTouchTopmostFirst) {
    struct Case {
        const char* name;
        int zA, zB; // z-orders of node A (added first) and node B
        bool aExclusive;
        const char* expected; // began calls in order
    };
    // Both handlers claim in each case, so the second began call shows that a plain claim does not
    // stop the offer from going further down. Only a claim by an exclusive handler does, and only
    // for what lies beneath it. With equal z the node added later is on top.
    const Case cases[] = {
        {"later arrival on top", 0, 0, false, "B:began A:began"},
        {"higher z on top", 2, 1, false, "A:began B:began"},
        {"an exclusive top hides the touch", 2, 1, true, "A:began"},
        {"an exclusive one below does not matter", 0, 1, true, "B:began A:began"},
        {"negative z draws under the parent", -1, 0, false, "B:began A:began"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Node* a = layer->add(std::make_unique<Node>(), c.zA);
        Node* b = layer->add(std::make_unique<Node>(), c.zB);
        recorder(runner(), a, "A", log, true, c.aExclusive);
        recorder(runner(), b, "B", log);
        h.down(10, 10);
        h.up(10, 10);
        // The ended calls of the claimed touch are in the log too; only the began calls tell the
        // order of the offers.
        std::vector<std::string> began;
        for (const auto& e : log)
            if (e.ends_with(":began")) began.push_back(e);
        EXPECT_EQ(joined(began), c.expected);
        // Removing both nodes takes their handlers along, so the next case starts with just its
        // own pair. The count after the loop depends on this.
        a->removeSelf();
        b->removeSelf();
    }
    EXPECT_EQ(runner().input().touchHandlerCount(), 0u) << "handlers die with their nodes";
}

TEST_F(InputTest, ChildHandlerIsOfferedBeforeItsParentAndTheGateShutsOnlyItsHandler) {
    auto* gate = recorder(runner(), layer, "layer", log);
    Node* child = layer->add(std::make_unique<Node>());
    recorder(runner(), child, "child", log, /*claims=*/false);
    h.tap(50, 50);
    EXPECT_EQ(joined(log), "child:began layer:began layer:ended");

    log.clear();
    // Disabling acts on this one handler. The child's handler, though attached below the same
    // layer, is still offered the touch.
    gate->setEnabled(false);
    h.tap(50, 50);
    EXPECT_EQ(joined(log), "child:began") << "a closed gate gets nothing";

    // Closing the gate in the middle of a claimed touch stops its moved and ended calls.
    log.clear();
    gate->setEnabled(true);
    h.down(50, 50);
    // The layer already holds this touch. Nothing more is logged for it, not even a cancelled
    // call, which the recorder would have written.
    gate->setEnabled(false);
    h.move(60, 60);
    h.up(60, 60);
    EXPECT_EQ(joined(log), "child:began layer:began");
}

TEST_F(InputTest, ButtonRowKeepsTouchesOnItsButtonsAndPassesTheRest) {
    recorder(runner(), layer, "layer", log);
    ButtonRow* row = button("play", {300, 300});
    auto* item = row->items().front();

    struct Case {
        const char* name;
        std::function<void()> setUp;
        Point at;
        bool buttonFires;
        bool layerGetsIt;
    };
    // The button reaches 32 units from its centre at (300, 300), so (332, 268) is exactly its
    // bottom right corner and x 333 is outside. The last row hides the layer, yet the layer's
    // recorder still gets the touch: being visible is something the row checks, ancestors
    // included, not a condition for plain handlers.
    const Case cases[] = {
        {"on the button", [] {}, {300, 300}, true, false},
        {"on the button's edge", [] {}, {332, 268}, true, false},
        {"just outside", [] {}, {333, 300}, false, true},
        {"row disabled", [&] { row->setEnabled(false); }, {300, 300}, false, true},
        {"button disabled", [&] { item->setEnabled(false); }, {300, 300}, false, true},
        {"row invisible", [&] { row->setVisible(false); }, {300, 300}, false, true},
        {"button invisible", [&] { item->setVisible(false); }, {300, 300}, false, true},
        {"layer invisible", [&] { layer->setVisible(false); }, {300, 300}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        fired.clear();
        // The cases share one row and one button, so whatever the previous case switched off has
        // to be on again before setUp changes its own part.
        row->setEnabled(true), row->setVisible(true), item->setEnabled(true), item->setVisible(true);
        layer->setVisible(true);
        c.setUp();
        h.tap(c.at.x, c.at.y);
        EXPECT_EQ(fired.size(), c.buttonFires ? 1u : 0u);
        EXPECT_EQ(!log.empty(), c.layerGetsIt) << joined(log);
    }
}

TEST_F(InputTest, WouldTakeAsksOnlyTheTouchChecksAndDeliversNothing) {
    // The layer's own check takes the left strip; a listener without a check never counts.
    TouchHandler* layerHandler = recorder(runner(), layer, "layer", log);
    // This check is separate from onDown, which claims any touch: wouldTake goes by the check
    // alone. That is why (200, 50) counts as free although two recorders would claim a real touch
    // there.
    layerHandler->takes = [](Point p) { return p.x < 100.0f; };
    Node* plain = layer->add(std::make_unique<Node>(), 3);
    recorder(runner(), plain, "plain", log);
    ButtonRow* row = button("play", {300, 300});
    auto* item = row->items().front();

    struct Case {
        const char* name;
        std::function<void()> setUp;
        Point at;
        bool taken;
    };
    const Case cases[] = {
        {"on the button", [] {}, {300, 300}, true},
        {"on the button's edge", [] {}, {332, 268}, true},
        {"just outside the button", [] {}, {333, 300}, false},
        {"row disabled", [&] { row->setEnabled(false); }, {300, 300}, false},
        {"button disabled", [&] { item->setEnabled(false); }, {300, 300}, false},
        {"row invisible", [&] { row->setVisible(false); }, {300, 300}, false},
        {"where the layer's check says yes", [] {}, {50, 50}, true},
        {"the layer's gate closed", [&] { layerHandler->setEnabled(false); }, {50, 50}, false},
        {"where no check says yes", [] {}, {200, 50}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        row->setEnabled(true), row->setVisible(true), item->setEnabled(true), layerHandler->setEnabled(true);
        c.setUp();
        EXPECT_EQ(runner().input().wouldTake(c.at), c.taken);
        EXPECT_EQ(joined(log), "") << "the question delivered a touch";
        EXPECT_TRUE(fired.empty());
        // Pressed state and touch state must be as they were, besides the empty logs: asking must
        // not start a touch that nobody would end.
        EXPECT_FALSE(item->isPressed());
        EXPECT_FALSE(runner().input().isTouchDown());
    }
}

TEST_F(InputTest, OverlappingButtonsTopmostWins) {
    ButtonRow* under = button("under", {300, 300}, 1);
    button("over", {320, 300}, 2);
    // The buttons span x 268 to 332 and 288 to 352, so 310 lies on both and only the order of the
    // rows decides.
    h.tap(310, 300);
    EXPECT_EQ(joined(fired), "over");
    under->setZ(3);
    h.tap(310, 300);
    // The list was not cleared, so it holds the first tap's "over" followed by the new "under".
    EXPECT_EQ(joined(fired), "over under");

    // Within one row, the later button is on top.
    fired.clear();
    std::vector<std::unique_ptr<ImageButton>> items;
    for (const char* name : {"first", "second"})
        items.push_back(ImageButton::make(h.engine(), "b.png", "b.png",
                                          [this, name](ImageButton*) { fired.push_back(name); }));
    auto* pair = layer->add(ButtonRow::make(h.engine(), std::move(items)), 10);
    pair->setPosition(700, 300);
    // Moved 20 to the right, the second button covers x 688 to 752 and the first 668 to 732; the
    // tap at 710 is on both.
    pair->items()[1]->setPosition(20, 0);
    h.tap(710, 300);
    EXPECT_EQ(joined(fired), "second");
}

TEST_F(InputTest, ButtonShowsPressedWhileHeldAndFiresOnlyWhenReleasedOnIt) {
    ButtonRow* row = button("home", {200, 200});
    ImageButton* item = row->items().front();
    EXPECT_EQ(item->shownTexture()->file(), "home.png");
    h.down(200, 200);
    EXPECT_TRUE(item->isPressed());
    EXPECT_EQ(item->shownTexture()->file(), "home-down.png");
    h.move(400, 400);
    EXPECT_FALSE(item->isPressed()) << "finger left the button";
    h.up(400, 400);
    EXPECT_TRUE(fired.empty()) << "released off the button";

    h.down(200, 200);
    h.move(400, 400);
    // The button kept its claim while the finger was away, so coming back within its 32 units
    // presses it again and the release counts.
    h.move(210, 190);
    EXPECT_TRUE(item->isPressed());
    h.up(210, 190);
    EXPECT_EQ(joined(fired), "home");
    EXPECT_FALSE(item->isPressed());
}

TEST_F(InputTest, ButtonCallbackMayRemoveItsOwnButtonRow) {
    auto item = ImageButton::make(h.engine(), "close.png", "close.png", [this](ImageButton* self) {
        fired.push_back("close");
        // This destroys the row, and with it the button whose callback is running, so nothing may
        // use self after this line. The second tap below then finds no button and no handler.
        self->parent()->removeSelf();
    });
    auto* row = layer->add(ButtonRow::make(h.engine(), std::move(item)));
    row->setPosition(100, 100);
    h.tap(100, 100);
    EXPECT_EQ(joined(fired), "close");
    EXPECT_TRUE(layer->children().empty());
    h.tap(100, 100);
    EXPECT_EQ(runner().input().touchHandlerCount(), 0u);
}

TEST_F(InputTest, LayOutInRowCentresTheButtonsOnTheRow) {
    std::vector<std::unique_ptr<ImageButton>> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(ImageButton::make(h.engine(), "i.png", "i.png", nullptr));
    // The scale has to be set before the layout, which works with the scaled width.
    items[1]->setScale(0.5f); // 32 units wide
    auto* row = layer->add(ButtonRow::make(h.engine(), std::move(items)));
    row->layOutInRow(10);
    // Widths 64 + 32 + 64 plus two gaps of 10: 180, from -90 to 90.
    const float expected[] = {-58, 0, 58};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(row->items()[i]->x(), expected[i]) << "item " << i;
        EXPECT_FLOAT_EQ(row->items()[i]->y(), 0.0f) << "item " << i;
    }
    EXPECT_EQ(row->position(), Point(512, 384)) << "rows start at the screen centre";
}

TEST_F(InputTest, KeyHandlersGetKeysWhileEnabled) {
    std::vector<Key> keys;
    auto l = std::make_unique<KeyHandler>();
    l->onRelease = [&](Key k) { keys.push_back(k); };
    auto* kl = runner().input().add(std::move(l), layer);
    runner().keyUp(Key::Back);
    kl->setEnabled(false);
    runner().keyUp(Key::Menu);
    kl->setEnabled(true);
    runner().keyUp(Key::Enter);
    // Menu was released while the handler was disabled and is missing for good: keys are not kept
    // for later.
    EXPECT_EQ(keys, (std::vector<Key>{Key::Back, Key::Enter}));
}

TEST_F(InputTest, HandlersOfASceneThatIsNotRunningGetNothing) {
    coretest::ProbeLayer* other = nullptr;
    // The waiting scene stays owned by this test and is never given to the runner, although its
    // handler is registered with the same input as the running one's.
    auto waiting = coretest::probeScene(h.engine(), &other);
    recorder(runner(), other, "waiting", log);
    recorder(runner(), layer, "running", log);
    h.tap(10, 10);
    EXPECT_EQ(joined(log), "running:began running:ended");
}
