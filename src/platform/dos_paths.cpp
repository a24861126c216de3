// The disk services: names as held and on the host, expanding and splitting paths.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/text_file.h"
#include "platform/utf8.h"

namespace platform::dos {

// ---- names ----

namespace {

// ASCII bytes a held name cannot hold as they are: controls, and the characters that
// separate or match in a held path.
bool escapedAscii(unsigned char b) {
    return (b < 0x20 || b == 0x7F || b == '\\' || b == ':' || b == '*' || b == '?') && b != 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads an escape at held[i] (the stand-in): its bytes into `bytes` and i past the ";".
// False when it is not one heldName could have written.
bool readEscape(const std::string& held, size_t& i, std::string& bytes) {
    size_t j = i + 1;
    bytes.clear();
    while (j + 1 < held.size() && hexValue(held[j]) >= 0 && hexValue(held[j + 1]) >= 0) {
        const auto b = static_cast<unsigned char>(hexValue(held[j]) * 16 + hexValue(held[j + 1]));
        // Never "/", NUL or ".": an escape cannot add a folder or climb out of one.
        if (b < 0x80 && !escapedAscii(b)) return false;
        bytes += char(b);
        j += 2;
    }
    if (bytes.empty() || j >= held.size() || held[j] != ';') return false;
    i = j + 1;
    return true;
}

}  // namespace

std::string heldName(const std::string& host) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    std::string run;  // host bytes without a held form, waiting for their escape
    auto flush = [&] {
        if (run.empty()) return;
        out += NameEscape;
        for (char c : run) {
            const auto b = static_cast<unsigned char>(c);
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        out += ';';
        run.clear();
    };
    for (size_t i = 0; i < host.size();) {
        const auto b = static_cast<unsigned char>(host[i]);
        if (b < 0x80) {
            if (escapedAscii(b)) {
                run += host[i];
            } else {
                flush();
                out += host[i];
            }
            ++i;
            continue;
        }
        size_t next = i;
        char32_t u = 0;
        unsigned char held = 0;
        if (!decodeUtf8Strict(host, next, u)) {
            run += host[i++];  // a byte that is not UTF-8
            continue;
        }
        // Characters the code page shows in its control range (smileys, arrows, the
        // house) would be controls in a name; the stand-in never stands for itself.
        if (textfile::unicodeToHeld(u, held) && held >= 0x80 && held != static_cast<unsigned char>(NameEscape)) {
            flush();
            out += char(held);
        } else {
            run.append(host, i, next - i);
        }
        i = next;
    }
    flush();
    return out;
}

std::string hostName(const std::string& held) {
    std::string out;
    std::string bytes;
    for (size_t i = 0; i < held.size();) {
        const auto c = static_cast<unsigned char>(held[i]);
        if (held[i] == NameEscape && readEscape(held, i, bytes)) {
            out += bytes;
            continue;
        }
        if (c < 0x80)
            out += held[i];
        else
            appendUtf8(out, textfile::heldToUnicode(c));
        ++i;
    }
    return out;
}

std::string heldPath(const std::string& text) {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && std::string_view("/\\:*?").find(text[i]) == std::string_view::npos) continue;
        out += heldName(text.substr(start, i - start));
        if (i < text.size()) out += text[i];
        start = i + 1;
    }
    return out;
}

// ---- paths ----

std::string fexpand(const std::string& input) {
    std::string p = input;
    std::replace(p.begin(), p.end(), '/', '\\');
    int d = disk.currentDriveIndex;
    if (hasDrivePrefix(p)) {
        d = std::toupper(static_cast<unsigned char>(p[0])) - 'A';
        p = p.substr(2);
    }
    std::vector<std::string> parts;
    if (p.empty() || p[0] != '\\') parts = components(disk.drives[d].dir);
    for (const auto& c : components(p)) {
        if (c == ".") continue;
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(c);
    }
    std::string out = std::string(1, char('A' + d)) + ":";
    if (parts.empty()) out += "\\";
    for (const auto& c : parts) out += "\\" + c;
    // Never cut: a cut path names another file. One too long stays too long, and every
    // operation on it is refused.
    return out;
}

bool pathFits(const std::string& path) { return fexpand(path).size() <= size_t(MaxPath); }

std::string shortenedPath(const std::string& path, size_t width) {
    if (path.size() <= width || width < 8) return path;
    // The drive and the first folders, then the end, where the name is.
    const size_t head = width / 3;
    const size_t tail = width - head - 3;
    return path.substr(0, head) + "..." + path.substr(path.size() - tail);
}

void fsplit(const std::string& path, std::string& dir, std::string& name, std::string& ext) {
    size_t cut = path.find_last_of("\\/:");
    dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
    std::string rest = cut == std::string::npos ? path : path.substr(cut + 1);
    size_t dot = rest.find_last_of('.');
    if (rest == "." || rest == ".." || dot == std::string::npos || dot == 0) {
        name = rest;
        ext.clear();
    } else {
        name = rest.substr(0, dot);
        ext = rest.substr(dot);
    }
}

uint16_t hostPath(const std::string& path, std::string& host) { return toHost(fexpand(path), host); }

bool dosPathForHost(const std::string& hostPathIn, std::string& dosPath) {
    int best = -1;
    for (int d = 0; d < 26; ++d) {
        if (!disk.drives[d].mapped || !within(disk.drives[d].root, hostPathIn)) continue;
        if (best < 0 || disk.drives[d].root.size() > disk.drives[best].root.size()) best = d;
    }
    if (best < 0) return false;
    const std::string& root = disk.drives[best].root;
    std::string rest = root == "/" ? hostPathIn : hostPathIn.substr(root.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    std::string out = std::string(1, char('A' + best)) + ":";
    for (const auto& c : components(rest)) out += "\\" + heldName(c);
    if (out.size() == 2) out += "\\";
    dosPath = out;
    return true;
}
}  // namespace platform::dos
