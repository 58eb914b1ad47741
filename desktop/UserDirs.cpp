// user-dirs.dirs: shell-style lines NAME="VALUE", comments with '#'.
#include "UserDirs.h"

#include "engine/Files.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace frontend {

namespace fs = std::filesystem;

namespace {
// A user-dirs.dirs file is a few lines; anything much larger is not one.
constexpr std::size_t kMostUserDirsBytes = std::size_t{64} * 1024;
constexpr const char* kPicturesKey = "XDG_PICTURES_DIR=";
constexpr const char* kHomeWord = "$HOME";

// The folder of one XDG_PICTURES_DIR line's value (still in its quotes), or nothing when the value is not
// in one of the two documented forms or switches the folder off.
std::optional<fs::path> valueFolder(const std::string& quoted, const fs::path& home) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char ch = quoted[i];
        if (ch == '\\' && i + 2 < quoted.size())
            ch = quoted[++i];
        else if (ch == '"')
            return std::nullopt;
        value += ch;
    }
    const std::string homeWord = kHomeWord;
    if (value.rfind(homeWord, 0) == 0) {
        const std::string rest = value.substr(homeWord.size());
        if (rest.empty() || rest.find_first_not_of('/') == std::string::npos) return std::nullopt;
        if (rest.front() != '/') return std::nullopt; // "$HOMEX" is no form of the file
        return home / rest.substr(rest.find_first_not_of('/'));
    }
    if (!value.empty() && value.front() == '/') return fs::path(value);
    return std::nullopt;
}
} // namespace

std::string picturesFolderIn(const std::string& userDirs, const std::string& home) {
    const fs::path homeDir(home);
    std::optional<fs::path> named;
    std::istringstream lines(userDirs);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        const std::string key = kPicturesKey;
        if (line.rfind(key, 0) != 0) continue;
        named = valueFolder(line.substr(key.size()), homeDir);
    }
    if (named && named->lexically_normal() != homeDir.lexically_normal())
        return named->lexically_normal().string();
    return (homeDir / "Pictures").string();
}

std::string picturesFolder() {
    const char* home = std::getenv("HOME");
    std::error_code ec;
    const fs::path homeDir = home && *home ? fs::path(home) : fs::current_path(ec);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path configDir =
        config && *config && fs::path(config).is_absolute() ? fs::path(config) : homeDir / ".config";
    const engine::FileRead read =
        engine::readRegularFile((configDir / "user-dirs.dirs").string(), kMostUserDirsBytes);
    // As xdg-user-dir does: the file's line wins over an XDG_PICTURES_DIR already in the environment.
    const char* inEnvironment = std::getenv("XDG_PICTURES_DIR");
    std::string text =
        inEnvironment ? std::string(kPicturesKey) + '"' + inEnvironment + "\"\n" : std::string();
    if (read.status == engine::ReadStatus::Ok) text += read.bytes;
    return picturesFolderIn(text, homeDir.string());
}

} // namespace frontend
