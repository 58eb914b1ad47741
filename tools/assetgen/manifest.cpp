#include "manifest.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        auto tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

bool toInt(const std::string& s, int& value) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && ptr == s.data() + s.size();
}

} // namespace

std::string ManifestRow::arg(const std::string& key, const std::string& fallback) const {
    auto it = args.find(key);
    return it == args.end() ? fallback : it->second;
}

int ManifestRow::intArg(const std::string& key, int fallback) const {
    int v = 0;
    auto it = args.find(key);
    return it != args.end() && toInt(it->second, v) ? v : fallback;
}

double ManifestRow::realArg(const std::string& key, double fallback) const {
    auto it = args.find(key);
    if (it == args.end()) return fallback;
    try {
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

std::optional<std::pair<double, double>> ManifestRow::pointArg(const std::string& key) const {
    auto it = args.find(key);
    if (it == args.end()) return std::nullopt;
    auto comma = it->second.find(',');
    if (comma == std::string::npos) return std::nullopt;
    try {
        return std::make_pair(std::stod(it->second.substr(0, comma)),
                              std::stod(it->second.substr(comma + 1)));
    } catch (...) {
        return std::nullopt;
    }
}

bool parseManifest(const std::string& text, std::vector<ManifestRow>& rows, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool headerSeen = false;
    std::set<std::string> names;
    rows.clear();
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto cols = splitTabs(line);
        if (!headerSeen) {
            if (cols.size() != 6 || cols[0] != "file" || cols[1] != "width" || cols[2] != "height" ||
                cols[3] != "kind" || cols[4] != "args" || cols[5] != "description") {
                error = "line " + std::to_string(lineNo) +
                        ": expected the header 'file width height kind args description'";
                return false;
            }
            headerSeen = true;
            continue;
        }
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (cols.size() != 6)
            return fail("expected 6 tab-separated columns, found " + std::to_string(cols.size()));
        ManifestRow row;
        row.line = lineNo;
        row.file = cols[0];
        row.kind = cols[3];
        row.description = cols[5];
        if (row.file.empty() || row.file.find('/') != std::string::npos)
            return fail("bad file name '" + row.file + "'");
        if (!names.insert(row.file).second) return fail("file '" + row.file + "' listed twice");
        if (row.kind.empty()) return fail("missing kind");
        if (row.isSound()) {
            if (cols[1] != "-" || cols[2] != "-") return fail("a sound has '-' as width and height");
        } else {
            if (!row.isPicture()) return fail("'" + row.file + "' is neither .png, .svg nor .mp3");
            if (!toInt(cols[1], row.width) || !toInt(cols[2], row.height) || row.width <= 0 ||
                row.height <= 0 || row.width > 4096 || row.height > 4096)
                return fail("bad size " + cols[1] + "x" + cols[2]);
        }
        if (cols[4] != "-") {
            std::istringstream as(cols[4]);
            std::string pair;
            while (std::getline(as, pair, ';')) {
                auto eq = pair.find('=');
                if (eq == std::string::npos || eq == 0) return fail("bad argument '" + pair + "'");
                row.args[pair.substr(0, eq)] = pair.substr(eq + 1);
            }
        }
        rows.push_back(std::move(row));
    }
    if (!headerSeen) {
        error = "no header line";
        return false;
    }
    return true;
}

bool loadManifest(const std::string& path, std::vector<ManifestRow>& rows, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parseManifest(ss.str(), rows, error);
}

} // namespace assetgen
