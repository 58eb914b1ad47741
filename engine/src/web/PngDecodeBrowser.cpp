// In the browser the page decodes and draws every picture itself; the engine only reads sizes from the
// pictures' headers, so pixels are never decoded here.
#include "../PngDecode.h"

namespace engine {

bool decodePngInto(const std::string&, int, int, std::uint8_t*, int) {
    return false;
}

} // namespace engine
