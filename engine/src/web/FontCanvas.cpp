// Text metrics from the game's font as the page loaded it, measured by the browser (browser builds). The
// page (web/site/host.js) registers the font file before the game starts and answers for it by file name.
#include "../FontMetrics.h"

#include <emscripten.h>

// clang-format off
EM_JS(double, icecream_text_width, (const char* file, int size, const char* text), {
  return Module.icecreamFonts ? Module.icecreamFonts.width(UTF8ToString(file), size, UTF8ToString(text)) : -1;
});
EM_JS(double, icecream_line_skip, (const char* file, int size), {
  return Module.icecreamFonts ? Module.icecreamFonts.lineSkip(UTF8ToString(file), size) : -1;
});
// clang-format on

namespace engine {

float measuredTextWidth(const std::string& file, int size, const std::string& text) {
    return static_cast<float>(icecream_text_width(file.c_str(), size, text.c_str()));
}

float measuredLineSkip(const std::string& file, int size) {
    return static_cast<float>(icecream_line_skip(file.c_str(), size));
}

} // namespace engine
