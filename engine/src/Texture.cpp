// Textures decoded on first use and the texture store that shares them.
#include "engine/Texture.h"

#include "PngDecode.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};

// The signature and the IHDR chunk's length, type, width and height.
constexpr std::size_t kPngHeaderBytes = 24;
constexpr int kPlaceholderSide = 64;
// The largest file a picture of kMaxTextureSide pixels a side may take (its raw pixels and some).
constexpr std::size_t kMaxPngFileBytes = std::size_t(kMaxTextureSide) * kMaxTextureSide * 4 + (1 << 20);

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

// The bytes of a picture file, read once as a regular file (it cannot turn into a FIFO or grow between the
// check and the decoding) and checked to start with the header's size; empty when it is not that PNG.
std::string pngFile(const std::string& path, int width, int height) {
    FileRead read = readRegularFile(path, kMaxPngFileBytes);
    int w = 0, h = 0;
    if (read.status != ReadStatus::Ok || !pngHeaderSize(read.bytes, &w, &h) || w != width || h != height)
        return {};
    return std::move(read.bytes);
}

// The placeholder's checks for a picture file that turned out broken, with the one line that says so.
std::vector<std::uint8_t> brokenFileChecks(const std::string& file, int width, int height) {
    log("texture", "cannot decode image '" + printablePath(file) + "'; showing a placeholder");
    return checks(placeholderSide(width), placeholderSide(height));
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

Texture::Texture(std::string file, std::string path, int width, int height, int density, std::string fallback)
    : file_(std::move(file)), path_(std::move(path)), fallback_(std::move(fallback)), width_(width),
      height_(height), density_(std::max(kDensity1x, density)), placeholder_(false), id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::placeholder(std::string file, int width, int height) {
    const int w = placeholderSide(width), h = placeholderSide(height);
    auto tex = std::make_shared<Texture>(std::move(file), w, h, checks(w, h));
    tex->placeholder_ = true;
    return tex;
}

Texture::~Texture() = default;

std::size_t Texture::bytes() const {
    if (placeholder_)
        return static_cast<std::size_t>(placeholderSide(width_)) *
               static_cast<std::size_t>(placeholderSide(height_)) * 4;
    return static_cast<std::size_t>(pixelWidth()) * static_cast<std::size_t>(pixelHeight()) * 4;
}

bool Texture::decodeFailed() const {
    if (density_ > kDensity1x && !fallback_.empty()) {
        log("texture", "cannot decode image '" + printablePath(densityFileName(file_, density_)) +
                           "'; showing its 1x picture");
        brokenDense_ = path_;
        path_ = std::move(fallback_);
        fallback_.clear();
        density_ = kDensity1x;
        return true;
    }
    rgba_ = brokenFileChecks(file_, width_, height_);
    placeholder_ = true;
    return false;
}

PixelRows Texture::pixels() const {
    while (rgba_.empty() && !placeholder_ && width_ > 0 && height_ > 0) {
        ++decodes_;
        const std::string png = pngFile(path_, pixelWidth(), pixelHeight());
        if (!png.empty()) {
            rgba_.resize(bytes());
            if (!decodePngInto(png, pixelWidth(), pixelHeight(), rgba_.data(), pixelWidth() * 4))
                rgba_.clear();
        }
        if (rgba_.empty() && !decodeFailed()) break;
    }
    const int w = placeholder_ ? placeholderSide(width_) : pixelWidth();
    const int h = placeholder_ ? placeholderSide(height_) : pixelHeight();
    return {rgba_.data(), w, h, w * 4};
}

bool decodePictureFile(const std::string& path, int width, int height, std::uint8_t* rows, int pitch) {
    if (width <= 0 || height <= 0 || pitch < width * 4) return false;
    const std::string png = pngFile(path, width, height);
    return !png.empty() && decodePngInto(png, width, height, rows, pitch);
}

bool Texture::decodesFromFile() const {
    return rgba_.empty() && !path_.empty() && !placeholder_ && width_ > 0 && height_ > 0;
}

void Texture::noteDecoded(bool ok) const {
    ++decodes_;
    // A broken 2x file falls back to the 1x one (decoded when next asked for), else the placeholder shows.
    if (!ok && !placeholder_) decodeFailed();
}

bool Texture::decodeInto(std::uint8_t* rows, int pitch) const {
    if (!decodesFromFile() || pitch < pixelWidth() * 4) return false;
    const bool ok = decodePictureFile(path_, pixelWidth(), pixelHeight(), rows, pitch);
    // The rows were made for this file's size: a fallback of another size is decoded by pixels().
    noteDecoded(ok);
    return ok;
}

void Texture::useFile(std::string path, int density, std::string fallback) {
    if (path_.empty()) return;
    if (!fallback.empty() && path == brokenDense_) {
        path.swap(fallback);
        fallback.clear();
        density = kDensity1x;
    }
    density = std::max(kDensity1x, density);
    if (path == path_ && density == density_) return;
    path_ = std::move(path);
    fallback_ = density > kDensity1x ? std::move(fallback) : std::string();
    density_ = density;
    placeholder_ = false;
    std::vector<std::uint8_t>().swap(rgba_);
}

void Texture::releasePixels() {
    if (rgba_.empty() || placeholder_ || path_.empty()) return;
    std::vector<std::uint8_t>().swap(rgba_);
}

TextureStore::TextureStore(std::string assetDir) : assetDir_(std::move(assetDir)) {}

TextureStore::~TextureStore() = default;

std::string TextureStore::pathOf(const std::string& file) const {
    const std::string inFolder = wordFiles_.count(file) != 0 ? wordFolder_ + "/" + file : file;
    return assetDir_.empty() ? inFolder : assetDir_ + "/" + inFolder;
}

void TextureStore::setWordFolder(const std::string& folder) {
    wordFolder_ = folder;
    wordFiles_.clear();
    if (folder.empty()) return;
    std::error_code ec;
    const std::filesystem::path dir = assetDir_.empty() ? folder : assetDir_ + "/" + folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec)) wordFiles_.insert(entry.path().filename().string());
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
        if (std::find(missing_.begin(), missing_.end(), file) != missing_.end()) continue;
        const std::string path = densityPath(file, tex->width(), tex->height(), density);
        if (path.empty())
            tex->useFile(pathOf(file), kDensity1x);
        else
            tex->useFile(path, density, pathOf(file));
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
            tex = std::make_shared<Texture>(file, dense, w, h, density_, path);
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
