// The desktop's user folders: the Pictures folder named by the user-dirs.dirs file of the
// configuration folder ($XDG_CONFIG_HOME when absolute, else ~/.config), else ~/Pictures; and the
// app's private folders, which only the user may enter. Built on FileSystem.h, POSIX (chmod) and
// the process environment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace eng::user_dirs {

// Reads the environment; the standard asks to ignore a relative value.
using GetEnv = std::function<const char*(const char*)>;

// The XDG_PICTURES_DIR line of a user-dirs.dirs text: a quoted "$HOME/..." or absolute path with
// backslash escapes. Nullopt when the line is missing or malformed.
std::optional<std::string> ParsePicturesDir(std::string_view fileText, const std::string& home);

// The user's Pictures folder (not created); empty when neither the file nor a home folder tells.
std::string PicturesFolder(const GetEnv& getenv);
std::string PicturesFolder();

// Makes the folder (and its parents) and leaves it with mode 0700; a symbolic link or anything
// else at the path fails.
bool MakePrivateFolder(const std::string& path, fs::FileError& error);

}  // namespace eng::user_dirs
