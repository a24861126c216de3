// Owned strings: heap strings of a length byte followed by up to 255
// characters (no terminator), as menus, titles and string collections keep
// them. None (nullptr) stands for the empty string everywhere.
//
// Zero-terminated heap strings (ZStringCollection's items, a stream's
// strRead) are plain char arrays on the same heap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

using OwnedString = uint8_t*;

// A heap copy of s (cut to 255 characters), or none for an empty s.
OwnedString makeString(std::string_view s);
// Gives the string's length + 1 bytes back; accepts none.
void freeString(OwnedString s);

// The characters of an owned string; empty for none.
inline std::string_view stringView(const uint8_t* s) {
    return s == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(s + 1), s[0]);
}
inline std::string toString(const uint8_t* s) { return std::string(stringView(s)); }

// A zero-terminated heap copy of s, or none for an empty s.
char* makeZString(std::string_view s);
// Gives a zero-terminated heap string back; accepts none.
void freeZString(char* s);

}  // namespace ks
