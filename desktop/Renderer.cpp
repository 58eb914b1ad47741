// Scene drawing over SDL_Renderer: textured quads through each node's world transform, label lines through
// SDL2_ttf, the fade overlay on top.
#include "Renderer.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace frontend {

namespace {
// Frames between cache sweeps, and how long an unused label line stays uploaded: a line not drawn in the
// last frames is rasterised again when it comes back (a fraction of a millisecond).
constexpr std::uint64_t kSweepEvery = 1;
constexpr std::uint64_t kTextLifetime = 1;
// Frames a scaled copy's entry stays after its last use, and an uploaded picture's (its size, whether it is
// opaque); their pixels go sooner, past the off-screen budget (Renderer::trimOffScreen).
constexpr std::uint64_t kScaledLifetime = 120;
constexpr std::uint64_t kImageLifetime = 180;
// Decoded bytes of pictures moved to a new density in one frame (beyond the first picture, which always
// moves): a few milliseconds of decoding, so a switch of density shows no hitch.
constexpr std::size_t kDensityBytesPerFrame = 4u << 20;
// Label line keys live above every texture id.
constexpr std::uint64_t kTextKeyBase = std::uint64_t(1) << 63;

// Allocations from this size up (every picture but icons) get pages of their own, which go back to the system
// when the picture is freed. Without it the allocator raises its threshold to the largest block freed so far,
// and the pictures of finished scenes stay resident in its free lists.
constexpr int kOwnPagesFrom = 128 * 1024;

void keepPicturesOnOwnPages() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}

std::size_t pixelBytes(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}
} // namespace

bool DrawnQuad::operator==(const DrawnQuad& o) const {
    return key == o.key && texture == o.texture && alpha == o.alpha && blend == o.blend && width == o.width &&
           height == o.height && std::equal(std::begin(x), std::end(x), std::begin(o.x)) &&
           std::equal(std::begin(y), std::end(y), std::begin(o.y));
}

Renderer::Renderer(SDL_Renderer* target) : target_(target) {
    keepPicturesOnOwnPages();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!TTF_WasInit() && TTF_Init() != 0)
        engine::log("render", std::string("font engine: ") + TTF_GetError());
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(target_, &info) == 0 && info.name && std::string(info.name) == "software";
    scaleCopies_ = software;
    // SDL's software renderer keeps a texture in a surface of its own format and locking one hands out that
    // surface's pixels: decoding into it leaves no copy beside the one drawn from. Other renderers lock
    // through a staging copy, which would only add one.
    const Uint32* formats = info.texture_formats;
    decodeInPlace_ =
        software && std::find(formats, formats + info.num_texture_formats, Uint32(SDL_PIXELFORMAT_RGBA32)) !=
                        formats + info.num_texture_formats;
}

Renderer::~Renderer() {
    for (auto& [key, copy] : scaled_)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
    for (auto& [id, img] : images_)
        if (img.texture) SDL_DestroyTexture(img.texture);
    for (auto& [key, t] : texts_)
        SDL_DestroyTexture(t.texture);
    for (auto& [file, f] : fonts_)
        if (f.first) TTF_CloseFont(f.first);
}

void Renderer::collect(const engine::SceneRunner& runner) {
    densityBytesThisFrame_ = 0;
    list_.quads.clear();
    list_.fade = 0;
    shown_.clear();
    if (const engine::Scene* scene = runner.runningScene()) drawTree(*scene, runner.designSize());
    const float dark = runner.fadeDarkness();
    if (dark > 0.0f) list_.fade = toByte(dark);
    list_.fadeAt = list_.quads.size();
    if (overlay_) drawNode(*overlay_, 1.0f);
}

void Renderer::execute(const DrawList& list) {
    // Pictures gone from the screen are freed before this frame decodes the ones new on it.
    trimOffScreen(false);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        if (i == list.fadeAt) fade(list.fade);
        drawOne(list.quads[i]);
    }
    if (list.fadeAt >= list.quads.size()) fade(list.fade);
    trimOffScreen(true);
}

void Renderer::trimOffScreen(bool drawn) {
    // While quads are recorded their users may draw from any upload of the frame.
    if (recording_) return;
    // Pictures held but not drawn in this frame, most recently drawn first. Before the frame is drawn, a
    // scaled copy counts as in use when its picture is in this frame's list (it is drawn at that size or a
    // new one: an old size goes after the frame).
    struct Held {
        std::uint64_t lastUsed;
        std::size_t bytes;
        SDL_Texture** texture;
    };
    std::vector<Held> held;
    for (auto& [id, img] : images_)
        if (img.texture && img.lastUsed != frame_)
            held.push_back({img.lastUsed, pixelBytes(img.width, img.height), &img.texture});
    for (auto& [key, copy] : scaled_) {
        if (!copy.texture || copy.lastUsed == frame_) continue;
        if (!drawn) {
            const auto img = images_.find(std::get<0>(key));
            if (img != images_.end() && img->second.lastUsed == frame_) continue;
        }
        held.push_back({copy.lastUsed, pixelBytes(std::get<1>(key), std::get<2>(key)), &copy.texture});
    }
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.lastUsed > b.lastUsed; });
    std::size_t kept = 0;
    for (const Held& h : held) {
        kept += h.bytes;
        if (kept <= offScreenBudget_) continue;
        SDL_DestroyTexture(*h.texture);
        *h.texture = nullptr;
    }
}

namespace {
// True when every pixel has alpha 255 (backgrounds, panels): such pictures are copied without blending,
// which the software renderer does several times faster.
bool fullyOpaque(const engine::PixelRows& px) {
    if (!px.data) return false;
    for (int y = 0; y < px.height; ++y) {
        const std::uint8_t* row = px.data + static_cast<std::ptrdiff_t>(y) * px.pitch;
        for (int x = 0; x < px.width; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

// The texture's pixels uploaded to `target`; nullptr (and SDL's error) when that fails.
SDL_Texture* uploadPixels(SDL_Renderer* target, const engine::PixelRows& px) {
    // SDL only reads the pixels here: the surface borrows them for the upload.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px.data), px.width,
                                                           px.height, 32, px.pitch, SDL_PIXELFORMAT_RGBA32);
    if (!view) return nullptr;
    SDL_Texture* up = SDL_CreateTextureFromSurface(target, view);
    SDL_FreeSurface(view);
    return up;
}

// The picture decoded straight into a streaming texture of `target`, its only decoded copy; `opaque` tells
// whether every pixel is. nullptr when it holds its pixels already (made in memory, a placeholder) or its
// file turns out broken: then its pixels() are uploaded.
SDL_Texture* decodedInPlace(SDL_Renderer* target, const engine::Texture& picture, bool* opaque) {
    if (picture.isDecoded()) return nullptr;
    SDL_Texture* up = SDL_CreateTexture(target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                        picture.pixelWidth(), picture.pixelHeight());
    if (!up) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    const bool locked = SDL_LockTexture(up, nullptr, &pixels, &pitch) == 0;
    auto* rows = static_cast<std::uint8_t*>(pixels);
    const bool decoded = locked && picture.decodeInto(rows, pitch);
    if (decoded) *opaque = fullyOpaque({rows, picture.pixelWidth(), picture.pixelHeight(), pitch});
    if (locked) SDL_UnlockTexture(up);
    if (decoded) return up;
    SDL_DestroyTexture(up);
    return nullptr;
}
} // namespace

SDL_Texture* Renderer::source(std::uint64_t key) {
    auto it = images_.find(key);
    if (it == images_.end()) return nullptr;
    if (it->second.texture) return it->second.texture;
    const std::shared_ptr<engine::Texture> picture = it->second.source.lock();
    if (!picture) return nullptr;
    Image& img = it->second;
    bool opaque = false;
    SDL_Texture* up = decodeInPlace_ ? decodedInPlace(target_, *picture, &opaque) : nullptr;
    if (!up) {
        const engine::PixelRows px = picture->pixels();
        up = uploadPixels(target_, px);
        if (!up) {
            engine::log("render", "cannot upload " + picture->file() + ": " + SDL_GetError());
            return nullptr;
        }
        opaque = fullyOpaque(px);
        img.width = px.width;
        img.height = px.height;
        // The upload is the copy that is drawn from; the engine's decoded pixels are not kept beside it.
        picture->releasePixels();
    } else {
        img.width = picture->pixelWidth();
        img.height = picture->pixelHeight();
    }
    SDL_SetTextureBlendMode(up, SDL_BLENDMODE_BLEND);
    img.opaque = opaque;
    img.density = picture->density();
    img.texture = up;
    return up;
}

void Renderer::fade(std::uint8_t darkness) {
    if (darkness == 0) return;
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, darkness);
    SDL_RenderFillRect(target_, nullptr);
}

void Renderer::drawFrame(const engine::SceneRunner& runner) {
    collect(runner);
    execute(list_);
    std::swap(list_, last_);
    haveLast_ = true;
}

bool Renderer::drawFrameIfChanged(const engine::SceneRunner& runner, bool force) {
    collect(runner);
    if (!force && haveLast_ && list_ == last_) return false;
    execute(list_);
    std::swap(list_, last_);
    haveLast_ = true;
    return true;
}

void Renderer::drawTree(const engine::Node& root, engine::Size design) {
    ++frame_;
    if (recording_) recorded_.clear();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    scaleX_ = design.width > 0.0f ? static_cast<float>(w) / design.width : 1.0f;
    scaleY_ = design.height > 0.0f ? static_cast<float>(h) / design.height : 1.0f;
    outHeight_ = static_cast<float>(h);
    design_ = design;
    // Opacity of the root's ancestors (none for a scene) counts as full.
    drawNode(root, 1.0f);
    if (frame_ % kSweepEvery == 0) sweepCaches();
}

// Draw order: children with negative z, the node itself, then the other children; ties by arrival.
void Renderer::drawNode(const engine::Node& node, float parentOpacity) {
    if (!node.isVisible()) return;
    const float opacity = parentOpacity * static_cast<float>(node.opacity()) / 255.0f;
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->z() < 0; ++i)
        drawNode(*children[i], opacity);
    if (opacity > 0.0f) {
        if (const auto* item = dynamic_cast<const engine::ImageButton*>(&node))
            drawImage(node, item->shownTexture(), opacity);
        else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
            drawImage(node, sprite->texture(), opacity);
        else if (const auto* label = dynamic_cast<const engine::Label*>(&node))
            drawLabel(*label, opacity);
    }
    for (; i < children.size(); ++i)
        drawNode(*children[i], opacity);
}

void Renderer::drawImage(const engine::Node& node, const std::shared_ptr<engine::Texture>& tex,
                         float opacity) {
    if (!tex) return;
    // The image fills the node's content rectangle, whatever its own pixel size.
    const engine::Size size = node.size();
    const engine::Affine toWorld = node.worldTransform();
    // Nodes parked far off screen are skipped before their pixels are decoded or uploaded.
    const engine::Rect onScreen = toWorld.apply(engine::Rect{0.0f, 0.0f, size.width, size.height});
    if (!onScreen.overlaps(engine::Rect{0.0f, 0.0f, design_.width, design_.height})) return;
    const Uploaded up = upload(tex);
    if (!up.ok) return;
    shown_.push_back(tex->id());
    quad(toWorld, 0.0f, 0.0f, size.width, size.height, up.texture, tex->id(), up.width, up.height,
         toByte(opacity), up.opaque);
}

void Renderer::drawLabel(const engine::Label& label, float opacity) {
    const auto& lines = label.lines();
    const float fontSize = label.renderFontSize();
    const float lineH = label.lineHeight();
    if (lines.empty() || fontSize <= 0.0f || lineH <= 0.0f) return;
    const engine::Affine toWorld = label.worldTransform();
    // Pixels per design unit along the label's vertical axis: the text is rasterised at the size it is shown.
    const float pixelScale = std::hypot(toWorld.c * scaleX_, toWorld.d * scaleY_);
    if (pixelScale <= 1e-4f) return;
    const int points = std::clamp(static_cast<int>(std::lround(fontSize * pixelScale)), 1, 512);
    const float k = static_cast<float>(points) / fontSize;

    const engine::Size box = label.size();
    const float block = lineH * static_cast<float>(lines.size());
    float top = box.height;
    switch (label.vAlign()) {
    case engine::VAlign::Top:
        top = box.height;
        break;
    case engine::VAlign::Center:
        top = (box.height + block) * 0.5f;
        break;
    case engine::VAlign::Bottom:
        top = block;
        break;
    }
    const engine::Rgba color = label.color();
    const std::uint8_t alpha = toByte(opacity * static_cast<float>(color.a) / 255.0f);
    for (std::size_t i = 0; i < lines.size(); ++i, top -= lineH) {
        if (lines[i].text.empty()) continue;
        Text* t = text(label.fontFile(), points, lines[i].text, color);
        if (!t) continue;
        const float w = static_cast<float>(t->width) / k;
        const float h = static_cast<float>(t->height) / k;
        float x = 0.0f;
        switch (label.hAlign()) {
        case engine::HAlign::Left:
            x = 0.0f;
            break;
        case engine::HAlign::Center:
            x = (box.width - w) * 0.5f;
            break;
        case engine::HAlign::Right:
            x = box.width - w;
            break;
        }
        quad(toWorld, x, top - h, w, h, t->texture, t->key, t->width, t->height, alpha);
    }
}

void Renderer::quad(const engine::Affine& m, float x, float y, float w, float h, SDL_Texture* tex,
                    std::uint64_t key, int texW, int texH, std::uint8_t alpha, bool opaque) {
    // Node-space corners: bottom left, bottom right, top right, top left. The image's first row is its top.
    const engine::Point corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    DrawnQuad q;
    q.texture = tex;
    q.key = key;
    q.width = texW;
    q.height = texH;
    q.alpha = alpha;
    q.blend = !(opaque && alpha == 255);
    for (int i = 0; i < 4; ++i) {
        const engine::Point p = m.apply(corners[i]);
        q.x[i] = p.x * scaleX_;
        q.y[i] = outHeight_ - p.y * scaleY_;
    }
    list_.quads.push_back(q);
    if (recording_) recorded_.push_back(q);
}

void Renderer::drawOne(const DrawnQuad& q) {
    if (q.key >= kTextKeyBase) {
        drawQuad(target_, q);
        return;
    }
    if (scaleCopies_ && drawnScaled(q)) return;
    // Pictures are looked up when drawn: a new one is decoded now, and one whose scaled copy served so far
    // has its upload made again.
    DrawnQuad c = q;
    c.texture = source(q.key);
    if (c.texture) drawQuad(target_, c);
}

bool Renderer::drawnScaled(const DrawnQuad& q) {
    constexpr float eps = 1e-3f;
    const bool upright = std::fabs(q.y[0] - q.y[1]) < eps && std::fabs(q.x[0] - q.x[3]) < eps &&
                         q.x[1] > q.x[0] && q.y[0] > q.y[3];
    if (!upright) return false;
    // The whole-pixel size SDL's software renderer draws this rectangle at.
    const int w = static_cast<int>(q.x[1] - q.x[0]);
    const int h = static_cast<int>(q.y[0] - q.y[3]);
    if ((w == q.width && h == q.height) || w <= 0 || h <= 0) return false;
    // Not yet steady: stretched the same way into a copy of this frame alone, so that a picture looks the
    // same whether or not its kept copy exists yet (stretching straight onto the screen samples differently
    // where the screen's edge clips it).
    SDL_Texture* kept = scaledCopy(q, w, h);
    if (!kept) kept = keptFromOldDensity(q, w, h);
    SDL_Texture* from = kept ? nullptr : source(q.key);
    SDL_Texture* once = from ? stretched(from, w, h) : nullptr;
    if (!kept && !once) return false;
    DrawnQuad c = q;
    c.texture = kept ? kept : once;
    c.x[1] = c.x[2] = c.x[0] + static_cast<float>(w);
    c.y[2] = c.y[3] = c.y[0] - static_cast<float>(h);
    drawQuad(target_, c);
    if (once && !keepMovedCopy(q, w, h, once)) SDL_DestroyTexture(once);
    return true;
}

bool Renderer::keepMovedCopy(const DrawnQuad& q, int w, int h, SDL_Texture* copy) {
    const auto img = images_.find(q.key);
    if (img == images_.end() || img->second.movedAt != frame_) return false;
    // A picture that moved to a new density in this frame is drawn at a size the old one held already:
    // stretched once, kept at once.
    scaled_[ScaledKey{q.key, w, h, q.width}] = Scaled{copy, frame_};
    dropUploadServedByCopy(q.key);
    return true;
}

SDL_Texture* Renderer::keptFromOldDensity(const DrawnQuad& q, int w, int h) {
    const auto img = images_.find(q.key);
    if (img == images_.end() || img->second.texture) return nullptr;
    const std::shared_ptr<engine::Texture> picture = img->second.source.lock();
    if (!picture || img->second.density == picture->density()) return nullptr;
    SDL_Texture* old = nullptr;
    const auto [from, to] = scaledCopiesOf(q.key);
    for (auto c = from; c != to && !old; ++c)
        if (std::get<3>(c->first) == q.width) old = c->second.texture;
    if (!old) return nullptr;
    // Kept at once: it stands in until the picture's turn to move to its new density comes.
    SDL_Texture* copy = stretched(old, w, h);
    if (copy) scaled_[ScaledKey{q.key, w, h, q.width}] = Scaled{copy, frame_};
    return copy;
}

std::pair<Renderer::ScaledMap::iterator, Renderer::ScaledMap::iterator>
Renderer::scaledCopiesOf(std::uint64_t key) {
    constexpr int kLeast = std::numeric_limits<int>::min();
    constexpr int kMost = std::numeric_limits<int>::max();
    return {scaled_.lower_bound(ScaledKey{key, kLeast, kLeast, kLeast}),
            scaled_.upper_bound(ScaledKey{key, kMost, kMost, kMost})};
}

void Renderer::dropScaledCopies(std::uint64_t key, int fromWidth) {
    auto [c, to] = scaledCopiesOf(key);
    while (c != to) {
        if (std::get<3>(c->first) != fromWidth) {
            ++c;
            continue;
        }
        if (c->second.texture) SDL_DestroyTexture(c->second.texture);
        c = scaled_.erase(c);
    }
}

SDL_Texture* Renderer::scaledCopy(const DrawnQuad& q, int w, int h) {
    Scaled& entry = scaled_[ScaledKey{q.key, w, h, q.width}];
    const bool heldLastFrame = entry.lastUsed + 1 >= frame_ && entry.lastUsed != 0;
    entry.lastUsed = frame_;
    if (entry.texture || !heldLastFrame) return entry.texture;
    SDL_Texture* from = source(q.key);
    if (!from) return nullptr;
    SDL_Texture* copy = stretched(from, w, h);
    if (!copy) return nullptr;
    entry.texture = copy;
    dropUploadServedByCopy(q.key);
    return copy;
}

void Renderer::dropUploadServedByCopy(std::uint64_t key) {
    // The copy is what is drawn from now on: the upload goes at once (kept while quads are recorded, since
    // their users draw from the upload).
    if (recording_) return;
    const auto img = images_.find(key);
    if (img == images_.end()) return;
    SDL_DestroyTexture(img->second.texture);
    img->second.texture = nullptr;
}

SDL_Texture* Renderer::stretched(SDL_Texture* from, int w, int h) {
    Uint32 format = 0;
    SDL_QueryTexture(from, &format, nullptr, nullptr, nullptr);
    SDL_Texture* copy = SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(target_);
    SDL_SetRenderTarget(target_, copy);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 0);
    SDL_RenderClear(target_);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    const SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(target_, from, nullptr, &all);
    SDL_SetRenderTarget(target_, previous);
    return copy;
}

void drawQuad(SDL_Renderer* target, const DrawnQuad& q) {
    SDL_SetTextureAlphaMod(q.texture, q.alpha);
    SDL_SetTextureBlendMode(q.texture, q.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    constexpr float eps = 1e-3f;
    if (std::fabs(q.y[0] - q.y[1]) < eps && std::fabs(q.x[0] - q.x[3]) < eps) {
        // Unrotated (possibly mirrored): a plain copy, exact and the fastest path of every SDL renderer.
        const SDL_FRect dst{std::min(q.x[0], q.x[1]), std::min(q.y[0], q.y[3]), std::fabs(q.x[1] - q.x[0]),
                            std::fabs(q.y[0] - q.y[3])};
        int flip = SDL_FLIP_NONE;
        if (q.x[1] < q.x[0]) flip |= SDL_FLIP_HORIZONTAL;
        if (q.y[3] > q.y[0]) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(target, q.texture, nullptr, &dst);
        else
            SDL_RenderCopyExF(target, q.texture, nullptr, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    static const SDL_FPoint uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {q.x[i], q.y[i]};
        v[i].color = {255, 255, 255, 255};
        v[i].tex_coord = uv[i];
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(target, q.texture, v, 4, indices, 6);
}

Renderer::Uploaded Renderer::upload(const std::shared_ptr<engine::Texture>& tex) {
    auto it = images_.find(tex->id());
    if (it == images_.end()) {
        // A picture new on screen is decoded when the frame is drawn, once the pictures that left the screen
        // are freed. Its header's size stands until then (a broken file's placeholder is smaller: it is
        // stretched over it); pictures made in memory are uploaded at once.
        Image img{tex, nullptr, false, tex->pixelWidth(), tex->pixelHeight(), tex->density(), frame_};
        it = images_.emplace(tex->id(), img).first;
        if (tex->isDecoded() && !source(tex->id())) {
            images_.erase(it);
            return {};
        }
    }
    Image& img = it->second;
    img.lastUsed = frame_;
    if (img.density != tex->density()) followDensity(img, *tex);
    return {true, img.texture, img.opaque, img.width, img.height};
}

void Renderer::followDensity(Image& img, const engine::Texture& tex) {
    const std::size_t bytes = tex.bytes();
    if (densityBytesThisFrame_ > 0 && densityBytesThisFrame_ + bytes > kDensityBytesPerFrame) return;
    densityBytesThisFrame_ += bytes;
    // Decoded at the new density when the frame is drawn.
    if (img.texture) SDL_DestroyTexture(img.texture);
    img.texture = nullptr;
    dropScaledCopies(tex.id(), img.width);
    img.density = tex.density();
    img.movedAt = frame_;
    img.width = tex.pixelWidth();
    img.height = tex.pixelHeight();
}

std::size_t Renderer::picturesAwaitingDensity() const {
    std::size_t n = 0;
    for (const auto& [id, img] : images_) {
        const std::shared_ptr<engine::Texture> picture = img.source.lock();
        n += picture && img.lastUsed == frame_ && img.density != picture->density();
    }
    return n;
}

std::size_t Renderer::uploadedBytes() const {
    std::size_t total = 0;
    for (const auto& [id, img] : images_)
        if (img.texture)
            total += static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
    for (const auto& [key, copy] : scaled_)
        if (copy.texture)
            total +=
                static_cast<std::size_t>(std::get<1>(key)) * static_cast<std::size_t>(std::get<2>(key)) * 4;
    return total;
}

_TTF_Font* Renderer::font(const std::string& file, int points) {
    auto it = fonts_.find(file);
    if (it == fonts_.end()) {
        TTF_Font* f = TTF_OpenFont(file.c_str(), points);
        // Logged once per file; the miss is cached so labels simply stay blank.
        if (!f) engine::log("render", "cannot open font " + file + ": " + TTF_GetError());
        it = fonts_.emplace(file, std::make_pair(f, points)).first;
    }
    auto& [f, size] = it->second;
    // A line of another size is drawn from the same font set to that size, which looks the same as a font
    // opened at it.
    if (f && size != points) {
        if (TTF_SetFontSize(f, points) != 0) return nullptr;
        size = points;
    }
    return f;
}

Renderer::Text* Renderer::text(const std::string& fontFile, int points, const std::string& line,
                               engine::Rgba color) {
    const std::uint32_t rgb = (std::uint32_t(color.r) << 16) | (std::uint32_t(color.g) << 8) | color.b;
    TextKey key{fontFile, points, line, rgb};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(fontFile, points);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!s) return nullptr;
    SDL_Texture* up = SDL_CreateTextureFromSurface(target_, s);
    Text t{up, s->w, s->h, frame_, kTextKeyBase | nextTextKey_++};
    SDL_FreeSurface(s);
    if (!up) return nullptr;
    SDL_SetTextureBlendMode(up, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(std::move(key), t).first->second;
}

void Renderer::sweepCaches() {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        const auto img = images_.find(std::get<0>(it->first));
        const bool gone = img == images_.end() || img->second.source.expired();
        if (gone || frame_ - it->second.lastUsed > kScaledLifetime) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.source.expired() || frame_ - it->second.lastUsed > kImageLifetime) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextLifetime) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- offscreen ---------------------------------------------------------------------------------------------

OffscreenCanvas::OffscreenCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error_ = std::string("cannot make a picture: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    drawer_ = std::make_unique<Renderer>(renderer_);
}

OffscreenCanvas::~OffscreenCanvas() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::draw(const engine::SceneRunner& runner) {
    if (!drawer_) return;
    drawer_->drawFrame(runner);
    SDL_RenderPresent(renderer_);
}

std::uint32_t OffscreenCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool OffscreenCanvas::savePNG(const std::string& path, std::string* error) const {
    if (!surface_) {
        if (error) *error = error_;
        return false;
    }
    return frontend::savePNG(surface_, path, error);
}

namespace {
// An SDL stream that appends to a string: the PNG is made in memory, then written in one atomic step.
struct MemoryOut {
    std::string bytes;
    std::size_t at = 0;
};

Sint64 memorySize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryOut*>(rw->hidden.unknown.data1)->bytes.size());
}

Sint64 memorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->at)
                                                : static_cast<Sint64>(m->bytes.size());
    if (base + offset < 0) return -1;
    m->at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(m->at);
}

size_t memoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    const std::size_t n = size * count;
    if (m->bytes.size() < m->at + n) m->bytes.resize(m->at + n);
    std::memcpy(m->bytes.data() + m->at, data, n);
    m->at += n;
    return count;
}

size_t memoryRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int memoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
} // namespace

bool encodePNG(SDL_Surface* surface, std::string* png, std::string* error) {
    MemoryOut out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (error) *error = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = memorySize;
    rw->seek = memorySeek;
    rw->read = memoryRead;
    rw->write = memoryWrite;
    rw->close = memoryClose;
    const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    if (!ok) {
        if (error) *error = IMG_GetError();
        return false;
    }
    *png = std::move(out.bytes);
    return true;
}

bool savePNG(SDL_Surface* surface, const std::string& path, std::string* error) {
    std::string png, cause;
    if (!encodePNG(surface, &png, &cause) || !engine::writeFileAtomically(path, png, &cause)) {
        if (error) *error = "cannot write the screenshot to " + engine::printablePath(path) + ": " + cause;
        return false;
    }
    return true;
}

} // namespace frontend
