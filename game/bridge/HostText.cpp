/*
 * Turns UTF-16 units into UTF-8 bytes: utf8FromUtf16 walks the units once, settles surrogates, and
 * hands each resulting code point to append, which picks one to four bytes by its size.
 */
#include "bridge/HostText.h"

namespace bridge {
namespace {

constexpr char32_t kReplacement = 0xfffd;
constexpr char32_t kHighFirst = 0xd800, kLowFirst = 0xdc00, kLowLast = 0xdfff;
constexpr char32_t kSupplementaryFirst = 0x10000;

bool isHigh(char32_t u) {
    return u >= kHighFirst && u < kLowFirst;
}

bool isLow(char32_t u) {
    return u >= kLowFirst && u <= kLowLast;
}

void append(std::string& out, char32_t c) {
    auto byte = [&](char32_t v) { out.push_back(static_cast<char>(v)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xc0 | (c >> 6));
        byte(0x80 | (c & 0x3f));
    } else if (c < kSupplementaryFirst) {
        byte(0xe0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3f));
        byte(0x80 | (c & 0x3f));
    } else {
        byte(0xf0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3f));
        byte(0x80 | ((c >> 6) & 0x3f));
        byte(0x80 | (c & 0x3f));
    }
}

} // namespace

std::string utf8FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (isHigh(u) && i + 1 < units.size() && isLow(units[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, written as F0 9F 98 80.
            append(out,
                   kSupplementaryFirst + ((u - kHighFirst) << 10) + (char32_t(units[i + 1]) - kLowFirst));
            // Skips the low half, which would otherwise come out as U+FFFD.
            ++i;
        } else {
            append(out, isHigh(u) || isLow(u) ? kReplacement : u);
        }
    }
    return out;
}

} // namespace bridge
