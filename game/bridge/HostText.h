// Text as the host hands it over: Java strings are UTF-16, the game's strings UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace bridge {

// `units` as UTF-8: a surrogate pair becomes the one character it encodes (an emoji survives), a surrogate
// without its partner becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view units);

} // namespace bridge
