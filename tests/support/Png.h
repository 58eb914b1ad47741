// PNG files read back in tests: screenshots and generated pictures, as 32-bit RGBA surfaces.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace testpng {

// The picture at `path` as SDL_PIXELFORMAT_RGBA32 (R, G, B, A bytes in that order); nullptr when it cannot be
// read. The caller frees it with SDL_FreeSurface.
inline SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Largest difference of one colour channel (the low three bytes) between two packed pixels.
inline int channelGap(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu)));
    return most;
}

} // namespace testpng
