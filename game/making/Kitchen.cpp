// The kitchen's shared services: placement, the HUD (hint texts, the pointer arrow, the touch gate), the
// oven clock, timers on the scene's layer and the routing to the stations.
#include "making/Kitchen.h"

#include "app/Design.h"
#include "app/SceneTable.h"
#include "making/steps/Station.h"

namespace making {

namespace {

// The arrow's bounce: 6 jumps of 30 in 5 s, in place.
constexpr float kBounceSeconds = 5.0f;
constexpr float kBounceHeight = 30.0f;
constexpr int kBounceJumps = 6;

// The oven clock: the tick, and one turn of the hand in 6 s from 1 degree.
const char* const kClockSound = "watch2.mp3";
constexpr float kClockTurn = 6.0f;
constexpr float kClockStart = 1.0f;

} // namespace

// Only x changes under the default layout: design x 512 becomes 512 * 1026 / 1024 = 513, while y
// stays as given because 768 / 768 is 1.
engine::Point Kitchen::at(float x, float y) const {
    return design::place(visibleSize, x, y);
}

// ---- HUD services -----------------------------------------------------------------------------------------

void Kitchen::arrowAnimation() {
    arrow->setVisible(true);
    arrow->run(engine::forever(engine::hop(kBounceSeconds, {0.0f, 0.0f}, kBounceHeight, kBounceJumps)));
}

void Kitchen::bounceArrowAt(float x, float y) {
    // The old actions go first, since arrowAnimation only adds a bounce and stops nothing; an
    // endless sway left running would keep moving the arrow away from the new spot.
    arrow->stopActions();
    arrow->setPosition(at(x, y));
    arrowAnimation();
}

// Neither stops earlier actions nor makes the arrow visible, so the caller sees to both. The first
// slide starts from wherever the arrow stands; later rounds run between `b` and `a`.
void Kitchen::swayArrow(engine::Point a, engine::Point b, float secondsEach) {
    arrow->run(engine::forever(
        engine::chain(engine::slideTo(secondsEach, at(a)), engine::slideTo(secondsEach, at(b)))));
}

void Kitchen::parkArrow() {
    // An endless slide still running would bring the arrow back from its parking spot, so it is
    // stopped before the move.
    arrow->stopActions();
    park(arrow);
}

void Kitchen::setText() {
    const Station* station = stationFor(stage);
    // A stage without a station and a station without a later hint both give null here, and the
    // label then keeps its text.
    if (const char* hint = station ? station->laterHint() : nullptr) hintLabel->setText(hint);
}

void Kitchen::soundAction() {
    playSound("woter.mp3");
}

void Kitchen::touchCheck() {
    touchListener->setEnabled(true);
}

bool Kitchen::isTouchGateOpen() const {
    // Tolerates a listener that is not made yet and reports the gate as closed; touchCheck and
    // closeTouchGate need the listener to exist.
    return touchListener && touchListener->isEnabled();
}

void Kitchen::closeTouchGate() {
    touchListener->setEnabled(false);
}

// ---- the oven clock ---------------------------------------------------------------------------------------

void Kitchen::WatchAction() {
    // Closed before the station is asked, so the gate is shut even if there is no clock run.
    // Opening it again takes a later touchCheck or WatchAction1, for example from one of the
    // station's timers.
    closeTouchGate();
    Station* station = stationFor(stage);
    const std::optional<ClockRun> run = station ? station->clockRun() : std::nullopt;
    if (!run) return;
    playSound(kClockSound);
    if (run->hint) hintLabel->setText(run->hint);
    // The rotation counts only together with a parking place; an `arrowRotation` given alone has
    // no effect.
    if (run->parkArrowAt) {
        arrow->stopActions();
        if (run->arrowRotation) arrow->setRotation(*run->arrowRotation);
        park(arrow, *run->parkArrowAt);
    }
    // The turn is relative, so the hand is reset first: each run goes from 1 to 361 degrees,
    // whatever angle the last one left.
    clockHand->setRotation(kClockStart);
    clockHand->run(engine::turnBy(kClockTurn, 360));
    // `run` is a local, so each timer gets its own copy of `fire`, which lives on after this
    // method returns.
    for (const ClockTimer& t : run->timers) {
        if (t.repeats)
            every(t.delay, t.name, t.fire);
        else
            after(t.delay, t.name, t.fire);
    }
}

void Kitchen::WatchAction1() {
    touchCheck();
    playSound("watch1.mp3");
}

void Kitchen::parkClock(engine::Point where) {
    park(clockFace, where);
    park(clockHand, where);
}

// ---- nodes and timers -------------------------------------------------------------------------------------

engine::Sprite* Kitchen::parkedSprite(const char* file, const char* name, int z) {
    auto* s = addNamed(engine::Sprite::make(services(), file), name, z);
    park(s, parked::kNear);
    s->setScale(layoutScaleX, layoutScaleY);
    return s;
}

// Nine moves of 0.15 s take 1.35 s in all; anything timed to follow the bowl's arrival depends on
// that sum.
std::unique_ptr<engine::Chain> Kitchen::bowlSlidesIn() const {
    return movesThrough(0.15f, {{1021, 234},
                                {921, 234},
                                {821, 234},
                                {721, 234},
                                {621, 234},
                                {521, 234},
                                {421, 234},
                                {321, 234},
                                {221, 234}});
}

std::unique_ptr<engine::Chain> Kitchen::movesThrough(float secondsEach,
                                                     std::initializer_list<engine::Point> points) const {
    std::vector<std::unique_ptr<engine::Action>> moves;
    // Points are converted to layer positions now, while the chain is built, not when it runs.
    for (engine::Point p : points)
        moves.push_back(engine::slideTo(secondsEach, at(p)));
    return std::make_unique<engine::Chain>(std::move(moves));
}

void Kitchen::after(float delay, const char* name, std::function<void()> fn) {
    layer_.callAfter(delay, std::move(fn), name);
}

void Kitchen::after(float delay, void (Kitchen::*fn)(), const char* name) {
    after(delay, name, [this, fn] { (this->*fn)(); });
}

void Kitchen::every(float interval, const char* name, std::function<void()> fn) {
    // The layer's repeating callback receives a float that the stations' callbacks don't take, so
    // the wrapper drops it.
    layer_.callEvery(
        interval, [fn = std::move(fn)](float) { fn(); }, name);
}

void Kitchen::cancelTimer(const char* name) {
    layer_.cancelTimer(name);
}

bool Kitchen::hasTimer(const char* name) const {
    return layer_.hasTimer(name);
}

// ---- stations ---------------------------------------------------------------------------------------------

void Kitchen::addStation(Station& station) {
    // Only the address is kept: the scene owns the station and must keep it alive while the
    // kitchen can reach it. The order of registration is the order stockShelf follows.
    stations_.push_back(&station);
}

Station* Kitchen::stationFor(int stageValue) const {
    // The first match wins, so two stations with the same stage would leave the later one
    // unreachable by stage.
    for (Station* s : stations_)
        if (s->stage() == stageValue) return s;
    return nullptr;
}

void Kitchen::show(int stageValue) {
    if (Station* s = stationFor(stageValue)) s->show();
}

void Kitchen::showAfter(float delay, int stageValue, const char* name) {
    // The stage number is fixed when the timer is set, unlike in setText, so a change of `stage`
    // during the delay doesn't alter which step starts.
    after(delay, name, [this, stageValue] { show(stageValue); });
}

void Kitchen::hide(int stageValue) {
    if (Station* s = stationFor(stageValue)) s->hide();
}

void Kitchen::stockShelf() {
    for (Station* s : stations_)
        s->standOnShelf();
}

void Kitchen::serveIceCream() {
    scenes::serveIceCream(services());
}

} // namespace making
