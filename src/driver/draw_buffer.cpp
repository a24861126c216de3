/*
 * Fills cell buffers for views and writes raw text to standard output. Each routine that takes a
 * span cuts its work to that span's length, through fit or a bound check.
 */
#include "driver/draw_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace ks {

namespace {
size_t fit(std::span<Cell> dest, size_t count) { return std::min(count, dest.size()); }
}  // namespace

void copyToCells(std::span<Cell> dest, const uint8_t* src, uint8_t attr, size_t count) {
    count = fit(dest, count);
    if (attr != 0) {
        for (size_t i = 0; i < count; ++i) dest[i] = makeCell(src[i], attr);
    } else {
        // With attr 0, the high (attribute) byte of each cell is kept and only the character is
        // replaced.
        for (size_t i = 0; i < count; ++i) dest[i] = static_cast<Cell>((dest[i] & 0xFF00) | src[i]);
    }
}

void fillCells(std::span<Cell> dest, uint8_t ch, uint8_t attr, size_t count) {
    count = fit(dest, count);
    if (ch == 0) {
        // With ch 0, the character byte is kept and only the attribute is set.
        for (size_t i = 0; i < count; ++i) dest[i] = static_cast<Cell>((dest[i] & 0x00FF) | (attr << 8));
    } else if (attr == 0) {
        for (size_t i = 0; i < count; ++i) dest[i] = static_cast<Cell>((dest[i] & 0xFF00) | ch);
    } else {
        std::fill_n(dest.begin(), count, makeCell(ch, attr));
    }
}

void putText(std::span<Cell> dest, std::string_view text, uint8_t attr) {
    copyToCells(dest, reinterpret_cast<const uint8_t*>(text.data()), attr, text.size());
}

void putHotText(std::span<Cell> dest, std::string_view text, uint16_t attrs) {
    // For "~Y~es", the first "~" switches to the highlight, so Y is highlighted; the second
    // switches back, so "es" is normal. Three cells are written.
    uint8_t current = static_cast<uint8_t>(attrs & 0xFF);
    uint8_t other = static_cast<uint8_t>(attrs >> 8);
    size_t at = 0;
    for (char c : text) {
        if (c == '~') {
            std::swap(current, other);
        } else {
            // Stops once dest is full; the remaining characters are not read.
            if (at >= dest.size()) break;
            dest[at++] = makeCell(static_cast<uint8_t>(c), current);
        }
    }
}

int hotTextLength(std::string_view text) {
    // For "~Y~es", this is 5 minus 2 tildes, giving 3.
    return static_cast<int>(text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), '~')));
}

void fillWords(std::span<uint16_t> words, size_t count, uint16_t value) {
    std::fill_n(words.begin(), std::min(count, words.size()), value);
}

void writeConsole(std::string_view text) {
    std::fflush(stdout);  // keep the order with anything written through stdio
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            // An interrupted write is retried; any other error drops the rest without reporting
            // it.
            if (errno == EINTR) continue;
            return;
        }
        // A partial write advances past the bytes taken, and the loop writes the remainder.
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace ks
