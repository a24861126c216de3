/*
 * Converts between a file's bytes, held code-page text and the host's UTF-8 text. heldToUnicode
 * fixes the held-byte-to-character direction, and heldTable inverts it once, so both directions
 * agree. utf8ToHeld decides whether a file can be held as text at all, and appendHeldAsUtf8 writes
 * held text back. bytesToHeld, bytesToHostText, heldToHostText and hostTextToHeld carry text
 * between byte-edited files, held text and the host clipboard.
 */
#include "platform/text_file.h"

#include <array>
#include <cstdint>

#include "platform/code_page.h"
#include "platform/utf8.h"

namespace platform::textfile {

namespace {

// The highest code point of a code-page character (the eighth note at 0x0E).
constexpr char32_t highestHeld = 0x266B;

// The four controls that keep their own meaning in held text; every other control byte stands for
// its screen glyph.
bool isTextControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Code point -> held byte + 1 (0: none), built once from heldToUnicode so that the two
// directions can never disagree. A table, not a search: loading a file looks up every
// character.
const std::array<uint16_t, highestHeld + 1>& heldTable() {
    // Built on the first call only (a function-local static). Each entry stores the byte plus 1,
    // so 0 can mean "no byte"; byte 0 maps to U+0000 and is stored as 1.
    static const auto table = [] {
        std::array<uint16_t, highestHeld + 1> t{};
        for (unsigned c = 0; c < 256; ++c) {
            const char32_t u = heldToUnicode(static_cast<unsigned char>(c));
            if (u <= highestHeld) t[u] = static_cast<uint16_t>(c + 1);
        }
        return t;
    }();
    return table;
}

}  // namespace

char32_t heldToUnicode(unsigned char c) {
    // NUL and the four text controls stand for themselves; every other byte, the other control
    // positions included, is its code-page glyph.
    if (c == 0 || isTextControl(c)) return c;
    return cp437ToUnicode(c);
}

bool unicodeToHeld(char32_t u, unsigned char& c) {
    if (u > highestHeld) return false;
    const uint16_t entry = heldTable()[u];
    if (entry == 0) return false;
    c = static_cast<unsigned char>(entry - 1);
    return true;
}

bool utf8ToHeld(std::string_view file, std::string& held, bool& hasByteOrderMark) {
    // A leading byte order mark is noted and stripped, so held text never contains it.
    hasByteOrderMark = file.substr(0, byteOrderMark.size()) == byteOrderMark;
    if (hasByteOrderMark) file.remove_prefix(byteOrderMark.size());
    held.clear();
    held.reserve(file.size());
    const auto& table = heldTable();
    for (size_t i = 0; i < file.size();) {
        const auto b = static_cast<unsigned char>(file[i]);
        if (b < 0x80) {
            // Plain ASCII; NUL and the other controls make the file one of bytes.
            if ((b < 0x20 && !isTextControl(b)) || b == 0x7F) return false;
            held += static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t u = 0;
        // On success the loop relies on i having moved past the sequence. A character such as a
        // glyph the code page places below 0x20 yields a held byte in the control range, even
        // though the file had no raw control.
        if (!decodeUtf8Strict(file, i, u) || u > highestHeld || table[u] == 0) return false;
        held += static_cast<char>(table[u] - 1);
    }
    return true;
}

void appendHeldAsUtf8(std::string& out, std::string_view held) {
    for (char ch : held) {
        const auto c = static_cast<unsigned char>(ch);
        // Printable ASCII, NUL and the text controls go out as raw bytes; other controls, 0x7F and
        // every high byte go out as the UTF-8 of their glyph, which is the form utf8ToHeld reads
        // back.
        if (c < 0x80 && (c >= 0x20 || c == 0 || isTextControl(c)) && c != 0x7F)
            out += ch;
        else
            appendUtf8(out, heldToUnicode(c));
    }
}

std::string heldToUtf8(std::string_view held) {
    std::string out;
    // Room for one extra byte per four characters, since glyphs above ASCII take several UTF-8
    // bytes.
    out.reserve(held.size() + held.size() / 4);
    appendHeldAsUtf8(out, held);
    return out;
}

std::string bytesToHeld(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t start = i;
        char32_t u = 0;
        unsigned char c = 0;
        // Only high bytes are tried as UTF-8, and only sequences whose character has a held byte
        // are collapsed to it.
        if (static_cast<unsigned char>(bytes[i]) >= 0x80 && decodeUtf8Strict(bytes, i, u) && unicodeToHeld(u, c)) {
            out += static_cast<char>(c);
        } else {
            out += bytes[start];
            // Restarting just after the failed lead byte keeps a malformed or unmappable sequence
            // from swallowing the bytes after it.
            i = start + 1;
        }
    }
    return out;
}

std::string bytesToHostText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const size_t start = i;
        char32_t u = 0;
        if (b == 0) {
            out += ' ';
            ++i;
        } else if (b < 0x80) {
            out += bytes[i++];
        } else if (decodeUtf8Strict(bytes, i, u)) {
            out.append(bytes.substr(start, i - start));
        } else {
            appendUtf8(out, heldToUnicode(b));
            i = start + 1;
        }
    }
    return out;
}

std::string heldToHostText(std::string_view held) {
    std::string out = heldToUtf8(held);
    // NUL survives heldToUtf8 as a raw byte. Multi-byte UTF-8 never contains a zero byte, so
    // replacing zero bytes touches only NULs.
    for (char& c : out)
        if (c == '\0') c = ' ';
    return out;
}

std::string hostTextToHeld(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        char32_t u = 0;
        unsigned char c = 0;
        if (decodeUtf8Strict(utf8, i, u)) {
            out += unicodeToHeld(u, c) && c != 0 ? static_cast<char>(c) : heldStandIn;
        } else {
            out += heldStandIn;
            i = start + 1;
        }
    }
    return out;
}

}  // namespace platform::textfile
