// The persistent key/value settings store: typed keys in one JSON file, written atomically on flush.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

// One stored value.
using SettingValue = std::variant<bool, long long, double, std::string>;

// Owned by the Engine. A corrupt file is logged and read as empty; the next flush rewrites it. A file that
// cannot be read, is larger than 1 MB or is not a regular file is logged and left as it is: the game runs
// on its defaults and never flushes over it.
class Settings {
public:
    // Reads `file` if it exists.
    explicit Settings(std::string file);

    // Stores `value` under `key` (in memory until flush); a float is kept as a double.
    void set(const std::string& key, float value) { values_[key] = static_cast<double>(value); }
    void set(const std::string& key, double value) { values_[key] = value; }
    void set(const std::string& key, bool value) { values_[key] = value; }
    void set(const std::string& key, int value) { values_[key] = static_cast<long long>(value); }
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    void set(const std::string& key, const char* value) { values_[key] = std::string(value ? value : ""); }
    // The value of `key` as T (float, double, bool, int or std::string); `fallback` when the key is missing
    // or holds another kind of value. Numbers convert between each other, clamped to T's range.
    template <class T> T get(const std::string& key, T fallback = T{}) const;
    // True when `key` holds a value.
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Writes every key to the file atomically (see writeFileAtomically), unless the file already holds
    // exactly what would be written (then nothing is written and the flush succeeds). False on failure (one
    // log line per cause until a flush succeeds) or when the file is left alone (logged once); the values
    // stay in memory.
    bool flush();
    // Holds flushes back until releaseFlushes: meanwhile flush() only notes that the values are to be
    // written and answers true. A front end holds them over its launch so that the disk's syncs come after
    // its first frame is on screen.
    void holdFlushes() { held_ = true; }
    // Ends the hold; when a flush was asked for meanwhile, flushes now (its result), else true.
    bool releaseFlushes();
    // Number of flushes so far that wrote the file.
    int flushCount() const { return flushes_; }
    const std::string& path() const { return file_; }
    const std::map<std::string, SettingValue>& values() const { return values_; }
    // Why the file is left as it is (unreadable, too large, not a file); empty when flushes may replace it.
    const std::string& keptFileReason() const { return keepFile_; }
    // Default file: $XDG_CONFIG_HOME/<app>/settings.json, else ~/.config/<app>/settings.json (the home of
    // the user's account when HOME is unset); empty when there is no home folder at all.
    static std::string defaultPath(const std::string& app);
    // Where earlier versions kept the file: $XDG_DATA_HOME/<app>/settings.json, else
    // ~/.local/share/<app>/settings.json; empty without a home folder.
    static std::string legacyPath(const std::string& app);
    // Moves the regular file `from` to `to` when `to` does not exist yet (its folder is made); anything else
    // leaves both alone. Across file systems the bytes are written to `to` first and `from` is removed only
    // once they are safely there. True when the file was moved; one log line either way it acts.
    static bool moveLegacyFile(const std::string& from, const std::string& to);

private:
    void readValues(const std::string& text);
    std::string file_;
    std::string keepFile_;
    bool refusalLogged_ = false;
    std::string lastWriteProblem_; // why the last flush failed; empty after a flush that succeeded
    std::map<std::string, SettingValue> values_;
    int flushes_ = 0;
    bool held_ = false, flushOwed_ = false;
};

template <> float Settings::get<float>(const std::string& key, float fallback) const;
template <> double Settings::get<double>(const std::string& key, double fallback) const;
template <> bool Settings::get<bool>(const std::string& key, bool fallback) const;
template <> int Settings::get<int>(const std::string& key, int fallback) const;
template <> std::string Settings::get<std::string>(const std::string& key, std::string fallback) const;

} // namespace engine
