// The `icecream` command line: the window by default, or the headless runner.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace frontend {

// Parses `args` (args[0] is the program) and runs the game; console lines to `out`, errors to `err`.
// Quiet unless --verbose: the host's lines and the engine's log are shown only then. Returns the process
// exit status: 0 success (and --help, --version), 1 an autoplayer move timed out or no display, 2 a bad
// option, script line or file.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The asset folder used without --assets: <exe dir>/assets, else <exe dir>/../share/icecream/assets
// (the first that exists; the first when neither does).
std::string defaultAssetDir(const std::string& exeDir);

// The window's icon: the installed one (<exe dir>/../share/icons/hicolor/256x256/apps/icecream.png), else
// the one drawn in the build tree (<exe dir>/../packaging/icon/icecream-256.png); empty when neither exists.
std::string defaultIconFile(const std::string& exeDir);

// The text of --version: the version, the copyright and the licence, in the GNU form.
std::string versionText();

} // namespace frontend
