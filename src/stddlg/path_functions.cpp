#include "stddlg/path_functions.h"

#include "platform/dos.h"

namespace ks {

namespace dos = platform::dos;

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool hasIllegalChar(std::string_view s) {
    static constexpr std::string_view illegal = "\x0C;,=+<>|\"[] ";
    return s.find_first_of(illegal) != std::string_view::npos;
}

}  // namespace

bool driveValid(char letter) {
    letter = upper(letter);
    if (letter < 'A' || letter > 'Z') return false;
    const uint8_t saved = dos::currentDrive();
    const auto wanted = static_cast<uint8_t>(letter - 'A');
    dos::setCurrentDrive(wanted);
    const bool ok = dos::currentDrive() == wanted;
    dos::setCurrentDrive(saved);
    return ok;
}

bool isDir(const std::string& s) {
    dos::SearchRec rec;
    return dos::findFirst(s, dos::Attr::Directory, rec) == dos::DosError::None && (rec.attr & dos::Attr::Directory) != 0;
}

bool pathValid(const std::string& path) {
    std::string exp = dos::fexpand(path);
    if (exp.size() <= 3) return !exp.empty() && driveValid(exp[0]);
    return isDir(withoutTrailingBackslash(exp));
}

bool validFileName(const std::string& name) {
    std::string dir, nm, ext;
    dos::fsplit(name, dir, nm, ext);
    if (!dir.empty() && !pathValid(dir)) return false;
    return !hasIllegalChar(nm) && !hasIllegalChar(ext) && !hasIllegalChar(dir);
}

bool isWild(std::string_view s) { return s.find_first_of("?*") != std::string_view::npos; }

std::string getCurDir() {
    std::string d = dos::currentDirectory();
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
    s = s.substr(a, b - a + 1);
    if (s[0] == '\\' || s[0] == '/') return false;
    return !(s.size() >= 2 && s[1] == ':');
}

std::string noWildChars(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '?' && c != '*') r += c;
    return r;
}

std::string withoutTrailingBackslash(std::string s) {
    if (s.size() > 3 && s.back() == '\\') s.pop_back();
    return s;
}

}  // namespace ks
