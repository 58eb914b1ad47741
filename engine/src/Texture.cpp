// Textures decoded on first use and the texture store that shares them.
#include "engine/Texture.h"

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

// Side of one square of the placeholder's checks, in pixels.
constexpr int kCheck = 8;

// The placeholder's side for a texture side: never larger than 64, whatever size a broken file claimed; a
// renderer stretches the checks over the texture's size.
int placeholderSide(int side) {
    return std::clamp(side, 1, kPlaceholderSide);
}

// Magenta and dark checks, w x h: impossible to miss on screen.
std::vector<std::uint8_t> checks(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool light = ((x / kCheck) + (y / kCheck)) % 2 != 0;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) *
                                  4];
            p[0] = light ? 255 : 40;
            p[1] = 0;
            p[2] = light ? 255 : 40;
            p[3] = 255;
        }
    return px;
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

// The pixels of `from` as width x height RGBA rows through a converted surface (what SDL_ConvertPixels cannot
// do alone, such as paletted pictures); empty on failure.
std::vector<std::uint8_t> convertedRows(SDL_Surface* from, int width, int height) {
    std::vector<std::uint8_t> px;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba && rgba->w == width && rgba->h == height && SDL_LockSurface(rgba) == 0) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        px.resize(row * static_cast<std::size_t>(height));
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < height; ++y)
            std::memcpy(&px[static_cast<std::size_t>(y) * row],
                        src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return px;
}

// Decodes a whole PNG file held in memory into width x height RGBA rows; empty when it is broken or not the
// size its header gave.
std::vector<std::uint8_t> decodePng(const std::string& bytes, int width, int height) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!pngHeaderSize(bytes, &w, &h) || w != width || h != height) return px;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in) return px;
    SDL_Surface* loaded = IMG_LoadPNG_RW(in);
    SDL_RWclose(in);
    if (!loaded) return px;
    if (loaded->w == width && loaded->h == height && SDL_LockSurface(loaded) == 0) {
        // Converted straight into the rows the texture keeps: one decoded copy beside the loader's at most.
        const int row = width * 4;
        px.resize(static_cast<std::size_t>(row) * static_cast<std::size_t>(height));
        const bool converted = SDL_ConvertPixels(width, height, loaded->format->format, loaded->pixels,
                                                 loaded->pitch, SDL_PIXELFORMAT_RGBA32, px.data(), row) == 0;
        SDL_UnlockSurface(loaded);
        if (!converted) px.clear();
    }
    if (px.empty()) px = convertedRows(loaded, width, height); // paletted pictures
    SDL_FreeSurface(loaded);
    return px;
}
} // namespace

Texture::Texture(std::string file, int width, int height, std::vector<std::uint8_t> rgba)
    : file_(std::move(file)), width_(std::max(0, width)), height_(std::max(0, height)),
      rgba_(std::move(rgba)), placeholder_(false), id_(nextTextureId++) {
    if (rgba_.size() != bytes()) {
        log("texture", "pixels of '" + printablePath(file_) + "' do not fit its size; showing a placeholder");
        rgba_ = checks(placeholderSide(width_), placeholderSide(height_));
        placeholder_ = true;
    }
}

Texture::Texture(std::string file, std::string path, int width, int height, int density)
    : file_(std::move(file)), path_(std::move(path)), width_(width), height_(height),
      density_(std::max(kDensity1x, density)), placeholder_(false), id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::placeholder(std::string file, int width, int height) {
    const int w = placeholderSide(width), h = placeholderSide(height);
    auto tex = std::make_shared<Texture>(std::move(file), w, h, checks(w, h));
    tex->placeholder_ = true;
    return tex;
}

Texture::~Texture() = default;

PixelRows Texture::pixels() const {
    if (rgba_.empty() && width_ > 0 && height_ > 0) {
        ensureImageLoader();
        ++decodes_;
        // Read once, checked and decoded from memory: the file cannot turn into a FIFO or grow in between.
        const FileRead read = readRegularFile(path_, kMaxPngFileBytes);
        if (read.status == ReadStatus::Ok) rgba_ = decodePng(read.bytes, pixelWidth(), pixelHeight());
        if (rgba_.empty()) {
            log("texture", "cannot decode image '" + printablePath(file_) + "'; showing a placeholder");
            rgba_ = checks(placeholderSide(width_), placeholderSide(height_));
            placeholder_ = true;
        }
    }
    const int w = placeholder_ ? placeholderSide(width_) : pixelWidth();
    const int h = placeholder_ ? placeholderSide(height_) : pixelHeight();
    return {rgba_.data(), w, h, w * 4};
}

void Texture::useFile(std::string path, int density) {
    if (placeholder_ || path_.empty() || (path == path_ && density == density_)) return;
    path_ = std::move(path);
    density_ = std::max(kDensity1x, density);
    std::vector<std::uint8_t>().swap(rgba_);
}

void Texture::releasePixels() {
    if (rgba_.empty() || placeholder_ || path_.empty()) return;
    std::vector<std::uint8_t>().swap(rgba_);
}

TextureStore::TextureStore(std::string assetDir) : assetDir_(std::move(assetDir)) {}

TextureStore::~TextureStore() = default;

std::string TextureStore::pathOf(const std::string& file) const {
    return assetDir_.empty() ? file : assetDir_ + "/" + file;
}

std::string TextureStore::densityPath(const std::string& file, int width, int height, int density) {
    if (density <= kDensity1x) return pathOf(file);
    std::string path = pathOf(densityFileName(file, density));
    int w = 0, h = 0;
    std::string problem = headerProblem(path, &w, &h);
    if (problem.empty() && (w != width * density || h != height * density))
        problem = std::to_string(w) + "x" + std::to_string(h) + " pixels, not " + std::to_string(density) +
                  " times " + std::to_string(width) + "x" + std::to_string(height);
    if (problem.empty()) return path;
    if (withoutDensity_.insert(file).second)
        log("texture", "no " + std::to_string(density) + "x picture for '" + printablePath(file) + "' (" +
                           problem + "); showing its 1x picture");
    return {};
}

void TextureStore::setDensity(int density) {
    density = density == kDensity2x ? kDensity2x : kDensity1x;
    if (density == density_) return;
    density_ = density;
    for (auto& [file, tex] : textures_) {
        if (tex->isPlaceholder()) continue;
        const std::string path = densityPath(file, tex->width(), tex->height(), density);
        if (path.empty())
            tex->useFile(pathOf(file), kDensity1x);
        else
            tex->useFile(path, density);
    }
}

std::shared_ptr<Texture> TextureStore::load(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    const std::string path = pathOf(file);
    int w = 0, h = 0;
    std::shared_ptr<Texture> tex;
    const std::string problem = file.empty() ? "no file name" : headerProblem(path, &w, &h);
    if (problem.empty()) {
        const std::string dense = densityPath(file, w, h, density_);
        if (dense.empty())
            tex = std::make_shared<Texture>(file, path, w, h);
        else
            tex = std::make_shared<Texture>(file, dense, w, h, density_);
    } else {
        log("texture",
            "cannot load image '" + printablePath(file) + "' (" + problem + "); showing a placeholder");
        if (std::find(missing_.begin(), missing_.end(), file) == missing_.end()) missing_.push_back(file);
        tex = Texture::placeholder(file);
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
