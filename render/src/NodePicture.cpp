// The offscreen picture of chosen nodes: the tree walked with only those nodes, each picture decoded from
// its file at the wanted density and drawn with SDL's software renderer onto transparent pixels.
#include "render/NodePicture.h"

#include "render/SceneWalk.h"
#include "render/SdlRenderer.h"

#include "engine/Density.h"
#include "engine/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace render {

namespace {
constexpr int kBytesPerPixel = 4;
constexpr int kOpaque = 255;

// Label lines are not part of such a picture.
class NoLines : public LineMeasure {
public:
    bool measure(const TextLine&, int*, int*) override { return false; }
};

// Pixels of one picture: `height` rows of `width` RGBA pixels, packed.
struct Rows {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The pixels of `tex` at `density`: decoded from its file at that density when there is one of exactly that
// size, else the texture's own pixels (its density now, or a placeholder's checks).
Rows picturePixels(engine::Texture& tex, int density) {
    Rows rows;
    if (!tex.path().empty() && (tex.density() == density || tex.density() == engine::kDensity1x)) {
        const std::string path =
            tex.density() == density ? tex.path() : engine::densityFileName(tex.path(), density);
        rows.width = tex.width() * density;
        rows.height = tex.height() * density;
        rows.rgba.resize(static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(rows.height) *
                         kBytesPerPixel);
        if (engine::decodePictureFile(path, rows.width, rows.height, rows.rgba.data(),
                                      rows.width * kBytesPerPixel))
            return rows;
    }
    const bool held = tex.isDecoded();
    const engine::PixelRows px = tex.pixels();
    rows.width = px.width;
    rows.height = px.height;
    rows.rgba.resize(static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height) *
                     kBytesPerPixel);
    for (int y = 0; y < px.height; ++y)
        std::memcpy(rows.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(px.width) * 4,
                    px.data + static_cast<std::ptrdiff_t>(y) * px.pitch,
                    static_cast<std::size_t>(px.width) * kBytesPerPixel);
    // A renderer may keep the only copy of what is on screen: pixels decoded here for once are let go.
    if (!held) tex.releasePixels();
    return rows;
}

// Draws one picture item of the list onto `target`.
void drawPicture(SDL_Renderer* target, const DrawItem& item, int density) {
    const std::shared_ptr<engine::Texture> tex = item.picture.lock();
    if (!tex) return;
    const Rows rows = picturePixels(*tex, density);
    if (rows.width <= 0 || rows.height <= 0) return;
    SDL_Texture* t =
        SDL_CreateTexture(target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, rows.width, rows.height);
    if (!t) return;
    SDL_UpdateTexture(t, nullptr, rows.rgba.data(), rows.width * kBytesPerPixel);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    DrawnQuad q;
    q.texture = t;
    q.key = item.pictureId;
    std::copy(item.at.x.begin(), item.at.x.end(), q.x);
    std::copy(item.at.y.begin(), item.at.y.end(), q.y);
    q.alpha = item.alpha;
    q.width = rows.width;
    q.height = rows.height;
    drawQuad(target, q);
    SDL_RenderFlush(target);
    SDL_DestroyTexture(t);
}

// The smallest rectangle holding every pixel of `s` with some alpha; false when there is none.
bool drawnArea(const SDL_Surface* s, SDL_Rect* area) {
    int left = s->w, top = s->h, right = -1, bottom = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * kBytesPerPixel + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return false;
    *area = SDL_Rect{left, top, right - left + 1, bottom - top + 1};
    return true;
}

// `area` of the premultiplied canvas `s` with `margin` clear pixels around, in straight alpha.
NodePicture cropped(const SDL_Surface* s, const SDL_Rect& area, int margin) {
    NodePicture out;
    out.width = area.w + 2 * margin;
    out.height = area.h + 2 * margin;
    out.left = area.x - margin;
    out.top = area.y - margin;
    out.rgba.assign(
        static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * kBytesPerPixel, 0);
    for (int y = 0; y < area.h; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(s->pixels) +
                           static_cast<std::ptrdiff_t>(area.y + y) * s->pitch +
                           static_cast<std::ptrdiff_t>(area.x) * kBytesPerPixel;
        std::uint8_t* to =
            out.rgba.data() + (static_cast<std::size_t>(y + margin) * static_cast<std::size_t>(out.width) +
                               static_cast<std::size_t>(margin)) *
                                  kBytesPerPixel;
        for (int x = 0; x < area.w; ++x, from += kBytesPerPixel, to += kBytesPerPixel) {
            const int a = from[3];
            if (a == 0) continue;
            // Blending onto clear pixels leaves colour times alpha: divided out again, rounded.
            for (int c = 0; c < 3; ++c)
                to[c] = static_cast<std::uint8_t>(std::min(kOpaque, (from[c] * kOpaque + a / 2) / a));
            to[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}
} // namespace

std::uint32_t NodePicture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) *
                                              kBytesPerPixel;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

NodePicture drawNodes(const engine::Node& root, const std::vector<const engine::Node*>& chosen,
                      engine::Size design, int density, int margin, std::string* error) {
    const PixelSize out{static_cast<int>(design.width) * density, static_cast<int>(design.height) * density};
    NoLines noLines;
    DrawList list;
    walkChosen(root, chosen, design, out, noLines, list);
    if (list.items.empty()) return {};
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* target = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    NodePicture picture;
    if (!target) {
        if (error) *error = std::string("cannot make a canvas: ") + SDL_GetError();
    } else {
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, 0, 0, 0, 0);
        SDL_RenderClear(target);
        for (const DrawItem& item : list.items)
            if (item.kind == DrawItem::Kind::Picture) drawPicture(target, item, density);
        SDL_RenderFlush(target);
        SDL_Rect area;
        if (drawnArea(canvas, &area)) picture = cropped(canvas, area, margin);
    }
    if (target) SDL_DestroyRenderer(target);
    if (canvas) SDL_FreeSurface(canvas);
    return picture;
}

bool encodeNodePicture(const NodePicture& picture, std::string* png, std::string* error) {
    if (picture.empty()) {
        if (error) *error = "the picture is empty";
        return false;
    }
    // SDL only reads the pixels through the surface; they stay the picture's.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * kBytesPerPixel, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const bool ok = encodePNG(s, png, error);
    SDL_FreeSurface(s);
    return ok;
}

} // namespace render
