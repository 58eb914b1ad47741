// Reading and writing the few files the game touches (settings, dumps, screenshots, pictures, scripts) so
// that no outside file can hang, exhaust or damage it: reads take regular files only and stop at a size
// limit; writes replace a regular file atomically or leave it whole. Nothing here throws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// How a read ended.
enum class ReadStatus {
    Ok,         // `bytes` holds the file (or its first bytes, for ReadMode::Prefix)
    Missing,    // no such file (or a part of its folder is not a folder)
    NotRegular, // a folder, FIFO, device or socket: never opened for reading, never waited on
    TooLarge,   // larger than the limit; nothing of it was kept
    Unreadable, // it exists but cannot be read (permissions, an I/O error, a symbolic-link loop)
};

// Whole file up to a limit, or only its first bytes.
enum class ReadMode { Whole, Prefix };

// What readRegularFile found.
struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    // Why, for a log line or a message ("Permission denied", "is a FIFO", ...); empty when Ok.
    std::string reason;
};

// Reads the regular file `path`. ReadMode::Whole: the whole file when it holds at most `maxBytes`, else
// TooLarge. ReadMode::Prefix: at most its first `maxBytes` bytes (fewer when the file is shorter). A FIFO
// or device is refused on its type, without being opened.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes, ReadMode mode = ReadMode::Whole);

// Replaces `path` by a file holding `bytes`: written to a fresh temporary file in the same folder (created
// exclusively, never through a symbolic link), flushed and synced, renamed over the target, and the folder
// synced. Only a regular file (or a link to one, which keeps pointing at the new file) is replaced; a
// folder, FIFO or device is refused. On any failure returns false with the cause in `error` ("No space
// left on device", "it is a FIFO"), removes its temporary file, and the previous file is left whole. The
// temporary files that killed writers of the same file left beside it are removed first.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// Removes the temporary files that writeFileAtomically(path, ...) of a process that no longer runs left
// beside `path`, or beside the file it leads to when it is a link (killed between writing and renaming).
// Returns how many were removed.
int removeStaleTemporaries(const std::string& path);

// `text` cut to at most `maxBytes` bytes for a log line or a message, with control characters shown as '?'
// (the bytes themselves are kept; invalid UTF-8 is left to the writer of the line).
std::string printablePath(const std::string& text, std::size_t maxBytes = 300);

} // namespace engine
