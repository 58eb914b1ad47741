// The node walk behind the canvas: pictures by page id through a canvas transform, labels line by line
// laid out as the engine measured them.
#include "CanvasDraw.h"

#include "engine/Density.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(void, icecream_canvas_begin, (float w, float h, float fade), { Module.icecreamCanvas.begin(w, h, fade); });
EM_JS(void, icecream_canvas_picture, (int id, const char* url), {
  Module.icecreamCanvas.picture(id, UTF8ToString(url));
});
EM_JS(void, icecream_canvas_image, (int id, float a, float b, float c, float d, float e, float f, float w,
                                    float h, float alpha), {
  Module.icecreamCanvas.image(id, a, b, c, d, e, f, w, h, alpha);
});
EM_JS(void, icecream_canvas_text, (const char* text, float size, int rgb, float a, float b, float c, float d,
                                   float e, float f, float x, float top, float alpha), {
  Module.icecreamCanvas.text(UTF8ToString(text), size, rgb, a, b, c, d, e, f, x, top, alpha);
});
EM_JS(void, icecream_canvas_end, (float fade), { Module.icecreamCanvas.end(fade); });
// clang-format on

namespace web {

namespace {

// A node-space transform as the canvas wants it: canvas y runs down from the top of the node's rectangle.
struct CanvasMatrix {
    float a, b, c, d, e, f;
};

CanvasMatrix canvasMatrix(const CanvasDraw& draw, const engine::Affine& m, float nodeHeight,
                          const engine::Size design) {
    const float sx = draw.width / design.width, sy = draw.height / design.height;
    return {sx * m.a,
            -sy * m.b,
            -sx * m.c,
            sy * m.d,
            sx * (m.c * nodeHeight + m.tx),
            draw.height - sy * (m.d * nodeHeight + m.ty)};
}

int pictureId(CanvasDraw& draw, const engine::Texture& tex) {
    const std::string file = engine::densityFileName(tex.file(), tex.density());
    if (auto it = draw.pictureIds.find(file); it != draw.pictureIds.end()) return it->second;
    const int id = static_cast<int>(draw.pictureIds.size()) + 1;
    draw.pictureIds.emplace(file, id);
    icecream_canvas_picture(id, ("assets/" + file).c_str());
    return id;
}

// The texture a node shows, or nullptr.
const engine::Texture* shownTexture(const engine::Node& node) {
    if (const auto* item = dynamic_cast<const engine::ImageButton*>(&node)) return item->shownTexture().get();
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) return sprite->texture().get();
    return nullptr;
}

void drawImage(CanvasDraw& draw, const engine::Node& node, const engine::Texture& tex, float opacity,
               engine::Size design) {
    const int id = pictureId(draw, tex);
    const engine::Size size = node.size();
    const engine::Affine toWorld = node.worldTransform();
    // Nodes parked far off screen are named to the page but not drawn.
    const engine::Rect onScreen = toWorld.apply(engine::Rect{0.0f, 0.0f, size.width, size.height});
    if (!onScreen.overlaps(engine::Rect{0.0f, 0.0f, design.width, design.height})) return;
    const CanvasMatrix m = canvasMatrix(draw, toWorld, size.height, design);
    icecream_canvas_image(id, m.a, m.b, m.c, m.d, m.e, m.f, size.width, size.height, opacity);
}

float lineOffset(engine::HAlign align, float box, float width) {
    switch (align) {
    case engine::HAlign::Left:
        return 0.0f;
    case engine::HAlign::Center:
        return (box - width) * 0.5f;
    case engine::HAlign::Right:
        return box - width;
    }
    return 0.0f;
}

float blockTop(engine::VAlign align, float box, float block) {
    switch (align) {
    case engine::VAlign::Top:
        return box;
    case engine::VAlign::Center:
        return (box + block) * 0.5f;
    case engine::VAlign::Bottom:
        return block;
    }
    return box;
}

void drawLabel(const CanvasDraw& draw, const engine::Label& label, float opacity, engine::Size design) {
    const auto& lines = label.lines();
    const float fontSize = label.renderFontSize();
    const float lineH = label.lineHeight();
    if (lines.empty() || fontSize <= 0.0f || lineH <= 0.0f) return;
    const engine::Size box = label.size();
    const CanvasMatrix m = canvasMatrix(draw, label.worldTransform(), box.height, design);
    const engine::Rgba color = label.color();
    const int rgb = (color.r << 16) | (color.g << 8) | color.b;
    const float alpha = opacity * static_cast<float>(color.a) / 255.0f;
    float top = blockTop(label.vAlign(), box.height, lineH * static_cast<float>(lines.size()));
    for (const auto& line : lines) {
        if (!line.text.empty()) {
            const float x = lineOffset(label.hAlign(), box.width, line.width);
            // canvas rows run down from the top of the label's box
            icecream_canvas_text(line.text.c_str(), fontSize, rgb, m.a, m.b, m.c, m.d, m.e, m.f, x,
                                 box.height - top, alpha);
        }
        top -= lineH;
    }
}

void drawNode(CanvasDraw& draw, const engine::Node& node, float parentOpacity, engine::Size design) {
    if (!node.isVisible()) return;
    const float opacity = parentOpacity * static_cast<float>(node.opacity()) / 255.0f;
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->z() < 0; ++i)
        drawNode(draw, *children[i], opacity, design);
    if (const engine::Texture* tex = shownTexture(node)) {
        if (opacity > 0.0f) drawImage(draw, node, *tex, opacity, design);
    } else if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && opacity > 0.0f) {
        drawLabel(draw, *label, opacity, design);
    }
    for (; i < children.size(); ++i)
        drawNode(draw, *children[i], opacity, design);
}

// Names the pictures of hidden and faded nodes too, so they are loaded before they show.
void namePictures(CanvasDraw& draw, const engine::Node& node) {
    if (const engine::Texture* tex = shownTexture(node)) pictureId(draw, *tex);
    for (const auto& child : node.children())
        namePictures(draw, *child);
}

} // namespace

void drawFrame(CanvasDraw& draw, const engine::SceneRunner& runner) {
    const float fade = runner.fadeDarkness();
    icecream_canvas_begin(draw.width, draw.height, fade);
    if (const engine::Scene* scene = runner.runningScene()) {
        namePictures(draw, *scene);
        drawNode(draw, *scene, 1.0f, runner.designSize());
    }
    icecream_canvas_end(fade);
}

} // namespace web
