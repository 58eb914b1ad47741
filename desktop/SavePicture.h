// "Save picture": the desktop keeps the player's dressed ice cream as a picture file. A small button drawn
// over the decoration scene by the front end (the game's scenes know nothing of it) and Ctrl+S save the cup
// and its toppings alone, on a transparent background, from the 2x pictures, into the pictures folder.
#pragma once

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneRunner.h"

#include <memory>
#include <string>

namespace frontend {

// The button's state; its nodes form a tree of their own in the 1024 x 768 design space, drawn over the
// running scene (render::SdlRenderer::setOverlay) and never added to a scene.
class SaveButton {
public:
    SaveButton();
    ~SaveButton();
    SaveButton(const SaveButton&) = delete;
    SaveButton& operator=(const SaveButton&) = delete;

    // Words the button in the language `engine` was made with (English until then); it is sized by its text.
    void speak(const engine::Engine& engine);
    // True when `world` (design units) lies on the button.
    bool hit(engine::Point world) const;
    // The button's box and centre in design units (for tests and the pointer).
    engine::Rect box() const;
    engine::Point centre() const;
    // The button's nodes, to draw over the scene while it is offered.
    const engine::Node& root() const { return *root_; }

private:
    void build(const std::string& text);
    std::unique_ptr<engine::Node> root_;
    engine::Node* box_ = nullptr;
};

// True when the running scene of `runner` shows a dressed ice cream that can be kept (the decoration scene
// with no list open over it).
bool iceCreamToKeep(const engine::SceneRunner& runner);

// What keepIceCream did: the file written, or why nothing was.
struct KeptPicture {
    bool ok = false;
    std::string path;
    std::string error;
};

// Draws the dressed ice cream of `runner` at two pixels per design unit from the 2x pictures, cropped to
// its drawing with a small margin, and writes it as PNG into `folder` (made when missing) under the first
// free name of "my-ice-cream-1.png", "my-ice-cream-2.png", ...: an existing file is never replaced, not
// even one made by another program at the same moment. Nothing to keep, a folder that cannot be made or
// written, or a full disk give ok false and the cause; a partly written file is removed.
KeptPicture keepIceCream(const engine::SceneRunner& runner, const std::string& folder);

} // namespace frontend
