// How the game's files reach the disk, seen from the system calls: the new bytes are synced before they
// are renamed into place and the folder after, and an I/O error at any of these calls (a failing disk, a
// removed card) is reported while the file keeps its previous contents. This executable puts its own
// fsync, write, read and renameat in front of the C library's, so a test can watch them or make one fail.
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A call the tests watch: what it was made on.
enum class Call { SyncFile, SyncFolder, Rename, WriteFile, ReadFile };

struct Watch {
    std::mutex lock;
    bool on = false;
    std::vector<Call> calls;
    bool failing = false;
    Call fails = Call::SyncFile;
};

Watch& watch() {
    static Watch w;
    return w;
}

bool isFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Records `call` while watching; true when the test wants it to fail with EIO.
bool seen(Call call) {
    Watch& w = watch();
    std::lock_guard<std::mutex> hold(w.lock);
    if (!w.on) return false;
    w.calls.push_back(call);
    return w.failing && w.fails == call;
}

int failWithIoError() {
    errno = EIO;
    return -1;
}

} // namespace

extern "C" int fsync(int fd) {
    if (seen(isFolder(fd) ? Call::SyncFolder : Call::SyncFile)) return failWithIoError();
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (seen(Call::Rename)) return failWithIoError();
    return static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, 0));
}

extern "C" ssize_t write(int fd, const void* bytes, size_t n) {
    if (fd > STDERR_FILENO && isRegularFile(fd) && seen(Call::WriteFile)) return failWithIoError();
    return ::syscall(SYS_write, fd, bytes, n);
}

extern "C" ssize_t read(int fd, void* bytes, size_t n) {
    if (fd > STDERR_FILENO && isRegularFile(fd) && seen(Call::ReadFile)) return failWithIoError();
    return ::syscall(SYS_read, fd, bytes, n);
}

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class FileSync : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        dir_ = fs::temp_directory_path() / "icecream-tests" / ("sync-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        stopWatching();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Watches the calls from now on; `fail`, when given, fails with EIO each time it is made.
    static void startWatching(const Call* fail = nullptr) {
        Watch& w = watch();
        std::lock_guard<std::mutex> hold(w.lock);
        w.calls.clear();
        w.failing = fail != nullptr;
        if (fail) w.fails = *fail;
        w.on = true;
    }
    static std::vector<Call> stopWatching() {
        Watch& w = watch();
        std::lock_guard<std::mutex> hold(w.lock);
        w.on = false;
        w.failing = false;
        return w.calls;
    }
    bool temporariesLeft() const {
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
        return false;
    }
    fs::path dir_;
};

TEST_F(FileSync, NewBytesAreSyncedBeforeTheRenameAndTheFolderAfterIt) {
    const fs::path file = dir_ / "d.json";
    put(file, "old");
    startWatching();
    std::string problem;
    const bool ok = engine::writeFileAtomically(file.string(), "new", &problem);
    std::vector<Call> calls = stopWatching();
    ASSERT_TRUE(ok) << problem;
    calls.erase(std::remove(calls.begin(), calls.end(), Call::WriteFile), calls.end());
    EXPECT_EQ(calls, (std::vector<Call>{Call::SyncFile, Call::Rename, Call::SyncFolder}));
    EXPECT_EQ(slurp(file), "new");
}

// One system call fails with an I/O error: the write says so, leaves no temporary file, and the file holds
// `expected` whole (the previous bytes, or the new ones when only the folder's sync failed after the
// rename).
struct Failing {
    const char* name;
    Call call;
    const char* expected;
};

const Failing kFailing[] = {
    {"Write", Call::WriteFile, "old"},
    {"FileSync", Call::SyncFile, "old"},
    {"Rename", Call::Rename, "old"},
    {"FolderSync", Call::SyncFolder, "new"},
};

void PrintTo(const Failing& row, std::ostream* os) {
    *os << row.name;
}

class FileSyncFailure : public FileSync, public ::testing::WithParamInterface<Failing> {};

TEST_P(FileSyncFailure, IsReportedAndTheFileStaysWhole) {
    const Failing& row = GetParam();
    const fs::path file = dir_ / "d.json";
    put(file, "old");
    startWatching(&row.call);
    std::string problem;
    const bool ok = engine::writeFileAtomically(file.string(), "new", &problem);
    stopWatching();
    EXPECT_FALSE(ok) << "an I/O error was reported as success";
    EXPECT_EQ(problem, std::strerror(EIO));
    EXPECT_EQ(slurp(file), row.expected);
    EXPECT_FALSE(temporariesLeft());
}

INSTANTIATE_TEST_SUITE_P(Table, FileSyncFailure, ::testing::ValuesIn(kFailing),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A failing disk while the settings are read: the values in the file must not be flushed over with the
// defaults the game then runs on.
TEST_F(FileSync, SettingsThatFailToReadAreNeverFlushedOver) {
    const fs::path file = dir_ / "s.json";
    const std::string stored = "{\"playerKey\": \"kept\"}";
    put(file, stored);
    const Call fail = Call::ReadFile;
    startWatching(&fail);
    engine::Settings settings(file.string());
    stopWatching();
    EXPECT_NE(settings.keptFileReason().find(std::strerror(EIO)), std::string::npos)
        << settings.keptFileReason();
    settings.set("Scale_Ratio", 1.0f);
    EXPECT_FALSE(settings.flush());
    EXPECT_EQ(slurp(file), stored);
}

} // namespace
