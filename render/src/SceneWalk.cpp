// The node tree as a draw list: each node's world transform taken to output pixels, pictures by texture,
// label lines placed by their alignment.
#include "render/SceneWalk.h"

#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace render {

namespace {
// Smallest pixels per design unit a label is still drawn at, and the largest font size a line is
// rasterised at.
constexpr float kLeastTextScale = 1e-4f;
constexpr int kMostPoints = 512;

// One walk: the output's scale and the list it appends to.
struct Walk {
    engine::Size design;
    float scaleX = 1.0f, scaleY = 1.0f, outHeight = 0.0f;
    LineMeasure& lines;
    DrawList& list;
    // When set, only these nodes and their subtrees are drawn (the tree's order and opacity still count).
    const std::unordered_set<const engine::Node*>* only = nullptr;

    // Output-pixel corners of the node-space rectangle (x, y, w, h) through `m`. The image's first row is
    // its top.
    Corners corners(const engine::Affine& m, float x, float y, float w, float h) const {
        const engine::Point at[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        Corners c;
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            const engine::Point p = m.apply(at[i]);
            c.x[i] = p.x * scaleX;
            c.y[i] = outHeight - p.y * scaleY;
        }
        return c;
    }

    void node(const engine::Node& n, float parentOpacity, bool drawn = true);
    void picture(const engine::Node& n, const std::shared_ptr<engine::Texture>& tex, float opacity);
    void label(const engine::Label& label, float opacity);
};

// Draw order: children with negative z, the node itself, then the other children; ties by arrival.
void Walk::node(const engine::Node& n, float parentOpacity, bool drawn) {
    if (!n.isVisible()) return;
    const float opacity = parentOpacity * static_cast<float>(n.opacity()) / 255.0f;
    if (only && only->count(&n) > 0) drawn = true;
    const auto& children = n.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->z() < 0; ++i)
        node(*children[i], opacity, drawn);
    if (drawn && opacity > 0.0f) {
        if (const auto* item = dynamic_cast<const engine::ImageButton*>(&n))
            picture(n, item->shownTexture(), opacity);
        else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&n))
            picture(n, sprite->texture(), opacity);
        else if (const auto* text = dynamic_cast<const engine::Label*>(&n))
            label(*text, opacity);
    }
    for (; i < children.size(); ++i)
        node(*children[i], opacity, drawn);
}

void Walk::picture(const engine::Node& n, const std::shared_ptr<engine::Texture>& tex, float opacity) {
    if (!tex) return;
    // The image fills the node's content rectangle, whatever its own pixel size.
    const engine::Size size = n.size();
    const engine::Affine toWorld = n.worldTransform();
    // Nodes parked far off screen are left out before their pixels are decoded or uploaded.
    const engine::Rect onScreen = toWorld.apply(engine::Rect{0.0f, 0.0f, size.width, size.height});
    if (!onScreen.overlaps(engine::Rect{0.0f, 0.0f, design.width, design.height})) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Picture;
    item.at = corners(toWorld, 0.0f, 0.0f, size.width, size.height);
    item.alpha = opacityByte(opacity);
    item.width = tex->pixelWidth();
    item.height = tex->pixelHeight();
    item.picture = tex;
    item.pictureId = tex->id();
    item.density = tex->density();
    list.items.push_back(std::move(item));
}

// Design-space top of a label's block of lines, by its vertical alignment in its box.
float blockTop(const engine::Label& label, float block) {
    const float height = label.size().height;
    switch (label.vAlign()) {
    case engine::VAlign::Center:
        return (height + block) * 0.5f;
    case engine::VAlign::Bottom:
        return block;
    case engine::VAlign::Top:
        break;
    }
    return height;
}

// Design-space left of a line `w` wide, by the label's horizontal alignment in its box.
float lineLeft(const engine::Label& label, float w) {
    const float width = label.size().width;
    switch (label.hAlign()) {
    case engine::HAlign::Center:
        return (width - w) * 0.5f;
    case engine::HAlign::Right:
        return width - w;
    case engine::HAlign::Left:
        break;
    }
    return 0.0f;
}

void Walk::label(const engine::Label& label, float opacity) {
    const auto& rows = label.lines();
    const float fontSize = label.renderFontSize();
    const float lineH = label.lineHeight();
    if (rows.empty() || fontSize <= 0.0f || lineH <= 0.0f) return;
    const engine::Affine toWorld = label.worldTransform();
    // Pixels per design unit along the label's vertical axis: the text is rasterised at the size it is shown.
    const float pixelScale = std::hypot(toWorld.c * scaleX, toWorld.d * scaleY);
    if (pixelScale <= kLeastTextScale) return;
    const int points = std::clamp(static_cast<int>(std::lround(fontSize * pixelScale)), 1, kMostPoints);
    const float k = static_cast<float>(points) / fontSize;
    const engine::Rgba color = label.color();
    const std::uint8_t alpha = opacityByte(opacity * static_cast<float>(color.a) / 255.0f);
    float top = blockTop(label, lineH * static_cast<float>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i, top -= lineH) {
        if (rows[i].text.empty()) continue;
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.line = TextLine{label.fontFile(), points, rows[i].text, color};
        if (!lines.measure(item.line, &item.width, &item.height)) continue;
        const float w = static_cast<float>(item.width) / k;
        const float h = static_cast<float>(item.height) / k;
        item.at = corners(toWorld, lineLeft(label, w), top - h, w, h);
        item.alpha = alpha;
        list.items.push_back(std::move(item));
    }
}
} // namespace

std::uint8_t opacityByte(float opacity) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(opacity * 255.0f), 0L, 255L));
}

bool DrawItem::operator==(const DrawItem& o) const {
    if (kind != o.kind || alpha != o.alpha || width != o.width || height != o.height || !(at == o.at))
        return false;
    if (kind == Kind::Picture) return pictureId == o.pictureId && density == o.density && rows == o.rows;
    return line == o.line;
}

namespace {
// Walks `root` into `list`: the whole tree, or with `only` just those nodes' subtrees.
void walkFrom(const engine::Node& root, const std::unordered_set<const engine::Node*>* only,
              engine::Size design, PixelSize out, LineMeasure& lines, DrawList& list) {
    Walk walk{design, 1.0f, 1.0f, static_cast<float>(out.height), lines, list, only};
    walk.scaleX = design.width > 0.0f ? static_cast<float>(out.width) / design.width : 1.0f;
    walk.scaleY = design.height > 0.0f ? static_cast<float>(out.height) / design.height : 1.0f;
    walk.node(root, 1.0f, only == nullptr);
}
} // namespace

void walkTree(const engine::Node& root, engine::Size design, PixelSize out, LineMeasure& lines,
              DrawList& list) {
    walkFrom(root, nullptr, design, out, lines, list);
}

void walkChosen(const engine::Node& root, const std::vector<const engine::Node*>& chosen, engine::Size design,
                PixelSize out, LineMeasure& lines, DrawList& list) {
    const std::unordered_set<const engine::Node*> only(chosen.begin(), chosen.end());
    walkFrom(root, &only, design, out, lines, list);
}

namespace {
// The pictures of `n`'s visible subtree in drawing order, those of one node once.
void visiblePictures(const engine::Node& n, std::unordered_set<std::uint64_t>& seen,
                     std::vector<std::shared_ptr<engine::Texture>>& out) {
    if (!n.isVisible()) return;
    std::shared_ptr<engine::Texture> tex;
    if (const auto* item = dynamic_cast<const engine::ImageButton*>(&n))
        tex = item->shownTexture();
    else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&n))
        tex = sprite->texture();
    if (tex && seen.insert(tex->id()).second) out.push_back(std::move(tex));
    for (const engine::Node* child : n.children())
        visiblePictures(*child, seen, out);
}
} // namespace

void comingPictures(const engine::SceneRunner& runner, std::vector<std::shared_ptr<engine::Texture>>& out) {
    out.clear();
    std::unordered_set<std::uint64_t> seen;
    if (const engine::Scene* incoming = runner.incomingScene()) visiblePictures(*incoming, seen, out);
    if (const engine::Scene* running = runner.runningScene()) visiblePictures(*running, seen, out);
}

namespace {
// Less than this many pixels of band is no band; a band reaches this far under the picture, which is drawn
// over it, so that no pixel row between them is left to the black (SDL rounds the picture's edge).
constexpr float kLeastBand = 0.5f;
constexpr float kUnderlap = 1.0f;

// `backdrop`'s `rows` stretched over the output's full width from y `top` to y `bottom` (pixels, y down).
DrawItem band(const DrawItem& backdrop, DrawItem::Rows rows, float top, float bottom) {
    DrawItem edge = backdrop;
    edge.rows = rows;
    edge.at.y = {bottom, bottom, top, top};
    return edge;
}

// True when `scene`, scaled or moved, leaves a band of the design area above or below it uncovered.
bool drawnShort(const engine::Scene& scene, engine::Size design) {
    const engine::Rect drawn =
        scene.worldTransform().apply(engine::Rect{0.0f, 0.0f, design.width, design.height});
    constexpr float kLeastUnits = 1e-3f;
    return drawn.bottom() > kLeastUnits || drawn.top() < design.height - kLeastUnits;
}
} // namespace

void extendBackdrop(DrawList& list, PixelSize out) {
    if (list.items.empty() || list.items.front().kind != DrawItem::Kind::Picture) return;
    const DrawItem& first = list.items.front();
    const Corners& c = first.at;
    // Bottom left, bottom right, top right, top left: upright and unmirrored, across the whole width.
    const bool upright = c.y[0] == c.y[1] && c.y[2] == c.y[3] && c.x[0] == c.x[3] && c.x[1] == c.x[2] &&
                         c.y[3] < c.y[0] && c.x[0] < c.x[1];
    const float width = static_cast<float>(out.width), height = static_cast<float>(out.height);
    if (!upright || c.x[0] > kLeastBand || c.x[1] < width - kLeastBand) return;
    std::vector<DrawItem> bands;
    if (c.y[3] > kLeastBand && c.y[3] < height)
        bands.push_back(band(first, DrawItem::Rows::First, 0.0f, c.y[3] + kUnderlap));
    if (c.y[0] < height - kLeastBand && c.y[0] > 0.0f)
        bands.push_back(band(first, DrawItem::Rows::Last, c.y[0] - kUnderlap, height));
    list.items.insert(list.items.begin(), bands.begin(), bands.end());
    list.fadeAt += bands.size();
}

void walkScene(const engine::SceneRunner& runner, const engine::Node* overlay, PixelSize out,
               LineMeasure& lines, DrawList& list) {
    list.items.clear();
    list.fade = 0;
    const engine::Size design = runner.designSize();
    if (const engine::Scene* scene = runner.runningScene()) walkTree(*scene, design, out, lines, list);
    if (const engine::Scene* scene = runner.runningScene(); scene && drawnShort(*scene, design))
        extendBackdrop(list, out);
    const float dark = runner.fadeDarkness();
    if (dark > 0.0f) list.fade = opacityByte(dark);
    list.fadeAt = list.items.size();
    if (overlay) walkTree(*overlay, design, out, lines, list);
}

} // namespace render
