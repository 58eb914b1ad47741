// Sprites (an image on a node), text labels and menus of image buttons.
#pragma once

#include "engine/Node.h"
#include "engine/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A node that shows one image; size = the image's pixel size; pivot at its centre.
class Sprite : public Node {
public:
    Sprite();
    // A sprite of `engine` showing `file`, loaded through its texture cache (a placeholder if it is
    // missing).
    static std::unique_ptr<Sprite> make(Engine& engine, const std::string& file);
    std::string className() const override { return "Sprite"; }

    // Shows `file` instead (from the texture cache of the sprite's engine); position, scale, rotation,
    // z-order and visibility stay; the content size becomes the new image's size.
    void setImage(const std::string& file);
    // Shows an already loaded texture (used by frame animations).
    void setImage(std::shared_ptr<Texture> texture);
    // The texture shown, never null once created.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    std::string imageFile() const override;

private:
    std::shared_ptr<Texture> texture_;
};

// Horizontal placement of label lines inside the label's box.
enum class HAlign { Left, Center, Right };
// Vertical placement of the text block inside the label's box.
enum class VAlign { Top, Center, Bottom };
// What a label does with text that does not fit its box.
enum class Overflow { None, Shrink };

// A text label in a system font. With a box (dimensions) it word-wraps to the box width; with the shrink
// overflow the font size is reduced until the text fits the box. Explicit "\n" breaks lines.
class Label : public Node {
public:
    Label();
    // A label of `engine` with `text` in `font` (a system font name, mapped to the engine's font file) at
    // `size` points.
    static std::unique_ptr<Label> make(Engine& engine, const std::string& text, const std::string& font,
                                       float size, Size wrapBox = {}, HAlign h = HAlign::Left,
                                       VAlign v = VAlign::Top);
    std::string className() const override { return "Label"; }

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setColor(Rgba c) { color_ = c; }
    Rgba color() const { return color_; }
    // Box in design units; (0, 0) means the content size follows the text.
    void setWrapBox(Size box);
    Size wrapBox() const { return box_; }
    void setOverflow(Overflow o);
    Overflow overflow() const { return overflow_; }
    void setAlignment(HAlign h, VAlign v) { hAlign_ = h, vAlign_ = v; }
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    const std::string& fontName() const { return fontName_; }

    // Laid-out line of text: its characters and its width in design units at renderFontSize().
    struct Line {
        std::string text;
        float width = 0.0f;
    };
    // The lines as drawn, after wrapping and shrinking.
    const std::vector<Line>& lines() const;
    // Font size actually drawn (smaller than the requested size when the text was shrunk to fit).
    float renderFontSize() const;
    // Height of one line at renderFontSize(), in design units.
    float lineHeight() const;
    // Font file the label is measured and drawn with (its engine's; a stock font for a label of none).
    const std::string& fontFile() const;

private:
    void relayout() const;
    std::string text_;
    std::string fontName_;
    float fontSize_ = 12.0f;
    Size box_;
    Rgba color_;
    Overflow overflow_ = Overflow::None;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    mutable bool dirty_ = true;
    mutable std::vector<Line> lines_;
    mutable float renderSize_ = 0.0f;
    mutable float lineHeight_ = 0.0f;
};

class ImageButton;
// Button callback; receives the button that fired.
using ButtonCallback = std::function<void(ImageButton*)>;

// An image button: normal and pressed picture, a tag and a callback; pivot at its centre.
class ImageButton : public Node {
public:
    ImageButton();
    // A button of `engine` with the two pictures (pressed may equal normal) calling `callback` when tapped.
    static std::unique_ptr<ImageButton> make(Engine& engine, const std::string& normal,
                                             const std::string& pressed, ButtonCallback callback);
    std::string className() const override { return "ImageButton"; }

    // Replaces the normal picture (from the button's engine); the size follows it.
    void setImage(const std::string& file);
    // Replaces the pressed picture.
    void setPressedImage(const std::string& file);
    // File names of the two pictures.
    const std::string& image() const { return normalFile_; }
    const std::string& pressedImage() const { return pressedFile_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // True while a touch holds the button down.
    bool isPressed() const { return pressed_; }
    void setPressed(bool on) { pressed_ = on; }
    // Calls the callback (what a completed tap does).
    void fire();
    // Replaces the callback.
    void setOnTap(ButtonCallback cb) { callback_ = std::move(cb); }
    // Texture to draw now: pressed while pressed, else normal.
    const std::shared_ptr<Texture>& shownTexture() const { return pressed_ ? pressedTex_ : normalTex_; }
    std::string imageFile() const override { return normalFile_; }

private:
    std::string normalFile_, pressedFile_;
    std::shared_ptr<Texture> normalTex_, pressedTex_;
    ButtonCallback callback_;
    bool enabled_ = true;
    bool pressed_ = false;
};

// A group of image buttons with its own touch handling: a touch that begins on an enabled button of an
// enabled, visible row belongs to the row (other handlers do not see it) and the button fires when the
// touch ends on it. Placed at the centre of the screen by default; buttons are positioned relative to it.
// A row answers touches once it belongs to an engine.
class ButtonRow : public Node {
public:
    ButtonRow();
    ~ButtonRow() override;
    // A row of `engine` holding `items` in this order (later items drawn on top).
    static std::unique_ptr<ButtonRow> make(Engine& engine, std::vector<std::unique_ptr<ImageButton>> items);
    // A row of one button.
    static std::unique_ptr<ButtonRow> make(Engine& engine, std::unique_ptr<ImageButton> item);
    std::string className() const override { return "ButtonRow"; }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Lays the buttons out in one row centred on the row's origin, `padding` units apart.
    void layOutInRow(float padding);
    // The buttons in arrival order; owned by the row.
    const std::vector<ImageButton*>& items() const { return items_; }

protected:
    // Registers the row's touch handling with the engine's input router.
    void joined(Engine& engine) override;

private:
    ImageButton* itemAt(Point world) const;
    // The button a press at `world` would take now: none while the row is off or not on screen.
    ImageButton* pressableAt(Point world) const;
    std::vector<ImageButton*> items_;
    ImageButton* tracking_ = nullptr;
    bool enabled_ = true;
};

} // namespace engine
