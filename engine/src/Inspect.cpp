// Published key/value state.
#include "engine/Inspect.h"

namespace engine {

// A key put again keeps its first position and only its value changes, even to another type.
void Inspector::put(const std::string& key, InspectValue v) {
    for (auto& [k, value] : values_) {
        if (k == key) {
            value = std::move(v);
            return;
        }
    }
    values_.emplace_back(key, std::move(v));
}

// Hands out a copy, so a later put does not alter it.
std::optional<InspectValue> Inspector::get(const std::string& key) const {
    for (const auto& [k, value] : values_)
        if (k == key) return value;
    return std::nullopt;
}

// A flag reads as 1 or 0; integers beyond 2^53 may round. A missing key and a non-numeric value
// both give nullopt.
std::optional<double> Inspector::number(const std::string& key) const {
    auto v = get(key);
    if (!v) return std::nullopt;
    if (const bool* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
    if (const long long* i = std::get_if<long long>(&*v)) return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&*v)) return *d;
    return std::nullopt;
}

} // namespace engine
