// The path functions of the file and directory dialogs, over drive-letter paths
// ("C:\dir\NAME.EXT"). Paths hold up to 255 characters.
#pragma once

#include <string>
#include <string_view>

namespace ks {

// Longest path the dialogs keep.
constexpr size_t maxPathLength = 255;

// Whether a drive letter names a drive that can be selected (the current drive is
// left as it was).
bool driveValid(char letter);
// Whether a path names an existing directory or drive root.
bool pathValid(const std::string& path);
// Whether a name can be a file name: its directory part, if any, must exist; it must
// name something after that directory, and hold no control character, no "?" or "*",
// and no ":" but the one after a drive letter at its start. Blanks, commas, "+", "="
// and the like are ordinary characters of file names on this host.
bool validFileName(const std::string& name);
// Whether the text holds "?" or "*".
bool isWild(std::string_view s);
// Whether the path names an existing directory.
bool isDir(const std::string& s);
// The current directory of the current drive, ending in a backslash.
std::string getCurDir();
// Trims leading and trailing blanks from s; true when what is left is empty or does
// not start at a root ("\" or "/") or with a drive ("X:").
bool relativePath(std::string& s);
// s without its "?" and "*" characters.
std::string noWildChars(std::string_view s);
// A trailing backslash removed when the path is longer than a drive root.
std::string withoutTrailingBackslash(std::string s);

// Tells the user, in an error box, that a path does not fit the 255 characters a path
// may hold: "Path too long: NAME", the name shortened in its middle to fit the box.
// A name is never cut to fit: that would name another file.
void pathTooLongBox(std::string_view path);

}  // namespace ks
