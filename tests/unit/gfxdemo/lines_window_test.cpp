// The mono bitmap and the Lines windows: line and glyph stamping in the bitmap, the
// boxes' bouncing, bands, the animation's pause after mouse use, and the picture shown
// through graphic cells, overlapped and shadowed like text.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "driver/globals.h"
#include "foundation/random.h"
#include "gfxdemo/globals.h"
#include "gfxdemo/lines_window.h"
#include "gfxdemo/mono_bitmap.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using Pixels = std::set<std::pair<int, int>>;

class LinesTest : public test::ViewTest {
protected:
    void SetUp() override {
        test::ViewTest::SetUp();
        resetGfxDemoState();
        randSeed = 4711;
        createBitmap(32, 60, 0x3F);
        ASSERT_TRUE(bitmapCreated);
        std::memset(bitmapMemory, 0, size_t(32) * 60 * fontHeight);
    }
    void TearDown() override {
        test::ViewTest::TearDown();
        EXPECT_EQ(linesViews, nullptr);  // every view left the list with its window
    }
    static Pixels bandPixels(int band) {
        Pixels p;
        for (int y = band * fontHeight; y < (band + 10) * fontHeight; ++y)
            for (int x = 0; x < 256; ++x)
                if (getPixelBit(x, y)) p.insert({x, y});
        return p;
    }
    static Pixels allPixels() {
        Pixels p;
        for (int y = 0; y < 60 * fontHeight; ++y)
            for (int x = 0; x < 256; ++x)
                if (getPixelBit(x, y)) p.insert({x, y});
        return p;
    }
    LinesWindow* open(int x, int y) {
        auto* w = new LinesWindow;
        w->moveTo(x, y);
        top->insert(w);
        return w;
    }
};

// ---- the bitmap ----

TEST_F(LinesTest, BitmapLinesFollowTheMidpointStepsWithXGrowing) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    const Case cases[] = {
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {1, 4, 0, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {3, 10, 6, 7, {{3, 10}, {4, 9}, {5, 8}, {6, 7}}},
        {5, 2, 5, 6, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}}},
        // Horizontal lines go by whole bytes between two edge masks.
        {21,
         3,
         6,
         3,
         {{6, 3},
          {7, 3},
          {8, 3},
          {9, 3},
          {10, 3},
          {11, 3},
          {12, 3},
          {13, 3},
          {14, 3},
          {15, 3},
          {16, 3},
          {17, 3},
          {18, 3},
          {19, 3},
          {20, 3},
          {21, 3}}},
        {9, 8, 12, 8, {{9, 8}, {10, 8}, {11, 8}, {12, 8}}},
    };
    for (const Case& c : cases) {
        std::memset(bitmapMemory, 0, size_t(32) * 60 * fontHeight);
        drawBitmapLine(c.x1, c.y1, c.x2, c.y2, BitmapOp::Set);
        EXPECT_EQ(allPixels(), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST_F(LinesTest, BitmapOperationsSetClearAndInvertInsideTheBitmapOnly) {
    drawBitmapLine(0, 5, 255, 5, BitmapOp::Set);
    drawBitmapLine(100, 5, 131, 5, 7);   // any positive value clears
    drawBitmapLine(120, 5, 140, 5, -3);  // any negative value inverts
    for (int x = 0; x < 256; ++x) {
        const bool set = x < 100 || x > 131;
        const bool inverted = x >= 120 && x <= 140;
        EXPECT_EQ(getPixelBit(x, 5), set != inverted) << x;
    }
    // Outside the bitmap nothing happens, and reads are clear.
    const Pixels before = allPixels();
    drawBitmapLine(-40, -3, 300, 2000, BitmapOp::Set);  // crosses the bitmap
    drawBitmapLine(-10, -10, -1, 5, BitmapOp::Set);     // wholly outside
    drawBitmapLine(-10, 7, 600, 7, BitmapOp::Set);
    pixelOp(256, 0, BitmapOp::Set);
    pixelOp(0, 60 * fontHeight, BitmapOp::Set);
    EXPECT_FALSE(getPixelBit(-1, 0));
    EXPECT_FALSE(getPixelBit(0, 60 * fontHeight));
    for (int x = 0; x < 256; ++x) EXPECT_TRUE(getPixelBit(x, 7));
    EXPECT_GT(allPixels().size(), before.size() + 256);
}

TEST_F(LinesTest, GlyphsAreOredInAtAnyColumn) {
    const uint8_t* font = platform::fonts::fontForHeight(fontHeight);
    for (int x : {16, 21, 250, -3}) {
        std::memset(bitmapMemory, 0, size_t(32) * 60 * fontHeight);
        pixelOp(x + 3 < 0 ? 0 : x + 3, 101, BitmapOp::Set);  // an earlier pixel stays
        stampGlyph(x, 100, 'M');
        for (int r = 0; r < fontHeight; ++r)
            for (int gx = 0; gx < 8; ++gx) {
                const int px = x + gx;
                if (px < 0 || px >= 256) continue;
                const bool bit = (font['M' * fontHeight + r] & (0x80 >> gx)) != 0;
                if (bit) {
                    EXPECT_TRUE(getPixelBit(px, 100 + r)) << x << ": " << gx << "," << r;
                } else if (!(px == x + 3 && r == 1)) {
                    EXPECT_FALSE(getPixelBit(px, 100 + r)) << x << ": " << gx << "," << r;
                }
            }
        EXPECT_TRUE(getPixelBit(x + 3 < 0 ? 0 : x + 3, 101));
    }
}

TEST_F(LinesTest, BitmapIsMadeOnceAndOnlyAtASizeThatFits) {
    uint8_t* memory = bitmapMemory;
    createBitmap(10, 10, 0x12);  // later calls change only the colours
    EXPECT_EQ(bitmapMemory, memory);
    EXPECT_EQ(bitmapWidth, 32);
    EXPECT_EQ(bitmapCellAttr, 0x12);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bitmapMemory) % 16, 0u);
    EXPECT_EQ(bitmapCellCount, 32 * 60);
    // A first call with a size of 0 or above 65504 bytes makes nothing.
    const bool created = bitmapCreated;
    bitmapCreated = false;
    createBitmap(300, 60, 0x3F);
    EXPECT_FALSE(bitmapCreated);
    createBitmap(0, 60, 0x3F);
    EXPECT_FALSE(bitmapCreated);
    drawBitmapLine(0, 0, 10, 10, BitmapOp::Set);  // without a bitmap: nothing, no crash
    stampGlyph(0, 0, 'A');
    bitmapCreated = created;
    EXPECT_EQ(bitmapMemory, memory);
}

// ---- the boxes ----

TEST_F(LinesTest, BounceTurnsAtTheEdges) {
    struct Case {
        int16_t v, d, limit, v2, d2;
    };
    const Case cases[] = {
        {250, 16, 256, 254, -16},                                          // reaches 256: continues from 254 backwards
        {240, 16, 256, 254, -16},                                          // exactly the limit
        {239, 16, 256, 255, 16},  {5, -8, 160, 1, 8}, {8, -8, 160, 1, 8},  // exactly 0
        {100, -4, 160, 96, -4},
    };
    for (const Case& c : cases) {
        int16_t v = c.v, d = c.d;
        bounce(v, d, c.limit);
        EXPECT_EQ(v, c.v2) << c.v << " + " << c.d;
        EXPECT_EQ(d, c.d2) << c.v << " + " << c.d;
    }
}

TEST_F(LinesTest, ViewsTakeBandsInTurnAndKeepTheirBoxesInside) {
    std::vector<LinesWindow*> windows;
    std::vector<uint16_t> bands;
    for (int i = 0; i < 8; ++i) {
        windows.push_back(open(i, i));
        auto* v = static_cast<LinesView*>(windows.back()->current);
        bands.push_back(v->band);
        for (int16_t d : v->deltas) {
            EXPECT_NE(d, 0);
            EXPECT_EQ(d % 4, 0);
            EXPECT_LE(std::abs(d), 16);
        }
        for (int step = 0; step < 60; ++step) {
            v->animate();
            for (auto& box : v->lines) {
                EXPECT_TRUE(box[0] >= 1 && box[0] <= 255 && box[2] >= 1 && box[2] <= 255);
                EXPECT_TRUE(box[1] >= 1 && box[1] <= 159 && box[3] >= 1 && box[3] <= 159);
            }
        }
    }
    // The seventh view finds nextBand at the bitmap's end: it starts over at 0, and so
    // does the eighth.
    EXPECT_EQ(bands, (std::vector<uint16_t>{0, 10, 20, 30, 40, 50, 0, 0}));
    EXPECT_EQ(linesViews, windows.back()->current);  // newest first
    // Closing a window in the middle takes its view out of the list.
    auto* middle = static_cast<LinesView*>(windows[3]->current);
    destroy(windows[3]);
    int count = 0;
    for (LinesView* v = linesViews; v != nullptr; v = v->nextLinesView, ++count) EXPECT_NE(v, middle);
    EXPECT_EQ(count, 7);
}

TEST_F(LinesTest, AnimationStampsTheLettersAndFiftyDots) {
    LinesWindow* w = open(0, 0);
    auto* v = static_cast<LinesView*>(w->current);
    // The dots are the step's first random numbers: replay them from the same seed.
    const uint32_t seedBefore = randSeed;
    v->animate();
    const uint32_t seedAfter = randSeed;
    randSeed = seedBefore;
    const int yo = v->band * fontHeight;
    const uint8_t* font = platform::fonts::fontForHeight(fontHeight);
    const char letters[] = {'D', 'E', 'M', 'O'};
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < fontHeight; ++r)
            for (int gx = 0; gx < 8; ++gx)
                if (font[uint8_t(letters[i]) * fontHeight + r] & (0x80 >> gx)) {
                    EXPECT_TRUE(getPixelBit(10 + gx, yo + 10 + 15 * i + r)) << letters[i];
                }
    for (int i = 0; i < 50; ++i) {
        const int x = randomNumber(256);
        const int y = yo + randomNumber(160);
        EXPECT_TRUE(getPixelBit(x, y)) << "dot " << i;
    }
    randSeed = seedAfter;
    // The boxes: every corner of every box is set.
    for (auto& box : v->lines) {
        EXPECT_TRUE(getPixelBit(box[0], yo + box[1]));
        EXPECT_TRUE(getPixelBit(box[2], yo + box[3]));
    }
    destroy(w);
}

TEST_F(LinesTest, SecondWindowClearsTheFirstPictureWhichComesBackAsItMoves) {
    LinesWindow* first = open(0, 0);
    EXPECT_GT(bandPixels(0).size(), 200u);
    LinesWindow* second = open(36, 0);
    EXPECT_TRUE(bandPixels(0).empty());
    EXPECT_GT(bandPixels(10).size(), 200u);
    linesIdle();
    EXPECT_GT(bandPixels(0).size(), 200u);
    destroy(second);
    destroy(first);
}

TEST_F(LinesTest, MovingTheMousePausesTheAnimationFor500IdleCalls) {
    LinesWindow* w = open(0, 0);
    auto band = [] { return bandPixels(0); };
    Pixels before = band();
    linesIdle();
    EXPECT_NE(band(), before);  // animating
    mouseMoved = true;
    before = band();
    linesIdle();
    EXPECT_FALSE(mouseMoved);
    EXPECT_EQ(idleCountdown, 500);
    for (int i = 0; i < 499; ++i) linesIdle();
    EXPECT_EQ(band(), before);
    EXPECT_EQ(idleCountdown, 1);
    mouseMoved = true;  // moved again: the pause starts over
    linesIdle();
    for (int i = 0; i < 499; ++i) linesIdle();
    EXPECT_EQ(band(), before);
    linesIdle();  // the 500th call after the last movement
    EXPECT_NE(band(), before);
    destroy(w);
}

TEST_F(LinesTest, WithThe14RowFontTheLastBandStopsAtTheBitmapEnd) {
    // A band is 140 pixel rows then, while the boxes use up to 159: the last band's
    // lower rows fall beyond the bitmap and are not drawn. The memory behind the bitmap
    // (made for 16-row cells) must stay untouched.
    const uint8_t savedHeight = fontHeight;
    fontHeight = 14;
    const size_t used = size_t(32) * 60 * 14, made = size_t(32) * 60 * savedHeight;
    std::memset(bitmapMemory + used, 0xA5, made - used);
    std::vector<LinesWindow*> windows;
    for (int i = 0; i < 6; ++i) windows.push_back(open(0, 0));
    auto* last = static_cast<LinesView*>(windows.back()->current);
    EXPECT_EQ(last->band, 50);
    bool reachedEnd = false;
    for (int step = 0; step < 300; ++step) {
        last->animate();
        for (auto& box : last->lines) reachedEnd = reachedEnd || box[1] >= 140 || box[3] >= 140;
    }
    EXPECT_TRUE(reachedEnd);
    for (size_t i = used; i < made; ++i) ASSERT_EQ(bitmapMemory[i], 0xA5) << i;
    EXPECT_FALSE(getPixelBit(10, 60 * 14));
    for (LinesWindow* w : windows) destroy(w);
    fontHeight = savedHeight;
}

// ---- on the screen ----

TEST_F(LinesTest, ViewShowsItsBandAsGraphicCellsOverlappedAndShadowed) {
    LinesWindow* back = open(5, 3);
    LinesWindow* front = open(0, 0);
    auto* bv = static_cast<LinesView*>(back->current);
    auto* fv = static_cast<LinesView*>(front->current);
    // The front view's interior: graphic cells of its band, row after row.
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 32; ++j)
            EXPECT_EQ(cell(1 + j, 1 + k), Cell(CellFlag::Graphic + (fv->band + k) * 32 + j)) << j << "," << k;
    // The back view shows where the front window does not cover it; under the front
    // window's shadow (two columns to its right, one row below) its cells are marked.
    const int backX = 6, backY = 4;  // the back view's top-left cell on the screen
    auto backCell = [&](int x, int y) { return Cell(CellFlag::Graphic + (bv->band + y - backY) * 32 + (x - backX)); };
    EXPECT_EQ(cell(36, 5), backCell(36, 5));
    EXPECT_EQ(cell(34, 5), Cell(backCell(34, 5) | CellFlag::GraphicShadow));
    EXPECT_EQ(cell(35, 12), Cell(backCell(35, 12) | CellFlag::GraphicShadow));
    EXPECT_EQ(cell(20, 12), Cell(backCell(20, 12) | CellFlag::GraphicShadow));
    EXPECT_EQ(cell(20, 13), backCell(20, 13));
    // The display: after an update and an animation step, the front view's first cell
    // shows its bitmap bits in colour 15 on colour 3.
    updateScreen();
    fv->animate();
    for (int r = 0; r < fontHeight; ++r)
        for (int x = 0; x < 8; ++x) {
            const bool bit = getPixelBit(x, fv->band * fontHeight + r);
            EXPECT_EQ(platform::display::row(fontHeight + r)[8 + x], bit ? 15 : 3) << x << "," << r;
        }
    destroy(front);
    destroy(back);
}

}  // namespace
}  // namespace ks
