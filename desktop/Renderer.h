// Draws the running scene with an SDL renderer: one drawing code for the window and for offscreen pictures.
#pragma once

#include "engine/Director.h"
#include "engine/Node.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _TTF_Font;

namespace engine {
class Texture;
class Label;
} // namespace engine

namespace frontend {

// One textured quad as it was handed to SDL (pixel corners: bottom left, bottom right, top right, top left
// of the image), kept when recording is on so benchmarks can replay a frame with plain SDL calls.
struct DrawnQuad {
    SDL_Texture* texture = nullptr;
    float x[4] = {}, y[4] = {};
    std::uint8_t alpha = 255;
    // False when the picture is fully opaque and drawn at full opacity: copied without blending.
    bool blend = true;
};

// Draws one recorded quad: a plain (possibly mirrored) copy when it is unrotated, textured triangles
// otherwise.
void drawQuad(SDL_Renderer* target, const DrawnQuad& quad);

// Draws scenes onto an SDL renderer that it does not own (it must outlive this object). Uploaded image
// textures are cached by engine texture id and dropped once the engine texture is gone; label lines are
// cached by text, font, size and colour and dropped when unused for a while.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to black, draws the running scene of `director` stretched over the whole output (exact fit)
    // and the fade overlay. Does not present.
    void drawFrame(const engine::Director& director);
    // Draws the subtree of `root` (in world space) without clearing; `design` is the design size.
    void drawTree(const engine::Node& root, engine::Size design);

    // Keep the quads of each frame (for benchmarks); off by default.
    void setRecording(bool on) { recording_ = on; }
    const std::vector<DrawnQuad>& recorded() const { return recorded_; }
    // Image textures currently uploaded.
    std::size_t cachedTextures() const { return images_.size(); }
    SDL_Renderer* target() const { return target_; }

private:
    struct Image {
        std::weak_ptr<engine::Texture> source;
        SDL_Texture* texture = nullptr;
        bool opaque = false; // every pixel has alpha 255
    };
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, std::string, std::uint32_t>;

    void drawNode(const engine::Node& node, float parentOpacity);
    void drawImage(const engine::Node& node, const std::shared_ptr<engine::Texture>& tex, float opacity);
    void drawLabel(const engine::Label& label, float opacity);
    // Quad of the node-space rectangle (x, y, w, h) through the node's world transform, textured with `tex`.
    void quad(const engine::Affine& toWorld, float x, float y, float w, float h, SDL_Texture* tex,
              std::uint8_t alpha, bool opaque = false);
    Uploaded upload(const std::shared_ptr<engine::Texture>& tex);
    _TTF_Font* font(const std::string& file, int points);
    Text* text(const std::string& fontFile, int points, const std::string& line, engine::Color4B color);
    void sweepCaches();

    SDL_Renderer* target_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f, outHeight_ = 768.0f;
    engine::Size design_{1024.0f, 768.0f};
    std::unordered_map<std::uint64_t, Image> images_;
    std::map<TextKey, Text> texts_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::uint64_t frame_ = 0;
    bool recording_ = false;
    std::vector<DrawnQuad> recorded_;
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

    // Draws the current frame of `director` (see Renderer::drawFrame).
    void draw(const engine::Director& director);
    // The pixels, 32-bit RGBA (SDL_PIXELFORMAT_RGBA32); owned by the canvas.
    SDL_Surface* surface() const { return surface_; }
    // Pixel at (x, y) from the top left, as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;
    // Writes the picture as PNG; false with a message in `error` on failure.
    bool savePNG(const std::string& path, std::string* error) const;
    Renderer& renderer() { return *drawer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Renderer> drawer_;
    std::string error_;
};

// Saves an SDL surface as PNG, replacing `path` atomically (engine::writeFileAtomically); false with a
// message in `error` on failure, and then any earlier file at `path` is left whole.
bool savePNG(SDL_Surface* surface, const std::string& path, std::string* error);
// Encodes an SDL surface as PNG into `png`; false with the cause in `error`.
bool encodePNG(SDL_Surface* surface, std::string* png, std::string* error);

} // namespace frontend
