// formatText: builds a text from a format with "%" specifiers and a list of parameters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ks {

// One entry of a parameter list: a signed 32-bit number (a character is a number whose
// low byte is the character) or a string. A null string pointer is the empty string.
class FormatParam {
public:
    constexpr FormatParam() = default;
    constexpr FormatParam(int32_t number) : number_(number) {}
    constexpr FormatParam(std::string_view text) : text_(text), isText_(true) {}
    constexpr FormatParam(const char* text)
        : text_(text ? std::string_view(text) : std::string_view()), isText_(true) {}
    FormatParam(const std::string& text) : text_(text), isText_(true) {}

    // The entry read as a number (0 for a string) or as a string (empty for a number).
    constexpr int32_t number() const { return isText_ ? 0 : number_; }
    constexpr std::string_view text() const { return isText_ ? text_ : std::string_view(); }
    constexpr bool isText() const { return isText_; }

private:
    int32_t number_ = 0;
    std::string_view text_;
    bool isText_ = false;
};

// Longest text a length-prefixed string holds.
constexpr size_t maxFormattedLength = 255;

// Copies the format to the result, replacing each specifier
//   %[0][-][width](c|s|d|x|#)
// by the next parameter: c a character, s a string, d a signed decimal, x an unsigned
// upper-case hexadecimal number; "#" makes the width the number of the next parameter
// to use. "%%" gives "%". A field shorter than the width is filled (with blanks, or
// zeros after "0") on the left, or on the right after "-"; a longer one is cut to the
// width, keeping its last characters, or its first ones after "-". The result stops at
// 255 characters; entries beyond the end of the list read as 0.
std::string formatText(std::string_view format, std::span<const FormatParam> params);

}  // namespace ks
