// The generated glyph tables against the console font files they come from.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace {

// A minimal reader of PSF version 1 files with their Unicode tables, written apart from
// the converter so that both have to agree with the files.
struct Psf {
    // Rows per glyph, taken from header byte 3; each row is one byte, so glyphs are 8 pixels wide.
    int height = 0;
    int count = 0;
    std::vector<uint8_t> data;
    std::vector<std::vector<uint16_t>> unicode;

    // Glyph bitmaps follow the 4-byte header back to back, height bytes each; with height 16,
    // glyph 0x41 starts at 4 + 65 * 16 = 1044.
    const uint8_t* glyph(int g) const { return data.data() + 4 + g * height; }
    // Linear search through every glyph's Unicode list. It returns the first glyph that lists u,
    // and -1 when none does, which is also the result for a file without a Unicode table, since
    // every list stays empty.
    int glyphFor(uint16_t u) const {
        for (int g = 0; g < count; ++g)
            for (uint16_t v : unicode[g])
                if (v == u) return g;
        return -1;
    }
};

Psf load(const std::string& name) {
    Psf f;
    std::string path = std::string(KESTREL_CONSOLEFONTS_DIR) + "/" + name + ".psf.gz";
    gzFile gz = gzopen(path.c_str(), "rb");
    EXPECT_NE(gz, nullptr) << path;
    // Returning here keeps the header reads below from indexing an empty buffer; the failed EXPECT
    // above already marks the test.
    if (!gz) return f;
    uint8_t buf[4096];
    // Collects the whole decompressed file in 4096-byte chunks, stopping when gzread returns 0 at
    // the end or a negative value on error.
    int n;
    while ((n = gzread(gz, buf, sizeof buf)) > 0) f.data.insert(f.data.end(), buf, buf + n);
    gzclose(gz);
    // 0x36 0x04 is the PSF1 magic number.
    EXPECT_EQ(f.data[0], 0x36);
    EXPECT_EQ(f.data[1], 0x04);
    f.height = f.data[3];
    // Bit 0 of the mode byte selects 512 glyphs instead of 256.
    f.count = (f.data[2] & 1) ? 512 : 256;
    f.unicode.resize(f.count);
    // Bit 1 of the mode byte means a Unicode table follows the glyphs: for each glyph in order,
    // little-endian 16-bit values ended by 0xFFFF.
    if (f.data[2] & 2) {
        size_t p = 4 + size_t(f.count) * f.height;
        for (int g = 0; g < f.count; ++g) {
            for (;;) {
                uint16_t u = uint16_t(f.data[p] | f.data[p + 1] << 8);
                p += 2;
                if (u == 0xFFFF) break;
                f.unicode[g].push_back(u);
            }
        }
    }
    return f;
}

// The generated tables have no header; character c occupies bytes c * height up to (c + 1) *
// height, so 'A' at height 16 is bytes 1040 to 1055.
std::vector<uint8_t> tableGlyph(const uint8_t* table, int height, int c) {
    return {table + c * height, table + (c + 1) * height};
}
std::vector<uint8_t> fileGlyph(const Psf& f, int g) { return {f.glyph(g), f.glyph(g) + f.height}; }

TEST(Fonts, SixteenRowsAreDefault8x16Unchanged) {
    Psf f = load("default8x16");
    ASSERT_EQ(f.height, 16);
    // Samples span a control character, a letter, upper-half characters and the last position.
    for (int c : {0x01, 0x41, 0x9B, 0xC9, 0xDB, 0xFF})
        EXPECT_EQ(tableGlyph(platform::fonts::font8x16, 16, c), fileGlyph(f, c)) << std::hex << c;
    // The package maps these positions to code page 437's characters.
    EXPECT_EQ(f.unicode[0x9B], std::vector<uint16_t>{0x00A2});
    EXPECT_EQ(f.unicode[0xC9], std::vector<uint16_t>{0x2554});
}

// One size of the small fonts: the cp865 font file, the Unicode font supplying the replacement
// glyphs, the row count, and the generated table under test.
struct SmallFont {
    const char* base;
    const char* patch;
    int height;
    const uint8_t* table;
};

class SmallFonts : public testing::TestWithParam<SmallFont> {};

TEST_P(SmallFonts, CodePage865BaseWith437Patches) {
    const SmallFont& s = GetParam();
    // Both files must have the table's height, or comparing glyph byte ranges would be
    // meaningless.
    Psf base = load(s.base), uni = load(s.patch);
    ASSERT_EQ(base.height, s.height);
    ASSERT_EQ(uni.height, s.height);
    // The double-line corner comes from the cp865 font as it stands.
    EXPECT_EQ(tableGlyph(s.table, s.height, 0xC9), fileGlyph(base, 0xC9));
    EXPECT_EQ(tableGlyph(s.table, s.height, 'A'), fileGlyph(base, 'A'));
    // Cent, yen and the right guillemet come from the Unicode font.
    const struct {
        int code;
        uint16_t unicode;
    } patched[] = {{0x9B, 0x00A2}, {0x9D, 0x00A5}, {0xAF, 0x00BB}};
    // The table glyph must equal the Unicode font's glyph and differ from the cp865 glyph at the
    // same position, so an unpatched table fails even if the two fonts happened to be similar
    // elsewhere.
    for (auto p : patched) {
        int g = uni.glyphFor(p.unicode);
        // Stops the test when the Unicode font lacks the character, since fileGlyph(uni, -1) would
        // read before the glyph data.
        ASSERT_GE(g, 0);
        EXPECT_EQ(tableGlyph(s.table, s.height, p.code), fileGlyph(uni, g)) << std::hex << p.code;
        EXPECT_NE(tableGlyph(s.table, s.height, p.code), fileGlyph(base, p.code)) << "cp865 glyph left in place";
    }
}

// Runs the patch test once for the 14-row table and once for the 8-row table.
INSTANTIATE_TEST_SUITE_P(Fonts, SmallFonts,
                         testing::Values(SmallFont{"cp865-8x14", "Uni2-VGA14", 14, platform::fonts::font8x14},
                                         SmallFont{"cp865-8x8", "Uni2-VGA8", 8, platform::fonts::font8x8}));

// Only 16, 14 and 8 rows have tables; any other height such as 12 gives null.
TEST(Fonts, TableForHeight) {
    EXPECT_EQ(platform::fonts::fontForHeight(16), platform::fonts::font8x16);
    EXPECT_EQ(platform::fonts::fontForHeight(14), platform::fonts::font8x14);
    EXPECT_EQ(platform::fonts::fontForHeight(8), platform::fonts::font8x8);
    EXPECT_EQ(platform::fonts::fontForHeight(12), nullptr);
}

}  // namespace
