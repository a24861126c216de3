// UTF-8 encoding and decoding for the few places where host text meets the
// program's code page 437 text (script files, text dumps, the host clipboard).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Decodes one UTF-8 character at s[i] and moves i past it; a malformed or cut
// sequence gives U+FFFD.
inline char32_t decodeUtf8(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    const int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t u = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        u = u << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return u;
}

// Decodes one well-formed UTF-8 character at s[i] into u and moves i past it; false
// (i unchanged) for anything else: a cut or stray sequence, an overlong form, a
// surrogate or a value above U+10FFFF.
inline bool decodeUtf8Strict(std::string_view s, size_t& i, char32_t& u) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        u = b;
        ++i;
        return true;
    }
    int extra = 0;
    char32_t least = 0;  // the smallest value that needs this many bytes
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3, least = 0x10000;
    } else {
        return false;
    }
    if (s.size() - i <= size_t(extra)) return false;
    char32_t v = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return false;
        v = v << 6 | (c & 0x3F);
    }
    if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    u = v;
    i += size_t(extra) + 1;
    return true;
}

inline void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

}  // namespace platform
