// The game as a player gets it: this build tree installed with `cmake --install` into temporary prefixes
// (and packed by cpack), then started from other folders the way a shell, a menu or a symlink starts it.
//
// Sections: process helpers; the installed tree; starting the installed game; the command line; the menu
// entry; the DEB package.
#include "engine/Density.h"
#include "making/Steps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// ---- process helpers ------------------------------------------------------------------------------------

// This process's scratch folder; removed when the tests end.
const fs::path& scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("icecream-packaging-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

class ScratchCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(scratch(), ec);
    }
};
[[maybe_unused]] const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Result {
    int status = -1; // exit status; 128 + signal when killed
    std::string out;
    std::string err;
    // For failure messages.
    std::string describe() const {
        return "exit status " + std::to_string(status) + "\n--- stdout ---\n" + out + "\n--- stderr ---\n" +
               err;
    }
};

// Runs `argv` (argv[0] looked up in PATH when it has no slash) in folder `cwd` with `env` added to this
// process's environment (a variable given as "" is removed); stdin is /dev/null, stdout and stderr are
// captured.
Result run(const std::vector<std::string>& argv, const fs::path& cwd,
           const std::map<std::string, std::string>& env = {}) {
    static int counter = 0;
    const fs::path outFile = scratch() / ("out-" + std::to_string(counter) + ".txt");
    const fs::path errFile = scratch() / ("err-" + std::to_string(counter++) + ".txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        for (const auto& [k, v] : env) // an empty value removes the variable
            v.empty() ? ::unsetenv(k.c_str()) : ::setenv(k.c_str(), v.c_str(), 1);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    Result r;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readFile(outFile);
    r.err = readFile(errFile);
    return r;
}

std::string gunzip(const fs::path& p) {
    const Result r = run({"gzip", "-dc", p.string()}, "/");
    return r.status == 0 ? r.out : std::string();
}

// Full path of `program` in PATH, or nothing.
std::optional<fs::path> findProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Installs this build tree into `prefix` (a fresh folder under the scratch folder); fails the test if not.
fs::path install(const std::string& name) {
    const fs::path prefix = scratch() / name;
    const Result r = run(
        {ICECREAM_TEST_CMAKE, "--install", ICECREAM_TEST_BUILD_DIR, "--prefix", prefix.string()}, scratch());
    EXPECT_EQ(r.status, 0) << "cmake --install into " << prefix << " failed: " << r.describe();
    return prefix;
}

// The main installation, made once per test process.
const fs::path& prefix() {
    static const fs::path p = install("prefix");
    return p;
}

// Environment for the game: a private home, data and configuration folder, so settings land in the
// scratch folder.
std::map<std::string, std::string> gameEnv() {
    const fs::path home = scratch() / "home";
    fs::create_directories(home);
    return {{"HOME", home.string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_CONFIG_HOME", (home / "config").string()}};
}

// The installed game, relative to the prefix: games go to games/ (Debian's /usr/games).
const char* const kInstalledGame = "games/icecream";

// The text of a gzip-compressed file (the manual page, the changelog), or "" when it cannot be read.
std::string gunzip(const fs::path& p);

// Every file name of the asset manifest.
std::vector<std::string> manifestFiles() {
    std::ifstream in(ICECREAM_TEST_MANIFEST);
    std::vector<std::string> files;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (header) { // the column names
            header = false;
            continue;
        }
        files.push_back(line.substr(0, line.find('\t')));
    }
    return files;
}

// Width and height from a PNG's header, or nothing when the file is not a PNG.
std::optional<std::pair<unsigned, unsigned>> pngSize(const fs::path& p) {
    const std::string data = readFile(p);
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || data.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        unsigned v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(data[at + i]);
        return v;
    };
    return std::make_pair(be32(16), be32(20));
}

// Every regular file under `root` with its size and modification time, to see whether a run wrote there.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(const fs::path& root) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

// ---- the installed tree ---------------------------------------------------------------------------------

struct InstalledFile {
    const char* path; // relative to the prefix
    bool executable;
    unsigned pngEdge; // 0: not a picture; else the PNG must be this many pixels square
};

TEST(InstalledTree, HoldsTheGameItsMenuEntryIconsMetainfoNoticesAndManualPage) {
    const InstalledFile files[] = {
        {kInstalledGame, true, 0},
        {"share/applications/icecream.desktop", false, 0},
        {"share/icons/hicolor/48x48/apps/icecream.png", false, 48},
        {"share/icons/hicolor/64x64/apps/icecream.png", false, 64},
        {"share/icons/hicolor/128x128/apps/icecream.png", false, 128},
        {"share/icons/hicolor/256x256/apps/icecream.png", false, 256},
        {"share/icons/hicolor/512x512/apps/icecream.png", false, 512},
        {"share/icons/hicolor/scalable/apps/icecream.svg", false, 0},
        {"share/metainfo/org.example.icecream.metainfo.xml", false, 0},
        {"share/doc/icecream/README.md", false, 0},
        {"share/doc/icecream/copyright", false, 0},
        {"share/doc/icecream/changelog.gz", false, 0},
        {"share/man/man6/icecream.6.gz", false, 0},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        const fs::path p = prefix() / f.path;
        ASSERT_TRUE(fs::is_regular_file(p)) << p << " is not installed";
        EXPECT_GT(fs::file_size(p), 0u);
        EXPECT_EQ(::access(p.c_str(), X_OK) == 0, f.executable);
        if (f.pngEdge) {
            const auto size = pngSize(p);
            ASSERT_TRUE(size) << p << " is not a PNG";
            EXPECT_EQ(*size, std::make_pair(f.pngEdge, f.pngEdge));
        }
    }
}

TEST(InstalledTree, HoldsEveryAssetOfTheManifest) {
    const auto files = manifestFiles();
    ASSERT_FALSE(files.empty()) << "no rows read from " << ICECREAM_TEST_MANIFEST;
    std::vector<std::string> missing;
    for (const auto& f : files) {
        if (!fs::is_regular_file(prefix() / "share/icecream/assets" / f)) missing.push_back(f);
        const std::string twice = engine::densityFileName(f, engine::kDensity2x);
        if (f.ends_with(".png") && !fs::is_regular_file(prefix() / "share/icecream/assets" / twice))
            missing.push_back(twice);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << files.size()
                                 << " assets are not installed, first: " << missing.front();
}

// ---- starting the installed game ------------------------------------------------------------------------

enum class Launch { AbsolutePath, ThroughPath, ThroughSymlink };

struct StartCase {
    const char* name;
    const char* folder; // working folder; "" for a fresh empty one
    Launch launch;
};

// A game that looked for "assets" in the working folder, or beside argv[0], would fail here.
const StartCase kStartCases[] = {
    {"FromRootByFullPath", "/", Launch::AbsolutePath},
    {"FromTmpByFullPath", "/tmp", Launch::AbsolutePath},
    {"FromAnEmptyFolderThroughPATH", "", Launch::ThroughPath},
    {"FromAnEmptyFolderThroughASymlink", "", Launch::ThroughSymlink},
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class InstalledGame : public ::testing::TestWithParam<StartCase> {};

TEST_P(InstalledGame, RunsHeadlessWithEveryPictureAndSoundFound) {
    const StartCase& c = GetParam();
    const fs::path exe = prefix() / kInstalledGame;
    fs::path folder = c.folder;
    if (folder.empty()) {
        folder = scratch() / (std::string("empty-") + c.name);
        fs::create_directories(folder);
    }
    auto env = gameEnv();
    std::string argv0 = exe.string();
    if (c.launch == Launch::ThroughPath) {
        const char* path = std::getenv("PATH");
        env["PATH"] = (prefix() / kInstalledGame).parent_path().string() + ":" + (path ? path : "");
        argv0 = "icecream";
    } else if (c.launch == Launch::ThroughSymlink) {
        const fs::path link = scratch() / (std::string("links-") + c.name) / "icecream";
        fs::create_directories(link.parent_path());
        fs::create_symlink(exe, link);
        argv0 = link.string();
    }
    const auto before = snapshot(prefix());
    const fs::path dumpFile = scratch() / (std::string("dump-") + c.name + ".json");

    const Result r = run({argv0, "--headless", "--seconds", "2", "--dump", dumpFile.string()}, folder, env);

    ASSERT_EQ(r.status, 0) << r.describe();
    ASSERT_TRUE(fs::is_regular_file(dumpFile)) << "no state dump written; " << r.describe();
    const json dump = json::parse(readFile(dumpFile), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << "the state dump is not JSON";
    // One second of splash, then the home screen: the game really ran.
    EXPECT_EQ(dump.value("scene", ""), "HelloWorld");
    EXPECT_GT(dump["textures"].value("count", 0), 0);
    EXPECT_EQ(dump["textures"]["missing"], json::array()) << r.err;
    EXPECT_EQ(dump["sound"]["missing"], json::array()) << r.err;
    // The settings go to the player's configuration folder, and nothing is written into the installation.
    const std::string settings = dump["settings"].value("file", "");
    EXPECT_EQ(settings, (fs::path(env["XDG_CONFIG_HOME"]) / "icecream/settings.json").string());
    EXPECT_TRUE(fs::is_regular_file(settings));
    EXPECT_TRUE(snapshot(prefix()) == before) << "the run changed files under " << prefix();
}

INSTANTIATE_TEST_SUITE_P(StartFolders, InstalledGame, ::testing::ValuesIn(kStartCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- the command line -----------------------------------------------------------------------------------

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    bool onStdout; // where `expected` must appear: stdout, else stderr
    std::string expected;
    std::map<std::string, std::string> env = {}; // over gameEnv(); "" removes a variable
};

// A session without any display: no X, no Wayland, no video driver chosen by hand.
const std::map<std::string, std::string> kNoDisplay = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class InstalledCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(InstalledCommandLine, FollowsTheUsualConventions) {
    const CommandLineCase& c = GetParam();
    std::vector<std::string> argv{(prefix() / kInstalledGame).string()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto env = gameEnv();
    for (const auto& [k, v] : c.env)
        env[k] = v;
    const Result r = run(argv, "/", env);
    EXPECT_EQ(r.status, c.status) << r.describe();
    EXPECT_NE((c.onStdout ? r.out : r.err).find(c.expected), std::string::npos)
        << "expected \"" << c.expected << "\" on " << (c.onStdout ? "stdout" : "stderr") << "; "
        << r.describe();
    if (c.status == 0) {
        EXPECT_EQ(r.err, "") << "a successful --help or --version writes nothing to stderr";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, InstalledCommandLine,
    ::testing::Values(CommandLineCase{"Help", {"--help"}, 0, true, "--headless"},
                      CommandLineCase{"HelpListsTheMonkey", {"--help"}, 0, true, "--monkey"},
                      CommandLineCase{"Version",
                                      {"--version"},
                                      0,
                                      true,
                                      "icecream (Ice Cream Maker) " ICECREAM_TEST_VERSION "\nCopyright (C) "},
                      CommandLineCase{"VersionNamesTheLicence", {"--version"}, 0, true, "\nLicense: MIT"},
                      CommandLineCase{"NoDisplay",
                                      {},
                                      1,
                                      false,
                                      "no display: start it inside a desktop session, or use --headless\n",
                                      kNoDisplay},
                      CommandLineCase{"UnknownOption", {"--no-such-option"}, 2, false, "--no-such-option"},
                      CommandLineCase{"MissingAssetFolder",
                                      {"--headless", "--assets", "/nonexistent/assets"},
                                      1,
                                      false,
                                      "/nonexistent/assets"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A player's run says nothing: no host lines, no log lines; --verbose shows them. Without a display the
// one line above is all there is.
TEST(InstalledCommandLine, IsQuietUnlessVerbose) {
    const std::string exe = (prefix() / kInstalledGame).string();
    const Result quiet = run({exe, "--headless", "--seconds", "2"}, "/", gameEnv());
    EXPECT_EQ(quiet.status, 0) << quiet.describe();
    EXPECT_EQ(quiet.out, "") << quiet.describe();
    EXPECT_EQ(quiet.err, "") << quiet.describe();
    const Result verbose = run({exe, "--headless", "--seconds", "2", "--verbose"}, "/", gameEnv());
    EXPECT_EQ(verbose.status, 0) << verbose.describe();
    EXPECT_NE(verbose.out.find("host: showMore (AppActivity)\n"), std::string::npos) << verbose.describe();
    const Result noDisplay = [&] {
        auto env = gameEnv();
        for (const auto& [k, v] : kNoDisplay)
            env[k] = v;
        return run({exe}, "/", env);
    }();
    EXPECT_EQ(noDisplay.status, 1) << noDisplay.describe();
    EXPECT_EQ(noDisplay.out, "");
    EXPECT_EQ(noDisplay.err, "no display: start it inside a desktop session, or use --headless\n");
}

// A normal run in a window (under Xvfb), ended as a desktop ends it, with SIGTERM: nothing on stdout.
TEST(InstalledCommandLine, AWindowRunPrintsNothingOnStdout) {
    const auto xvfb = findProgram("xvfb-run");
    if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    auto env = gameEnv();
    env["SDL_AUDIODRIVER"] = "dummy"; // no sound card needed, and none of its library's own chatter
    // In the sanitizer build, the X client libraries and GL driver SDL loads keep allocations whose stacks
    // cannot be walked (as for the window tests): leak checks off for this run only.
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    const Result r = run({xvfb->string(), "-a", "timeout", "--preserve-status", "-s", "TERM", "3",
                          (prefix() / kInstalledGame).string()},
                         "/", env);
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(r.out, "") << r.describe();
}

// The manual page is written by hand: it must keep up with the options the program offers.
TEST(InstalledCommandLine, ManualPageDescribesEveryOptionOfHelp) {
    const Result help = run({(prefix() / kInstalledGame).string(), "--help"}, "/", gameEnv());
    ASSERT_EQ(help.status, 0) << help.describe();
    const std::string page = gunzip(prefix() / "share/man/man6/icecream.6.gz");
    ASSERT_FALSE(page.empty());
    std::vector<std::string> options;
    for (size_t at = help.out.find("--"); at != std::string::npos; at = help.out.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < help.out.size() &&
               (std::isalnum(static_cast<unsigned char>(help.out[end])) || help.out[end] == '-'))
            ++end;
        options.push_back(help.out.substr(at + 2, end - at - 2));
    }
    ASSERT_FALSE(options.empty()) << "no options in --help:\n" << help.out;
    for (const auto& option : options)
        EXPECT_NE(page.find("\\-\\-" + option), std::string::npos)
            << "--" << option << " is offered by --help but not described in the manual page";
}

// ---- the menu entry -------------------------------------------------------------------------------------

// Value of `key` in the [Desktop Entry] group of a .desktop file, with the string escapes (\s \n \t \r \\)
// undone; nothing when absent.
// A .desktop string value with its escapes (\s \n \t \r \\) undone.
std::string unescapeDesktopString(const std::string& raw) {
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        const char e = raw[++i];
        value += e == 's' ? ' ' : e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    }
    return value;
}

std::optional<std::string> desktopValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    bool inEntry = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry && line.rfind(key + "=", 0) == 0)
            return unescapeDesktopString(line.substr(key.size() + 1));
    }
    return std::nullopt;
}

// The program an Exec value starts (its first word), as a launcher reads it: double quotes group, and
// inside them a backslash takes the next character literally; %% is a percent sign.
std::string execProgram(const std::string& exec) {
    std::string word;
    bool quoted = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char ch = exec[i];
        if (quoted && ch == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (ch == '"') {
            quoted = !quoted;
        } else if (ch == ' ' && !quoted) {
            break;
        } else if (ch == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            word += '%';
            ++i;
        } else {
            word += ch;
        }
    }
    return word;
}

// Prefixes a player might install into, with the characters a menu entry must quote or escape.
// (CMake itself cannot install under a name with a backslash.)
const char* const kPrefixNames[] = {"plain", "with space", "odd $`\"'%; chars"};

TEST(MenuEntry, ExecStartsTheInstalledGameWhateverThePrefix) {
    for (const char* name : kPrefixNames) {
        SCOPED_TRACE(name);
        const fs::path p = install(std::string("menu-") + name);
        ASSERT_TRUE(fs::is_regular_file(p / "share/applications/icecream.desktop"));
        const std::string entry = readFile(p / "share/applications/icecream.desktop");
        const auto exec = desktopValue(entry, "Exec");
        ASSERT_TRUE(exec) << "no Exec key in\n" << entry;
        const std::string program = execProgram(*exec);
        EXPECT_EQ(program, (p / kInstalledGame).string()) << "Exec=" << *exec;
        const Result r = run({program, "--version"}, "/", gameEnv());
        EXPECT_EQ(r.status, 0) << "Exec=" << *exec << ": " << r.describe();

        const auto icon = desktopValue(entry, "Icon");
        ASSERT_TRUE(icon);
        EXPECT_TRUE(fs::is_regular_file(p / "share/icons/hicolor/256x256/apps" / (*icon + ".png")))
            << "Icon=" << *icon << " names no installed icon";
    }
}

TEST(MenuEntry, PassesDesktopFileValidate) {
    const auto validator = findProgram("desktop-file-validate");
    if (!validator)
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
    for (const char* name : kPrefixNames) {
        SCOPED_TRACE(name);
        const fs::path p = install(std::string("validate-") + name);
        ASSERT_TRUE(fs::is_regular_file(p / "share/applications/icecream.desktop"));
        const Result r =
            run({validator->string(), (p / "share/applications/icecream.desktop").string()}, "/");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(r.out + r.err, "") << "warnings or hints from the validator";
    }
}

// ---- the software centres' listing and the icons --------------------------------------------------------

// The lines of a checker's report that begin with one of `marks` ("E: ", "W: ", ...).
std::vector<std::string> remarks(const std::string& report, std::initializer_list<const char*> marks) {
    std::istringstream lines(report);
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);)
        for (const char* mark : marks)
            if (line.rfind(mark, 0) == 0) found.push_back(line);
    return found;
}

// Every text between `open` and the next `close` in `text`, in order.
std::vector<std::string> between(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t start = at + open.size();
        const size_t end = text.find(close, start);
        if (end == std::string::npos) break;
        found.push_back(text.substr(start, end - start));
    }
    return found;
}

TEST(MetaInfo, PassesAppstreamValidationTogetherWithTheMenuEntry) {
    const auto appstream = findProgram("appstreamcli");
    if (!appstream) GTEST_SKIP() << "appstreamcli is not installed (Debian package appstream)";
    const fs::path file = prefix() / "share/metainfo/org.example.icecream.metainfo.xml";
    const Result one = run({appstream->string(), "validate", "--pedantic", "--no-net", file.string()}, "/");
    EXPECT_EQ(one.status, 0) << one.describe();
    EXPECT_TRUE(remarks(one.out, {"E: ", "W: ", "I: ", "P: "}).empty()) << one.describe();
    // The tree as installed: the listing, its launchable menu entry and its icon found together.
    const Result tree =
        run({appstream->string(), "validate-tree", "--pedantic", "--no-net", prefix().string()}, "/");
    EXPECT_EQ(tree.status, 0) << tree.describe();
}

TEST(MetaInfo, ListsTheGamesOwnScreenshotsLicenceReleaseAndMenuEntry) {
    const std::string xml = readFile(prefix() / "share/metainfo/org.example.icecream.metainfo.xml");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(between(xml, "<project_license>", "<"), std::vector<std::string>{"MIT"});
    EXPECT_EQ(between(xml, "<release version=\"", "\""), std::vector<std::string>{ICECREAM_TEST_VERSION});
    const auto launchable = between(xml, "<launchable type=\"desktop-id\">", "<");
    ASSERT_EQ(launchable.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/applications" / launchable[0])) << launchable[0];
    EXPECT_NE(xml.find("<content_rating type=\"oars-1.1\""), std::string::npos);
    // Each screenshot is one of the pictures the screens tests draw with the game's own code.
    const std::string screens = readFile(ICECREAM_TEST_SCREENS_SOURCE);
    const auto images = between(xml, "<image type=\"source\" width=\"1024\" height=\"768\">", "<");
    ASSERT_GE(images.size(), 3u) << xml;
    for (const std::string& url : images) {
        const std::string name = url.substr(url.rfind('/') + 1);
        ASSERT_TRUE(name.ends_with(".png")) << url;
        const std::string stem = name.substr(0, name.size() - 4);
        // A scene's screen by its name, or a kitchen step's by its number in the table of steps.
        std::string drawnAs = "{\"" + stem + "\",";
        for (const making::Step& step : making::kSteps)
            if (step.picture == stem) drawnAs = "stepScreen(" + std::to_string(step.number) + ",";
        EXPECT_NE(screens.find(drawnAs), std::string::npos)
            << url << " is not a screen that " << ICECREAM_TEST_SCREENS_SOURCE << " draws";
    }
}

// The scalable icon is the PNGs' drawing recorded as vectors (cairo's SVG surface), not a picture inside.
TEST(Icons, TheScalableIconIsTheDrawingAsVectors) {
    const std::string svg = readFile(prefix() / "share/icons/hicolor/scalable/apps/icecream.svg");
    ASSERT_NE(svg.find("<svg"), std::string::npos) << "not an SVG file";
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(svg.find("<path"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos) << "a raster picture inside the SVG";
}

// ---- the DEB package ------------------------------------------------------------------------------------

TEST(DebPackage, DeclaresItsDependenciesAndHoldsAGameThatStarts) {
    const auto dpkgDeb = findProgram("dpkg-deb");
    if (!dpkgDeb) GTEST_SKIP() << "dpkg-deb is not installed";
    const fs::path out = scratch() / "deb";
    const Result packed =
        run({ICECREAM_TEST_CPACK, "-G", "DEB", "-B", out.string()}, ICECREAM_TEST_BUILD_DIR);
    ASSERT_EQ(packed.status, 0) << packed.describe();
    const fs::path deb = out / ("icecream_" ICECREAM_TEST_VERSION "_" + [&] {
                             const Result arch = run({"dpkg", "--print-architecture"}, "/");
                             return arch.out.substr(0, arch.out.find('\n'));
                         }() + ".deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << deb << " not made; " << packed.describe();

    auto field = [&](const std::string& name) {
        const Result r = run({dpkgDeb->string(), "--field", deb.string(), name}, "/");
        return r.out.substr(0, r.out.find('\n'));
    };
    EXPECT_EQ(field("Package"), "icecream");
    EXPECT_EQ(field("Version"), ICECREAM_TEST_VERSION);
    EXPECT_EQ(field("Section"), "games");
    EXPECT_NE(field("Maintainer"), "");
    // What a fresh machine must install for the game to start: the SDL libraries and the labels' font.
    const std::string depends = field("Depends");
    for (const char* package : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-image-2.0-0",
                                "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0", "fonts-dejavu-core"}) {
        std::istringstream list(depends);
        bool found = false;
        for (std::string dep; std::getline(list, dep, ',');) {
            dep.erase(0, dep.find_first_not_of(' '));
            found = found || dep.substr(0, dep.find_first_of(" (")) == package;
        }
        EXPECT_TRUE(found) << package << " missing from Depends: " << depends;
    }

    // Unpacked anywhere, the package's game starts and finds everything it loads.
    const fs::path root = scratch() / "unpacked";
    const Result unpacked = run({dpkgDeb->string(), "-x", deb.string(), root.string()}, "/");
    ASSERT_EQ(unpacked.status, 0) << unpacked.describe();
    const auto exec = desktopValue(readFile(root / "usr/share/applications/icecream.desktop"), "Exec");
    EXPECT_EQ(exec.value_or(""), "/usr/games/icecream");
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/icons/hicolor/256x256/apps/icecream.png"));
    const fs::path dumpFile = scratch() / "deb-dump.json";
    const Result game = run(
        {(root / "usr/games/icecream").string(), "--headless", "--seconds", "2", "--dump", dumpFile.string()},
        "/", gameEnv());
    ASSERT_EQ(game.status, 0) << game.describe();
    const json dump = json::parse(readFile(dumpFile), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump.value("scene", ""), "HelloWorld");
    EXPECT_EQ(dump["textures"]["missing"], json::array());
}

// The package a player installs is built with optimisation (the fortified C library calls need it): this
// build when it is a release build, else the release build named at configure time when it has been
// configured (the test command's checks build), else a release build made beside this one. Only what the
// package holds is built there; with Ninja, cpack builds nothing more.
fs::path releaseTree() {
    const std::string type = ICECREAM_TEST_BUILD_TYPE;
    if (type == "Release" || type == "RelWithDebInfo") return ICECREAM_TEST_BUILD_DIR;
    const auto configured = [](const fs::path& dir) { return fs::is_regular_file(dir / "CMakeCache.txt"); };
    fs::path tree = ICECREAM_TEST_RELEASE_TREE;
    if (tree.empty() || !configured(tree)) {
        tree = fs::path(ICECREAM_TEST_BUILD_DIR) / "package-release";
        // A tree made by an earlier version of this test keeps the generator it was made with.
        std::vector<std::string> command = {ICECREAM_TEST_CMAKE, "-S", ICECREAM_TEST_SOURCE_DIR, "-B",
                                            tree.string()};
        command.insert(command.end(), {"-DCMAKE_BUILD_TYPE=Release", "-DICECREAM_BUILD_TESTS=OFF",
                                       "-DICECREAM_BUILD_BENCH=OFF", "-DICECREAM_BUILD_WEB=OFF",
                                       "-DCMAKE_COMPILE_WARNING_AS_ERROR=ON"});
        if (!configured(tree)) command.insert(command.end(), {"-G", "Ninja"});
        const Result made = run(command, "/");
        EXPECT_EQ(made.status, 0) << made.describe();
    }
    const Result built = run({ICECREAM_TEST_CMAKE, "--build", tree.string(), "--target", "icecream",
                              "game_assets", "icecream_icon"},
                             "/");
    EXPECT_EQ(built.status, 0) << built.describe();
    return tree;
}

TEST(DebPackage, PassesLintianPedantic) {
    const auto lintian = findProgram("lintian");
    if (!lintian) GTEST_SKIP() << "lintian is not installed";
    const fs::path tree = releaseTree();
    const fs::path out = scratch() / "deb-lintian";
    const Result packed = run({ICECREAM_TEST_CPACK, "-G", "DEB", "-B", out.string()}, tree);
    ASSERT_EQ(packed.status, 0) << packed.describe();
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << packed.describe();
    const Result r = run({lintian->string(), "--pedantic", "--info", deb.string()}, "/");
    // Errors, warnings and pedantic remarks all count; informational lines do not (the two it gives are
    // explained in README.md, "Installing").
    EXPECT_TRUE(remarks(r.out, {"E: ", "W: ", "P: "}).empty()) << r.describe();
    EXPECT_NE(r.status, 2) << "lintian could not check the package: " << r.describe();
}

} // namespace
