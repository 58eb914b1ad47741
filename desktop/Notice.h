// A short notice the desktop shows at the bottom of the window for a moment ("Saved icecream-....png"),
// drawn over the scene by the front end like the quit question.
#pragma once

#include "engine/Node.h"

#include <memory>
#include <string>

namespace frontend {

// All of the notice's state; its nodes form a tree of their own in the 1024 x 768 design space.
class Notice {
public:
    Notice();
    ~Notice();
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    // Shows `text` for `steps` fixed steps of the window's loop (a new notice replaces the one shown).
    void show(const std::string& text, int steps);
    // Counts one fixed step; true when the notice went away with it (the window then redraws).
    bool step();
    bool isShown() const { return left_ > 0; }
    // The text shown (empty once it went).
    const std::string& text() const { return text_; }
    // The notice's nodes, to draw over the scene while it is shown.
    const engine::Node& root() const { return *root_; }

private:
    std::unique_ptr<engine::Node> root_;
    std::string text_;
    int left_ = 0;
};

} // namespace frontend
