// The graphics library's text: the 8 x 8 bitmap font and the stroked fonts, with
// justification boxes, directions and sizes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/stroked_font.h"

namespace dp = platform::display;
namespace gr = platform::graphics;
namespace tj = platform::graphics::TextJustify;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The bounds start inverted, with left and top huge and right and bottom at -1, so the first pixel
// sets every side; an empty set of pixels leaves the box inverted.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};

class GraphicsText : public testing::Test {
protected:
    // Each test starts on the VGA adapter with the EGA/VGA driver registered and the graph opened
    // in VgaHi mode; if registration or initialisation fails, the test stops before anything is
    // drawn.
    void SetUp() override {
        dp::setAdapter(dp::Adapter::Vga);
        ASSERT_GE(gr::RegisterDriver(gr::egaVgaDriver), 0);
        int driver = gr::GraphDriver::Vga, mode = gr::GraphMode::VgaHi;
        gr::InitGraph(driver, mode, "");
        ASSERT_EQ(gr::GraphResult(), gr::GraphError::Ok);
    }
    void TearDown() override { gr::CloseGraph(); }
    // Scans every row of the display and keeps each non-zero pixel as an (x, y) pair, so whole
    // drawings compare exactly as sets.
    static Pixels lit() {
        Pixels p;
        for (int y = 0; y < dp::height(); ++y)
            for (int x = 0; x < dp::width(); ++x)
                if (dp::row(y)[x] != 0) p.insert({x, y});
        return p;
    }
    static Box bounds(const Pixels& p) {
        Box b;
        for (auto [x, y] : p) {
            b.left = std::min(b.left, x), b.right = std::max(b.right, x);
            b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
        return b;
    }
    // Clears the device first, so the result holds only this text's pixels, drawn with the current
    // style and justification.
    static Pixels draw(int x, int y, const std::string& text) {
        gr::ClearDevice();
        gr::OutTextXY(x, y, text);
        return lit();
    }
};

TEST_F(GraphicsText, BitmapTextFillsExactlyItsJustificationBox) {
    // Two full blocks (code page 437's 0xDB) light every pixel of the text's box.
    const std::string blocks = "\xDB\xDB";
    for (int direction : {gr::TextDirection::HorizDir, gr::TextDirection::VertDir}) {
        gr::SetTextStyle(gr::Font::DefaultFont, direction, 2);
        // At size 2 each 8 x 8 glyph becomes 16 x 16, so two glyphs span 32 along the text;
        // vertical text turns that run up the screen and swaps the screen extents, while TextWidth
        // and TextHeight stay 32 and 16 in both directions.
        const int w = direction == gr::TextDirection::HorizDir ? 32 : 16;  // across the screen
        const int h = direction == gr::TextDirection::HorizDir ? 16 : 32;
        EXPECT_EQ(gr::TextWidth(blocks), 32);
        EXPECT_EQ(gr::TextHeight(blocks), 16);
        for (int horiz : {tj::LeftText, tj::CenterText, tj::RightText}) {
            for (int vert : {tj::BottomText, tj::CenterText, tj::TopText}) {
                gr::SetTextJustify(horiz, vert);
                // Worked example: centred text at 300 starts at 300 - 16 = 284; right-justified
                // text ends on the given column, so it starts at 300 - 32 + 1 = 269 and its last
                // pixel is 300. Rows follow the same rule with h.
                const int left = horiz == tj::LeftText ? 300 : horiz == tj::CenterText ? 300 - w / 2 : 300 - w + 1;
                const int top = vert == tj::TopText ? 200 : vert == tj::CenterText ? 200 - h / 2 : 200 - h + 1;
                Pixels expected;
                for (int y = top; y < top + h; ++y)
                    for (int x = left; x < left + w; ++x) expected.insert({x, y});
                EXPECT_EQ(draw(300, 200, blocks), expected) << direction << " " << horiz << " " << vert;
            }
        }
    }
}

TEST_F(GraphicsText, BitmapGlyphsComeFromThe8x8FontScaled) {
    gr::SetTextStyle(gr::Font::DefaultFont, gr::TextDirection::HorizDir, 3);
    const Pixels p = draw(10, 10, "A");
    // Each glyph is 8 bytes at code times 8, one byte per row, with bit 7 as the leftmost column.
    const uint8_t* glyph = &platform::fonts::font8x8['A' * 8];
    Pixels expected;
    for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx)
            if (glyph[gy] & (0x80 >> gx))
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b) expected.insert({10 + gx * 3 + a, 10 + gy * 3 + b});
    EXPECT_EQ(p, expected);
}

TEST_F(GraphicsText, VerticalTextIsHorizontalTextTurnedAQuarterLeft) {
    for (int font : {gr::Font::DefaultFont, gr::Font::TriplexFont, gr::Font::GothicFont}) {
        const std::string text = "Kestrel";
        gr::SetTextStyle(font, gr::TextDirection::HorizDir, font == gr::Font::DefaultFont ? 2 : 3);
        gr::SetTextJustify(tj::LeftText, tj::TopText);
        // length is the text's extent along its own direction; a quarter turn left maps the
        // horizontal offset u to a distance up from the vertical text's bottom row.
        const int length = gr::TextWidth(text), height = gr::TextHeight(text);
        const Pixels across = draw(100, 100, text);
        gr::SetTextStyle(font, gr::TextDirection::VertDir, font == gr::Font::DefaultFont ? 2 : 3);
        const Pixels up = draw(100, 100, text);
        // (100 + u, 100 + v) horizontally is (100 + v, 100 + length - 1 - u) upwards.
        Pixels turned;
        // Example: with length 100, the first pixel of the text, at (100, 100) across, lands at
        // (100, 199), so the text's start sits at the bottom.
        for (auto [x, y] : across) turned.insert({100 + (y - 100), 100 + length - 1 - (x - 100)});
        EXPECT_GT(height, 0);
        // The bitmap font must turn pixel for pixel; stroked fonts only have to match within a
        // pixel.
        if (font == gr::Font::DefaultFont) {
            EXPECT_EQ(up, turned);
            continue;
        }
        // Strokes join the same turned end points; where a stroke's pixel lies exactly
        // between two rows the rounding may pick the other one.
        auto near = [](const Pixels& a, const Pixels& b) {
            for (auto [x, y] : a) {
                bool found = false;
                for (int oy = -1; oy <= 1 && !found; ++oy)
                    for (int ox = -1; ox <= 1 && !found; ++ox) found = b.count({x + ox, y + oy}) != 0;
                if (!found) return false;
            }
            return true;
        };
        EXPECT_TRUE(near(up, turned) && near(turned, up)) << "font " << font;
        // Pixel counts must agree within 5%, so a missing or extra stroke cannot pass on nearness
        // alone.
        EXPECT_NEAR(double(up.size()), double(turned.size()), 0.05 * double(turned.size())) << "font " << font;
    }
}

TEST_F(GraphicsText, StrokedCapitalsStandInTheBoxAndJustifyByItsSize) {
    gr::SetTextStyle(gr::Font::TriplexFont, gr::TextDirection::HorizDir, 4);
    // The justification box is TextWidth by TextHeight; the capitals fill its height exactly, but
    // may sit inside its width.
    const int w = gr::TextWidth("HH"), h = gr::TextHeight("HH");
    EXPECT_GT(w, 40);
    EXPECT_GT(h, 20);
    gr::SetTextJustify(tj::LeftText, tj::TopText);
    const Box base = bounds(draw(300, 200, "HH"));
    EXPECT_EQ(base.top, 200);             // the capitals' top on the given row
    EXPECT_EQ(base.bottom, 200 + h - 1);  // and their foot on the box's last row
    EXPECT_GE(base.left, 300);
    EXPECT_LE(base.right, 300 + w - 1);
    for (int horiz : {tj::LeftText, tj::CenterText, tj::RightText}) {
        for (int vert : {tj::BottomText, tj::CenterText, tj::TopText}) {
            gr::SetTextJustify(horiz, vert);
            // Same rule as the bitmap font: centring moves back by half the size, using integer
            // division, and right or bottom justification moves back by size - 1. For example, w =
            // 61 gives -30 for centre and -60 for right.
            const int dx = horiz == tj::LeftText ? 0 : horiz == tj::CenterText ? -(w / 2) : -(w - 1);
            const int dy = vert == tj::TopText ? 0 : vert == tj::CenterText ? -(h / 2) : -(h - 1);
            const Box b = bounds(draw(300, 200, "HH"));
            EXPECT_EQ(b, (Box{base.left + dx, base.top + dy, base.right + dx, base.bottom + dy}))
                << horiz << " " << vert;
        }
    }
}

TEST_F(GraphicsText, StrokedSizesScaleAndTheUserSizeStretches) {
    gr::SetTextStyle(gr::Font::TriplexFont, gr::TextDirection::HorizDir, 4);
    const int w4 = gr::TextWidth("Size"), h4 = gr::TextHeight("Size");
    gr::SetTextStyle(gr::Font::TriplexFont, gr::TextDirection::HorizDir, 8);
    // Size 8 is expected to measure 2.5 times size 4, within 2 pixels.
    EXPECT_NEAR(gr::TextWidth("Size"), 2.5 * w4, 2);
    gr::SetTextStyle(gr::Font::TriplexFont, gr::TextDirection::HorizDir, 1);
    EXPECT_LT(gr::TextWidth("Size"), w4);
    // With size 0 the user scale applies; the expectations stretch the size-4 measures by 5/6
    // across and 3/2 down.
    gr::SetUserCharSize(5, 6, 3, 2);
    gr::SetTextStyle(gr::Font::TriplexFont, gr::TextDirection::HorizDir, 0);
    EXPECT_NEAR(gr::TextWidth("Size"), w4 * 5.0 / 6.0, 1);
    // The height scales without its last row: h4 = 41 gives 40 * 1.5 + 1 = 61.
    EXPECT_NEAR(gr::TextHeight("Size"), (h4 - 1) * 1.5 + 1, 1);
    // A zero multiplier is refused with Error.
    gr::SetUserCharSize(0, 1, 1, 1);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
}

TEST_F(GraphicsText, EveryStrokedFontDrawsWithDescendersBelowTheBox) {
    // Walks the font numbers from Triplex to Bold, taking them to be consecutive.
    for (int font = gr::Font::TriplexFont; font <= gr::Font::BoldFont; ++font) {
        ASSERT_NE(platform::fonts::strokedFont(font), nullptr);
        gr::SetTextStyle(font, gr::TextDirection::HorizDir, 4);
        gr::SetTextJustify(tj::LeftText, tj::TopText);
        const int h = gr::TextHeight("g");
        const Box b = bounds(draw(100, 100, "g"));
        // The descender of g reaches below the box's last row, 100 + h - 1, so the box ends at the
        // foot of the capitals.
        EXPECT_GT(b.bottom, 100 + h - 1) << "font " << font;  // the descender
        EXPECT_GT(gr::TextWidth("M"), gr::TextWidth("i")) << "font " << font;
    }
    // Characters the stroked fonts lack take no room and draw nothing.
    gr::SetTextStyle(gr::Font::SansSerifFont, gr::TextDirection::HorizDir, 4);
    // Each of these three bytes is expected to add no width and light no pixel in the sans-serif
    // font.
    EXPECT_EQ(gr::TextWidth("\x01\xB0\xFF"), 0);
    EXPECT_TRUE(draw(100, 100, "\x01\xB0\xFF").empty());
}

TEST_F(GraphicsText, OutTextMovesPastLeftJustifiedHorizontalTextOnly) {
    gr::SetTextStyle(gr::Font::DefaultFont, gr::TextDirection::HorizDir, 1);
    gr::SetTextJustify(tj::LeftText, tj::TopText);
    gr::MoveTo(10, 20);
    gr::OutText("abc");
    // Three 8-pixel glyphs from x 10 give 34, and the row stays 20.
    EXPECT_EQ(gr::GetX(), 34);
    EXPECT_EQ(gr::GetY(), 20);
    gr::SetTextJustify(tj::CenterText, tj::TopText);
    gr::OutText("abc");
    // Centred text leaves the current position where it was; vertical text, checked below, does
    // the same.
    EXPECT_EQ(gr::GetX(), 34);
    gr::SetTextJustify(tj::LeftText, tj::TopText);
    gr::SetTextStyle(gr::Font::DefaultFont, gr::TextDirection::VertDir, 1);
    gr::OutText("abc");
    EXPECT_EQ(gr::GetX(), 34);
}

TEST_F(GraphicsText, BadTextSettingsAreRefusedAndKept) {
    gr::SetTextStyle(gr::Font::GothicFont, gr::TextDirection::VertDir, 3);
    // Font 11 is refused with InvalidFontNum, while direction 2 and horizontal justification 3 are
    // refused with Error.
    gr::SetTextStyle(11, gr::TextDirection::HorizDir, 1);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::InvalidFontNum);
    gr::SetTextStyle(gr::Font::DefaultFont, 2, 1);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
    gr::SetTextJustify(3, 0);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
    // The settings are those from before the refused calls: Gothic, vertical and size 3, with Left
    // and Top justification, which no call in this test changed.
    gr::TextSettingsType s;
    gr::GetTextSettings(s);
    EXPECT_EQ(s.font, gr::Font::GothicFont);
    EXPECT_EQ(s.direction, gr::TextDirection::VertDir);
    EXPECT_EQ(s.charSize, 3);
    EXPECT_EQ(s.horiz, tj::LeftText);
    EXPECT_EQ(s.vert, tj::TopText);
}

}  // namespace
