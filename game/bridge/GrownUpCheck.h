// The grown-up check that stands before every link out of the game: a panel over the scene asks a grown-up
// to press and hold a button for three seconds, which a young child tapping about does not do. The host
// (the desktop window, later the web page) draws the panel over the running scene and feeds it touches and
// fixed steps; the game's own calls are untouched. Engine types only: no window system in here.
#pragma once

#include "engine/Node.h"

#include <memory>
#include <optional>
#include <string>

namespace bridge {

// All of the check's state. Its nodes form a tree of their own in the 1024 x 768 design space, drawn over
// the running scene and never added to a scene.
class GrownUpCheck {
public:
    // Game seconds the button must be held.
    static constexpr double kHoldSeconds = 3.0;

    GrownUpCheck();
    ~GrownUpCheck();
    GrownUpCheck(const GrownUpCheck&) = delete;
    GrownUpCheck& operator=(const GrownUpCheck&) = delete;

    // Asks before `address` is opened (a new request replaces a pending one).
    void ask(const std::string& address);
    // Puts the question away; the address is dropped (the Back key, leaving the window).
    void cancel();
    bool isOpen() const { return pending_.has_value(); }
    // A touch at `world` (design units). A press on the button starts the hold; a press elsewhere on the
    // panel does nothing; a press outside the panel cancels the check.
    void touchDown(engine::Point world);
    // Moving off the button, or lifting the finger, before the time is up starts the hold over.
    void touchMove(engine::Point world);
    void touchUp(engine::Point world);
    // A touch taken away by the system (the window lost the focus): as lifting it.
    void touchCancelled();
    // One fixed step of `seconds`: the hold grows while the button is held. True when the step finished it.
    bool step(double seconds);
    // The address the check let through, once; the question is put away then.
    std::optional<std::string> takeAllowed();
    // How far the hold has come, 0 to 1.
    double progress() const { return held_ / kHoldSeconds; }
    bool isHolding() const { return holding_; }
    // True over the button (the pointer shows a hand there).
    bool overButton(engine::Point world) const;
    // The design-space centre of the button (for tests and the pointer).
    engine::Point buttonCentre() const;
    // The panel's nodes, to draw over the scene while it is open.
    const engine::Node& root() const { return *root_; }

private:
    void showProgress();
    void stopHolding();

    std::unique_ptr<engine::Node> root_;
    engine::Node* panel_ = nullptr;
    engine::Node* button_ = nullptr;
    engine::Node* bar_ = nullptr;
    std::optional<std::string> pending_; // the address asked about, while the question is open
    std::optional<std::string> allowed_; // the address let through, until taken
    bool holding_ = false;
    double held_ = 0.0; // game seconds the button has been held
};

} // namespace bridge
