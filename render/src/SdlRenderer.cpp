// The draw list over SDL_Renderer: pictures as textured quads, label lines through SDL2_ttf, the fade
// overlay on top.
#include "render/SdlRenderer.h"

#include "engine/Files.h"
#include "engine/Log.h"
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

namespace render {

namespace {
// Frames between cache sweeps, and how long an unused label line stays uploaded: a line not drawn in the
// last frames is rasterised again when it comes back (a fraction of a millisecond).
constexpr std::uint64_t kSweepEvery = 1;
constexpr std::uint64_t kTextLifetime = 1;
// Frames a scaled copy's entry stays after its last use, and an uploaded picture's (its size, whether it is
// opaque); their pixels go sooner, past the off-screen budget (SdlRenderer::trimOffScreen).
constexpr std::uint64_t kScaledLifetime = 120;
constexpr std::uint64_t kImageLifetime = 180;
// Decoded bytes of pictures moved to a new density in one frame (beyond the first picture, which always
// moves), asked of the workers and put in place: a few milliseconds of stretching, so a switch of density
// shows no hitch.
constexpr std::size_t kDensityBytesPerFrame = 4u << 20;
// Decoded bytes put in place in one frame (beyond the first picture): the rest wait for the next frames, so
// a scene's worth of pictures finishing together is uploaded over a few frames.
constexpr std::size_t kUploadBytesPerFrame = 16u << 20;
// Bytes of textures made in one frame (beyond the first) to decode pictures into, when frames do not wait
// for their pictures: SDL clears every new texture, and its fresh pages cost about 0.8 ms a megabyte, so a
// scene's worth of new pictures is handed to the workers over a few frames (which are held meanwhile).
constexpr std::size_t kNewTextureBytesPerFrame = 8u << 20;
// Bytes of copies scaled in one frame for pictures new on screen, counting the textures made to decode
// into in that frame (beyond the first of all): a list of many pictures that opens is scaled over a few
// frames before it is shown, instead of in the frame that shows it.
constexpr std::size_t kCopyBytesPerFrame = 2u << 20;
// Label line keys live above every texture id.
constexpr std::uint64_t kTextKeyBase = std::uint64_t(1) << 63;

// Allocations from this size up (every picture but icons) get pages of their own, which go back to the system
// when the picture is freed. Without it the allocator raises its threshold to the largest block freed so far,
// and the pictures of finished scenes stay resident in its free lists.
constexpr int kOwnPagesFrom = 128 * 1024;

void keepPicturesOnOwnPages() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    // The decoding workers allocate little (libpng's and zlib's state, a file's bytes): from the main
    // arena, instead of an arena of their own each whose free lists stay resident.
    mallopt(M_ARENA_MAX, 1);
#endif
}

std::size_t pixelBytes(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target) : target_(target) {
    keepPicturesOnOwnPages();
    decoder_ = std::make_unique<PictureDecoder>();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!TTF_WasInit() && TTF_Init() != 0)
        engine::log("render", std::string("font engine: ") + TTF_GetError());
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(target_, &info) == 0 && info.name && std::string(info.name) == "software";
    software_ = software;
    scaleCopies_ = software;
    // SDL's software renderer keeps a texture in a surface of its own format and locking one hands out that
    // surface's pixels: decoding into it leaves no copy beside the one drawn from. Other renderers lock
    // through a staging copy, which would only add one.
    const Uint32* formats = info.texture_formats;
    decodeInPlace_ =
        software && std::find(formats, formats + info.num_texture_formats, Uint32(SDL_PIXELFORMAT_RGBA32)) !=
                        formats + info.num_texture_formats;
}

SdlRenderer::~SdlRenderer() {
    // The workers stop before the rows they write into go.
    decoder_.reset();
    for (auto& [id, p] : pending_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, copy] : scaled_)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
    for (auto& [id, img] : images_)
        if (img.texture) SDL_DestroyTexture(img.texture);
    for (auto& [key, t] : texts_)
        SDL_DestroyTexture(t.texture);
    for (auto& [file, f] : fonts_)
        if (f.first) TTF_CloseFont(f.first);
}

void SdlRenderer::collect(const engine::SceneRunner& runner) {
    ++frame_;
    densityBytesThisFrame_ = 0;
    densityAskedThisFrame_ = 0;
    uploadBytesThisFrame_ = 0;
    newBytesThisFrame_ = 0;
    shown_.clear();
    quads_.clear();
    // Pictures decoded since the last frame are put in place before this one looks for its pictures.
    takeUpDecodes(false);
    PixelSize out;
    SDL_GetRendererOutputSize(target_, &out.width, &out.height);
    walkScene(runner, overlay_, out, *this, list_);
    fadeQuad_ = 0;
    for (std::size_t i = 0; i < list_.items.size(); ++i) {
        const DrawItem& item = list_.items[i];
        if (i == list_.fadeAt) fadeQuad_ = quads_.size();
        if (item.kind == DrawItem::Kind::Text) {
            if (Text* t = text(item.line)) addQuad(item, t->texture, t->key, t->width, t->height, false);
            continue;
        }
        const std::shared_ptr<engine::Texture> picture = item.picture.lock();
        if (!picture) continue;
        const Uploaded up = upload(picture);
        if (!up.ok) continue;
        shown_.push_back(item.pictureId);
        addQuad(item, up.texture, item.pictureId, up.width, up.height, up.opaque);
    }
    if (list_.fadeAt >= list_.items.size()) fadeQuad_ = quads_.size();
    getPicturesReady(runner);
    // What each quad is drawn from, now that this frame's decodes are in place where they could be.
    for (DrawnQuad& q : quads_)
        if (const auto img = images_.find(q.key); img != images_.end()) q.texture = img->second.texture;
    if (recording_) recorded_ = quads_;
    if (frame_ % kSweepEvery == 0) sweepCaches();
}

void SdlRenderer::getPicturesReady(const engine::SceneRunner& runner) {
    noteOnScreenBytes();
    // Pictures gone from the screen are freed before this frame asks for the ones new on it.
    trimOffScreen(false);
    framePending_ = false;
    for (const DrawnQuad& q : quads_) {
        if (q.key >= kTextKeyBase || ready(q)) continue;
        const auto img = images_.find(q.key);
        const std::shared_ptr<engine::Texture> picture = img->second.source.lock();
        if (picture && requestDecode(picture)) framePending_ = true;
    }
    if (waitForPictures_) {
        if (framePending_) finishDecodes();
        framePending_ = false;
    } else {
        scaleNewPictures();
        decodeAhead(runner);
    }
}

void SdlRenderer::noteOnScreenBytes() {
    std::unordered_set<std::uint64_t> counted;
    onScreenBytes_ = 0;
    for (const std::uint64_t id : shown_) {
        const auto img = images_.find(id);
        if (img != images_.end() && counted.insert(id).second)
            onScreenBytes_ += pixelBytes(img->second.width, img->second.height);
    }
    fullestFrame_ = std::max(fullestFrame_, onScreenBytes_);
}

std::size_t SdlRenderer::budgetNow() const {
    if (offScreenBudget_ != kFollowScreen) return offScreenBudget_;
    return fullestFrame_ > onScreenBytes_ ? fullestFrame_ - onScreenBytes_ : 0;
}

bool SdlRenderer::ready(const DrawnQuad& q) {
    const auto it = images_.find(q.key);
    if (it == images_.end() || it->second.texture) return true;
    int w = 0, h = 0;
    if (!scaleCopies_ || !drawnSize(q, &w, &h)) return false;
    const std::shared_ptr<engine::Texture> picture = it->second.source.lock();
    const bool awaitingDensity = picture && it->second.density != picture->density();
    // A copy at the size drawn serves; while the picture waits to move to a new density, any copy at the old
    // one does (it is stretched from it).
    const auto [from, to] = scaledCopiesOf(q.key);
    for (auto c = from; c != to; ++c) {
        if (!c->second.texture || std::get<3>(c->first) != q.width) continue;
        if (awaitingDensity || (std::get<1>(c->first) == w && std::get<2>(c->first) == h)) return true;
    }
    return false;
}

bool SdlRenderer::requestDecode(const std::shared_ptr<engine::Texture>& tex) {
    if (pending_.count(tex->id()) != 0) return true;
    if (!tex->decodesFromFile()) return false;
    const std::size_t bytes = tex->bytes();
    // Asked for again in a later frame (the frame waits meanwhile).
    if (!waitForPictures_ && newBytesThisFrame_ > 0 && newBytesThisFrame_ + bytes > kNewTextureBytesPerFrame)
        return true;
    newBytesThisFrame_ += bytes;
    Pending p;
    p.width = tex->pixelWidth();
    p.height = tex->pixelHeight();
    p.density = tex->density();
    DecodeJob job{tex->id(), tex->path(), p.width, p.height, nullptr, p.width * 4};
    if (decodeInPlace_) {
        // Decoded straight into the streaming texture's own pixels, locked until the result is taken up:
        // the one decoded copy the picture has.
        p.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, p.width,
                                      p.height);
        void* pixels = nullptr;
        int pitch = 0;
        if (p.texture && SDL_LockTexture(p.texture, nullptr, &pixels, &pitch) == 0) {
            job.rows = static_cast<std::uint8_t*>(pixels);
            job.pitch = pitch;
        } else if (p.texture) {
            SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
        }
    }
    if (!job.rows) {
        p.rows.resize(pixelBytes(p.width, p.height));
        job.rows = p.rows.data();
    }
    pending_.emplace(tex->id(), std::move(p));
    decoder_->submit(std::move(job));
    return true;
}

void SdlRenderer::finishDecodes() {
    decoder_->waitIdle();
    takeUpDecodes(true);
}

void SdlRenderer::takeUpDecodes(bool all) {
    for (const DecodeResult& r : decoder_->takeFinished()) {
        const auto it = pending_.find(r.key);
        if (it == pending_.end()) continue;
        it->second.finished = true;
        it->second.ok = r.ok;
        it->second.opaque = r.opaque;
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.finished && takeUp(it->first, it->second, all))
            it = pending_.erase(it);
        else
            ++it;
    }
}

bool SdlRenderer::withinAllowance(std::size_t bytes, bool moving) const {
    if (moving && densityBytesThisFrame_ > 0 && densityBytesThisFrame_ + bytes > kDensityBytesPerFrame)
        return false;
    return uploadBytesThisFrame_ == 0 || uploadBytesThisFrame_ + bytes <= kUploadBytesPerFrame;
}

SDL_Texture* SdlRenderer::uploadRows(const Pending& p) {
    SDL_Texture* up =
        SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (up && SDL_UpdateTexture(up, nullptr, p.rows.data(), p.width * 4) != 0) {
        SDL_DestroyTexture(up);
        up = nullptr;
    }
    return up;
}

bool SdlRenderer::takeUp(std::uint64_t key, Pending& p, bool all) {
    const auto img = images_.find(key);
    const std::shared_ptr<engine::Texture> picture =
        img != images_.end() ? img->second.source.lock() : nullptr;
    const std::size_t bytes = pixelBytes(p.width, p.height);
    // Gone, or decoded at a density it no longer shows (it is asked for again at the new one).
    const bool moving = picture && img->second.density != p.density;
    const bool wanted = picture && p.density == picture->density() && (!img->second.texture || moving);
    if (wanted && !all && !withinAllowance(bytes, moving)) return false;
    if (p.texture) SDL_UnlockTexture(p.texture);
    if (!wanted || !p.ok) {
        if (picture && wanted) picture->noteDecoded(false);
        if (p.texture) SDL_DestroyTexture(p.texture);
        return true;
    }
    picture->noteDecoded(true);
    uploadBytesThisFrame_ += bytes;
    if (moving) densityBytesThisFrame_ += bytes;
    SDL_Texture* up = p.texture ? p.texture : uploadRows(p);
    if (!up) {
        engine::log("render", "cannot upload " + picture->file() + ": " + SDL_GetError());
        return true;
    }
    SDL_SetTextureBlendMode(up, SDL_BLENDMODE_BLEND);
    Image& shown = img->second;
    if (moving) {
        // Its upload and copies at the old density go; the frame draws it at the new one from now on.
        if (shown.texture) SDL_DestroyTexture(shown.texture);
        dropScaledCopies(key, shown.width);
        shown.movedAt = frame_;
    }
    shown.texture = up;
    shown.opaque = p.opaque;
    shown.width = p.width;
    shown.height = p.height;
    shown.density = p.density;
    return true;
}

void SdlRenderer::decodeAhead(const engine::SceneRunner& runner) {
    const auto scenes =
        std::make_pair<const void*, const void*>(runner.runningScene(), runner.incomingScene());
    if (scenes != aheadFor_) {
        decodedAhead_.clear();
        aheadFor_ = scenes;
    }
    const std::size_t room = onScreenBytes_ + budgetNow();
    std::size_t held = uploadedBytes();
    for (const auto& [id, p] : pending_)
        held += pixelBytes(p.width, p.height);
    if (pending_.size() >= PictureDecoder::kWorkers || held >= room) return;
    comingPictures(runner, coming_);
    for (const std::shared_ptr<engine::Texture>& tex : coming_) {
        if (pending_.size() >= PictureDecoder::kWorkers) break;
        // Pictures on screen, or held in an upload or a scaled copy, are at hand already.
        const auto img = images_.find(tex->id());
        const bool atHand = img != images_.end() && (img->second.texture || img->second.lastUsed == frame_ ||
                                                     hasScaledCopy(tex->id()));
        if (atHand || !tex->decodesFromFile() || decodedAhead_.count(tex->id()) != 0) continue;
        if (held + tex->bytes() > room) continue;
        if (img == images_.end())
            images_.emplace(tex->id(), Image{tex, nullptr, false, tex->pixelWidth(), tex->pixelHeight(),
                                             tex->density(), frame_ - 1});
        requestDecode(tex);
        // Past this frame's allowance for new textures: the rest in later frames.
        if (pending_.count(tex->id()) == 0) break;
        decodedAhead_.insert(tex->id());
        held += tex->bytes();
    }
    coming_.clear();
}

void SdlRenderer::scaleNewPictures() {
    if (!scaleCopies_ || recording_) return;
    std::vector<std::uint64_t> copied;
    for (const DrawnQuad& q : quads_) {
        int w = 0, h = 0;
        if (q.key >= kTextKeyBase || q.rows != DrawItem::Rows::All || !drawnSize(q, &w, &h)) continue;
        const auto img = images_.find(q.key);
        // Pictures drawn in the last frame follow the two-frames rule (drawnScaled); so do those not
        // uploaded yet.
        if (img == images_.end() || !img->second.texture || img->second.drawnAt + 1 == frame_) continue;
        const ScaledKey key{q.key, w, h, q.width};
        if (const auto c = scaled_.find(key); c != scaled_.end() && c->second.texture) continue;
        const std::size_t bytes = pixelBytes(w, h);
        if (newBytesThisFrame_ > 0 && newBytesThisFrame_ + bytes > kCopyBytesPerFrame) {
            framePending_ = true;
            continue;
        }
        SDL_Texture* copy = stretched(img->second.texture, w, h);
        if (!copy) continue;
        scaled_[key] = Scaled{copy, frame_};
        newBytesThisFrame_ += bytes;
        copied.push_back(q.key);
    }
    // A frame that scaled more than its allowance (one large copy) is not drawn too: the next one is.
    if (!copied.empty() && newBytesThisFrame_ > kCopyBytesPerFrame) framePending_ = true;
    // A copy serves instead of the upload (one copy a picture) once every quad of its picture has one.
    for (const std::uint64_t key : copied)
        if (servedByCopies(key)) dropUploadServedByCopy(key);
}

bool SdlRenderer::servedByCopies(std::uint64_t key) {
    return std::all_of(quads_.begin(), quads_.end(), [&](const DrawnQuad& q) {
        int w = 0, h = 0;
        if (q.key != key) return true;
        if (!drawnSize(q, &w, &h)) return false;
        const auto c = scaled_.find(ScaledKey{key, w, h, q.width});
        return c != scaled_.end() && c->second.texture;
    });
}

bool SdlRenderer::frameReady() {
    if (!framePending_ || heldFrames_ >= kMostHeldFrames) {
        if (framePending_) ++incompleteFrames_;
        heldFrames_ = 0;
        return true;
    }
    ++heldFrames_;
    return false;
}

void SdlRenderer::addQuad(const DrawItem& item, SDL_Texture* tex, std::uint64_t key, int texW, int texH,
                          bool opaque) {
    DrawnQuad q;
    q.texture = tex;
    q.key = key;
    q.width = texW;
    q.height = texH;
    q.alpha = item.alpha;
    q.blend = !(opaque && item.alpha == 255);
    q.rows = item.rows;
    std::copy(item.at.x.begin(), item.at.x.end(), std::begin(q.x));
    std::copy(item.at.y.begin(), item.at.y.end(), std::begin(q.y));
    quads_.push_back(q);
}

namespace {
// True when quad `q` stands with its edges along the axes, neither turned nor mirrored.
bool uprightUnmirrored(const DrawnQuad& q) {
    constexpr float eps = 1e-3f;
    return std::fabs(q.y[0] - q.y[1]) < eps && std::fabs(q.x[0] - q.x[3]) < eps && q.x[1] > q.x[0] &&
           q.y[0] > q.y[3];
}

SDL_Rect sdlRect(const PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}
} // namespace

void SdlRenderer::execute() {
    look_.looks.clear();
    look_.fade = list_.fade;
    SDL_GetRendererOutputSize(target_, &look_.size.width, &look_.size.height);
    // Only a target that keeps the last frame drawn may be drawn in part; others draw every frame whole.
    const bool inPart = drawOnlyChanges_ && haveLastLook_ && !recording_ && drawnSurface() &&
                        look_.size.width > 0 && look_.size.height > 0;
    const FrameLook expected = inPart ? expectedLook(look_.size) : FrameLook{};
    const std::vector<PixelRect> within = inPart ? changedArea(expected) : std::vector<PixelRect>{};
    if (within.empty()) {
        drawQuads(nullptr, true);
    } else {
        for (std::size_t i = 0; i < within.size(); ++i)
            drawQuads(&within[i], i == 0);
        // A picture that drew otherwise than its upload promised (it could not be drawn after all) may
        // differ outside the rectangles too: the whole frame is drawn again.
        if (look_.looks != expected.looks) {
            look_.looks.clear();
            drawQuads(nullptr, true);
        }
    }
    trimOffScreen(true);
    damage_ = haveLastLook_ ? damageBetween(lastLook_, look_)
                            : std::vector<PixelRect>{{0, 0, look_.size.width, look_.size.height}};
    std::swap(look_, lastLook_);
    haveLastLook_ = true;
}

std::vector<PixelRect> SdlRenderer::changedArea(const FrameLook& expected) const {
    std::vector<PixelRect> rects = damageBetween(lastLook_, expected);
    // Nothing changed: a rectangle of no pixels, so that the frame's pictures are still looked up and its
    // quads noted as in any frame.
    if (rects.empty()) return {PixelRect{}};
    std::vector<bool> keepWhole(quads_.size());
    for (std::size_t i = 0; i < quads_.size(); ++i)
        keepWhole[i] = !cutsExactly(quads_[i]);
    rects = coverWhole(std::move(rects), expected, keepWhole);
    if (mostlyWhole(rects, expected.size)) return {};
    return rects;
}

bool SdlRenderer::cutsExactly(const DrawnQuad& q) const {
    if (!uprightUnmirrored(q) || q.rows != DrawItem::Rows::All) return false;
    int w = 0, h = 0;
    // At its own size it is copied pixel for pixel; at another, a picture is drawn from a copy scaled to it.
    return !drawnSize(q, &w, &h) || (scaleCopies_ && q.key < kTextKeyBase);
}

FrameLook SdlRenderer::expectedLook(PixelSize size) const {
    FrameLook expected{size, list_.fade, {}};
    expected.looks.reserve(quads_.size());
    for (std::size_t i = 0; i < quads_.size(); ++i)
        expected.looks.push_back(lookOf(i, true));
    return expected;
}

void SdlRenderer::drawQuads(const PixelRect* clip, bool note) {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    const SDL_Rect area = clip ? sdlRect(*clip) : SDL_Rect{};
    if (clip) {
        // A clear ignores the clip: the rectangle is filled instead.
        SDL_RenderSetClipRect(target_, &area);
        SDL_RenderFillRect(target_, &area);
    } else {
        SDL_RenderClear(target_);
    }
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        if (i == fadeQuad_) fade(list_.fade, clip);
        const bool drawn = drawOne(quads_[i]);
        if (note) look_.looks.push_back(lookOf(i, drawn));
    }
    if (fadeQuad_ >= quads_.size()) fade(list_.fade, clip);
    if (clip) SDL_RenderSetClipRect(target_, nullptr);
}

DrawnLook SdlRenderer::lookOf(std::size_t i, bool drawn) const {
    const DrawnQuad& q = quads_[i];
    DrawnLook look;
    std::copy(std::begin(q.x), std::end(q.x), look.at.x.begin());
    std::copy(std::begin(q.y), std::end(q.y), look.at.y.begin());
    look.what = q.key;
    look.alpha = q.alpha;
    look.blend = q.blend;
    look.rows = q.rows;
    look.darkness = i < fadeQuad_ ? list_.fade : 0;
    // A picture looks as the density of the upload its pixels came from (a switch of density draws the old
    // one stretched until the new one is in place).
    const auto img = q.key >= kTextKeyBase ? images_.end() : images_.find(q.key);
    look.source = !drawn ? 0 : img != images_.end() ? img->second.density : 1;
    return look;
}

void SdlRenderer::trimOffScreen(bool drawn) {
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
    const std::size_t budget = budgetNow();
    std::size_t kept = 0;
    for (const Held& h : held) {
        kept += h.bytes;
        if (kept <= budget) continue;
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

} // namespace

SDL_Texture* SdlRenderer::source(std::uint64_t key) {
    auto it = images_.find(key);
    if (it == images_.end()) return nullptr;
    if (it->second.texture) return it->second.texture;
    const std::shared_ptr<engine::Texture> picture = it->second.source.lock();
    if (!picture) return nullptr;
    Image& img = it->second;
    if (picture->decodesFromFile()) {
        // The workers decode it; a frame that may not wait draws without it meanwhile.
        requestDecode(picture);
        if (!waitForPictures_) return nullptr;
        finishDecodes();
        if (img.texture || picture->decodesFromFile()) return img.texture;
    }
    // Pictures made in memory, placeholders (a broken file's among them): their pixels are at hand.
    const engine::PixelRows px = picture->pixels();
    SDL_Texture* up = uploadPixels(target_, px);
    if (!up) {
        engine::log("render", "cannot upload " + picture->file() + ": " + SDL_GetError());
        return nullptr;
    }
    // The upload is the copy that is drawn from; the engine's decoded pixels are not kept beside it.
    picture->releasePixels();
    SDL_SetTextureBlendMode(up, SDL_BLENDMODE_BLEND);
    img.width = px.width;
    img.height = px.height;
    img.opaque = fullyOpaque(px);
    img.density = picture->density();
    img.texture = up;
    return up;
}

namespace {
// Blends black at opacity `darkness` over the pixels of `surface` (32 bits a pixel, 8 bits a channel) within
// `area` (clipped to the surface) as SDL's blended fill does it: each channel c becomes c * (255 - darkness)
// / 255, plus `darkness` for alpha, and bits of no channel become 0. Two channels at a time in one 32-bit
// word, which the compiler turns into vector code; SDL's own fill takes a slow per-pixel path for most byte
// orders (28 ms for 2048 x 1536 in the canvas's order). False when the surface is not of that kind.
bool darkenSurface(SDL_Surface* surface, std::uint8_t darkness, SDL_Rect area) {
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel != 4 || SDL_ISPIXELFORMAT_INDEXED(f->format)) return false;
    constexpr Uint32 kEven = 0x00ff00ff, kOnes = 0x00010001;
    const Uint32 keep = 255u - darkness;
    const Uint32 channels = f->Rmask | f->Gmask | f->Bmask | f->Amask;
    const Uint32 added = f->Amask ? Uint32(darkness) << f->Ashift : 0;
    // x / 255 for every x up to 255 * 255 in each 16-bit half: (x + 1 + (x >> 8)) >> 8, with no carry
    // from one half into the other.
    const auto scaled = [keep](Uint32 pair) {
        const Uint32 x = pair * keep;
        return ((x + kOnes + ((x >> 8) & kEven)) >> 8) & kEven;
    };
    const SDL_Rect all{0, 0, surface->w, surface->h};
    SDL_Rect in{};
    if (!SDL_IntersectRect(&area, &all, &in)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    // Read once into values of their own: stores through the rows could otherwise be taken to change them.
    const int pitch = surface->pitch, left = in.x, top = in.y, width = in.w, height = in.h;
    auto* const pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = top; y < top + height; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch) + left;
        for (int x = 0; x < width; ++x) {
            const Uint32 v = row[x];
            row[x] = ((scaled(v & kEven) | (scaled((v >> 8) & kEven) << 8)) & channels) + added;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}
} // namespace

SDL_Surface* SdlRenderer::drawnSurface() const {
    if (!software_ || SDL_GetRenderTarget(target_)) return nullptr;
    if (surface_) return surface_;
    SDL_Window* window = SDL_RenderGetWindow(target_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

void SdlRenderer::fade(std::uint8_t darkness, const PixelRect* clip) {
    if (darkness == 0) return;
    SDL_Surface* drawn = drawnSurface();
    const SDL_Rect area = clip ? sdlRect(*clip) : SDL_Rect{0, 0, drawn ? drawn->w : 0, drawn ? drawn->h : 0};
    // In software the frame's pixels are at hand: what is drawn so far is darkened in place.
    if (drawn && SDL_RenderFlush(target_) == 0 && darkenSurface(drawn, darkness, area)) return;
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, darkness);
    SDL_RenderFillRect(target_, clip ? &area : nullptr);
}

bool SdlRenderer::drawFrame(const engine::SceneRunner& runner) {
    collect(runner);
    if (!frameReady()) return false;
    execute();
    std::swap(list_, last_);
    haveLast_ = true;
    lastIncomplete_ = framePending_;
    return true;
}

bool SdlRenderer::drawFrameIfChanged(const engine::SceneRunner& runner, bool force) {
    collect(runner);
    // A switch of density in progress draws every frame until each picture on screen has moved; so does a
    // frame drawn without some of its pictures, until they are in (a scene standing still would keep the
    // gaps on screen).
    const bool same = haveLast_ && list_ == last_ && picturesAwaitingDensity() == 0 && !lastIncomplete_;
    if (!force && same) return false;
    if (!frameReady()) return false;
    execute();
    std::swap(list_, last_);
    haveLast_ = true;
    lastIncomplete_ = framePending_;
    return true;
}

bool SdlRenderer::drawOne(const DrawnQuad& q) {
    if (q.key >= kTextKeyBase) {
        drawQuad(target_, q);
        return true;
    }
    if (const auto img = images_.find(q.key); img != images_.end()) img->second.drawnAt = frame_;
    // One row stretched is drawn from the picture itself: a scaled copy's row would be a blend of many.
    if (scaleCopies_ && q.rows == DrawItem::Rows::All && drawnScaled(q)) return true;
    // Pictures are looked up when drawn: a new one is decoded now, and one whose scaled copy served so far
    // has its upload made again.
    DrawnQuad c = q;
    c.texture = source(q.key);
    if (c.texture) drawQuad(target_, c);
    return c.texture != nullptr;
}

bool SdlRenderer::drawnSize(const DrawnQuad& q, int* w, int* h) {
    if (!uprightUnmirrored(q)) return false;
    // The whole-pixel size SDL's software renderer draws this rectangle at.
    *w = static_cast<int>(q.x[1] - q.x[0]);
    *h = static_cast<int>(q.y[0] - q.y[3]);
    return !(*w == q.width && *h == q.height) && *w > 0 && *h > 0;
}

bool SdlRenderer::drawnScaled(const DrawnQuad& q) {
    int w = 0, h = 0;
    if (!drawnSize(q, &w, &h)) return false;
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

bool SdlRenderer::keepMovedCopy(const DrawnQuad& q, int w, int h, SDL_Texture* copy) {
    const auto img = images_.find(q.key);
    if (img == images_.end() || img->second.movedAt != frame_) return false;
    // A picture that moved to a new density in this frame is drawn at a size the old one held already:
    // stretched once, kept at once.
    scaled_[ScaledKey{q.key, w, h, q.width}] = Scaled{copy, frame_};
    dropUploadServedByCopy(q.key);
    return true;
}

SDL_Texture* SdlRenderer::keptFromOldDensity(const DrawnQuad& q, int w, int h) {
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

bool SdlRenderer::hasScaledCopy(std::uint64_t key) {
    const auto [from, to] = scaledCopiesOf(key);
    return std::any_of(from, to, [](const auto& c) { return c.second.texture != nullptr; });
}

std::pair<SdlRenderer::ScaledMap::iterator, SdlRenderer::ScaledMap::iterator>
SdlRenderer::scaledCopiesOf(std::uint64_t key) {
    constexpr int kLeast = std::numeric_limits<int>::min();
    constexpr int kMost = std::numeric_limits<int>::max();
    return {scaled_.lower_bound(ScaledKey{key, kLeast, kLeast, kLeast}),
            scaled_.upper_bound(ScaledKey{key, kMost, kMost, kMost})};
}

void SdlRenderer::dropScaledCopies(std::uint64_t key, int fromWidth) {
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

SDL_Texture* SdlRenderer::scaledCopy(const DrawnQuad& q, int w, int h) {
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

void SdlRenderer::dropUploadServedByCopy(std::uint64_t key) {
    // The copy is what is drawn from now on: the upload goes at once (kept while quads are recorded, since
    // their users draw from the upload).
    if (recording_) return;
    const auto img = images_.find(key);
    if (img == images_.end()) return;
    SDL_DestroyTexture(img->second.texture);
    img->second.texture = nullptr;
}

SDL_Texture* SdlRenderer::stretched(SDL_Texture* from, int w, int h) {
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

namespace {
// Draws a quad turned a quarter or three quarters (its edges along the axes, the image's bottom edge
// upright) as a copy that SDL turns: SDL's textured triangles take any quad along the axes for an unturned
// copy and would stretch the picture into it unturned. False for any other quad.
bool drawQuarterTurned(SDL_Renderer* target, const DrawnQuad& q) {
    constexpr float eps = 1e-3f, kSame = 0.5f; // pixels
    if (std::fabs(q.x[0] - q.x[1]) >= eps || std::fabs(q.y[0] - q.y[3]) >= eps) return false;
    const float cx = (q.x[0] + q.x[2]) * 0.5f, cy = (q.y[0] + q.y[2]) * 0.5f;
    const float w = std::fabs(q.y[1] - q.y[0]), h = std::fabs(q.x[3] - q.x[0]);
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    for (const double angle : {90.0, 270.0})
        for (const bool mirrored : {false, true}) {
            // where SDL puts the image's bottom left, bottom right and top left corners (screen, y down)
            const float sx = mirrored ? -1.0f : 1.0f;
            const float local[3][2] = {
                {-sx * w * 0.5f, h * 0.5f}, {sx * w * 0.5f, h * 0.5f}, {-sx * w * 0.5f, -h * 0.5f}};
            const int corner[3] = {0, 1, 3};
            const float sine = angle == 90.0 ? 1.0f : -1.0f; // the cosine is 0
            bool same = true;
            for (int i = 0; i < 3 && same; ++i) {
                const float x = cx - local[i][1] * sine, y = cy + local[i][0] * sine;
                same = std::fabs(x - q.x[corner[i]]) < kSame && std::fabs(y - q.y[corner[i]]) < kSame;
            }
            if (!same) continue;
            SDL_RenderCopyExF(target, q.texture, nullptr, &dst, angle, nullptr,
                              mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            return true;
        }
    return false;
}
} // namespace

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
        if (q.rows != DrawItem::Rows::All) {
            int w = 0, h = 0;
            SDL_QueryTexture(q.texture, nullptr, nullptr, &w, &h);
            const SDL_Rect row{0, q.rows == DrawItem::Rows::First ? 0 : h - 1, w, 1};
            SDL_RenderCopyF(target, q.texture, &row, &dst);
        } else if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(target, q.texture, nullptr, &dst);
        else
            SDL_RenderCopyExF(target, q.texture, nullptr, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    if (drawQuarterTurned(target, q)) return;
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

SdlRenderer::Uploaded SdlRenderer::upload(const std::shared_ptr<engine::Texture>& tex) {
    auto it = images_.find(tex->id());
    if (it == images_.end()) {
        // A picture new on screen is handed to the decoding workers once the frame's list is made and the
        // pictures that left the screen are freed. Its header's size stands until then (a broken file's
        // placeholder is smaller: it is stretched over it); pictures made in memory are uploaded at once.
        Image img{tex, nullptr, false, tex->pixelWidth(), tex->pixelHeight(), tex->density(), frame_};
        it = images_.emplace(tex->id(), img).first;
        if (tex->isDecoded() && !source(tex->id())) {
            images_.erase(it);
            return {};
        }
    }
    Image& img = it->second;
    img.lastUsed = frame_;
    if (img.density != tex->density()) followDensity(img, tex);
    return {true, img.texture, img.opaque, img.width, img.height};
}

void SdlRenderer::followDensity(Image& img, const std::shared_ptr<engine::Texture>& picture) {
    const engine::Texture& tex = *picture;
    if (tex.decodesFromFile()) {
        // The workers decode it at the new density while its old upload goes on being drawn; it moves when
        // the result is taken up (within the frame's allowance).
        if (pending_.count(tex.id()) != 0) return;
        const std::size_t bytes = tex.bytes();
        if (densityAskedThisFrame_ > 0 && densityAskedThisFrame_ + bytes > kDensityBytesPerFrame) return;
        densityAskedThisFrame_ += bytes;
        requestDecode(picture);
        // A frame that waits for its pictures moves them before its quads are made.
        if (waitForPictures_) finishDecodes();
        return;
    }
    // Pixels at hand: moved now, uploaded again when the frame is drawn.
    if (img.texture) SDL_DestroyTexture(img.texture);
    img.texture = nullptr;
    dropScaledCopies(tex.id(), img.width);
    img.density = tex.density();
    img.movedAt = frame_;
    img.width = tex.pixelWidth();
    img.height = tex.pixelHeight();
}

std::size_t SdlRenderer::picturesAwaitingDensity() const {
    std::size_t n = 0;
    for (const auto& [id, img] : images_) {
        const std::shared_ptr<engine::Texture> picture = img.source.lock();
        n += picture && img.lastUsed == frame_ && img.density != picture->density();
    }
    return n;
}

std::size_t SdlRenderer::uploadedBytes() const {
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

_TTF_Font* SdlRenderer::font(const std::string& file, int points) {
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

bool SdlRenderer::measure(const TextLine& line, int* width, int* height) {
    const Text* t = text(line);
    if (!t) return false;
    *width = t->width;
    *height = t->height;
    return true;
}

SdlRenderer::Text* SdlRenderer::text(const TextLine& line) {
    const engine::Rgba color = line.color;
    const std::uint32_t rgb = (std::uint32_t(color.r) << 16) | (std::uint32_t(color.g) << 8) | color.b;
    TextKey key{line.font, line.points, line.text, rgb};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(line.font, line.points);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!s) return nullptr;
    SDL_Texture* up = SDL_CreateTextureFromSurface(target_, s);
    Text t{up, s->w, s->h, frame_, kTextKeyBase | nextTextKey_++};
    SDL_FreeSurface(s);
    if (!up) return nullptr;
    SDL_SetTextureBlendMode(up, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(std::move(key), t).first->second;
}

void SdlRenderer::sweepCaches() {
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
    drawer_ = std::make_unique<SdlRenderer>(renderer_);
    drawer_->setDrawnSurface(surface_);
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
    return render::savePNG(surface_, path, error);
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

} // namespace render
