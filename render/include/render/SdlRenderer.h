// The SDL backend of the draw list: draws the running scene with an SDL renderer, for the window, the
// headless runner's screenshots and the phone library's offscreen picture.
#pragma once

#include "render/Damage.h"
#include "render/DrawList.h"
#include "render/PictureDecoder.h"
#include "render/SceneWalk.h"

#include "engine/Node.h"
#include "engine/SceneRunner.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _TTF_Font;

namespace engine {
class Texture;
} // namespace engine

namespace render {

// One textured quad as it was handed to SDL (pixel corners: bottom left, bottom right, top right, top left
// of the image), kept when recording is on so benchmarks can replay a frame with plain SDL calls.
struct DrawnQuad {
    SDL_Texture* texture = nullptr;
    // What the texture shows: the engine texture's id for pictures, a serial number for label lines (SDL
    // may hand a freed texture's address to a new one; these are never reused).
    std::uint64_t key = 0;
    float x[4] = {}, y[4] = {};
    std::uint8_t alpha = 255;
    // False when the picture is fully opaque and drawn at full opacity: copied without blending.
    bool blend = true;
    // The texture's own pixel size.
    int width = 0, height = 0;
    // All of the picture, or only its first or last row stretched over the quad (see DrawItem::rows).
    DrawItem::Rows rows = DrawItem::Rows::All;
};

// Draws one recorded quad: a plain (possibly mirrored) copy when it is unrotated, textured triangles
// otherwise.
void drawQuad(SDL_Renderer* target, const DrawnQuad& quad);

// Draws scenes onto an SDL renderer that it does not own (it must outlive this object). Pictures are decoded
// on worker threads (PictureDecoder) and uploaded by engine texture id, and freed once off screen (past the
// off-screen budget) or once the engine texture is gone; label lines are cached by text, font, size and
// colour and dropped once not drawn. The game's state never depends on any of it: only what a frame shows may
// wait for a picture.
class SdlRenderer : private LineMeasure {
public:
    explicit SdlRenderer(SDL_Renderer* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to black, draws the running scene of `runner` stretched over the whole output (x and y each to
    // fit) and the fade overlay. Does not present. True when it drew; false when the frame waits for
    // pictures still being decoded (see setWaitForPictures), and the target keeps the last frame drawn.
    bool drawFrame(const engine::SceneRunner& runner);
    // As drawFrame, but only when the frame would differ from the last one drawn (or `force`); true when it
    // drew. The target must still hold that last frame (nothing else drew on it since).
    bool drawFrameIfChanged(const engine::SceneRunner& runner, bool force = false);
    // Where the last frame drawn differs from the one drawn before it on this target (see damageBetween):
    // the whole output for the first frame; empty when it drew the same pixels. Valid until the next frame.
    const std::vector<PixelRect>& damage() const { return damage_; }
    // Whether a frame blocks until every picture it shows is decoded (on by default: screenshots, tests and
    // the phone's pictures are always whole). Off (the window), a frame whose new pictures are still being
    // decoded is not drawn and the last one stays, for at most kMostHeldFrames frames in a row; after that
    // it is drawn without them. Off also decodes the pictures the scene may show next ahead of time
    // (comingPictures), within the off-screen budget.
    void setWaitForPictures(bool on) { waitForPictures_ = on; }
    static constexpr int kMostHeldFrames = 15;
    // Frames in a row not drawn so far because their pictures were being decoded.
    int heldFrames() const { return heldFrames_; }
    // Frames drawn without some of their pictures, after kMostHeldFrames frames of waiting.
    int incompleteFrames() const { return incompleteFrames_; }
    // Pictures handed to the decoding workers whose results have not been taken up yet.
    std::size_t picturesBeingDecoded() const { return pending_.size(); }
    // Nodes drawn over the scene and its fade in every frame (not owned; nullptr for none), in the design
    // space: the front end's own panels.
    void setOverlay(const engine::Node* overlay) { overlay_ = overlay; }

    // Keep the quads of each frame (for benchmarks); off by default. While on, uploads stay beside their
    // scaled copies, so that every recorded quad's texture can be drawn from.
    void setRecording(bool on) { recording_ = on; }
    const std::vector<DrawnQuad>& recorded() const { return recorded_; }
    // Pictures known to the renderer: those drawn in the last few seconds (their pixels are held only while
    // on screen or within the off-screen budget, and decoded again from the file when they come back).
    std::size_t cachedTextures() const { return images_.size(); }
    // Pictures held in a copy scaled to the size they are drawn at (software drawing only).
    std::size_t scaledCopies() const { return scaled_.size(); }
    // Pictures drawn in the last frame from an upload at another density than the one they show now (a
    // switch of density in progress).
    std::size_t picturesAwaitingDensity() const;
    // Bytes of the uploaded pictures and of their scaled copies (4 bytes a pixel).
    std::size_t uploadedBytes() const;
    // Engine textures drawn in the last frame (what is on screen), for memory accounting.
    const std::vector<std::uint64_t>& shownTextures() const { return shown_; }
    // Draw unrotated pictures drawn at a steady size from a copy scaled once. On by default for software
    // targets, where stretching every frame is the dearest part of a frame; GPU targets stretch for free.
    void setScaledCopies(bool on) { scaleCopies_ = on; }
    SDL_Renderer* target() const { return target_; }
    // The surface a software target draws into when it is not a window's (whose surface is found by
    // itself); not owned, it must outlive this object. With it the fade darkens the frame's pixels in place.
    void setDrawnSurface(SDL_Surface* surface) { surface_ = surface; }
    // Whether a frame draws only where it differs from the last one drawn (its damage), leaving the rest of
    // the target's pixels as they are. For a software target whose pixels stay from one frame to the next and
    // that nothing else draws on (a window's surface); off by default, and without effect on other targets.
    // The pixels come out the same as a whole frame's.
    void setDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    // Bytes of pictures kept uploaded while off screen (the most recently drawn first), so that panels that
    // come back soon are not decoded again; the rest are freed once a frame is drawn without them. By
    // default (kFollowScreen) the budget is what the screen has needed at its fullest so far minus what it
    // shows now: the renderer then never holds more picture bytes than its fullest frame did, and the room a
    // lighter frame leaves keeps recent pictures and those decoded ahead. A number sets a fixed budget.
    static constexpr std::size_t kFollowScreen = static_cast<std::size_t>(-1);
    void setOffScreenBudget(std::size_t bytes) { offScreenBudget_ = bytes; }
    // Most picture bytes drawn in one frame so far.
    std::size_t fullestFrameBytes() const { return fullestFrame_; }

private:
    struct Image {
        std::weak_ptr<engine::Texture> source;
        // Null while a scaled copy serves instead (one copy a picture); made again from the picture when it
        // is needed at its own size or at a new one.
        SDL_Texture* texture = nullptr;
        bool opaque = false;       // every pixel has alpha 255
        int width = 0, height = 0; // pixels of the upload
        int density = 1;           // the picture's density the upload was made at
        std::uint64_t lastUsed = 0;
        std::uint64_t movedAt = 0; // frame in which it moved to a new density
        std::uint64_t drawnAt = 0; // last frame that drew it (lastUsed counts held frames too)
    };
    struct Uploaded {
        bool ok = false;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        int width = 0, height = 0;
    };
    // A picture on the decoding workers: the rows it is decoded into, until its result is taken up.
    struct Pending {
        SDL_Texture* texture = nullptr;  // a locked streaming texture holding the rows (decoding in place)
        std::vector<std::uint8_t> rows;  // or the rows themselves, uploaded when done
        int width = 0, height = 0;       // pixels
        int density = 1;                 // the picture's density the rows are decoded at
        bool ok = false, opaque = false; // the result, once finished
        bool finished = false;
    };
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t key = 0;
    };
    // A picture scaled once to the whole-pixel size it is drawn at; made when the same size is asked for in
    // two frames running, dropped when unused for a while or with its picture.
    struct Scaled {
        SDL_Texture* texture = nullptr; // null until the size held for two frames
        std::uint64_t lastUsed = 0;
    };
    // Picture, drawn width and height, and the width of the upload it was scaled from (which tells the
    // picture's densities apart).
    using ScaledKey = std::tuple<std::uint64_t, int, int, int>;
    using ScaledMap = std::map<ScaledKey, Scaled>;
    using TextKey = std::tuple<std::string, int, std::string, std::uint32_t>;

    bool measure(const TextLine& line, int* width, int* height) override;
    // Walks the running scene into list_ and finds what each item is drawn from (uploads looked up,
    // pictures following their density) into quads_.
    void collect(const engine::SceneRunner& runner);
    // The quad of `item` textured with `tex` (texW x texH pixels) under `key`.
    void addQuad(const DrawItem& item, SDL_Texture* tex, std::uint64_t key, int texW, int texH, bool opaque);
    // Hands the picture of `img` (texture `tex`) to the workers at its density now, unless it is there
    // already; false when it has no file to decode from (made in memory, a placeholder).
    bool requestDecode(const std::shared_ptr<engine::Texture>& tex);
    // Takes up the decodes the workers finished: all of them when `all`, else within this frame's allowance.
    void takeUpDecodes(bool all);
    // Puts a finished decode in place; false when it must wait for a later frame's allowance.
    bool takeUp(std::uint64_t key, Pending& p, bool all);
    // Whether a decode of `bytes` (a move to a new density when `moving`) fits this frame's allowance.
    bool withinAllowance(std::size_t bytes, bool moving) const;
    // A static texture holding the rows of `p` (decoded outside the texture); nullptr when SDL fails.
    SDL_Texture* uploadRows(const Pending& p);
    // Frees what left the screen, asks the workers for the pictures this frame lacks and, as the frame
    // may or may not wait, waits for them or scales and decodes ahead.
    void getPicturesReady(const engine::SceneRunner& runner);
    // True when every quad of picture `key` in this frame is drawn from a kept scaled copy.
    bool servedByCopies(std::uint64_t key);
    // Waits for every decode handed out and takes each up.
    void finishDecodes();
    // True when `q` can be drawn from what is held (its upload, or a copy at the size it is drawn at).
    bool ready(const DrawnQuad& q);
    // Decodes ahead the pictures the scene may show next, within the off-screen budget.
    void decodeAhead(const engine::SceneRunner& runner);
    // Adds up the bytes of the pictures drawn in this frame (and the fullest frame so far).
    void noteOnScreenBytes();
    // Bytes that may be held off screen now.
    std::size_t budgetNow() const;
    // The whole-pixel size the upright quad `q` is drawn at, when that differs from its picture's size;
    // false when it is rotated or drawn at its own size.
    static bool drawnSize(const DrawnQuad& q, int* w, int* h);
    // Scales pictures new on screen (not drawn in the last frame) into their kept copies ahead of drawing
    // them, within a per-frame allowance; the frame waits while some are left.
    void scaleNewPictures();
    // Whether this frame is drawn: it waits while its pictures are decoded (within kMostHeldFrames).
    bool frameReady();
    void execute();
    // The rectangles a frame drawn in part must draw (`expected`: how its quads will look): the damage
    // against the last frame drawn, grown to take in what may not be cut. Empty when the whole frame is
    // drawn.
    std::vector<PixelRect> changedArea(const FrameLook& expected) const;
    // Draws every quad of the frame within `clip` (the whole target when nullptr), the fade included, over
    // black; notes each quad's look when `note`.
    void drawQuads(const PixelRect* clip, bool note);
    // Whether quad `q` comes out the same drawn whole or cut at a clip's edge: upright, unmirrored and
    // copied pixel for pixel (at its own size, or from a copy scaled to the size it is drawn at).
    bool cutsExactly(const DrawnQuad& q) const;
    // How the frame's quads look when every one is drawn from its upload as it stands.
    FrameLook expectedLook(PixelSize size) const;
    // Darkens what is drawn so far within `clip` (the whole target when nullptr).
    void fade(std::uint8_t darkness, const PixelRect* clip);
    // The pixels a software target draws the frame into; nullptr for other targets or while drawing into a
    // texture.
    SDL_Surface* drawnSurface() const;
    // Draws `q`; false when nothing could be drawn for it (its picture is missing).
    bool drawOne(const DrawnQuad& q);
    // How quad `i` of this frame looks, for the damage, drawn (or not, when `drawn` is false).
    DrawnLook lookOf(std::size_t i, bool drawn) const;
    // Draws the picture quad `q` from a copy stretched to its drawn size when it is upright and drawn at
    // another size than its own; false when it is not (or no copy could be made).
    bool drawnScaled(const DrawnQuad& q);
    SDL_Texture* scaledCopy(const DrawnQuad& q, int w, int h);
    // While the picture of `q` waits to move to a new density and holds no upload: a kept copy at w x h
    // stretched from one of its copies at the old density; nullptr when there is none.
    SDL_Texture* keptFromOldDensity(const DrawnQuad& q, int w, int h);
    // Keeps `copy`, just stretched to w x h for `q`, as its scaled copy when its picture moved to a new
    // density in this frame; false (the caller frees it) otherwise.
    bool keepMovedCopy(const DrawnQuad& q, int w, int h, SDL_Texture* copy);
    // The scaled copies of picture `key`, of every size, as a range of scaled_.
    std::pair<ScaledMap::iterator, ScaledMap::iterator> scaledCopiesOf(std::uint64_t key);
    // True when picture `key` has a scaled copy of some size.
    bool hasScaledCopy(std::uint64_t key);
    // Frees the upload of picture `key` once a scaled copy serves instead (not while quads are recorded).
    void dropUploadServedByCopy(std::uint64_t key);
    // Frees the scaled copies of picture `key` made from an upload `fromWidth` pixels wide.
    void dropScaledCopies(std::uint64_t key, int fromWidth);
    // A new target texture holding `from` stretched to w x h, alpha kept as it is; the caller owns it.
    SDL_Texture* stretched(SDL_Texture* from, int w, int h);
    Uploaded upload(const std::shared_ptr<engine::Texture>& tex);
    // Moves `img` to the density its picture shows now, within this frame's allowance: its old upload keeps
    // being drawn (stretched over the same rectangle) until then, so a density switch never blanks a picture
    // and spreads its decoding over a few frames.
    void followDensity(Image& img, const std::shared_ptr<engine::Texture>& picture);
    // The upload of the picture with texture id `key`, made again if it was dropped; nullptr if gone.
    SDL_Texture* source(std::uint64_t key);
    // Frees the pictures not drawn in this frame beyond offScreenBudget_ bytes, least recently drawn first;
    // `drawn` once the frame is drawn, else before it.
    void trimOffScreen(bool drawn);
    _TTF_Font* font(const std::string& file, int points);
    Text* text(const TextLine& line);
    void sweepCaches();

    SDL_Renderer* target_;
    SDL_Surface* surface_ = nullptr; // see setDrawnSurface
    std::unordered_map<std::uint64_t, Image> images_;
    std::map<TextKey, Text> texts_;
    // One font per file, with the size it was last set to: every size shares the file's outlines and tables.
    std::map<std::string, std::pair<_TTF_Font*, int>> fonts_;
    ScaledMap scaled_;
    std::uint64_t frame_ = 0;
    std::size_t densityBytesThisFrame_ = 0; // pixels of pictures moved to a new density in this frame
    std::size_t densityAskedThisFrame_ = 0; // and of those handed to the workers at a new density
    std::uint64_t nextTextKey_ = 1;
    const engine::Node* overlay_ = nullptr;
    bool recording_ = false;
    bool scaleCopies_ = false;
    bool software_ = false;        // the target is SDL's software renderer
    bool drawOnlyChanges_ = false; // see setDrawOnlyChanges
    // The target's textures hand out their own pixels when locked: pictures are decoded straight into them.
    bool decodeInPlace_ = false;
    std::vector<DrawnQuad> recorded_;
    DrawList list_, last_;
    std::vector<DrawnQuad> quads_; // list_ as SDL quads: what execute() draws
    std::size_t fadeQuad_ = 0;     // the fade is drawn before this quad
    bool haveLast_ = false;
    // How this frame's quads and the last drawn frame's were drawn, and where they differ.
    FrameLook look_, lastLook_;
    bool haveLastLook_ = false;
    std::vector<PixelRect> damage_;
    std::vector<std::uint64_t> shown_;
    std::size_t offScreenBudget_ = kFollowScreen;
    std::size_t fullestFrame_ = 0;  // most picture bytes drawn in one frame
    std::size_t onScreenBytes_ = 0; // picture bytes drawn in this frame
    std::size_t uploadBytesThisFrame_ = 0;
    std::size_t newBytesThisFrame_ = 0; // textures made to decode into and copies scaled in this frame
    bool waitForPictures_ = true;
    bool framePending_ = false;   // some picture of this frame is still being decoded
    bool lastIncomplete_ = false; // the last frame drawn lacked some of its pictures
    int heldFrames_ = 0;
    int incompleteFrames_ = 0;
    std::unordered_map<std::uint64_t, Pending> pending_; // by engine texture id
    std::vector<std::shared_ptr<engine::Texture>> coming_;
    // Pictures decoded ahead in the running scene, not again until it changes.
    std::unordered_set<std::uint64_t> decodedAhead_;
    std::pair<const void*, const void*> aheadFor_{}; // the running and the incoming scene they were for
    // Destroyed first: its workers may still write into the rows of pending_.
    std::unique_ptr<PictureDecoder> decoder_;
};

// An RGBA picture in memory with a software renderer on it: headless screenshots and tests.
class OffscreenCanvas {
public:
    // A canvas of `width` x `height` pixels; check ok() before use.
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
    bool ok() const { return renderer_ != nullptr; }
    // Why the canvas could not be made.
    const std::string& error() const { return error_; }

    // Draws the current frame of `runner` (see SdlRenderer::drawFrame).
    void draw(const engine::SceneRunner& runner);
    // The pixels, 32-bit RGBA (SDL_PIXELFORMAT_RGBA32); owned by the canvas.
    SDL_Surface* surface() const { return surface_; }
    // Pixel at (x, y) from the top left, as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;
    // Writes the picture as PNG; false with a message in `error` on failure.
    bool savePNG(const std::string& path, std::string* error) const;
    SdlRenderer& renderer() { return *drawer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::string error_;
};

// Saves an SDL surface as PNG, replacing `path` atomically (engine::writeFileAtomically); false with a
// message in `error` on failure, and then any earlier file at `path` is left whole.
bool savePNG(SDL_Surface* surface, const std::string& path, std::string* error);
// Encodes an SDL surface as PNG into `png`; false with the cause in `error`.
bool encodePNG(SDL_Surface* surface, std::string* png, std::string* error);

} // namespace render
