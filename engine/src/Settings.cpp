#include "engine/Settings.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Far more than the game stores (a few keys): anything larger is not a settings file of ours, and reading it
// would cost memory and start-up time.
constexpr std::size_t kMaxSettingsBytes = std::size_t{1024} * 1024;

std::string inQuotes(const std::string& file) {
    return "'" + printablePath(file) + "'";
}
} // namespace

Settings::Settings(std::string file) : file_(std::move(file)) {
    if (file_.empty()) return;
    // What a process killed between writing and renaming left beside the file.
    removeStaleTemporaries(file_);
    FileRead read = readRegularFile(file_, kMaxSettingsBytes);
    switch (read.status) {
    case ReadStatus::Missing:
        return;
    case ReadStatus::NotRegular:
        keepFile_ = inQuotes(file_) + " is not a file (" + read.reason + ")";
        break;
    case ReadStatus::TooLarge:
        keepFile_ = inQuotes(file_) + " is larger than 1 MB";
        break;
    case ReadStatus::Unreadable:
        // Perhaps only for now (permissions, a failing disk): the values in it must not be flushed over.
        keepFile_ = "cannot read " + inQuotes(file_) + " (" + read.reason + ")";
        break;
    case ReadStatus::Ok:
        readValues(read.bytes);
        return;
    }
    log("settings", keepFile_ + "; starting with no stored values and leaving the file as it is");
}

void Settings::readValues(const std::string& text) {
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log("settings", inQuotes(file_) + " is not a settings file; starting with no stored values");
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

template <> float Settings::get<float>(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : numberOf<float>(it->second, fallback);
}

template <> double Settings::get<double>(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : numberOf<double>(it->second, fallback);
}

template <> bool Settings::get<bool>(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return fallback;
}

template <> int Settings::get<int>(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : numberOf<int>(it->second, fallback);
}

template <> std::string Settings::get<std::string>(const std::string& key, std::string fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

bool Settings::releaseFlushes() {
    held_ = false;
    if (!flushOwed_) return true;
    flushOwed_ = false;
    return flush();
}

bool Settings::flush() {
    if (held_) {
        flushOwed_ = true;
        return true;
    }
    if (file_.empty() || !keepFile_.empty()) {
        // Said once: the launch alone flushes three times.
        if (!refusalLogged_)
            log("settings", (file_.empty() ? std::string("no settings file configured") : keepFile_) +
                                "; values kept in memory only");
        refusalLogged_ = true;
        return false;
    }
    json doc = json::object();
    for (const auto& [key, v] : values_)
        doc[key] = std::visit([](const auto& x) { return json(x); }, v);
    // A text that is not UTF-8 is stored with replacement characters rather than failing the whole file.
    const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    // The file already holds these very bytes (nothing changed since the last write, or since the file was
    // read): writing it again would only cost two syncs of the disk.
    if (const FileRead now = readRegularFile(file_, kMaxSettingsBytes);
        now.status == ReadStatus::Ok && now.bytes == text) {
        lastWriteProblem_.clear();
        return true;
    }
    std::error_code ec;
    const fs::path target(file_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string problem;
    if (!writeFileAtomically(file_, text, &problem)) {
        // Said once per cause: a full disk must not add a line at every flush.
        if (problem != lastWriteProblem_)
            log("settings", "cannot write " + inQuotes(file_) + ": " + problem + "; settings not saved");
        lastWriteProblem_ = problem;
        return false;
    }
    lastWriteProblem_.clear();
    ++flushes_;
    return true;
}

namespace {
// $HOME when it is an absolute path, else the home folder of the user's account; empty when neither exists.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir == '/')
        return found->pw_dir;
    return {};
}
} // namespace

namespace {
// <$variable or <home>/fallback>/<app>/settings.json; empty when neither gives an absolute folder.
std::string settingsUnder(const char* variable, const char* fallback, const std::string& app) {
    const char* xdg = std::getenv(variable);
    fs::path base;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const std::string home = homeFolder();
        // No home at all: keep the values in memory rather than scatter files in whatever folder this is.
        if (home.empty()) return {};
        base = fs::path(home) / fallback;
    }
    return (base / app / "settings.json").string();
}
} // namespace

std::string Settings::defaultPath(const std::string& app) {
    return settingsUnder("XDG_CONFIG_HOME", ".config", app);
}

std::string Settings::legacyPath(const std::string& app) {
    return settingsUnder("XDG_DATA_HOME", ".local/share", app);
}

bool Settings::moveLegacyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (from.empty() || to.empty() || from == to) return false;
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) return false;
    if (!fs::is_regular_file(fs::symlink_status(from, ec))) return false;
    const std::string what = "settings " + inQuotes(from) + " to " + inQuotes(to);
    fs::create_directories(fs::path(to).parent_path(), ec);
    fs::rename(from, to, ec);
    if (!ec) {
        log("settings", "moved " + what);
        return true;
    }
    // Another file system: copy safely first, and only then let the old file go.
    const FileRead read = readRegularFile(from, kMaxSettingsBytes);
    std::string problem = read.reason;
    if (read.status == ReadStatus::Ok && writeFileAtomically(to, read.bytes, &problem)) {
        fs::remove(from, ec);
        log("settings", "moved " + what);
        return true;
    }
    log("settings", "could not move " + what + " (" + problem + "); the old file stays where it is");
    return false;
}

} // namespace engine
