// Fuzz target for the picture loader: any bytes as a picture file in the asset folder. Loading and decoding
// must not crash, must never take more memory than a picture of the largest accepted size (the smoke test
// runs it with a 256 MB limit on any one allocation), and must keep its promises: the size is at most 4096
// a side, a broken file shows a placeholder of at most 64x64 pixels, and decoded pixels have the header's
// size, whether decoded into the texture's rows or straight into a renderer's.
#include "engine/Log.h"
#include "engine/Texture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLargestPlaceholder = 64;

std::string scratchFolder() {
    const char* dir = std::getenv("TMPDIR");
    const std::string folder =
        std::string(dir && *dir ? dir : "/tmp") + "/icecream-fuzz-picture-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = scratchFolder();
    static const bool quiet = (engine::setLogQuiet(true), true);
    (void)quiet;
    {
        std::ofstream file(folder + "/picture.png", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::TextureStore cache(folder);
    const auto tex = cache.load("picture.png");
    if (tex->width() < 1 || tex->height() < 1) std::abort();
    if (tex->width() > engine::kMaxTextureSide || tex->height() > engine::kMaxTextureSide) std::abort();
    const engine::PixelRows pixels = tex->pixels();
    if (!pixels.data || pixels.pitch != pixels.width * 4) std::abort();
    if (tex->isPlaceholder()) {
        if (pixels.width > kLargestPlaceholder || pixels.height > kLargestPlaceholder) std::abort();
    } else if (pixels.width != tex->width() || pixels.height != tex->height()) {
        std::abort();
    }
    // Decoded straight into a renderer's rows (one pixel wider than the picture) instead: the same promises.
    tex->releasePixels();
    engine::TextureStore again(folder);
    const auto into = again.load("picture.png");
    if (!into->isPlaceholder()) {
        const int pitch = (into->width() + 1) * 4;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(pitch) *
                                       static_cast<std::size_t>(into->height()));
        const bool decoded = into->decodeInto(rows.data(), pitch);
        if (decoded == into->isPlaceholder() || decoded != !tex->isPlaceholder() ||
            into->isDecoded() != !decoded)
            std::abort();
    }
    engine::clearLog();
    return 0;
}
