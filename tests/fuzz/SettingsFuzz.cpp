// Fuzz target for the settings reader: any bytes on disk as the settings file. The reader must not crash or
// throw, every typed getter must work on every stored key, and what it keeps must survive a flush and a
// fresh read unchanged.
#include "engine/Log.h"
#include "engine/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string scratchFile() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/icecream-fuzz-settings-" + std::to_string(::getpid()) +
           ".json";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = scratchFile();
    static const bool quiet = (engine::setLogQuiet(true), true);
    (void)quiet;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Settings first(path);
    for (const auto& entry : first.values()) {
        const std::string& key = entry.first;
        (void)first.get<float>(key);
        (void)first.get<double>(key);
        (void)first.get<bool>(key);
        (void)first.get<int>(key);
        (void)first.get<std::string>(key);
    }
    if (!first.flush()) std::abort(); // the scratch file is always writable
    engine::Settings second(path);
    if (second.values() != first.values()) std::abort(); // the flushed file reads back as something else
    engine::clearLog();
    return 0;
}
