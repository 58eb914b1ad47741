// The canvas backend: the draw list's quads as canvas transforms of pictures the page loaded by file, and
// label lines set glyph by glyph in the game's font.
#include "CanvasDraw.h"

#include "engine/Density.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(void, icecream_canvas_begin, (int w, int h), { Module.icecreamCanvas.begin(w, h); });
// UTF8ToString copies the text into a JavaScript string during the call, so the caller may pass a
// temporary, as pictureId does.
EM_JS(void, icecream_canvas_picture, (int id, const char* url), {
  Module.icecreamCanvas.picture(id, UTF8ToString(url));
});
EM_JS(void, icecream_canvas_image, (int id, float a, float b, float c, float d, float e, float f, int w,
                                    int h, float alpha, int rows), {
  Module.icecreamCanvas.image(id, a, b, c, d, e, f, w, h, alpha, rows);
});
EM_JS(void, icecream_canvas_text, (const char* text, int points, int rgb, float a, float b, float c, float d,
                                   float e, float f, float alpha), {
  Module.icecreamCanvas.text(UTF8ToString(text), points, rgb, a, b, c, d, e, f, alpha);
});
EM_JS(void, icecream_canvas_fade, (float darkness), { Module.icecreamCanvas.fade(darkness); });
EM_JS(void, icecream_canvas_end, (), { Module.icecreamCanvas.end(); });
EM_JS(int, icecream_line_height, (int points), { return Module.icecreamFonts.height(points); });
EM_JS(int, icecream_line_width, (const char* file, int points, const char* text), {
  return Module.icecreamFonts.width(UTF8ToString(file), points, UTF8ToString(text));
});
// clang-format on

namespace web {

namespace {

constexpr float kByte = 255.0f;

// The canvas transform that maps a w x h image (origin top left, y down) onto the item's corners.
struct CanvasMatrix {
    float a, b, c, d, e, f;
};

CanvasMatrix toCorners(const render::Corners& at, int w, int h) {
    // corners: bottom left, bottom right, top right, top left of the image
    const float fw = static_cast<float>(std::max(1, w)), fh = static_cast<float>(std::max(1, h));
    // The image's x axis runs from top left to top right and its y axis from top left to bottom
    // left; the bottom right corner is not read, so the item must be a parallelogram. A 200 x 100
    // image with top left (10, 20), top right (110, 20) and bottom left (10, 70) gives a = d =
    // 0.5, b = c = 0, e = 10, f = 20.
    return {(at.x[2] - at.x[3]) / fw,
            (at.y[2] - at.y[3]) / fw,
            (at.x[0] - at.x[3]) / fh,
            (at.y[0] - at.y[3]) / fh,
            at.x[3],
            at.y[3]};
}

int pictureId(CanvasDraw& draw, const engine::Texture& tex) {
    const std::string file = engine::densityFileName(tex.file(), tex.density());
    if (auto it = draw.pictureIds.find(file); it != draw.pictureIds.end()) return it->second;
    // Ids count up from 1 and stay unique only as long as no entry is erased from the map.
    const int id = static_cast<int>(draw.pictureIds.size()) + 1;
    draw.pictureIds.emplace(file, id);
    icecream_canvas_picture(id, ("assets/" + file).c_str());
    return id;
}

// Names the pictures of every node of the scene, shown or parked, so they load before they show.
void namePictures(CanvasDraw& draw, const engine::Node& node) {
    const engine::Texture* tex = nullptr;
    if (const auto* item = dynamic_cast<const engine::ImageButton*>(&node))
        tex = item->shownTexture().get();
    else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        tex = sprite->texture().get();
    // This walk runs every frame, but a file already in the map costs only a lookup and no call to
    // the page.
    if (tex && !tex->isPlaceholder()) pictureId(draw, *tex);
    for (const auto* child : node.children())
        namePictures(draw, *child);
}

void drawItem(CanvasDraw& draw, const render::DrawItem& item) {
    const CanvasMatrix m = toCorners(item.at, item.width, item.height);
    const float alpha = static_cast<float>(item.alpha) / kByte;
    if (item.kind == render::DrawItem::Kind::Text) {
        const engine::Rgba c = item.line.color;
        // The colour is packed as 0xRRGGBB: red 255, green 128, blue 0 becomes 0xFF8000. Opacity
        // travels apart from it, in alpha.
        icecream_canvas_text(item.line.text.c_str(), item.line.points, (c.r << 16) | (c.g << 8) | c.b, m.a,
                             m.b, m.c, m.d, m.e, m.f, alpha);
        return;
    }
    // The item does not own its texture: the lock keeps it alive for this call, and a picture
    // already released is skipped.
    const auto tex = item.picture.lock();
    if (!tex || tex->isPlaceholder()) return;
    icecream_canvas_image(pictureId(draw, *tex), m.a, m.b, m.c, m.d, m.e, m.f, item.width, item.height, alpha,
                          static_cast<int>(item.rows));
}

} // namespace

bool PageLineMeasure::measure(const render::TextLine& line, int* width, int* height) {
    const int w = icecream_line_width(line.font.c_str(), line.points, line.text.c_str());
    // A negative width from the page means no measurement; both outputs are then left untouched.
    if (w < 0) return false;
    *width = w;
    *height = icecream_line_height(line.points);
    return true;
}

void drawFrame(CanvasDraw& draw, const engine::SceneRunner& runner) {
    if (const engine::Scene* scene = runner.runningScene()) namePictures(draw, *scene);
    render::walkScene(runner, nullptr, draw.size, draw.lines, draw.list);
    icecream_canvas_begin(draw.size.width, draw.size.height);
    for (std::size_t i = 0; i < draw.list.items.size(); ++i) {
        // The fade goes under item fadeAt: with five items and fadeAt 3, items 0 to 2 are darkened
        // and 3 and 4 stay bright.
        if (i == draw.list.fadeAt) icecream_canvas_fade(static_cast<float>(draw.list.fade) / kByte);
        drawItem(draw, draw.list.items[i]);
    }
    // The loop never reaches such an index, so the fade covers everything here, also when the list
    // is empty. Either way the page gets one fade call a frame.
    if (draw.list.fadeAt >= draw.list.items.size())
        icecream_canvas_fade(static_cast<float>(draw.list.fade) / kByte);
    icecream_canvas_end();
}

} // namespace web
