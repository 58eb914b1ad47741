// How wide a line of text is and how far apart lines are, measured with the real font (engine-internal).
// Each platform measures in its own module: SDL_ttf natively, the browser's text metrics on the web.
#pragma once

#include <string>

namespace engine {

// Width in pixels of `text` (UTF-8) set in the font file `file` at `size` points; a negative value when the
// font cannot be measured (the caller then estimates).
float measuredTextWidth(const std::string& file, int size, const std::string& text);
// Distance in pixels from one baseline to the next for that font and size; negative when unknown.
float measuredLineSkip(const std::string& file, int size);

} // namespace engine
