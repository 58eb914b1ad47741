// Checks of the numbers given on the command line: plain decimal, finite, within a range, with a message
// short enough to read (never a 300-digit bound).
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace frontend {

// A finite decimal number from `lo` to `hi` (no "nan", "inf" or hexadecimal). `what` names the unit in the
// message ("seconds").
CLI::Validator finiteNumber(double lo, double hi, const std::string& what);
// A whole decimal number from `lo` to `hi`, digits only (no sign, no exponent).
CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi);

// The same checks on their own: an empty string when `text` passes, else the message.
std::string checkFiniteNumber(const std::string& text, double lo, double hi, const std::string& what);
std::string checkWholeNumber(const std::string& text, std::uint64_t lo, std::uint64_t hi);

} // namespace frontend
