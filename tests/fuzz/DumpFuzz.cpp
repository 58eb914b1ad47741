// Fuzz target for the state dump's strings: any bytes, cut into pieces, as settings keys and values, as
// the keys and values of a dump section, as log lines and as the names of pictures and sounds that are not
// there. The dump must always be written, parse as JSON and be the text the JSON library prints of what
// it parsed; a piece that is valid UTF-8 must come back unchanged.
#include "engine/Engine.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;

constexpr std::size_t kMostPieces = 8;

std::vector<std::string> pieces(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n' && out.size() < kMostPieces)
            out.emplace_back();
        else
            out.back() += static_cast<char>(data[i]);
    }
    return out;
}

bool validUtf8(const std::string& s) {
    try {
        (void)json(s).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

std::string scratchSettings() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/icecream-fuzz-dump-" + std::to_string(::getpid()) +
           ".json";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::setLogQuiet(true), true);
    (void)quiet;
    const std::vector<std::string> texts = pieces(data, size);
    engine::EngineConfig config;
    config.assetDir = "/nonexistent-icecream-fuzz-assets";
    config.settingsFile = scratchSettings();
    engine::Engine eng(config);
    engine::clearLog();
    for (const std::string& t : texts) {
        eng.settings().set(t, t);
        engine::log(t, t);
        eng.textures().load(t);
        eng.sound().playEffect(t);
    }
    eng.addDumpSection("fuzz", [&](engine::Inspector& in) {
        for (const std::string& t : texts)
            in.set(t, t);
    });
    const std::string dump = eng.dumpState();
    const json doc = json::parse(dump, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) std::abort();
    // The dump is written without a tree of JSON values; its text must still be the library's own. (Keys
    // that are not UTF-8 are left out of this: two of them can be written as the same replaced text, which
    // the parsed document holds once.)
    bool keysValid = true;
    for (const std::string& t : texts)
        keysValid = keysValid && validUtf8(t);
    if (keysValid && doc.dump(2, ' ', false, json::error_handler_t::replace) != dump) std::abort();
    for (const std::string& t : texts) {
        if (!validUtf8(t)) continue;
        if (doc["settings"]["values"].value(t, std::string("\x01missing")) != t) std::abort();
        if (doc["fuzz"].value(t, std::string("\x01missing")) != t) std::abort();
    }
    return 0;
}
