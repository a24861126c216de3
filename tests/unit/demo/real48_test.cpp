// The 6-byte real and the text conversions of the calculator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "demo/real48.h"

namespace ks {
namespace {

SixByteReal bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
    return SixByteReal{{b0, b1, b2, b3, b4, b5}};
}

TEST(SixByteReal, KnownEncodings) {
    struct Case {
        double value;
        SixByteReal form;
    };
    const Case cases[] = {
        {100.0, bytes(0x87, 0, 0, 0, 0, 0x48)}, {1.0, bytes(0x81, 0, 0, 0, 0, 0)},
        {-1.0, bytes(0x81, 0, 0, 0, 0, 0x80)},  {0.5, bytes(0x80, 0, 0, 0, 0, 0)},
        {3.0, bytes(0x82, 0, 0, 0, 0, 0x40)},   {-2.5, bytes(0x82, 0, 0, 0, 0, 0xA0)},
        {0.0, bytes(0, 0, 0, 0, 0, 0)},         {1.0 + std::ldexp(1.0, -39), bytes(0x81, 1, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toSixByteReal(c.value), c.form) << c.value;
        EXPECT_EQ(fromSixByteReal(c.form), c.value) << c.value;
    }
    EXPECT_EQ(toSixByteReal(-0.0), bytes(0, 0, 0, 0, 0, 0));
}

TEST(SixByteReal, RoundTripsWithinFortyBits) {
    // Values with at most 40 significant bits come back exactly; others to the nearest
    // 6-byte real, within half a unit of the fortieth bit.
    for (double v : {123.25, -98765.5, 1099511627775.0, 0.125, std::ldexp(3.0, -70), -std::ldexp(5.0, 100)})
        EXPECT_EQ(fromSixByteReal(toSixByteReal(v)), v) << v;
    for (double v : {1.0 / 3.0, 0.1, -2.0 / 7.0, 123456789.123456789, 1e-35, 3.3e37}) {
        const double back = fromSixByteReal(toSixByteReal(v));
        EXPECT_LE(std::fabs(back - v), std::fabs(v) * std::ldexp(1.0, -40)) << v;
    }
    // Rounding up carries into the exponent: just below 2 becomes 2.
    EXPECT_EQ(fromSixByteReal(toSixByteReal(2.0 - std::ldexp(1.0, -45))), 2.0);
}

TEST(SixByteReal, RangeLimits) {
    // The smallest value is 2^-128; below it the format holds zero.
    EXPECT_EQ(fromSixByteReal(toSixByteReal(std::ldexp(1.0, -128))), std::ldexp(1.0, -128));
    EXPECT_EQ(toSixByteReal(std::ldexp(1.0, -129)), bytes(0, 0, 0, 0, 0, 0));
    // Too large, infinite and undefined values become the largest of their sign.
    const SixByteReal largest = bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F);
    EXPECT_EQ(toSixByteReal(std::ldexp(1.0, 127)), largest);
    EXPECT_EQ(toSixByteReal(std::numeric_limits<double>::infinity()), largest);
    EXPECT_EQ(toSixByteReal(-std::numeric_limits<double>::infinity()), bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(toSixByteReal(std::nan("")), largest);
    EXPECT_NEAR(fromSixByteReal(largest), std::ldexp(1.0, 127), std::ldexp(1.0, 88));
}

TEST(RealText, FixedPointText) {
    EXPECT_EQ(realToFixedText(5.0, 10), "5.0000000000");
    EXPECT_EQ(realToFixedText(-5.0, 10), "-5.0000000000");
    EXPECT_EQ(realToFixedText(1.0 / 3.0, 10), "0.3333333333");
    EXPECT_EQ(realToFixedText(2.0 / 3.0, 10), "0.6666666667");
    EXPECT_EQ(realToFixedText(0.0, 10), "0.0000000000");
    EXPECT_EQ(realToFixedText(100.0, 0), "100");
    EXPECT_EQ(realToFixedText(1e20, 10), "100000000000000000000.0000000000");
    // Rounded at the last decimal only: the integer digits stay as they are.
    EXPECT_EQ(realToFixedText(999999999999999.625L, 10), "999999999999999.6250000000");
    EXPECT_EQ(realToFixedText(123456789012345.5L, 10), "123456789012345.5000000000");
    // Reals wider than a double keep its noise out of the ten decimals.
    EXPECT_EQ(realToFixedText(7859.758L * 1208.5L, 10), "9498517.5430000000");
    EXPECT_EQ(realToFixedText(-1e-13L, 10), "-0.0000000000");
    EXPECT_EQ(realToFixedText(std::numeric_limits<double>::infinity(), 10), "");
    EXPECT_EQ(realToFixedText(std::nan(""), 10), "");
}

TEST(RealText, DecimalReading) {
    struct Case {
        const char* text;
        long double value;
        int errorPosition;
    };
    const Case cases[] = {
        {" 12.5", 12.5L, 0}, {"-3", -3.0L, 0},     {"0.", 0.0L, 0},
        {".5", 0.5L, 0},     {"-0.25", -0.25L, 0}, {"1.5E3", 1500, 0},
        {"2e-2", 0.02L, 0},  {"+7", 7, 0},         {"123456789012345", 123456789012345.0L, 0},
        {"Error", 0.0L, 1},  {" Error", 0.0L, 2},  {"12a", 12.0L, 3},
        {"", 0.0L, 1},       {"1.2.3", 1.2L, 4},   {"5e", 5.0L, 2},
        {"-", 0.0L, 2},      {"0.1", 0.1L, 0},     {"1e5000", std::numeric_limits<long double>::max(), 0},
    };
    for (const Case& c : cases) {
        int pos = -1;
        EXPECT_EQ(textToReal(c.text, pos), c.value) << c.text;
        EXPECT_EQ(pos, c.errorPosition) << c.text;
    }
}

}  // namespace
}  // namespace ks
