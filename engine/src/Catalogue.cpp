// The compiled catalogue format: a header of 32-bit words, then two tables of (length, offset) pairs for
// the source strings and their translations. A context is stored before its source text, joined by 0x04.
#include "engine/Catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace engine {

namespace {
// Loads a compiled message catalogue into a hash map and looks translations up in it. read()
// accepts a regular file within the size limit and passes its bytes to parse(), which learns the
// byte order from the first word and then walks both string tables in step. A failed load returns
// false, gives a reason if asked and leaves the map empty, so find() falls back to the source
// text.
constexpr std::uint32_t kMagic = 0x950412deU;
constexpr std::uint32_t kMagicSwapped = 0xde120495U;
constexpr std::size_t kHeaderBytes = 28;
constexpr std::size_t kMaxCatalogueBytes = 4u << 20;
constexpr char kContextGlue = '\x04';

struct Reader {
    std::string_view bytes;
    bool swapped = false;

    bool word(std::size_t at, std::uint32_t& out) const {
        // Testing at first keeps the unsigned subtraction from wrapping.
        if (at > bytes.size() || bytes.size() - at < 4) return false;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // Swapped files are read from the last byte down: 00 00 00 05 gives 5 on any host.
            const auto b =
                static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(swapped ? 3 - i : i)]);
            v |= static_cast<std::uint32_t>(b) << (8 * i);
        }
        out = v;
        return true;
    }
    // The string of table entry `index` in the table at `table`.
    bool text(std::uint32_t table, std::uint32_t index, std::string_view& out) const {
        std::uint32_t length = 0, offset = 0;
        // Each entry is two words, eight bytes; widening comes before the multiplication so that
        // 32-bit arithmetic cannot wrap.
        const std::size_t at = std::size_t{table} + std::size_t{index} * 8;
        if (!word(at, length) || !word(at + 4, offset)) return false;
        if (offset > bytes.size() || bytes.size() - offset < std::size_t{length}) return false;
        out = bytes.substr(offset, length);
        return true;
    }
};

bool fail(std::string* why, const char* what) {
    if (why) *why = what;
    return false;
}
} // namespace

bool Catalogue::parse(std::string_view bytes, std::string* why) {
    texts_.clear();
    Reader r{bytes};
    std::uint32_t magic = 0;
    if (bytes.size() < kHeaderBytes || !r.word(0, magic)) return fail(why, "too short for a catalogue");
    if (magic == kMagicSwapped)
        r.swapped = true;
    else if (magic != kMagic)
        return fail(why, "not a compiled message catalogue");
    std::uint32_t count = 0, sources = 0, translations = 0;
    // These results need no check, since the header length was tested above.
    r.word(8, count);
    r.word(12, sources);
    r.word(16, translations);
    // Filled aside and moved in only once all entries pass, so a bad entry never leaves half a
    // catalogue.
    std::unordered_map<std::string, std::string> texts;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view source, translation;
        if (!r.text(sources, i, source) || !r.text(translations, i, translation))
            return fail(why, "an entry points outside the file");
        if (source.empty()) continue; // the header entry
        // The first of two equal sources wins. The copies are needed because the views point into
        // the caller's bytes.
        texts.emplace(std::string(source), std::string(translation));
    }
    texts_ = std::move(texts);
    return true;
}

bool Catalogue::read(const std::string& path, std::string* why) {
    texts_.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail(why, "no such file");
    if (!S_ISREG(st.st_mode)) return fail(why, "not a regular file");
    if (static_cast<std::size_t>(st.st_size) > kMaxCatalogueBytes) return fail(why, "larger than 4 MB");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(why, "cannot be opened");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse(bytes, why);
}

// Returns either source itself or a pointer into the map, which holds only until the next parse()
// or read().
const char* Catalogue::find(std::string_view key, const char* source) const {
    if (texts_.empty() || !source) return source;
    std::string id;
    id.reserve(key.size() + 1 + std::char_traits<char>::length(source));
    id.append(key).push_back(kContextGlue);
    id.append(source);
    const auto it = texts_.find(id);
    // An empty translation counts as missing.
    return it == texts_.end() || it->second.empty() ? source : it->second.c_str();
}

} // namespace engine
