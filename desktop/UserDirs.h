// The user's pictures folder as the desktop's user-dirs.dirs names it (the xdg-user-dirs format), read by
// the game itself so that no helper program is needed.
#pragma once

#include <string>

namespace frontend {

// The pictures folder that `userDirs` (the text of a user-dirs.dirs file) names for a user whose home is
// `home`: the value of XDG_PICTURES_DIR="..." when it is "$HOME/sub" or an absolute path (\" \\ \$ and \`
// escapes undone; the last such line wins), else `home`/Pictures. A value of "$HOME" alone (the folder
// switched off) or in any other form also gives `home`/Pictures.
std::string picturesFolderIn(const std::string& userDirs, const std::string& home);

// picturesFolderIn() on $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs) with $HOME (else
// the current folder); an absolute XDG_PICTURES_DIR in the environment counts where the file names none.
// A missing or unreadable file and no such variable give ~/Pictures.
std::string picturesFolder();

} // namespace frontend
