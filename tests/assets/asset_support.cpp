/*
 * Gives the asset tests one view of the generated files: their manifest rows, decoded pixels and
 * the space they cover once placed. The rows are loaded once into a static vector, and lookups
 * return pointers into it. Box sizes come from those rows, not from the PNG, so no picture is
 * decoded for them. Reading the manifest reports trouble as a test failure, while loading a
 * picture just returns false.
 */
#include "asset_support.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace assettest {

const std::vector<assetgen::ManifestRow>& manifest() {
    static std::vector<assetgen::ManifestRow> rows = [] {
        std::vector<assetgen::ManifestRow> r;
        std::string error;
        if (!assetgen::loadManifest(ICECREAM_ASSET_MANIFEST, r, error))
            ADD_FAILURE() << "cannot read the manifest " << ICECREAM_ASSET_MANIFEST << ": " << error;
        return r;
    }();
    return rows;
}

const assetgen::ManifestRow* row(const std::string& file) {
    for (const auto& r : manifest())
        if (r.file == file) return &r;
    return nullptr;
}

std::string assetPath(const std::string& file) {
    return std::string(ICECREAM_TEST_ASSET_DIR) + "/" + file;
}

bool loadPicture(const std::string& file, Picture& out) {
    static bool init = IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG;
    (void)init;
    SDL_Surface* s = IMG_Load(assetPath(file).c_str());
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    // Taken from the source surface, because after the conversion to RGBA32 there is an alpha mask
    // whatever the PNG had.
    out.hasAlpha = s->format->Amask != 0;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    // Copied row by row: the surface's pitch may exceed width * 4, while rgba is tightly packed.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * out.width * 4,
                    static_cast<unsigned char*>(c->pixels) + size_t(y) * c->pitch, size_t(out.width) * 4);
    SDL_FreeSurface(c);
    return true;
}

std::string describe(const Box& b) {
    std::ostringstream s;
    s << "[x " << b.l << ".." << b.r << ", y " << b.b << ".." << b.t << "]";
    return s.str();
}

// The box encloses the turned picture: 100 x 50 at 90 degrees covers 50 x 100. stretchX moves the
// centre but leaves the size alone.
Box boxAt(double w, double h, double x, double y, double scale, double deg, double stretchX) {
    double a = deg * M_PI / 180.0;
    double bw = (std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a))) * scale;
    double bh = (std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a))) * scale;
    double cx = x * stretchX;
    return {cx - bw / 2, y - bh / 2, cx + bw / 2, y + bh / 2};
}

Box boxOf(const std::string& file, double x, double y, double scale, double deg, double stretchX) {
    const auto* r = row(file);
    if (!r) {
        ADD_FAILURE() << file << " is not in the manifest";
        return {0, 0, 0, 0};
    }
    return boxAt(r->width, r->height, x, y, scale, deg, stretchX);
}

} // namespace assettest
