// Writes the seed corpus of the picture loader's fuzz target into a folder: small PNGs in the formats the
// encoder makes (RGBA, RGB, a palette, odd sizes), one cut in half, and headers that claim too much. The
// seeds are made at build time, like every other picture of the game.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Seed {
    const char* name;
    int width, height;
    Uint32 format;
};

constexpr Seed kSeeds[] = {
    {"rgba-1x1.png", 1, 1, SDL_PIXELFORMAT_RGBA32},     {"rgba-7x5.png", 7, 5, SDL_PIXELFORMAT_RGBA32},
    {"rgb-16x3.png", 16, 3, SDL_PIXELFORMAT_RGB24},     {"palette-9x9.png", 9, 9, SDL_PIXELFORMAT_INDEX8},
    {"rgba-64x64.png", 64, 64, SDL_PIXELFORMAT_RGBA32},
};

bool writeSeed(const std::string& folder, const Seed& seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, seed.width, seed.height, 32, seed.format);
    if (!s) return false;
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; ++i)
        px[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const bool ok = IMG_SavePNG(s, (folder + "/" + seed.name).c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The signature and an IHDR claiming `w` x `h` pixels, with nothing after it.
void writeHeader(const std::string& path, std::uint32_t w, std::uint32_t h) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5);
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const Seed& seed : kSeeds)
        if (!writeSeed(folder, seed)) {
            std::fprintf(stderr, "make_picture_seeds: cannot write %s: %s\n", seed.name, IMG_GetError());
            return 1;
        }
    // The larger seed cut in half: a good header in front of torn pixels.
    std::ifstream in(folder + "/rgba-64x64.png", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(folder + "/torn-64x64.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
    writeHeader(folder + "/claims-16384x16384.png", 16384, 16384);
    writeHeader(folder + "/claims-4096x4096.png", 4096, 4096);
    return 0;
}
