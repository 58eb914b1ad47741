// PNG files read back in tests: screenshots and generated pictures, as 32-bit RGBA surfaces.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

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

} // namespace testpng
