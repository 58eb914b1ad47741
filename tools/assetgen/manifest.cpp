/*
 * Turns the tab-separated manifest into ManifestRow records and reads typed values from a row's
 * arguments. loadManifest reads the whole file and hands its text to parseManifest, which wants
 * the header first and then passes each row through readRow, readSize and readArgs. Those helpers
 * return a message on failure; parseManifest adds the line number and stops at the first one. The
 * typed getters run later and report nothing: a missing or unreadable value gives the fallback or
 * an empty optional.
 */
#include "manifest.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// Empty columns are kept, so "a<TAB><TAB>b" gives three strings and a trailing tab adds an empty
// last one; readRow's column count relies on this.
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

// The number must fill the whole string: "12px", "" and " 5" fail. `value` may still have been
// written then ("12px" leaves 12), so go by the result.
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
        // std::stod throws when no number starts the text or it is out of range. Text after the
        // number is ignored, so "1.5x" gives 1.5, whereas intArg refuses "15x".
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

// "3,4.5" gives (3, 4.5). A missing key, a missing comma and a bad number all look the same to the
// caller.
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

namespace {

// The columns of the header line, in order.
constexpr const char* kHeader[] = {"file", "width", "height", "kind", "args", "description"};
// Follows kHeader, but the error texts in readRow and parseManifest spell out the count and names
// by hand and must change with it.
constexpr std::size_t kColumns = std::size(kHeader);
// The largest picture side the game accepts, in pixels.
constexpr int kMaxSide = 4096;

bool isHeader(const std::vector<std::string>& cols) {
    if (cols.size() != kColumns) return false;
    for (std::size_t i = 0; i < kColumns; ++i)
        if (cols[i] != kHeader[i]) return false;
    return true;
}

// A picture's size columns into `row`; an error when they are not a size the game accepts.
std::optional<std::string> readSize(const std::vector<std::string>& cols, ManifestRow& row) {
    if (row.isSound()) {
        if (cols[1] != "-" || cols[2] != "-") return std::string("a sound has '-' as width and height");
        return std::nullopt;
    }
    if (!row.isPicture()) return "'" + row.file + "' is neither .png, .svg nor .mp3";
    if (!toInt(cols[1], row.width) || !toInt(cols[2], row.height) || row.width <= 0 || row.height <= 0 ||
        row.width > kMaxSide || row.height > kMaxSide)
        return "bad size " + cols[1] + "x" + cols[2];
    return std::nullopt;
}

// The args column ("-" or key=value pairs separated by ';') into `row`; an error for a pair without a key.
std::optional<std::string> readArgs(const std::string& column, ManifestRow& row) {
    if (column == "-") return std::nullopt;
    std::istringstream as(column);
    std::string pair;
    while (std::getline(as, pair, ';')) {
        auto eq = pair.find('=');
        // The first '=' splits the pair, so "k=a=b" stores "a=b" and "k=" an empty value. A
        // repeated key keeps its last value, and "a=1;;b=2" fails on the empty pair.
        if (eq == std::string::npos || eq == 0) return "bad argument '" + pair + "'";
        row.args[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    return std::nullopt;
}

// One row's columns into `row`; an error when the row is bad. `names` holds the files listed so far.
std::optional<std::string> readRow(const std::vector<std::string>& cols, std::set<std::string>& names,
                                   ManifestRow& row) {
    // Must come first: the code below and readSize index the columns unchecked.
    if (cols.size() != kColumns)
        return "expected 6 tab-separated columns, found " + std::to_string(cols.size());
    row.file = cols[0];
    row.kind = cols[3];
    row.description = cols[5];
    if (row.file.empty() || row.file.find('/') != std::string::npos)
        return "bad file name '" + row.file + "'";
    // A duplicate would have two of generateAll's threads writing the same output file.
    if (!names.insert(row.file).second) return "file '" + row.file + "' listed twice";
    if (row.kind.empty()) return std::string("missing kind");
    if (auto error = readSize(cols, row)) return error;
    return readArgs(cols[4], row);
}

} // namespace

bool parseManifest(const std::string& text, std::vector<ManifestRow>& rows, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool headerSeen = false;
    std::set<std::string> names;
    // After a failure `rows` still holds the rows read before the bad line.
    rows.clear();
    while (std::getline(in, line)) {
        ++lineNo;
        // The file is opened as binary, so a CRLF ending would otherwise stick to the last column
        // and the header would not match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto cols = splitTabs(line);
        if (!headerSeen && !isHeader(cols)) {
            error = "line " + std::to_string(lineNo) +
                    ": expected the header 'file width height kind args description'";
            return false;
        }
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        ManifestRow row;
        row.line = lineNo;
        if (auto problem = readRow(cols, names, row)) {
            error = "line " + std::to_string(lineNo) + ": " + *problem;
            return false;
        }
        rows.push_back(std::move(row));
    }
    // Reached by text that is empty or holds only blank and '#' lines.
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
