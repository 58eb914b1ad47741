// Decoded images and the texture cache that shares them between nodes.
#pragma once

#include "engine/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

// One decoded image in 32-bit RGBA pixels. Shared (std::shared_ptr) by the cache and every node or
// animation that shows it; the pixels live as long as the last holder.
class Texture {
public:
    Texture(std::string file, SDL_Surface* pixels, bool placeholder);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // File name as the game asked for it (relative to the asset folder).
    const std::string& file() const { return file_; }
    // Image size in pixels, which is the content size of a sprite showing it.
    int width() const;
    int height() const;
    Size getContentSize() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Bytes of decoded pixel memory.
    std::size_t bytes() const;
    // Decoded pixels (RGBA8888), owned by the texture; never null.
    SDL_Surface* surface() const { return surface_; }
    // True when the file was missing or broken and a visible stand-in is shown instead.
    bool isPlaceholder() const { return placeholder_; }
    // Unique id for renderers that upload textures; never reused within a process.
    std::uint64_t id() const { return id_; }

private:
    std::string file_;
    SDL_Surface* surface_;
    bool placeholder_;
    std::uint64_t id_;
};

// Loads images from the asset folder once and hands out shared textures. Owned by the Engine.
class TextureCache {
public:
    explicit TextureCache(std::string assetDir);
    ~TextureCache();
    // The texture cache of the current engine.
    static TextureCache* getInstance();

    // The texture for `file`, decoded on first use. A missing or broken file logs one line naming it and
    // yields a 64x64 checkered placeholder (cached too, so it is logged once).
    std::shared_ptr<Texture> addImage(const std::string& file);
    // True when `file` is in the cache.
    bool contains(const std::string& file) const;
    // Drops every cached texture that no node or action uses at this moment.
    void removeUnusedTextures();
    // Drops every cached texture (holders keep theirs alive).
    void removeAllTextures();
    // Number of cached textures.
    std::size_t count() const { return textures_.size(); }
    // Bytes of pixel memory held by the cached textures.
    std::size_t bytes() const;
    // Cached file names, sorted.
    std::vector<std::string> files() const;
    // Files that could not be loaded so far in this run, in the order first asked for.
    const std::vector<std::string>& missingFiles() const { return missing_; }
    // Folder the images are read from.
    const std::string& assetDir() const { return assetDir_; }
    void setAssetDir(std::string dir) { assetDir_ = std::move(dir); }

private:
    std::string assetDir_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::vector<std::string> missing_;
};

} // namespace engine
