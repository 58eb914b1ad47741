// Translated texts of one language, read from a compiled message catalogue (the .mo files msgfmt writes).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// The translations of one language by key and source text. Empty (every lookup answers the source text)
// until a catalogue file is read. Plain value; the engine keeps one for the language it was made with.
class Catalogue {
public:
    // Reads a compiled catalogue (either byte order). False, with the catalogue left empty, when the file
    // is missing, not a regular file, over 4 MB or malformed; `why` then says what was wrong.
    bool read(const std::string& path, std::string* why = nullptr);
    // Reads a catalogue from bytes in memory, as `read` does.
    bool parse(std::string_view bytes, std::string* why = nullptr);
    // The translation of `source` under the context `key` (msgctxt), or `source` itself when there is
    // none or it is empty. The pointer lives as long as the catalogue or `source`, whichever answered.
    const char* find(std::string_view key, const char* source) const;
    // Entries read (the header entry not counted).
    std::size_t size() const { return texts_.size(); }

private:
    std::unordered_map<std::string, std::string> texts_;
};

} // namespace engine
