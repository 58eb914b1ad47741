// Script parsing and the command line: what each line means, which lines and options are refused, and the
// exit status and message the user sees.
#include "Script.h"
#include "CommandLine.h"
#include "DesktopSupport.h"
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using frontend::Command;
using Kind = frontend::Command::Kind;

// One script line with the command it must parse to. `args` holds the numbers in the order written
// and stays empty for commands that take none; `file` is "" for commands that name no file.
struct GoodLine {
    const char* text;
    Kind kind;
    std::vector<float> args;
    const char* file;
};

// Each text is parsed as a script of its own, which is why the expected line number is 1
// throughout.
TEST(ScriptParse, EachCommandReadsItsArguments) {
    // The arguments are compared with exact equality, so the fractions used here (1.5, 800.25,
    // 0.5) are ones a float holds without rounding; a value such as 0.1 would need the `f` suffix
    // to match. The rows also fix the word splitting: blanks and tabs both separate, `1e2` reads
    // as 100, and a comment after the arguments is dropped. A file name runs to the end of the
    // line, so "my shot.png" keeps its inner space but loses the trailing ones.
    const GoodLine cases[] = {
        {"wait 1.5", Kind::Wait, {1.5f}, ""},
        {"wait 0", Kind::Wait, {0.0f}, ""},
        {"down 10 20", Kind::Down, {10, 20}, ""},
        {"move -5 800.25", Kind::Move, {-5, 800.25f}, ""},
        {"up 0 0", Kind::Up, {0, 0}, ""},
        {"tap 512 384", Kind::Tap, {512, 384}, ""},
        {"drag 1 2 3 4 0.5", Kind::Drag, {1, 2, 3, 4, 0.5f}, ""},
        {"  tap\t1e2 2  # a comment", Kind::Tap, {100, 2}, ""},
        {"key back", Kind::KeyBack, {}, ""},
        {"background", Kind::Background, {}, ""},
        {"foreground", Kind::Foreground, {}, ""},
        {"dump out/state.json", Kind::Dump, {}, "out/state.json"},
        {"screenshot my shot.png  ", Kind::Screenshot, {}, "my shot.png"},
        {"dump a.json # trailing comment", Kind::Dump, {}, "a.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = frontend::parseScript(std::string(c.text));
        // The streamed message is evaluated just when the assertion fails, so the empty `error` is
        // not dereferenced on success.
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        // Must be fatal: `commands[0]` below would read past the end of an empty list.
        ASSERT_EQ(parsed.commands.size(), 1u);
        const Command& cmd = parsed.commands[0];
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_EQ(cmd.args, c.args);
        EXPECT_EQ(cmd.file, c.file);
        EXPECT_EQ(cmd.line, 1);
    }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedButCounted) {
    // Counting from 1, the lines are: comment, empty, blanks, `wait 1`, comment, `tap 1 2`, which
    // gives 4 and 6. The `\r` before one newline checks that a CRLF ending does not become part of
    // the argument "1".
    auto parsed = frontend::parseScript(std::string("# start\n\n   \nwait 1\r\n# two\ntap 1 2\n"));
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].line, 6);
}

// A script that must be refused, with the line, counted from 1, that the error has to name.
struct BadLine {
    const char* script;
    int line;
    const char* says; // part of the message
};

TEST(ScriptParse, BadLinesNameTheirLine) {
    const BadLine cases[] = {
        {"jump 1 2", 1, "unknown command 'jump'"},
        {"wait 1\nTap 1 2", 2, "unknown command 'Tap'"},
        {"tap 1", 1, "takes 2 numbers, got 1 word"},
        {"tap 1 2 3", 1, "takes 2 numbers, got 3 words"},
        {"drag 1 2 3 4", 1, "takes 5 numbers"},
        {"wait", 1, "takes 1 number, got 0 words"},
        {"wait -1", 1, "must not be negative"},
        {"drag 0 0 1 1 -0.5", 1, "must not be negative"},
        {"wait 100000", 1, "more than 3600 seconds"},
        {"tap x 2", 1, "'x' is not a number"},
        {"tap 1 2px", 1, "'2px' is not a number"},
        {"tap nan 2", 1, "'nan' is not a number"},
        {"tap inf 2", 1, "'inf' is not a number"},
        {"tap 0x10 2", 1, "'0x10' is not a number"},
        {"tap 1e999 2", 1, "'1e999' is not a number"},
        {"background now", 1, "takes 0 numbers"},
        {"key", 1, "needs a key name"},
        {"key menu", 1, "unknown key 'menu'"},
        {"key back twice", 1, "unexpected 'twice'"},
        {"dump", 1, "dump needs a file name"},
        {"# fine\n\nscreenshot   # no file", 3, "screenshot needs a file name"},
        {"tap 1e39 100", 1, "'1e39' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto parsed = frontend::parseScript(std::string(c.script));
        // Fatal because the checks below dereference `error`.
        ASSERT_TRUE(parsed.error) << "accepted";
        EXPECT_EQ(parsed.error->line, c.line);
        EXPECT_NE(parsed.error->message.find(c.says), std::string::npos)
            << "message: " << parsed.error->message;
    }
}

// --- the command line ------------------------------------------------------------------------------------

struct Outcome {
    // What the process would return as its exit status.
    int status;
    std::string out, err;
};

// Runs the command line inside the test process, with string streams standing in for standard
// output and standard error. The program name goes in front because `runCommandLine` expects it as
// the first argument, as in `argv`; callers pass the options alone.
Outcome invoke(std::vector<std::string> args) {
    args.insert(args.begin(), "icecream");
    std::ostringstream out, err;
    const int status = frontend::runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

// Options that must be refused, and a part of the message expected on the error stream.
struct BadOptions {
    std::vector<std::string> args;
    const char* says;
};

TEST(CommandLine, BadOptionsExitWithStatusTwoAndSayWhy) {
    desktoptest::TempDir dir;
    const std::string assets = ICECREAM_TEST_ASSET_DIR;
    // `x.txt` and `x.json` are not created here: those rows expect the message about the options,
    // not one about the file. `missing.txt` lies in a fresh temporary folder, so it is sure to be
    // absent.
    const BadOptions cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--window", "800"}, "WxH"},
        {{"--window", "800x"}, "WxH"},
        {{"--window", "10x10"}, "64 to 16384"},
        {{"--window", "800x600", "--headless"}, "does not go with --headless"},
        {{"--fullscreen", "--headless"}, "excludes"},
        {{"--headless", "--seconds", "-1"}, "--seconds"},
        {{"--headless", "--seconds", "soon"}, "--seconds"},
        {{"--autoplay", "vanilla"}, "vanilla"},
        {{"--script", "x.txt"}, "--headless"},
        {{"--dump", "x.json"}, "--headless"},
        {{"--headless", "--autoplay", "peach", "--script", "x.txt"}, "excludes"},
        {{"--headless", "--assets", assets, "--autoplay", "peach", "--until", "stage"},
         "stage=N or decoration"},
        {{"--headless", "--assets", assets, "--autoplay", "peach", "--until", "stage=x"},
         "stage=N or decoration"},
        {{"--headless", "--until", "stage=3"}, "--autoplay"},
        {{"--autoplay", "peach", "--until", "decoration"}, "--headless"},
        {{"--headless", "--assets", assets, "--script", dir.file("missing.txt")}, "cannot read the script"},
        {{"--headless", "--record", "x.txt"}, "excludes"},
        {{"--autoplay", "peach", "--record", "x.txt"}, "excludes"},
    };
    for (const auto& c : cases) {
        // Names the failing row in the test output, since the rows have no title of their own.
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        Outcome r = invoke(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << "stderr: " << r.err;
    }
}

TEST(CommandLine, MissingAssetFolderFailsWithStatusOneAndSaysWhereItLooked) {
    desktoptest::TempDir dir;
    Outcome r = invoke({"--headless", "--assets", dir.file("nowhere")});
    // Status 1, unlike the 2 expected for bad options: the request is well formed but cannot be
    // carried out.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no asset folder at " + dir.file("nowhere")), std::string::npos) << r.err;
}

TEST(CommandLine, HelpAndVersionSucceed) {
    // Both texts are expected on the output stream, not the error stream.
    Outcome help = invoke({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--window", "--fullscreen", "--headless", "--assets", "--settings", "--script",
                               "--dump", "--seconds", "--autoplay", "--screenshot", "--record"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " missing from:\n" << help.out;
    Outcome version = invoke({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("icecream "), std::string::npos) << version.out;
}

TEST(CommandLine, UntilStopsTheAutoplayerAndHandsOverToTheScript) {
    struct Case {
        // The autoplay options added to the common arguments.
        std::vector<std::string> until;
        const char* scene;
        int stage; // -1: not the making scene
    };
    const Case cases[] = {
        {{"--autoplay", "chocolate", "--until", "stage=6"}, "IceCreamMakerClass1", 6},
        {{"--autoplay", "peach", "--until", "stage=17"}, "IceCreamMakerClass1", 17},
        {{"--autoplay", "peach", "--until", "decoration"}, "IceCreamMakerClass2", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.until.back());
        desktoptest::TempDir dir;
        const std::string script = dir.file("after.txt");
        const std::string atGoal = dir.file("at-goal.json");
        // The dump is the script's first command, so it records the state at the moment of the
        // handover, before `wait` lets time pass. The temporary stream closes at the end of this
        // statement, so the script is complete on disk before it is run.
        std::ofstream(script) << "dump " << atGoal << "\nwait 0.5\n";
        std::vector<std::string> args{"--headless", "--assets",         ICECREAM_TEST_ASSET_DIR,
                                      "--settings", dir.file("s.json"), "--script",
                                      script};
        args.insert(args.end(), c.until.begin(), c.until.end());
        Outcome r = invoke(args);
        // Fatal, because after a failed run the dump may be absent and parsing it would throw.
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(atGoal));
        EXPECT_EQ(doc["scene"], c.scene);
        // The decoration row carries -1, so its dump is not asked for a stage.
        if (c.stage >= 0) {
            EXPECT_EQ(doc["state"]["stage"], c.stage);
        }
    }
}

// A well-formed goal that chocolate's moves pass by or end without meeting: the run itself fails,
// with status 1. Stage 16 must stay one that this flavour does not reach.
TEST(CommandLine, UntilAStageNeverReachedFails) {
    desktoptest::TempDir dir;
    Outcome r = invoke({"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings", dir.file("s.json"),
                        "--autoplay", "chocolate", "--until", "stage=16"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("without reaching stage 16"), std::string::npos) << r.err;
}

TEST(CommandLine, BadScriptLineStopsTheRunBeforeAnythingIsWritten) {
    desktoptest::TempDir dir;
    const std::string script = dir.file("play.txt");
    const std::string early = dir.file("early.json");
    std::ofstream(script) << "# opening\ndump " << early << "\nwait 1\ntap 10 ten\n";
    Outcome r = invoke({"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings", dir.file("s.json"),
                        "--script", script, "--dump", dir.file("end.json")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(script + ":4: 'ten' is not a number"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(early));
    EXPECT_FALSE(std::filesystem::exists(dir.file("end.json")));
}

TEST(CommandLine, FailingCommandReportsItsLine) {
    desktoptest::TempDir dir;
    const std::string script = dir.file("play.txt");
    std::ofstream(script) << "wait 0.1\n\ndump " << dir.file("no/such/folder/state.json") << "\n";
    Outcome r = invoke({"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings", dir.file("s.json"),
                        "--script", script});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(script + ":3: cannot write the dump"), std::string::npos) << r.err;
}

TEST(CommandLine, DefaultAssetFolderPrefersTheOneBesideTheProgram) {
    desktoptest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "bin");
    std::filesystem::create_directories(dir.path() / "share" / "icecream" / "assets");
    const std::string bin = dir.file("bin");
    // With no `assets` beside the program, the sibling `share` folder is chosen. The comparison is
    // textual, so the result must not contain a `..` step out of `bin`.
    EXPECT_EQ(frontend::defaultAssetDir(bin), dir.file("share/icecream/assets"));
    // The `share` folder still exists, so the second answer proves precedence, and that the disk
    // is looked at again on the second call.
    std::filesystem::create_directories(dir.path() / "bin" / "assets");
    EXPECT_EQ(frontend::defaultAssetDir(bin), dir.file("bin/assets"));
}

} // namespace
