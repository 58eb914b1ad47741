// Bounded reads of regular files and atomic replacement of files, with POSIX calls and error codes.
#include "engine/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#ifdef __linux__
#include <sys/random.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Temporary files are "<name>.tmp-<pid>-<16 hex digits>" beside their target (a name too long for that is
// cut first, see tempStem).
constexpr const char* kTempMarker = ".tmp-";
constexpr int kTempNameAttempts = 16;
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

// The temporary files this process is writing right now, so a clean-up never takes one of its own.
struct InFlight {
    std::mutex lock;
    std::set<std::string> paths;
};

InFlight& inFlight() {
    static InFlight state;
    return state;
}

std::string errnoText(int err) {
    return std::strerror(err);
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Closes now and reports the close's own error (a delayed write error shows up here).
    int release() {
        const int r = ::close(fd);
        fd = -1;
        return r;
    }
};

std::uint64_t randomWord() {
#ifdef __linux__
    std::uint64_t word = 0;
    if (::getrandom(&word, sizeof word, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof word)) return word;
#endif
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}

// The longest "<marker><pid>-<16 hex digits>" a temporary name ends with (Linux pids have at most 7 digits;
// 10 leaves room).
constexpr std::size_t kTempSuffixBytes = 5 + 10 + 1 + 16;
// "~" and 8 hex digits of the whole name, when a long name is cut to leave room for the suffix.
constexpr std::size_t kCutMarkBytes = 9;
// What a folder takes when it cannot say (the usual file systems' limit).
constexpr long kUsualNameMax = 255;

// The longest file name the folder `dirFd` takes, in bytes.
std::size_t nameLimit(int dirFd) {
    const long limit = ::fpathconf(dirFd, _PC_NAME_MAX);
    return static_cast<std::size_t>(limit > 0 ? limit : kUsualNameMax);
}

// What the temporary names of `base` start with: `base` itself when the suffix fits beside it within
// `limit`, else its first bytes and a mark made from the whole name (so two long names that start alike
// still have stems of their own). Every name the folder takes gets a temporary name it takes too.
std::string tempStem(const std::string& base, std::size_t limit) {
    if (base.size() + kTempSuffixBytes <= limit) return base;
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : base)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char mark[kCutMarkBytes + 1];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(hash));
    const std::size_t room =
        limit > kTempSuffixBytes + kCutMarkBytes ? limit - kTempSuffixBytes - kCutMarkBytes : 0;
    return base.substr(0, room) + mark;
}

std::string tempName(const std::string& stem) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%ld-%016llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(randomWord()));
    return stem + kTempMarker + suffix;
}

// The folder and the file name of `path` ("." when it has no folder part).
void splitPath(const std::string& path, std::string* dir, std::string* base) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        *dir = ".";
        *base = path;
    } else {
        *dir = slash == 0 ? "/" : path.substr(0, slash);
        *base = path.substr(slash + 1);
    }
}

bool writeAll(int fd, std::string_view bytes, int* err) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a write to `path` must replace: `path` itself, or the file a symbolic link leads to. Empty
// with `why` set when the path names something that must not be replaced.
std::string replaceableTarget(const std::string& path, bool* exists, mode_t* mode, std::string* why) {
    struct stat st {};
    *exists = false;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return path;
        *why = errnoText(errno);
        return {};
    }
    std::string target = path;
    if (S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            *why = errno == ENOENT ? "it is a symbolic link that leads nowhere" : errnoText(errno);
            return {};
        }
        target = real;
        std::free(real);
        if (::stat(target.c_str(), &st) != 0) {
            *why = errnoText(errno);
            return {};
        }
    }
    if (!S_ISREG(st.st_mode)) {
        *why = kindOf(st.st_mode);
        return {};
    }
    *exists = true;
    *mode = st.st_mode & 07777;
    return target;
}

// Creates a fresh temporary file beside `base` in the open folder `dirFd`; -1 with `err` on failure.
int createTemporary(int dirFd, const std::string& base, mode_t mode, std::string* name, int* err) {
    const std::string stem = tempStem(base, nameLimit(dirFd));
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        *name = tempName(stem);
        const int fd =
            ::openat(dirFd, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    *err = errno;
    return -1;
}

// Writes, syncs and renames the temporary file into place; errno-style code or 0.
int writeAndRename(int dirFd, const std::string& dir, const std::string& base, std::string_view bytes,
                   bool exists, mode_t mode) {
    std::string name;
    int err = 0;
    Fd file(createTemporary(dirFd, base, exists ? mode : 0666, &name, &err));
    if (file.fd < 0) return err;
    const std::string tempPath = dir + "/" + name;
    {
        std::lock_guard<std::mutex> hold(inFlight().lock);
        inFlight().paths.insert(tempPath);
    }
    // The umask may have narrowed the mode; a replaced file keeps the one it had.
    if (exists && ::fchmod(file.fd, mode) != 0) err = errno;
    if (err == 0) writeAll(file.fd, bytes, &err);
    if (err == 0 && ::fsync(file.fd) != 0) err = errno;
    if (file.release() != 0 && err == 0) err = errno;
    // Looked at again just before the rename: something else may have been put in the target's place.
    struct stat st {};
    if (err == 0 && ::fstatat(dirFd, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        err = EEXIST;
    if (err == 0 && ::renameat(dirFd, name.c_str(), dirFd, base.c_str()) != 0) err = errno;
    if (err != 0) ::unlinkat(dirFd, name.c_str(), 0);
    {
        std::lock_guard<std::mutex> hold(inFlight().lock);
        inFlight().paths.erase(tempPath);
    }
    // The rename only lasts a power cut once the folder itself is on disk (some file systems cannot sync a
    // folder and say EINVAL: nothing more can be done there).
    if (err == 0 && ::fsync(dirFd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
    return err;
}

// Parses "<pid>-..." or "<pid>" after the temporary marker; 0 when it is not one of ours.
long tempOwner(const std::string& rest) {
    if (rest.empty() || rest.size() > 40) return 0;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    if (errno != 0 || pid <= 0 || end == rest.c_str() || (*end != '\0' && *end != '-')) return 0;
    return pid;
}

bool ownerIsGone(long pid, const std::string& fullPath) {
    if (pid == static_cast<long>(::getpid())) {
        // Ours: stale unless this process is writing it now (then left by an earlier process of our id).
        std::lock_guard<std::mutex> hold(inFlight().lock);
        return inFlight().paths.count(fullPath) == 0;
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// `path`, or the file it leads to when it is a symbolic link that leads somewhere.
std::string linkTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

// Removes the temporary files of `base` that processes no longer running left in the open folder `dirFd`.
int removeStaleBeside(int dirFd, const std::string& dir, const std::string& base) {
    const std::string prefix = tempStem(base, nameLimit(dirFd)) + kTempMarker;
    const int listed = ::dup(dirFd);
    if (listed < 0) return 0;
    DIR* listing = ::fdopendir(listed);
    if (!listing) {
        ::close(listed);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = tempOwner(name.substr(prefix.size()));
        std::string full = dir;
        full += '/';
        full += name;
        if (pid == 0 || !ownerIsGone(pid, full)) continue;
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

// Appends what `fd` holds to `bytes` until the end of the file or `cap` bytes; 0, or the errno of a read
// that failed.
int readUpTo(int fd, std::size_t cap, std::string& bytes) {
    char chunk[kReadChunk];
    while (bytes.size() < cap) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, cap - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return 0;
}

} // namespace

FileRead readRegularFile(const std::string& path, std::size_t maxBytes, ReadMode mode) {
    FileRead out;
    if (path.empty() || path.find('\0') != std::string::npos) {
        out.reason = path.empty() ? "no file name" : "the name holds a NUL byte";
        return out;
    }
    // Refused on its type before anything opens it: opening a device can act by itself (a watchdog arms, a
    // tape rewinds). The type is checked again on the open file, in case the name changed in between.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        out.status = ReadStatus::NotRegular;
        out.reason = kindOf(named.st_mode);
        return out;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) {
        const int err = errno;
        out.status = (err == ENOENT || err == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
        out.reason = errnoText(err);
        return out;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        out.status = ReadStatus::Unreadable;
        out.reason = errnoText(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = ReadStatus::NotRegular;
        out.reason = kindOf(st.st_mode);
        return out;
    }
    const bool whole = mode == ReadMode::Whole;
    if (whole && static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        out.status = ReadStatus::TooLarge;
        out.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    // A file can grow while it is read, and some report no size at all: the limit holds for what is read.
    const std::size_t cap = whole ? maxBytes + 1 : maxBytes;
    std::string bytes;
    if (const int err = readUpTo(file.fd, cap, bytes); err != 0) {
        out.status = ReadStatus::Unreadable;
        out.reason = errnoText(err);
        return out;
    }
    if (whole && bytes.size() > maxBytes) {
        out.status = ReadStatus::TooLarge;
        out.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    out.status = ReadStatus::Ok;
    out.bytes = std::move(bytes);
    return out;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("no file name");
    if (path.find('\0') != std::string::npos) return fail("the name holds a NUL byte");
    bool exists = false;
    mode_t mode = 0;
    std::string why;
    const std::string target = replaceableTarget(path, &exists, &mode, &why);
    if (target.empty()) return fail(why);
    std::string dir, base;
    splitPath(target, &dir, &base);
    if (base.empty() || base == "." || base == "..") return fail("it is a folder");
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0) return fail(errnoText(errno));
    // What an earlier writer of this file left when it was killed between writing and renaming.
    removeStaleBeside(folder.fd, dir, base);
    const int err = writeAndRename(folder.fd, dir, base, bytes, exists, mode);
    if (err == EEXIST) return fail("something that is not a regular file took its place");
    if (err != 0) return fail(errnoText(err));
    return true;
}

int removeStaleTemporaries(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return 0;
    // A write through a link puts its temporary file beside the file the link leads to.
    std::string dir, base;
    splitPath(linkTarget(path), &dir, &base);
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0) return 0;
    return removeStaleBeside(folder.fd, dir, base);
}

std::string printablePath(const std::string& text, std::size_t maxBytes) {
    std::string out = text.substr(0, maxBytes);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) ch = '?';
    }
    if (text.size() > maxBytes) out += "...";
    return out;
}

} // namespace engine
