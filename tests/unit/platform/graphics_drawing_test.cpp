// The graphics library's drawing operations, checked pixel by pixel against
// expectations worked out independently of the library: hand-listed pixels, geometry
// (distances, inside/outside tests) and invariants (symmetry, XOR twice, round trips).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"

namespace dp = platform::display;
namespace gr = platform::graphics;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Each test starts in VGA high resolution, 640 x 480 in 16 colours. The tests read the display's
// rows directly, so expectations never go through the library's own pixel reading.
class GraphicsDrawing : public testing::Test {
protected:
    void SetUp() override { enter(dp::Adapter::Vga, gr::GraphDriver::Vga, gr::GraphMode::VgaHi); }
    // Closing graphics and restoring the VGA adapter keeps a test that switches to EGA from
    // leaking into the next one.
    void TearDown() override {
        gr::CloseGraph();
        dp::setAdapter(dp::Adapter::Vga);
    }
    // The adapter has to be set before InitGraph. A failed ASSERT here returns only from enter,
    // not from the calling test.
    static void enter(dp::Adapter adapter, int driver, int mode) {
        dp::setAdapter(adapter);
        ASSERT_GE(gr::RegisterDriver(gr::egaVgaDriver), 0);
        gr::InitGraph(driver, mode, "");
        ASSERT_EQ(gr::GraphResult(), gr::GraphError::Ok);
    }
    // One byte per pixel, holding its colour index 0 to 15.
    static uint8_t at(int x, int y) { return dp::row(y)[x]; }
    // Every pixel that is not colour 0.
    static Pixels lit() {
        Pixels p;
        for (int y = 0; y < dp::height(); ++y)
            for (int x = 0; x < dp::width(); ++x)
                if (at(x, y) != 0) p.insert({x, y});
        return p;
    }
    // Row-major copy. Pixel (x, y) is at y * width + x, and the tests index it as y * 640 + x.
    static std::vector<uint8_t> screen() {
        std::vector<uint8_t> s;
        for (int y = 0; y < dp::height(); ++y) s.insert(s.end(), dp::row(y), dp::row(y) + dp::width());
        return s;
    }
    // Fills the screen with a fixed noise of all 16 colours.
    static void noise() {
        // A linear congruential generator with a fixed seed, so every call produces the same
        // screen; the later tests depend on that. v >> 27 & 15 keeps four of the top bits, giving
        // colours 0 to 15.
        uint32_t v = 12345;
        for (int y = 0; y < dp::height(); ++y)
            for (int x = 0; x < dp::width(); ++x) {
                v = v * 1103515245u + 12345u;
                dp::row(y)[x] = uint8_t(v >> 27 & 15);
            }
    }
};

// ---- lines ----

TEST_F(GraphicsDrawing, LineStepsAlongItsMajorAxisRoundingHalfUp) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    // Worked case (0,0)-(4,1): at x = 2 the true y is 0.5, which rounds up to 1. In the steep case
    // (10,10)-(12,16), y = 12 gives x = 10.67, so x is 11, and y = 14 gives x = 11.33, so x is 11.
    // Listing the reversed line with the same pixels shows the rounding does not depend on
    // direction.
    const Case cases[] = {
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},  // the same pixels backwards
        {10, 10, 12, 16, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {11, 14}, {12, 15}, {12, 16}}},
        {5, 8, 9, 4, {{5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}}},
        {3, 3, 3, 3, {{3, 3}}},
        {20, 5, 17, 5, {{17, 5}, {18, 5}, {19, 5}, {20, 5}}},
        {0, 0, 3, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
    };
    // Each case starts from a cleared screen so lit() sees only this line.
    for (const Case& c : cases) {
        gr::ClearDevice();
        gr::Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(lit(), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

// Mixed slopes, near-vertical and near-horizontal lines across the screen; (7,400)-(631,13) is
// x-major with 624 steps and must light 625 pixels.
TEST_F(GraphicsDrawing, LongLinesStayWithinHalfAPixelOfTheTrueLineAndHitBothEnds) {
    const int lines[][4] = {{7, 400, 631, 13}, {300, 0, 301, 479}, {0, 479, 639, 0}, {100, 50, 420, 51}};
    for (const auto& l : lines) {
        gr::ClearDevice();
        gr::Line(l[0], l[1], l[2], l[3]);
        const Pixels p = lit();
        EXPECT_TRUE(p.count({l[0], l[1]}) && p.count({l[2], l[3]}));
        const double dx = l[2] - l[0], dy = l[3] - l[1];
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        EXPECT_EQ(p.size(), size_t(std::max(std::abs(dx), std::abs(dy))) + 1);  // one pixel per major step
        for (auto [x, y] : p) {
            if (xMajor) {
                // The true y at this pixel's x. A distance of exactly 0.5 is allowed because of
                // the half-up rounding.
                EXPECT_LE(std::abs(l[1] + (x - l[0]) * dy / dx - y), 0.5);
            } else {
                EXPECT_LE(std::abs(l[0] + (y - l[1]) * dx / dy - x), 0.5);
            }
        }
    }
}

// After LineTo the position is (20,10), LineRel draws down to (20,15), and MoveRel moves to
// (17,16). Line leaves the position at 17, and both drawn segments show in the default colour 15.
TEST_F(GraphicsDrawing, LineToAndLineRelMoveTheCurrentPositionLineDoesNot) {
    gr::MoveTo(10, 10);
    gr::LineTo(20, 10);
    EXPECT_EQ(gr::GetX(), 20);
    gr::LineRel(0, 5);
    EXPECT_EQ(gr::GetY(), 15);
    gr::MoveRel(-3, 1);
    EXPECT_EQ(gr::GetX(), 17);
    EXPECT_EQ(gr::GetY(), 16);
    gr::Line(0, 0, 5, 0);
    EXPECT_EQ(gr::GetX(), 17);
    EXPECT_EQ(at(20, 12), 15);
    EXPECT_EQ(at(15, 10), 15);
}

// Bit 15 of the pattern is the line's first pixel and the pattern repeats every 16 pixels. With
// dotted 0xCCCC, x = 8 and 9 are on and x = 10 and 11 are off. GetLineSettings reports the
// predefined style's pattern and, for UserBitLn, the user's pattern.
TEST_F(GraphicsDrawing, LineStylesRepeatTheirSixteenBitPatternFromTheLineStart) {
    struct Case {
        int style;
        uint16_t userPattern, pattern;
    };
    const Case cases[] = {{gr::LineStyle::DottedLn, 0, 0xCCCC},
                          {gr::LineStyle::DashedLn, 0, 0xF8F8},
                          {gr::LineStyle::CenterLn, 0, 0xFC78},
                          {gr::LineStyle::UserBitLn, 0x8001, 0x8001}};
    for (const Case& c : cases) {
        gr::ClearDevice();
        gr::SetLineStyle(c.style, c.userPattern, gr::LineThickness::NormWidth);
        gr::Line(40, 20, 8, 20);  // drawn from its left end whichever way it is given
        for (int x = 8; x <= 40; ++x)
            EXPECT_EQ(at(x, 20) != 0, (c.pattern & (0x8000 >> ((x - 8) % 16))) != 0) << c.style << " x " << x;
        gr::LineSettingsType s;
        gr::GetLineSettings(s);
        EXPECT_EQ(s.pattern, c.pattern);
    }
}

// The centre pixel is the thin line's pixel, rounded half up. For the x-major line (dx 20, dy 2),
// y = 10 + (2 * dy * (x - 10) + dx) / (2 * dx), so x = 15 gives y = 11. Three pixels are set
// across the minor axis: vertically for x-major lines, horizontally for y-major ones.
TEST_F(GraphicsDrawing, ThickLinesAreThreePixelsAcrossTheirMajorAxis) {
    gr::SetLineStyle(gr::LineStyle::SolidLn, 0, gr::LineThickness::ThickWidth);
    gr::Line(10, 10, 30, 12);
    gr::Line(100, 10, 101, 40);
    Pixels expected;
    for (int x = 10; x <= 30; ++x) {
        const int y = 10 + (2 * 2 * (x - 10) + 20) / 40;
        for (int o = -1; o <= 1; ++o) expected.insert({x, y + o});
    }
    for (int y = 10; y <= 40; ++y) {
        // The y-major line (dx 1, dy 30) uses the same rounding, so y = 25 gives x = 100 + 60 / 60
        // = 101.
        const int x = 100 + (2 * (y - 10) + 30) / 60;
        for (int o = -1; o <= 1; ++o) expected.insert({x + o, y});
    }
    EXPECT_EQ(lit(), expected);
}

// Style 7 and thickness 2 are both out of range; each refusal leaves the dotted thick setting from
// the first call.
TEST_F(GraphicsDrawing, BadLineSettingsAreRefusedAndKept) {
    gr::SetLineStyle(gr::LineStyle::DottedLn, 0, gr::LineThickness::ThickWidth);
    gr::SetLineStyle(7, 0, 1);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
    gr::SetLineStyle(gr::LineStyle::SolidLn, 0, 2);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
    gr::LineSettingsType s;
    gr::GetLineSettings(s);
    EXPECT_EQ(s.lineStyle, gr::LineStyle::DottedLn);
    EXPECT_EQ(s.thickness, gr::LineThickness::ThickWidth);
}

// Only the visible part of the line is lit, 480 pixels from (0,0) to (479,479). The calls must
// finish even with coordinates near the limits of int.
TEST_F(GraphicsDrawing, FarAwayEndPointsDrawOnlyTheVisiblePartQuickly) {
    gr::Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // the diagonal x = y through the screen
    const Pixels p = lit();
    EXPECT_EQ(p.size(), 480u);
    for (auto [x, y] : p) EXPECT_EQ(x, y);
    gr::ClearDevice();
    gr::MoveTo(INT_MAX, 0);
    gr::LineRel(INT_MAX, 10);  // wraps nowhere: simply off the screen
    gr::Circle(0, 0, INT_MAX);
    gr::FillEllipse(320, 240, INT_MAX, INT_MAX);  // a huge ellipse covers the screen
    EXPECT_EQ(at(0, 0), 15);
    EXPECT_EQ(at(639, 479), 15);
}

// ---- write modes ----

TEST_F(GraphicsDrawing, XorFiguresDrawnTwiceRestoreTheScreen) {
    // Noise gives every pixel a nonzero chance of changing, so any pixel drawn an odd number of
    // times shows up.
    noise();
    const std::vector<uint8_t> before = screen();
    gr::SetWriteMode(gr::WriteMode::XorPut);
    gr::SetColor(9);
    const gr::PointType poly[] = {{10, 10}, {200, 40}, {50, 300}, {10, 10}};
    for (int thickness : {gr::LineThickness::NormWidth, gr::LineThickness::ThickWidth}) {
        gr::SetLineStyle(gr::LineStyle::SolidLn, 0, thickness);
        // Each figure is drawn twice, so every pixel is XORed an even number of times if drawing
        // is deterministic.
        for (int pass = 0; pass < 2; ++pass) {
            gr::Line(0, 0, 639, 479);
            gr::Line(639, 0, 0, 479);
            gr::Rectangle(20, 30, 600, 450);
            gr::DrawPoly(4, poly);
        }
        EXPECT_EQ(screen(), before) << "thickness " << thickness;
    }
}

// Bar with the default fill paints the block in 15, and XOR with colour 15 clears each edge pixel.
// Corners are shared by two edges and must still be inverted only once.
TEST_F(GraphicsDrawing, XorRectangleInvertsEachEdgePixelOnce) {
    gr::Bar(0, 0, 100, 100);  // colour 15 everywhere
    gr::SetWriteMode(gr::WriteMode::XorPut);
    gr::SetColor(15);
    gr::Rectangle(10, 20, 40, 60);
    int cleared = 0;
    for (int y = 0; y <= 100; ++y)
        for (int x = 0; x <= 100; ++x) {
            const bool edge =
                ((x == 10 || x == 40) && y >= 20 && y <= 60) || ((y == 20 || y == 60) && x >= 10 && x <= 40);
            EXPECT_EQ(at(x, y), edge ? 0 : 15) << x << "," << y;
            cleared += at(x, y) == 0;
        }
    // Vertical edges have 41 pixels (y 20 to 60) and horizontal ones 31 (x 10 to 40), minus 4
    // corners counted twice, giving 140. Corners inverted twice would leave 136.
    EXPECT_EQ(cleared, 2 * 31 + 2 * 41 - 4);
    // Only copy and XOR are accepted as line write modes; the refusal keeps XorPut.
    gr::SetWriteMode(gr::WriteMode::OrPut);  // not a line write mode
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
    EXPECT_EQ(gr::GetWriteMode(), gr::WriteMode::XorPut);
}

// ---- circles and arcs ----

TEST_F(GraphicsDrawing, CircleIsEightWaySymmetricAtItsRadius) {
    // Radius 0 must still light the centre pixel.
    for (int r : {0, 1, 2, 5, 17, 100, 200}) {
        gr::ClearDevice();
        const int cx = 320, cy = 240;
        gr::Circle(cx, cy, r);
        const Pixels p = lit();
        ASSERT_FALSE(p.empty());
        // All eight reflections of each pixel must be lit, and its distance from the centre must
        // be within 0.75 of the radius.
        for (auto [x, y] : p) {
            const int dx = x - cx, dy = y - cy;
            for (auto [sx, sy] :
                 {std::pair{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}, {dy, dx}, {-dy, dx}, {dy, -dx}, {-dy, -dx}})
                EXPECT_TRUE(p.count({cx + sx, cy + sy})) << "r " << r << " missing mirror of " << dx << "," << dy;
            EXPECT_LT(std::abs(std::hypot(dx, dy) - r), 0.75) << "r " << r << " at " << dx << "," << dy;
        }
        for (auto end : {std::pair{cx + r, cy}, {cx - r, cy}, {cx, cy - r}, {cx, cy + r}}) EXPECT_TRUE(p.count(end));
        // A closed ring: every pixel has a neighbour (radius above 0).
        if (r > 0)
            for (auto [x, y] : p) {
                // Counts the 8-neighbours. At least two means the ring has no loose ends or gaps.
                int n = 0;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox) n += (ox || oy) && p.count({x + ox, y + oy});
                EXPECT_GE(n, 2) << "r " << r;
            }
    }
}

// The vertical radius is the radius times xa / ya, here 100 * 10000 / 20000 = 50, so the rows span
// 190 to 290 while the columns keep 220 to 420.
TEST_F(GraphicsDrawing, AspectRatioScalesTheCircleVertically) {
    int xa, ya;
    gr::GetAspectRatio(xa, ya);
    EXPECT_EQ(xa, ya);  // square pixels at 640 x 480
    gr::SetAspectRatio(10000, 20000);
    gr::Circle(320, 240, 100);
    int top = 480, bottom = 0, left = 640, right = 0;
    for (auto [x, y] : lit()) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
    }
    EXPECT_EQ(left, 220);
    EXPECT_EQ(right, 420);
    EXPECT_EQ(top, 190);
    EXPECT_EQ(bottom, 290);
    // A zero aspect value is refused.
    gr::SetAspectRatio(0, 5);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
}

// EGA high resolution is 640 x 350 with tall pixels, so ya exceeds xa and circles get a shorter
// vertical radius.
TEST_F(GraphicsDrawing, EgaCirclesAreSquashedForItsTallPixels) {
    gr::CloseGraph();
    enter(dp::Adapter::Ega, gr::GraphDriver::Ega, gr::GraphMode::EgaHi);
    int xa, ya;
    gr::GetAspectRatio(xa, ya);
    EXPECT_LT(xa, ya);
    gr::Circle(320, 175, 100);
    int top = 350;
    for (auto [x, y] : lit()) top = std::min(top, y);
    // The expected vertical radius is 100 * xa / ya rounded half up: (200 * xa + ya) / (2 * ya).
    EXPECT_EQ(175 - top, (200 * xa + ya) / (2 * ya));
}

// Angles run counter-clockwise from the positive x axis with up as 90 degrees, so 0 to 90 is the
// upper right quarter, from (350,200) to (300,150).
TEST_F(GraphicsDrawing, ArcKeepsToItsAnglesAndReportsItsEnds) {
    gr::Arc(300, 200, 0, 90, 50);
    const Pixels p = lit();
    EXPECT_TRUE(p.count({350, 200}) && p.count({300, 150}));
    for (auto [x, y] : p) EXPECT_TRUE(x >= 300 && y <= 200) << x << "," << y;
    EXPECT_GT(p.size(), 60u);  // a quarter of the ring, about 2 pi 50 / 4 = 79 pixels
    gr::ArcCoordsType a;
    gr::GetArcCoords(a);
    EXPECT_EQ(a.x, 300);
    EXPECT_EQ(a.y, 200);
    EXPECT_EQ(a.xStart, 350);
    EXPECT_EQ(a.yStart, 200);
    EXPECT_EQ(a.xEnd, 300);
    EXPECT_EQ(a.yEnd, 150);

    // From 270 through 0 to 45: the lower right quarter and the first eighth.
    gr::ClearDevice();
    // An end angle below the start wraps through 0.
    gr::Arc(300, 200, 270, 45, 50);
    for (auto [x, y] : lit()) {
        // 200 - y flips the screen's downward y so that atan2 gives the library's angle; the
        // checks allow one degree of slack.
        const double angle = std::atan2(200.0 - y, x - 300.0) * 180 / M_PI;
        EXPECT_TRUE(angle >= -91 && angle <= 46) << x << "," << y;
    }
}

// Each lit pixel's normalised distance must be within 5% of 1, and the ends of both axes must be
// lit.
TEST_F(GraphicsDrawing, EllipseHasItsTwoRadii) {
    gr::Ellipse(320, 240, 0, 360, 120, 40);
    const Pixels p = lit();
    for (auto end : {std::pair{440, 240}, {200, 240}, {320, 200}, {320, 280}}) EXPECT_TRUE(p.count(end));
    for (auto [x, y] : p) {
        const double u = (x - 320) / 120.0, v = (y - 240) / 40.0;
        EXPECT_LT(std::abs(std::sqrt(u * u + v * v) - 1.0), 0.05) << x << "," << y;
    }
}

// The interior takes fill colour 3 and the outline takes drawing colour 12.
TEST_F(GraphicsDrawing, PieSliceFillsItsWedgeOnly) {
    gr::SetColor(12);
    gr::SetFillStyle(gr::FillPattern::SolidFill, 3);
    gr::PieSlice(320, 240, 0, 90, 100);
    for (int y = 130; y <= 350; ++y)
        for (int x = 210; x <= 430; ++x) {
            const double dx = x - 320, dy = 240 - y, d = std::hypot(dx, dy);
            // Margins keep the checks off the outline band: 2 pixels inside the arc and 1.5 pixels
            // from each straight radius. Pixels in between are not checked.
            if (d < 98 && dx > 1.5 && dy > 1.5) {
                EXPECT_EQ(at(x, y), 3) << x << "," << y;  // inside
            }
            if (d > 101.5 || dx < -0.5 || dy < -0.5) {
                EXPECT_EQ(at(x, y), 0) << x << "," << y;  // outside
            }
        }
    EXPECT_EQ(at(420, 240), 12);  // the outline: the arc's start
    EXPECT_EQ(at(320, 140), 12);  // its end
    // (370,240) lies halfway along the radius at 0 degrees, so the straight edges are drawn as
    // outline.
    EXPECT_EQ(at(370, 240), 12);  // the radius along 0 degrees
}

// Both shapes take fill colour 5; the band between 0.95 and 1.05 of the radius holds the colour-14
// outline and is not checked.
TEST_F(GraphicsDrawing, SectorAndFillEllipseFillTheirEllipse) {
    gr::SetFillStyle(gr::FillPattern::SolidFill, 5);
    gr::SetColor(14);
    gr::FillEllipse(200, 200, 80, 30);
    gr::Sector(450, 200, 180, 360, 60, 40);  // the lower half
    for (int y = 150; y <= 250; ++y)
        for (int x = 100; x <= 540; ++x) {
            double u = (x - 200) / 80.0, v = (y - 200) / 30.0;
            double d = std::sqrt(u * u + v * v);
            // The filled ellipse spans x 120 to 280 and the sector x 390 to 510, so x < 300
            // separates them.
            if (x < 300) {
                if (d < 0.95) {
                    EXPECT_EQ(at(x, y), 5) << x << "," << y;
                }
                if (d > 1.05) {
                    EXPECT_EQ(at(x, y), 0) << x << "," << y;
                }
                continue;
            }
            u = (x - 450) / 60.0, v = (y - 200) / 40.0;
            d = std::sqrt(u * u + v * v);
            // Angles 180 to 360 give the half below the centre, since y grows downward. The centre
            // row holds the sector's straight edge, so rows 199 to 201 are left unchecked.
            if (d < 0.95 && y > 201) {
                EXPECT_EQ(at(x, y), 5) << x << "," << y;
            }
            if (d > 1.05 || y < 199) {
                EXPECT_EQ(at(x, y), 0) << x << "," << y;
            }
        }
}

// ---- fills ----

TEST_F(GraphicsDrawing, BarFillsWithThePatternAnchoredToTheScreen) {
    // Each byte is one pattern row with bit 0x80 as the leftmost pixel.
    struct Case {
        int pattern;
        uint8_t rows[8];
    };
    const Case cases[] = {
        {gr::FillPattern::SolidFill, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {gr::FillPattern::LineFill, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},
        {gr::FillPattern::LtSlashFill, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {gr::FillPattern::HatchFill, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
        {gr::FillPattern::EmptyFill, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        noise();
        gr::SetFillStyle(c.pattern, 6);
        gr::Bar(13, 21, 40, 37);
        // The pattern is indexed by absolute screen x % 8 and y % 8, not relative to the bar. At
        // (13,21) that is row 5 and bit 0x80 >> 5 = 0x04. Cleared pattern bits write colour 0 over
        // the noise, so EmptyFill blanks the bar.
        for (int y = 21; y <= 37; ++y)
            for (int x = 13; x <= 40; ++x)
                EXPECT_EQ(at(x, y), (c.rows[y % 8] & (0x80 >> (x % 8))) ? 6 : 0) << c.pattern << ": " << x << "," << y;
    }
    // A user pattern, the demonstration's "diamond".
    const gr::FillPatternType diamond = {0x00, 0x10, 0x28, 0x44, 0x28, 0x10, 0x00, 0x00};
    // Setting a user pattern switches the reported style to UserFill with its colour, and
    // GetFillPattern hands the same 8 rows back.
    gr::SetFillPattern(diamond, 11);
    gr::FillSettingsType s;
    gr::GetFillSettings(s);
    EXPECT_EQ(s.pattern, gr::FillPattern::UserFill);
    EXPECT_EQ(s.color, 11);
    gr::FillPatternType back;
    gr::GetFillPattern(back);
    EXPECT_EQ(back, diamond);
    gr::Bar(0, 0, 15, 15);
    for (int y = 0; y <= 15; ++y)
        for (int x = 0; x <= 15; ++x) EXPECT_EQ(at(x, y), (diamond[y % 8] & (0x80 >> (x % 8))) ? 11 : 0);
}

// The seed (115,190) is in the left arm, and the fill must spread through the bridge into the
// right arm. The notch between the arms opens downward to the outside and must stay 0.
TEST_F(GraphicsDrawing, FloodFillFillsExactlyTheInsideOfAClosedShape) {
    // A U-shaped outline: the fill must reach into both arms and stop at the outline.
    const gr::PointType u[] = {{100, 100}, {200, 100}, {200, 200}, {170, 200}, {170, 130},
                               {130, 130}, {130, 200}, {100, 200}, {100, 100}};
    gr::SetColor(4);
    gr::DrawPoly(9, u);
    gr::Circle(400, 300, 50);  // a second shape the fill must not reach
    const std::vector<uint8_t> outline = screen();
    gr::SetFillStyle(gr::FillPattern::SolidFill, 9);
    gr::FloodFill(115, 190, 4);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inLeftArm = x > 100 && x < 130 && y > 100 && y < 200;
            const bool inRightArm = x > 170 && x < 200 && y > 100 && y < 200;
            const bool inBridge = x > 100 && x < 200 && y > 100 && y < 130;
            // Pixels that were outline before the fill must keep colour 4; all others are either
            // filled or untouched.
            const uint8_t was = outline[size_t(y) * 640 + x];
            if (was == 4) {
                EXPECT_EQ(at(x, y), 4);
            } else {
                EXPECT_EQ(at(x, y), (inLeftArm || inRightArm || inBridge) ? 9 : 0) << x << "," << y;
            }
        }
}

// The hatch is drawn in 15, the border colour itself. The fill must still cover the whole inside
// and not stop at pattern pixels it has just painted.
TEST_F(GraphicsDrawing, FloodFillInTheBorderColourWithAPatternStillStops) {
    gr::SetColor(15);
    gr::Rectangle(10, 10, 50, 40);
    gr::SetFillStyle(gr::FillPattern::HatchFill, 15);
    gr::FloodFill(30, 20, 15);
    // The hatch rows are packed in one 64-bit value, first row in the top byte; shifting by 56 - 8
    // * (y % 8) brings row y % 8 to the bottom byte.
    for (int y = 11; y < 40; ++y)
        for (int x = 11; x < 50; ++x)
            EXPECT_EQ(at(x, y), (0xFF888888FF888888ull >> (56 - 8 * (y % 8)) & (0x80 >> (x % 8))) ? 15 : 0);
    EXPECT_EQ(at(60, 20), 0);
    // A seed on the border colour or outside the viewport fills nothing.
    const auto before = screen();
    // (10,10) is a rectangle corner already in colour 15. With the viewport at (100,100), the seed
    // (-50,0) lies outside it.
    gr::FloodFill(10, 10, 15);
    gr::SetViewPort(100, 100, 200, 200, true);
    gr::FloodFill(-50, 0, 15);
    EXPECT_EQ(screen(), before);
}

// Coordinates are relative to the viewport origin (200,100), so abs adds that offset.
TEST_F(GraphicsDrawing, FillPolyFillsByTheEvenOddRuleAndOutlines) {
    // A frame: the outer square and, joined to it, the inner square; the inner one is a hole.
    const gr::PointType frame[] = {{0, 0},   {100, 0}, {100, 100}, {0, 100}, {0, 0},
                                   {30, 30}, {70, 30}, {70, 70},   {30, 70}, {30, 30}};
    gr::SetViewPort(200, 100, 400, 300, true);
    gr::SetColor(2);
    gr::SetFillStyle(gr::FillPattern::SolidFill, 7);
    // The path runs out to the outer square and back along the joining diagonal. Under even-odd
    // the inner square is crossed twice and stays unfilled, while the outline in colour 2 covers
    // the hole's edges.
    gr::FillPoly(10, frame);
    auto abs = [](int x, int y) { return at(200 + x, 100 + y); };
    EXPECT_EQ(abs(10, 50), 7);
    EXPECT_EQ(abs(90, 50), 7);
    EXPECT_EQ(abs(50, 50), 0);  // the hole
    EXPECT_EQ(abs(50, 30), 2);  // the hole's edge
    EXPECT_EQ(abs(100, 50), 2);
    EXPECT_EQ(abs(101, 50), 0);
    // A triangle: inside by the edge equations, with a margin for the outline.
    gr::ClearDevice();
    const gr::PointType tri[] = {{100, 100}, {300, 150}, {150, 300}};
    gr::FillPoly(3, tri);
    // These checks read absolute screen pixels with no viewport offset.
    for (int y = 90; y <= 310; ++y)
        for (int x = 90; x <= 310; ++x) {
            // Signed distance of (x,y) from edge a-b, positive on the triangle's inside for this
            // vertex order. The smallest of the three is the distance to the nearest edge, and a
            // margin of 1 allows for the outline.
            auto side = [&](gr::PointType a, gr::PointType b) {
                return ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
            };
            const double d = std::min({side(tri[0], tri[1]), side(tri[1], tri[2]), side(tri[2], tri[0])});
            if (d > 1) {
                EXPECT_EQ(at(x, y), 7) << x << "," << y;
            }
            if (d < -1) {
                EXPECT_EQ(at(x, y), 0) << x << "," << y;
            }
        }
    // A count of zero with no points must draw nothing and return normally.
    gr::FillPoly(0, nullptr);  // nothing to draw
}

// The bar is filled in 1 and outlined in 14. The depth lines run from x2 to x2 + 20 and rise by
// 3/4 of the depth, 15 pixels, so the top's back edge lies at y = 85.
TEST_F(GraphicsDrawing, Bar3DOutlinesTheBarAndItsDepth) {
    gr::SetColor(14);
    gr::SetFillStyle(gr::FillPattern::SolidFill, 1);
    gr::Bar3D(100, 100, 140, 200, 20, true);
    EXPECT_EQ(at(120, 150), 1);   // filled
    EXPECT_EQ(at(100, 150), 14);  // left edge
    EXPECT_EQ(at(140, 200), 14);  // bottom right corner
    EXPECT_EQ(at(160, 185), 14);  // back edge at x + depth, from y2 - 3/4 depth
    EXPECT_EQ(at(160, 85), 14);   // its top end
    EXPECT_EQ(at(130, 85), 14);   // the top's back edge
    gr::ClearDevice();
    gr::Bar3D(100, 100, 140, 200, 0, false);  // no depth: a bar with its outline
    // With depth 0 only the front outline and the fill remain, covering x 100 to 140 and y 100 to
    // 200: 41 by 101 pixels.
    EXPECT_EQ(lit().size(), 41u * 101u);
}

// ---- clipping ----

TEST_F(GraphicsDrawing, ClippingKeepsEveryFigureInsideTheViewport) {
    // Draw the same figures once on the whole screen, once clipped: inside the viewport
    // the pictures agree, outside the clipped one left the noise alone.
    auto figures = [] {
        // Lines, outlines, fills, text in both directions and pixels past the edges, all relative
        // to the viewport origin so that both runs place them identically.
        gr::SetColor(10);
        gr::SetFillStyle(gr::FillPattern::XHatchFill, 12);
        gr::Line(-50, -40, 300, 260);
        gr::Rectangle(-10, 20, 150, 60);
        gr::Circle(0, 0, 45);
        gr::FillEllipse(100, 100, 60, 20);
        gr::PieSlice(130, 10, 30, 300, 40);
        gr::Bar(-5, 70, 20, 200);
        gr::Bar3D(80, -10, 120, 30, 10, true);
        const gr::PointType poly[] = {{-20, 90}, {60, 40}, {170, 140}};
        gr::FillPoly(3, poly);
        gr::SetTextStyle(gr::Font::TriplexFont, gr::TextDirection::HorizDir, 4);
        gr::OutTextXY(70, 80, "Clipped");
        gr::SetTextStyle(gr::Font::DefaultFont, gr::TextDirection::VertDir, 2);
        gr::OutTextXY(140, 80, "Up");
        gr::PutPixel(-1, 5, 3);
        gr::PutPixel(120, 5, 3);
    };
    // The viewport is 140 by 100 pixels.
    const int vx1 = 200, vy1 = 150, vx2 = 339, vy2 = 249;
    noise();
    // The same origin but unclipped, so figures spill over the viewport's edges.
    gr::SetViewPort(vx1, vy1, vx2, vy2, false);
    figures();
    const std::vector<uint8_t> unclipped = screen();
    gr::SetViewPort(0, 0, 639, 479, true);
    // noise has a fixed seed, so this recreates exactly the screen the first run started from.
    noise();
    const std::vector<uint8_t> original = screen();
    gr::SetViewPort(vx1, vy1, vx2, vy2, true);
    figures();
    const std::vector<uint8_t> clipped = screen();
    int insideChanged = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = size_t(y) * 640 + x;
            const bool inside = x >= vx1 && x <= vx2 && y >= vy1 && y <= vy2;
            if (inside) {
                EXPECT_EQ(clipped[i], unclipped[i]) << x << "," << y;
                insideChanged += clipped[i] != original[i];
            } else {
                EXPECT_EQ(clipped[i], original[i]) << x << "," << y;
            }
        }
    // The viewport holds 14000 pixels. More than 1000 changes shows the clipped run actually drew
    // inside.
    EXPECT_GT(insideChanged, 1000);
    // The figures did reach beyond the viewport when not clipped.
    int outsideChanged = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(x >= vx1 && x <= vx2 && y >= vy1 && y <= vy2))
                outsideChanged += unclipped[size_t(y) * 640 + x] != original[size_t(y) * 640 + x];
    // Without spill-over the outside comparison above would prove nothing.
    EXPECT_GT(outsideChanged, 100);
}

// ClearViewPort sets the viewport's pixels to 0, moves the current position to the viewport origin
// and keeps the viewport settings.
TEST_F(GraphicsDrawing, ClearViewPortClearsOnlyTheViewport) {
    noise();
    const auto before = screen();
    gr::SetViewPort(10, 20, 30, 40, true);
    gr::MoveTo(5, 5);
    gr::ClearViewPort();
    EXPECT_EQ(gr::GetX(), 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 10 && x <= 30 && y >= 20 && y <= 40;
            EXPECT_EQ(at(x, y), inside ? 0 : before[size_t(y) * 640 + x]);
        }
    gr::ViewPortType v;
    gr::GetViewSettings(v);
    EXPECT_EQ(v.x1, 10);
    EXPECT_EQ(v.y2, 40);
    EXPECT_TRUE(v.clip);
}

// ---- images ----

TEST_F(GraphicsDrawing, GetImageAndPutImageRoundTripInEveryMode) {
    // The viewport origin (50,60) turns image corner (10,20) into screen (60,80), and PutImage at
    // (300,200) lands on (350,260).
    noise();
    const auto before = screen();
    gr::SetViewPort(50, 60, 600, 400, true);
    // The image is 43 by 24 pixels after a 4-byte header, one byte per pixel: 1036 bytes.
    ASSERT_EQ(gr::ImageSize(10, 20, 52, 43), 4u + 43u * 24u);
    std::vector<uint8_t> image(gr::ImageSize(10, 20, 52, 43));
    gr::GetImage(52, 43, 10, 20, image.data());  // corners in either order
    // Copy: the block appears elsewhere exactly.
    gr::PutImage(300, 200, image.data(), gr::WriteMode::CopyPut);
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 43; ++i)
            ASSERT_EQ(at(350 + i, 260 + j), before[size_t(80 + j) * 640 + 60 + i]) << i << "," << j;
    // XOR twice restores; OR, AND and NOT combine as their names say.
    const uint8_t under = at(100, 100), src = before[size_t(80) * 640 + 60];
    for (int mode : {gr::WriteMode::OrPut, gr::WriteMode::AndPut, gr::WriteMode::NotPut}) {
        // Resetting the pixel before each mode keeps the modes from combining with each other.
        dp::row(100)[100] = under;
        gr::PutImage(50, 40, image.data(), mode);
        // NotPut writes the source inverted within 4 bits, whatever was underneath.
        const uint8_t expected = mode == gr::WriteMode::OrPut    ? uint8_t(under | src)
                                 : mode == gr::WriteMode::AndPut ? uint8_t(under & src)
                                                                 : uint8_t(src ^ 15);
        EXPECT_EQ(at(100, 100), expected) << mode;
    }
    noise();
    const auto noisy = screen();
    // The first XOR must change something, so the restored screen is not just an untouched one.
    gr::PutImage(17, 33, image.data(), gr::WriteMode::XorPut);
    EXPECT_NE(screen(), noisy);
    gr::PutImage(17, 33, image.data(), gr::WriteMode::XorPut);
    EXPECT_EQ(screen(), noisy);
}

// A 20 x 20 block in colour 13 is placed at viewport (-5,5), screen (95,105), inside a 10 x 10
// viewport.
TEST_F(GraphicsDrawing, PutImageIsClippedToTheViewport) {
    gr::SetFillStyle(gr::FillPattern::SolidFill, 13);
    gr::Bar(0, 0, 19, 19);
    std::vector<uint8_t> image(gr::ImageSize(0, 0, 19, 19));
    gr::GetImage(0, 0, 19, 19, image.data());
    gr::ClearDevice();
    gr::SetViewPort(100, 100, 109, 109, true);
    gr::PutImage(-5, 5, image.data(), gr::WriteMode::CopyPut);
    const Pixels p = lit();
    EXPECT_EQ(p.size(), 10u * 5u);  // columns 100-109 of the block, rows 105-109
    for (auto [x, y] : p) EXPECT_TRUE(x >= 100 && x <= 109 && y >= 105 && y <= 109);
    // A block of 100001 by 100001 pixels is refused with size 0 and an error.
    EXPECT_EQ(gr::ImageSize(0, 0, 100000, 100000), 0u);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
}

// ---- palette ----

TEST_F(GraphicsDrawing, PaletteEntriesAreThePaletteRegisters) {
    // The saved palette is the one set up by InitGraph, 16 registers.
    gr::PaletteType saved;
    gr::GetPalette(saved);
    EXPECT_EQ(saved.size, 16);
    EXPECT_EQ(gr::GetPaletteSize(), 16);
    EXPECT_EQ(saved.colors[6], 20);
    // Register values range from 0 to 63; index 16 and value 64 are refused.
    gr::SetPalette(3, 63);
    EXPECT_EQ(dp::paletteRegister(3), 63);
    gr::SetPalette(16, 1);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
    gr::SetPalette(2, 64);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::Error);
    gr::PaletteType some = saved;
    // Entries of -1 leave their register as it is, so register 3 keeps 63 while register 5 becomes
    // 9.
    for (auto& c : some.colors) c = -1;  // unchanged
    some.colors[5] = 9;
    gr::SetAllPalette(some);
    EXPECT_EQ(dp::paletteRegister(5), 9);
    EXPECT_EQ(dp::paletteRegister(3), 63);
    // Restoring the saved palette must give the default palette back, entry by entry.
    gr::SetAllPalette(saved);
    gr::PaletteType now, standard;
    gr::GetPalette(now);
    gr::GetDefaultPalette(standard);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(now.colors[i], standard.colors[i]);
}

}  // namespace
