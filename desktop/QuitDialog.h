// The desktop's "Quit?" question: a small panel with Yes and No drawn over the scene by the front end (the
// game's scenes know nothing of it). Opened when the home screen hands the Back key to the host.
#pragma once

#include "engine/Node.h"

#include <memory>

namespace frontend {

// All of the dialog's state; its nodes form a tree of their own in the game's design space, drawn over
// the running scene (render::SdlRenderer::setOverlay) and never added to a scene.
class QuitDialog {
public:
    enum class Answer { Yes, No };
    QuitDialog();
    ~QuitDialog();
    QuitDialog(const QuitDialog&) = delete;
    QuitDialog& operator=(const QuitDialog&) = delete;

    void open() { open_ = true; }
    void close() { open_ = false; }
    bool isOpen() const { return open_; }
    // The answer of a click at `world` (design units): Yes on its button, No anywhere else.
    Answer answerAt(engine::Point world) const;
    // True over the Yes or the No button (the pointer shows a hand there).
    bool overButton(engine::Point world) const;
    // The dialog's nodes, to draw over the scene while it is open.
    const engine::Node& root() const { return *root_; }
    // Design-space centres of the two buttons (for tests and the pointer).
    engine::Point yesCentre() const;
    engine::Point noCentre() const;

private:
    std::unique_ptr<engine::Node> root_;
    engine::Node* yes_ = nullptr;
    engine::Node* no_ = nullptr;
    bool open_ = false;
};

} // namespace frontend
