#include "engine/Texture.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};

// The signature and the IHDR chunk's length, type, width and height.
constexpr std::size_t kPngHeaderBytes = 24;
constexpr int kPlaceholderSide = 64;
// The largest file a picture of kMaxTextureSide pixels a side may take (its raw pixels and some).
constexpr std::size_t kMaxPngFileBytes = std::size_t(kMaxTextureSide) * kMaxTextureSide * 4 + (1 << 20);

void ensureImageLoader() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        log("texture", std::string("PNG loader: ") + IMG_GetError());
}

// Magenta and dark checks: impossible to miss on screen. Never larger than 64x64, whatever size the broken
// file claimed; a renderer stretches it over the texture's size.
SDL_Surface* makePlaceholder(int w = kPlaceholderSide, int h = kPlaceholderSide) {
    w = std::clamp(w, 1, kPlaceholderSide);
    h = std::clamp(h, 1, kPlaceholderSide);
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

// The size from the start of a PNG file (the signature, then the IHDR chunk with width and height,
// big-endian); false when it is not a PNG or claims a size beyond kMaxTextureSide.
bool pngHeaderSize(const std::string& head, int* w, int* h) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (head.size() < kPngHeaderBytes || std::memcmp(head.data(), signature, 8) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](std::size_t at) {
        auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(head[at + i])); };
        return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    };
    const std::uint32_t width = be32(16), height = be32(20);
    const auto limit = static_cast<std::uint32_t>(kMaxTextureSide);
    if (width == 0 || height == 0 || width > limit || height > limit) return false;
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return true;
}

// Why a file cannot be shown, for the log line; empty when its header is a usable PNG's.
std::string headerProblem(const std::string& path, int* w, int* h) {
    const FileRead read = readRegularFile(path, kPngHeaderBytes, ReadMode::Prefix);
    if (read.status == ReadStatus::Missing) return "missing";
    if (read.status != ReadStatus::Ok) return read.reason;
    if (!pngHeaderSize(read.bytes, w, h)) return "not a PNG of at most 4096 pixels a side";
    return {};
}

// Decodes a whole PNG file held in memory; nullptr when it is broken or not the size its header gave.
SDL_Surface* decodePng(const std::string& bytes, int width, int height) {
    int w = 0, h = 0;
    if (!pngHeaderSize(bytes, &w, &h) || w != width || h != height) return nullptr;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in) return nullptr;
    SDL_Surface* loaded = IMG_LoadPNG_RW(in);
    SDL_RWclose(in);
    if (!loaded) return nullptr;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (pixels && (pixels->w != width || pixels->h != height)) {
        SDL_FreeSurface(pixels);
        pixels = nullptr;
    }
    return pixels;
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
    // Read once, checked and decoded from memory: the file cannot turn into a FIFO or grow in between.
    const FileRead read = readRegularFile(path_, kMaxPngFileBytes);
    if (read.status == ReadStatus::Ok) surface_ = decodePng(read.bytes, width_, height_);
    if (!surface_) {
        log("texture", "cannot decode image '" + printablePath(file_) + "'; showing a placeholder");
        surface_ = makePlaceholder(width_, height_);
        placeholder_ = true;
    }
    return surface_;
}

void Texture::releasePixels() {
    if (!surface_ || placeholder_ || path_.empty()) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

TextureStore::TextureStore(std::string assetDir) : assetDir_(std::move(assetDir)) {}

TextureStore::~TextureStore() = default;

TextureStore* TextureStore::getInstance() {
    return &Engine::current().textures();
}

std::shared_ptr<Texture> TextureStore::load(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    const std::string path = assetDir_.empty() ? file : assetDir_ + "/" + file;
    int w = 0, h = 0;
    std::shared_ptr<Texture> tex;
    const std::string problem = file.empty() ? "no file name" : headerProblem(path, &w, &h);
    if (problem.empty()) {
        tex = std::make_shared<Texture>(file, path, w, h);
    } else {
        log("texture",
            "cannot load image '" + printablePath(file) + "' (" + problem + "); showing a placeholder");
        if (std::find(missing_.begin(), missing_.end(), file) == missing_.end()) missing_.push_back(file);
        tex = std::make_shared<Texture>(file, makePlaceholder(), true);
    }
    textures_.emplace(file, tex);
    return tex;
}

bool TextureStore::contains(const std::string& file) const {
    return textures_.count(file) != 0;
}

void TextureStore::releaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureStore::releaseAll() {
    textures_.clear();
}

std::size_t TextureStore::bytes() const {
    std::size_t total = 0;
    for (const auto& [file, tex] : textures_)
        total += tex->bytes();
    return total;
}

std::size_t TextureStore::decodedBytes() const {
    std::size_t total = 0;
    for (const auto& [file, tex] : textures_)
        total += tex->decodedBytes();
    return total;
}

std::vector<std::string> TextureStore::files() const {
    std::vector<std::string> out;
    out.reserve(textures_.size());
    for (const auto& [file, tex] : textures_)
        out.push_back(file);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
