#include "demo/real48.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ks {

namespace {

constexpr int exponentBias = 129;
constexpr int fractionBits = 39;
constexpr uint64_t fractionMask = (uint64_t(1) << fractionBits) - 1;

SixByteReal pack(bool negative, int exponent, uint64_t fraction) {
    SixByteReal r;
    r.bytes[0] = static_cast<uint8_t>(exponent);
    for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
    if (negative) r.bytes[5] |= 0x80;
    return r;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

SixByteReal toSixByteReal(long double value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return pack(false, 255, fractionMask);
    if (std::isinf(value)) return pack(negative, 255, fractionMask);
    if (value == 0) return SixByteReal{};

    // value = m x 2^e with 0.5 <= m < 1, so the leading 1 stands for 2^(e - 1).
    int e = 0;
    const long double m = std::frexp(std::fabs(value), &e);
    int exponent = e - 1 + exponentBias;
    // 1 + fraction / 2^39 = 2m: scale the 40 significant bits to an integer and round.
    uint64_t mantissa = static_cast<uint64_t>(std::llround(std::ldexp(m, fractionBits + 1)));
    if (mantissa >> (fractionBits + 1)) {  // rounding carried into a new leading bit
        mantissa >>= 1;
        ++exponent;
    }
    if (exponent <= 0) return SixByteReal{};
    if (exponent > 255) return pack(negative, 255, fractionMask);
    return pack(negative, exponent, mantissa & fractionMask);
}

double fromSixByteReal(const SixByteReal& r) {
    if (r.bytes[0] == 0) return 0.0;
    uint64_t fraction = 0;
    for (int i = 0; i < 5; ++i) fraction |= uint64_t(r.bytes[1 + i]) << (8 * i);
    const bool negative = (fraction >> 39) & 1;
    fraction &= fractionMask;
    const double magnitude = std::ldexp(static_cast<double>(fraction | (uint64_t(1) << fractionBits)),
                                        r.bytes[0] - exponentBias - fractionBits);
    return negative ? -magnitude : magnitude;
}

std::string realToFixedText(long double value, int decimals) {
    if (!std::isfinite(value)) return std::string();
    if (decimals < 0) decimals = 0;
    const int length = std::snprintf(nullptr, 0, "%.*Lf", decimals, value);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*Lf", decimals, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

namespace {

// The end of the number that starts at i: digits with a decimal point and, after at
// least one digit, an exponent; `digits` tells whether there was a digit.
size_t numberEnd(std::string_view text, size_t i, bool& digits) {
    digits = false;
    while (i < text.size() && isDigit(text[i])) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, digits = true;
    }
    if (digits && i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

// The value of an unsigned number, read without regard to the locale. Too large gives
// the largest value, too small zero.
long double numberValue(const char* first, const char* last) {
    long double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc::result_out_of_range) return value;
    int exponentSign = 0;
    for (const char* p = first; p != last; ++p)
        if (*p == 'e' || *p == 'E') exponentSign = (p + 1 != last && p[1] == '-') ? -1 : 1;
    return exponentSign < 0 ? 0 : std::numeric_limits<long double>::max();
}

}  // namespace

long double textToReal(std::string_view text, int& errorPosition) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t numberStart = i;

    bool digits = false;
    i = numberEnd(text, i, digits);
    if (!digits) {
        errorPosition = static_cast<int>(numberStart < text.size() ? numberStart : text.size()) + 1;
        if (text.empty()) errorPosition = 1;
        return 0;
    }
    errorPosition = i == text.size() ? 0 : static_cast<int>(i) + 1;

    // from_chars reads without a leading '+'.
    const long double value = numberValue(text.data() + numberStart, text.data() + i);
    return text[start] == '-' ? -value : value;
}

}  // namespace ks
