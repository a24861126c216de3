/*
 * Expands a printf-like format into at most maxFormattedLength characters, reading the format once
 * and taking parameters in order through a running index that "%n#" can reset. Each specifier is
 * parsed into fill, side and width, converted into a field, then padded or cut to the width and
 * appended in whatever room is left.
 */
#include "driver/format_text.h"

#include <cstdio>

namespace ks {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string formatText(std::string_view format, std::span<const FormatParam> params) {
    std::string result;
    size_t position = 0;  // the next parameter entry
    // Past the end of the list a default entry is read, which gives 0 as a number and an empty
    // text.
    auto entry = [&]() -> FormatParam { return position < params.size() ? params[position] : FormatParam(); };
    auto append = [&](std::string_view s) {
        // Never negative: the loop stops once the result reaches the limit, and append itself
        // fills only up to it.
        const size_t room = maxFormattedLength - result.size();
        result.append(s.substr(0, room));
    };

    size_t i = 0;
    while (i < format.size() && result.size() < maxFormattedLength) {
        const char c = format[i++];
        if (c != '%') {
            result.push_back(c);
            continue;
        }
        if (i >= format.size()) break;  // a lone "%" at the end ends the text
        if (format[i] == '%') {
            result.push_back('%');
            ++i;
            continue;
        }

        char fill = ' ';
        bool left = false;
        if (format[i] == '0') {
            fill = '0';  // the "0" is also the first digit of the width
        } else if (format[i] == '-') {
            left = true;
            ++i;
        }
        unsigned width = 0;
        while (i < format.size() && isDigit(format[i])) {
            // The width is kept within 0-255 after each digit, so "%300d" gives 3, then 30, then
            // 300 & 0xFF = 44.
            width = (width * 10 + static_cast<unsigned>(format[i] - '0')) & 0xFF;
            ++i;
        }
        if (i >= format.size()) break;
        const char conv = format[i++];
        if (conv == '#') {
            // The width is a zero-based index: "%2#" makes the next specifier read params[2], and
            // a bare "%#" goes back to params[0].
            position = width;
            continue;
        }

        std::string field;
        const FormatParam p = entry();
        switch (conv) {
            case 'c':
            case 'C': field.push_back(static_cast<char>(p.number() & 0xFF)); break;
            case 's':
            case 'S': field.assign(p.text()); break;
            case 'd':
            case 'D': field = std::to_string(static_cast<long long>(p.number())); break;
            case 'x':
            case 'X': {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(p.number()));
                field = buf;
                break;
            }
            default: break;  // an unknown letter uses up its entry and shows nothing
        }
        ++position;

        if (width != 0) {
            if (field.size() < width) {
                if (left)
                    field.append(width - field.size(), fill);
                else
                    field.insert(0, width - field.size(), fill);
            } else if (field.size() > width) {
                // With "%3d" and 12345 the field becomes "345"; with "%-3s" and "abcdef" it
                // becomes "abc".
                field = left ? field.substr(0, width) : field.substr(field.size() - width);
            }
        }
        append(field);
    }
    return result;
}

}  // namespace ks
