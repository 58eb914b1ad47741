#include "engine/Texture.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>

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

// 64x64 magenta and dark checks: impossible to miss on screen.
SDL_Surface* makePlaceholder() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    const std::uint32_t a = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    const std::uint32_t b = SDL_MapRGBA(s->format, 40, 0, 40, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            px[y * (s->pitch / 4) + x] = (((x / 8) + (y / 8)) % 2) ? a : b;
    return s;
}
} // namespace

Texture::Texture(std::string file, SDL_Surface* pixels, bool placeholder)
    : file_(std::move(file)), surface_(pixels), placeholder_(placeholder), id_(nextTextureId++) {}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

int Texture::width() const {
    return surface_ ? surface_->w : 0;
}
int Texture::height() const {
    return surface_ ? surface_->h : 0;
}
std::size_t Texture::bytes() const {
    return surface_ ? static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h) : 0;
}

TextureCache::TextureCache(std::string assetDir) : assetDir_(std::move(assetDir)) {}

TextureCache::~TextureCache() = default;

TextureCache* TextureCache::getInstance() {
    return &Engine::current().textures();
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    ensureImageLoader();
    const std::string path = assetDir_.empty() ? file : assetDir_ + "/" + file;
    SDL_Surface* loaded = file.empty() ? nullptr : IMG_Load(path.c_str());
    SDL_Surface* rgba = nullptr;
    if (loaded) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    bool placeholder = false;
    if (!rgba) {
        log("texture", "cannot load image '" + file + "' (" + IMG_GetError() + "); showing a placeholder");
        if (std::find(missing_.begin(), missing_.end(), file) == missing_.end()) missing_.push_back(file);
        rgba = makePlaceholder();
        placeholder = true;
    }
    auto tex = std::make_shared<Texture>(file, rgba, placeholder);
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

std::vector<std::string> TextureCache::files() const {
    std::vector<std::string> out;
    out.reserve(textures_.size());
    for (const auto& [file, tex] : textures_)
        out.push_back(file);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
