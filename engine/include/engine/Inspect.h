// Published state for inspection: the ordered key/value pairs that the state dump, tests and tools read.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One published value: a flag, an integer, a number or a text.
using InspectValue = std::variant<bool, long long, double, std::string>;

// Collects named values in the order they are set; setting a key again replaces its value in place.
class Inspector {
public:
    void set(const std::string& key, bool v) { put(key, v); }
    void set(const std::string& key, int v) { put(key, static_cast<long long>(v)); }
    void set(const std::string& key, unsigned v) { put(key, static_cast<long long>(v)); }
    void set(const std::string& key, long long v) { put(key, v); }
    void set(const std::string& key, float v) { put(key, static_cast<double>(v)); }
    void set(const std::string& key, double v) { put(key, v); }
    void set(const std::string& key, const char* v) { put(key, std::string(v)); }
    void set(const std::string& key, const std::string& v) { put(key, v); }

    // Every value in the order first set.
    const std::vector<std::pair<std::string, InspectValue>>& values() const { return values_; }
    // The value of `key`, if set.
    std::optional<InspectValue> get(const std::string& key) const;
    // The value of `key` as a number (flags as 0/1); nullopt for texts or missing keys.
    std::optional<double> number(const std::string& key) const;

private:
    void put(const std::string& key, InspectValue v);
    std::vector<std::pair<std::string, InspectValue>> values_;
};

} // namespace engine
