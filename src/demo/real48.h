// The 6-byte real: the number format in which the calculator keeps its operand on a
// stream, with its conversions to and from the host's reals and the text conversions the
// calculator uses (fixed-point text out, decimal reading in). The text conversions work
// in long double, which gives back every decimal of up to 18 significant digits.
//
// Layout: byte 0 is the exponent with a bias of 129 (0 means the value 0); bytes 1 to 5
// hold a 39-bit fraction, least significant byte first, and bit 7 of byte 5 is the
// sign. The value is (-1)^sign x (1 + fraction / 2^39) x 2^(exponent - 129).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

struct SixByteReal {
    std::array<uint8_t, 6> bytes{};

    bool operator==(const SixByteReal&) const = default;
};

// The nearest 6-byte real (fraction rounded to nearest, ties away from zero). Zero, and
// magnitudes below the smallest normal value 2^-128, give all-zero bytes; magnitudes too
// large for the format, infinities and NaN give the largest value of their sign.
SixByteReal toSixByteReal(long double value);
// The exact value of the 6-byte real (every 6-byte real is exactly a double).
double fromSixByteReal(const SixByteReal& r);

// Fixed-point text with exactly `decimals` digits after the point (none and no point for
// 0), no exponent, no leading blanks and '-' before a negative value (also for a
// negative value that rounds to zero). The value is rounded to the last decimal shown and
// to nothing else: 999999999999999.625 keeps its fifteen integer digits. A non-finite
// value gives an empty text.
std::string realToFixedText(long double value, int decimals);

// Decimal reading: leading blanks, an optional sign, digits with an optional decimal
// point, an optional exponent (E or e, optional sign, digits). errorPosition is 0 when
// the whole text was a number, else the 1-based position of the first character that
// does not belong to it; the result is then the value of the part before it (0 when no
// digit was read). A value too large for a long double reads as the largest one.
long double textToReal(std::string_view text, int& errorPosition);

}  // namespace ks
