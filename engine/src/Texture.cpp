#include "engine/Texture.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};

void ensureImageLoader() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        log("texture", std::string("PNG loader: ") + IMG_GetError());
}

// Magenta and dark checks (64x64 unless a size is known): impossible to miss on screen.
SDL_Surface* makePlaceholder(int w = 64, int h = 64) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    const std::uint32_t a = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    const std::uint32_t b = SDL_MapRGBA(s->format, 40, 0, 40, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * (s->pitch / 4) + x] = (((x / 8) + (y / 8)) % 2) ? a : b;
    return s;
}

// The size from a PNG file's header (the signature, then the IHDR chunk with width and height,
// big-endian); false when the file is missing or is not a PNG.
bool pngSize(const std::string& path, int* w, int* h) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (!in) return false;
    unsigned char head[24];
    const bool read = SDL_RWread(in, head, 1, sizeof head) == sizeof head;
    SDL_RWclose(in);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
               (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]);
    };
    const std::uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return true;
}
} // namespace

Texture::Texture(std::string file, SDL_Surface* pixels, bool placeholder)
    : file_(std::move(file)), width_(pixels ? pixels->w : 0), height_(pixels ? pixels->h : 0),
      surface_(pixels), placeholder_(placeholder), id_(nextTextureId++) {}

Texture::Texture(std::string file, std::string path, int width, int height)
    : file_(std::move(file)), path_(std::move(path)), width_(width), height_(height), placeholder_(false),
      id_(nextTextureId++) {}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

SDL_Surface* Texture::surface() const {
    if (surface_) return surface_;
    ensureImageLoader();
    ++decodes_;
    if (SDL_Surface* loaded = IMG_Load(path_.c_str())) {
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (surface_ && (surface_->w != width_ || surface_->h != height_)) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    if (!surface_) {
        log("texture", "cannot decode image '" + file_ + "'; showing a placeholder");
        surface_ = makePlaceholder(std::max(1, width_), std::max(1, height_));
        placeholder_ = true;
    }
    return surface_;
}

void Texture::releasePixels() {
    if (!surface_ || placeholder_ || path_.empty()) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

TextureCache::TextureCache(std::string assetDir) : assetDir_(std::move(assetDir)) {}

TextureCache::~TextureCache() = default;

TextureCache* TextureCache::getInstance() {
    return &Engine::current().textures();
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    const std::string path = assetDir_.empty() ? file : assetDir_ + "/" + file;
    int w = 0, h = 0;
    std::shared_ptr<Texture> tex;
    if (!file.empty() && pngSize(path, &w, &h)) {
        tex = std::make_shared<Texture>(file, path, w, h);
    } else {
        log("texture", "cannot load image '" + file + "' (missing, or not a PNG); showing a placeholder");
        if (std::find(missing_.begin(), missing_.end(), file) == missing_.end()) missing_.push_back(file);
        tex = std::make_shared<Texture>(file, makePlaceholder(), true);
    }
    textures_.emplace(file, tex);
    return tex;
}

bool TextureCache::contains(const std::string& file) const {
    return textures_.count(file) != 0;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

std::size_t TextureCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [file, tex] : textures_)
        total += tex->bytes();
    return total;
}

std::size_t TextureCache::decodedBytes() const {
    std::size_t total = 0;
    for (const auto& [file, tex] : textures_)
        total += tex->decodedBytes();
    return total;
}

std::vector<std::string> TextureCache::files() const {
    std::vector<std::string> out;
    out.reserve(textures_.size());
    for (const auto& [file, tex] : textures_)
        out.push_back(file);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
