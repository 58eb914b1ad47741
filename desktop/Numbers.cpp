/*
 * Checks numbers while they are still text, so a refusal can quote what was typed. Each check
 * builds its message first, returns it at the first failed test, and returns an empty string on
 * success. The two validators wrap these checks for CLI11, which takes a non-empty result as the
 * error.
 */
#include "Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace frontend {

namespace {
// A bound as people write it: 86400, 0.5, 1000000000 (never in exponent form or with trailing zeros).
std::string plain(double v) {
    // The default precision of 6 would print 1000000000 as 1e+09.
    std::ostringstream s;
    s.precision(15);
    s << v;
    return s.str();
}

// Keeps the first 40 characters and masks control characters, so odd input cannot garble the
// terminal.
std::string shown(const std::string& text) {
    std::string out = text.substr(0, 40);
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return "'" + out + (text.size() > 40 ? "...'" : "'");
}
} // namespace

std::string checkFiniteNumber(const std::string& text, double lo, double hi, const std::string& what) {
    std::string wanted = "wants " + what + " from " + plain(lo) + " to " + plain(hi) + ", got " + shown(text);
    if (text.empty() || text.size() > 64) return wanted;
    // strtod alone would also accept nan, inf, 0x10 and leading spaces.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return wanted;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end test catches leftovers such as 1-2; ERANGE catches 1e999.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v) || v < lo || v > hi)
        return wanted;
    return {};
}

std::string checkWholeNumber(const std::string& text, std::uint64_t lo, std::uint64_t hi) {
    std::string wanted = "wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", got " + shown(text);
    // Twenty digits fit the largest 64-bit value; a larger 20-digit number sets ERANGE. strtoull
    // would wrap a minus sign, hence digits only.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return wanted;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < lo || v > hi) return wanted;
    return {};
}

CLI::Validator finiteNumber(double lo, double hi, const std::string& what) {
    // Captured by value, because the validator outlives this call.
    return CLI::Validator([=](std::string& text) { return checkFiniteNumber(text, lo, hi, what); }, "NUMBER");
}

CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi) {
    return CLI::Validator([=](std::string& text) { return checkWholeNumber(text, lo, hi); }, "INTEGER");
}

} // namespace frontend
