// PNG decoding with libpng, straight into the rows the picture is drawn from (native builds).
#include "../PngDecode.h"

#include <png.h>

namespace engine {

// Decodes a whole PNG file held in memory into width x height RGBA rows at `rows`, `pitch` bytes apart.
// libpng writes each row where it belongs, so no decoded copy exists beside them; any kind of PNG (palette,
// grey, 16 bits, a transparency chunk) comes out as 8-bit RGBA. False when it is broken or not that size.
bool decodePngInto(const std::string& png, int width, int height, std::uint8_t* rows, int pitch) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return false;
    bool ok =
        image.width == static_cast<png_uint_32>(width) && image.height == static_cast<png_uint_32>(height);
    if (ok) {
        image.format = PNG_FORMAT_RGBA;
        ok = png_image_finish_read(&image, nullptr, rows, pitch, nullptr) != 0;
    }
    png_image_free(&image);
    return ok;
}

} // namespace engine
