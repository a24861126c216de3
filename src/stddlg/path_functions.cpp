/*
 * Checks and reshapes drive-letter paths for the file and directory dialogs, using the
 * platform::dos layer for expansion, splitting, drive switching and find queries. validFileName
 * combines the character checks with isWild, then with pathValid for the directory part; pathValid
 * in turn relies on fexpand, driveValid and isDir. The remaining helpers only edit strings, apart
 * from getCurDir, which asks for the current directory, and pathTooLongBox, which shows a box.
 */
#include "stddlg/path_functions.h"

#include <algorithm>

#include "dialogs/message_box.h"
#include "platform/dos.h"

namespace ks {

namespace dos = platform::dos;

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// On this host a name may hold anything but a control character: blanks, commas, "+"
// and "=" are ordinary characters of Linux file names.
bool hasControlChar(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

// A ":" belongs only after the drive letter at the start.
bool colonOutOfPlace(std::string_view s) {
    const size_t colon = s.find(':');
    if (colon == std::string_view::npos) return false;
    // Example: "C:x" has its colon at index 1 after a letter and passes; "ab:c" and "C:\a:b" are
    // out of place.
    const bool driveColon = colon == 1 && upper(s[0]) >= 'A' && upper(s[0]) <= 'Z';
    return !driveColon || s.find(':', colon + 1) != std::string_view::npos;
}

}  // namespace

bool driveValid(char letter) {
    letter = upper(letter);
    if (letter < 'A' || letter > 'Z') return false;
    const uint8_t saved = dos::currentDrive();
    const auto wanted = static_cast<uint8_t>(letter - 'A');
    // The drive is switched and read back: a request the platform does not carry out leaves
    // another drive current, so the comparison fails. The saved drive is put back either way.
    dos::setCurrentDrive(wanted);
    const bool ok = dos::currentDrive() == wanted;
    dos::setCurrentDrive(saved);
    return ok;
}

bool isDir(const std::string& s) {
    dos::SearchRec rec;
    return dos::findFirst(s, dos::Attr::Directory, rec) == dos::DosError::None &&
           (rec.attr & dos::Attr::Directory) != 0;
}

bool pathValid(const std::string& path) {
    std::string exp = dos::fexpand(path);
    // An expanded path of three characters or fewer, such as "C:\", is treated as a drive root and
    // checked by its letter alone; longer paths lose a trailing backslash so that find looks up
    // the directory itself.
    if (exp.size() <= 3) return !exp.empty() && driveValid(exp[0]);
    return isDir(withoutTrailingBackslash(exp));
}

bool validFileName(const std::string& name) {
    if (hasControlChar(name) || colonOutOfPlace(name) || isWild(name)) return false;
    std::string dir, nm, ext;
    dos::fsplit(name, dir, nm, ext);
    // A bare directory such as "C:\DOS\" has neither name nor extension and is refused.
    if (nm.empty() && ext.empty()) return false;
    return dir.empty() || pathValid(dir);
}

bool isWild(std::string_view s) { return s.find_first_of("?*") != std::string_view::npos; }

std::string getCurDir() {
    std::string d = dos::currentDirectory();
    // A result of three characters or fewer is taken as a root that already ends in a backslash;
    // longer directories get one added.
    if (d.size() > 3) d += '\\';
    return d;
}

bool relativePath(std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) {
        s.clear();
        return true;
    }
    const size_t b = s.find_last_not_of(' ');
    // a and b are the first and last non-blank indexes, kept inclusive: "  a b  " becomes "a b".
    s = s.substr(a, b - a + 1);
    if (s[0] == '\\' || s[0] == '/') return false;
    // Any character followed by ":" counts as a drive prefix here, so "X:name" is not relative.
    return !(s.size() >= 2 && s[1] == ':');
}

std::string noWildChars(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '?' && c != '*') r += c;
    return r;
}

std::string withoutTrailingBackslash(std::string s) {
    // Example: "C:\DOS\" becomes "C:\DOS", while "C:\" keeps its backslash so that it still names
    // the root.
    if (s.size() > 3 && s.back() == '\\') s.pop_back();
    return s;
}

void pathTooLongBox(std::string_view path) {
    // Two rows of the box's text at most, after "Path too long:".
    constexpr size_t shownWidth = 60;
    const std::string shown = dos::shortenedPath(std::string(path), shownWidth);
    const FormatParam p[] = {shown};
    messageBox("Path too long: %s", p, MessageBoxFlag::Error | MessageBoxFlag::OKButton);
}

}  // namespace ks
