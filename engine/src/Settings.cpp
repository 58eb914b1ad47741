#include "engine/Settings.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

Settings::Settings(std::string file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.empty() || !fs::exists(file_, ec)) return;
    if (!fs::is_regular_file(file_, ec)) {
        log("settings", "'" + file_ + "' is not a file; starting with no stored values");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        log("settings", "cannot read '" + file_ + "'; starting with no stored values");
        return;
    }
    json doc;
    try {
        doc = json::parse(in, nullptr, /*allow_exceptions=*/false);
    } catch (const std::exception& e) { // a read error of the stream itself
        log("settings", "cannot read '" + file_ + "' (" + e.what() + "); starting with no stored values");
        return;
    }
    if (doc.is_discarded() || !doc.is_object()) {
        log("settings", "'" + file_ + "' is not a settings file; starting with no stored values");
        return;
    }
    for (auto& [key, v] : doc.items()) {
        if (v.is_boolean())
            values_[key] = v.get<bool>();
        else if (v.is_number_integer())
            values_[key] = v.get<long long>();
        else if (v.is_number())
            values_[key] = v.get<double>();
        else if (v.is_string())
            values_[key] = v.get<std::string>();
        // Other kinds (arrays, objects, null) are not ours; they are dropped at the next flush.
    }
}

Settings* Settings::getInstance() {
    return &Engine::current().settings();
}

namespace {
// A stored number as T; values beyond T's range are clamped to it (a hand-edited file may hold 1e300), and a
// NaN reads as the fallback.
template <class T> T numberOf(const SettingValue& v, T fallback) {
    auto clamped = [&](long double x) {
        if (std::isnan(x)) return fallback;
        const long double lo = static_cast<long double>(std::numeric_limits<T>::lowest());
        const long double hi = static_cast<long double>(std::numeric_limits<T>::max());
        return static_cast<T>(std::clamp(x, lo, hi));
    };
    if (auto* d = std::get_if<double>(&v)) return clamped(*d);
    if (auto* i = std::get_if<long long>(&v)) return clamped(static_cast<long double>(*i));
    if (auto* b = std::get_if<bool>(&v)) return static_cast<T>(*b ? 1 : 0);
    return fallback;
}
} // namespace

float Settings::getFloatForKey(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : numberOf<float>(it->second, fallback);
}

double Settings::getDoubleForKey(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : numberOf<double>(it->second, fallback);
}

bool Settings::getBoolForKey(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return fallback;
}

int Settings::getIntegerForKey(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : numberOf<int>(it->second, fallback);
}

std::string Settings::getStringForKey(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

bool Settings::flush() {
    if (file_.empty()) {
        log("settings", "no settings file configured; values kept in memory only");
        return false;
    }
    json doc = json::object();
    for (const auto& [key, v] : values_)
        doc[key] = std::visit([](const auto& x) { return json(x); }, v);
    const std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    fs::path target(file_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Write beside the target, then rename over it: a crash mid-write never leaves a torn file.
    fs::path tmp = target;
    tmp += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            log("settings", "cannot write '" + tmp.string() + "'; settings not saved");
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        log("settings", "cannot replace '" + file_ + "': " + ec.message() + "; settings not saved");
        fs::remove(tmp, ec);
        return false;
    }
    ++flushes_;
    return true;
}

std::string Settings::defaultPath(const std::string& app) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / app / "settings.json").string();
}

} // namespace engine
