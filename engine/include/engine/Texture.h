// Decoded images and the texture store that shares them between nodes.
#pragma once

#include "engine/Density.h"
#include "engine/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// The largest picture side accepted, in pixels (4096 x 4096 RGBA is 64 MB decoded; the game's largest is
// 1028 x 768). A file whose header claims more is refused before anything is allocated for it.
constexpr int kMaxTextureSide = 4096;

// Decoded pixels: `height` rows of `width` pixels, 4 bytes each in the order R, G, B, A, `pitch` bytes from
// the start of one row to the next, top row first. Borrowed from the texture: valid while it lives.
struct PixelRows {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// One image. Its size is known as soon as it is loaded (from the PNG header); its pixels are decoded the
// first time something asks for them (a renderer drawing it), so runs that never draw (the headless runner,
// tests) never pay for decoding. Shared (std::shared_ptr) by the store and every node or flip-book that
// shows it; the pixels live as long as the last holder.
class Texture {
public:
    // An image of `width` x `height` whose pixels are given: `rgba` holds width x height x 4 bytes.
    Texture(std::string file, int width, int height, std::vector<std::uint8_t> rgba);
    // An image of `width` x `height` design units whose pixels are decoded from `path` on first use; the file
    // holds `density` pixels per design unit (width x density by height x density pixels). `fallback` is the
    // 1x file of a denser picture: shown instead (one log line) if `path` turns out broken.
    Texture(std::string file, std::string path, int width, int height, int density = kDensity1x,
            std::string fallback = {});
    // A visible stand-in (magenta and dark checks) for `file`, which is missing or broken.
    static std::shared_ptr<Texture> placeholder(std::string file, int width = 64, int height = 64);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // File name as the game asked for it (relative to the asset folder).
    const std::string& file() const { return file_; }
    // Image size in design units (its 1x picture's pixels), which is the size of a sprite showing it at every
    // density.
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Pixels per design unit of the file the pixels come from (kDensity1x or kDensity2x).
    int density() const { return density_; }
    // Size of the decoded picture in pixels: the size times the density.
    int pixelWidth() const { return width_ * density_; }
    int pixelHeight() const { return height_ * density_; }
    // Bytes of pixel memory the image takes once decoded at its density (RGBA, 4 bytes a pixel), decoded or
    // not; a placeholder counts its own checks, not the size its broken file claimed.
    std::size_t bytes() const;
    // Bytes of decoded pixels the texture holds now: bytes() while decoded, else 0.
    std::size_t decodedBytes() const { return rgba_.empty() ? 0 : bytes(); }
    // The decoded pixels. Decodes on the first call; a file that turns out to be broken then shows the
    // placeholder's checks (at most 64x64 pixels, to be stretched over width() x height(), which stay the
    // header's).
    PixelRows pixels() const;
    // Decodes the file's pixels straight into `rows` (pixelHeight() rows of pixelWidth() RGBA pixels, `pitch`
    // bytes apart) and keeps no copy: a renderer decodes into the memory it draws from. False when nothing
    // was decoded there: pixels held already, a picture made in memory, a placeholder, or a file that turns
    // out broken (it then shows the placeholder, logged once, as pixels() does). Counts as a decode.
    bool decodeInto(std::uint8_t* rows, int pitch) const;
    // File the pixels are decoded from (empty for pictures made in memory and placeholders). A decode on
    // another thread reads this file with decodePictureFile() and reports back with noteDecoded().
    const std::string& path() const { return path_; }
    // Whether a decode elsewhere (decodePictureFile on `path()` at this pixel size) may stand for this
    // texture's own: it holds no pixels, is not a placeholder and has a file.
    bool decodesFromFile() const;
    // Records a decode made elsewhere from path(), on the thread that owns the texture: counts it, and
    // when it failed (`ok` false) moves to the 1x file when a 2x one was broken, else shows the placeholder,
    // with the one log line, as pixels() does.
    void noteDecoded(bool ok) const;
    // True while the decoded pixels are held.
    bool isDecoded() const { return !rgba_.empty(); }
    // True once the pixels have been decoded at least once (they may have been handed on since).
    bool wasDecoded() const { return decodes_ > 0; }
    // Times the pixels were decoded from the file.
    int decodeCount() const { return decodes_; }
    // Frees the decoded pixels when they can be decoded again from the file (a renderer that keeps its own
    // copy calls this, so a picture on screen is held once); placeholders and pictures made in memory keep
    // theirs. The next pixels() decodes again.
    void releasePixels();
    // True when the file was missing or broken and a visible stand-in is shown instead.
    bool isPlaceholder() const { return placeholder_; }
    // Shows the picture from `path` at `density` from now on (the texture store does this when the view
    // changes density; the size stays), with `fallback` as for the constructor: decoded pixels are dropped,
    // the next pixels() decodes the new file. A picture whose file would not decode gets another chance with
    // the new one; a denser file that was found broken before is not tried again (its fallback is shown).
    // Pictures made in memory and placeholders of missing files keep what they have.
    void useFile(std::string path, int density, std::string fallback = {});
    // Unique id for renderers that upload textures; never reused within a process.
    std::uint64_t id() const { return id_; }

private:
    // The file at path_ would not decode: a denser picture moves to its fallback (true: decode that),
    // anything else shows the placeholder.
    bool decodeFailed() const;

    std::string file_;
    mutable std::string path_;
    mutable std::string fallback_;
    // A denser file that would not decode, never tried again.
    mutable std::string brokenDense_;
    int width_ = 0, height_ = 0;
    mutable int density_ = kDensity1x;
    mutable std::vector<std::uint8_t> rgba_;
    mutable bool placeholder_;
    mutable int decodes_ = 0;
    std::uint64_t id_;
};

// Decodes the PNG file at `path`, which must be exactly `width` x `height` pixels, into `height` rows of
// RGBA at `rows`, `pitch` bytes apart. Touches nothing but the file and `rows`, so any thread may call it
// for any texture; false when the file is missing, broken or of another size (the rows are then undefined).
bool decodePictureFile(const std::string& path, int width, int height, std::uint8_t* rows, int pitch);

// Loads images from the asset folder once and hands out shared textures. Owned by the Engine.
class TextureStore {
public:
    explicit TextureStore(std::string assetDir);
    ~TextureStore();
    // The texture for `file`, decoded on first use. A missing or broken file, one that is not a regular
    // file, or a picture over kMaxTextureSide a side logs one line naming it and yields a 64x64 checkered
    // placeholder (cached too, so it is logged once). At 2x the pixels come from the file's 2x picture
    // (densityFileName) when there is one exactly twice its size, else (one log line) from `file`.
    std::shared_ptr<Texture> load(const std::string& file);
    // Pixels per design unit of the pictures loaded from now on, and of those cached (they switch to the
    // other file, decoded when next drawn). kDensity1x until set; other values count as 1x.
    void setDensity(int density);
    int density() const { return density_; }
    // True when `file` is in the cache.
    bool contains(const std::string& file) const;
    // Drops every cached texture that no node or action uses at this moment.
    void releaseUnused();
    // Number of cached textures.
    std::size_t count() const { return textures_.size(); }
    // Bytes the cached textures take once decoded (their nominal size, decoded or not).
    std::size_t bytes() const;
    // Bytes of decoded pixels the cached textures hold now.
    std::size_t decodedBytes() const;
    // Cached file names, sorted.
    std::vector<std::string> files() const;
    // Files that could not be loaded so far in this run, in the order first asked for.
    const std::vector<std::string>& missingFiles() const { return missing_; }
    // Folder the images are read from.
    const std::string& assetDir() const { return assetDir_; }
    // A folder inside the asset folder ("locale/de") whose pictures stand in for the shared ones of the
    // same name, at every density (the pictures that carry words, drawn in the player's language). Read
    // once, when set: pictures loaded from then on follow it. Empty: the shared pictures only.
    void setWordFolder(const std::string& folder);

private:
    std::string pathOf(const std::string& file) const;
    // Path of the picture file of `file` (`width` x `height` at 1x) at `density`, or empty when it has no
    // usable file at that density (logged once per file).
    std::string densityPath(const std::string& file, int width, int height, int density);

    std::string assetDir_;
    std::string wordFolder_;
    std::unordered_set<std::string> wordFiles_;
    int density_ = kDensity1x;
    std::unordered_set<std::string> withoutDensity_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::vector<std::string> missing_;
};

} // namespace engine
