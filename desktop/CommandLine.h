// The `icecream` command line: the window by default, or the headless runner.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace frontend {

// Parses `args` (args[0] is the program) and runs the game; console lines to `out`, errors to `err`.
// Returns the process exit status: 0 success (and --help, --version), 1 an autoplayer move timed out,
// 2 a bad option, script line or file.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The asset folder used without --assets: <exe dir>/assets, else <exe dir>/../share/icecream/assets
// (the first that exists; the first when neither does).
std::string defaultAssetDir(const std::string& exeDir);

// The window's icon: the installed one (<exe dir>/../share/icons/hicolor/256x256/apps/icecream.png), else
// the one drawn in the build tree (<exe dir>/../packaging/icon/icecream.png); empty when neither exists.
std::string defaultIconFile(const std::string& exeDir);

} // namespace frontend
