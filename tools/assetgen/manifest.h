// The asset manifest: one row per file that the game loads (assets/manifest.tsv).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

/// One manifest row. Images have a pixel size; sounds have width and height 0.
struct ManifestRow {
    std::string file;                        ///< file name exactly as the game loads it (may hold spaces)
    int width = 0;                           ///< pixels; 0 for sounds
    int height = 0;                          ///< pixels; 0 for sounds
    std::string kind;                        ///< recipe id of the generator
    std::map<std::string, std::string> args; ///< recipe parameters (key=value pairs)
    std::string description;                 ///< what the file depicts or sounds like
    int line = 0;                            ///< 1-based line in the manifest, for messages

    bool isSound() const { return endsWith(".mp3"); }
    // A PNG (drawn at every density) or an SVG (drawn once, scalable).
    bool isPicture() const { return endsWith(".png") || endsWith(".svg"); }
    bool endsWith(const char* suffix) const {
        const std::string end(suffix);
        return file.size() > end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0;
    }
    /// Text argument `key`, or `fallback` when absent.
    std::string arg(const std::string& key, const std::string& fallback = "") const;
    /// Integer argument `key`, or `fallback` when absent or not a number.
    int intArg(const std::string& key, int fallback) const;
    /// Real argument `key`, or `fallback`.
    double realArg(const std::string& key, double fallback) const;
    /// Point argument "x,y" (design units), if present and well formed.
    std::optional<std::pair<double, double>> pointArg(const std::string& key) const;
};

/// Reads a manifest file. Lines starting with '#' and blank lines are skipped; the first other line is
/// the header "file width height kind args description". On failure returns false and sets `error`.
bool loadManifest(const std::string& path, std::vector<ManifestRow>& rows, std::string& error);

/// Parses the manifest text itself (same rules as loadManifest).
bool parseManifest(const std::string& text, std::vector<ManifestRow>& rows, std::string& error);

} // namespace assetgen
