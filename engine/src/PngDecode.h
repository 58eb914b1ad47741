// Decoding a PNG file held in memory (engine-internal). Natively libpng decodes; in a browser the page
// decodes pictures itself and draws them, so the engine never needs their pixels there.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Decodes the whole PNG file `png` into width x height RGBA rows at `rows`, `pitch` bytes apart. Any kind of
// PNG comes out as 8-bit RGBA. False when it is broken, not that size, or pixels cannot be had here.
bool decodePngInto(const std::string& png, int width, int height, std::uint8_t* rows, int pitch);

} // namespace engine
