// The window's painting: the 4:3 area, the scaling, the changed rectangles and the
// painting of only those, checked against the frame as renderFrame gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/mouse.h"

namespace hs = platform::host;
namespace dp = platform::display;
namespace ms = platform::mouse;

namespace {

constexpr uint32_t Untouched = 0xDEADBEEF;

// An output of w x h pixels, the 4:3 area in it and the frame scaled into it as
// renderFrame shows it (the pointer composited); outside the area Untouched.
struct Output {
    int w, h;
    hs::PixelRect area;
    std::vector<uint32_t> pixels;
    Output(int width, int height) : w(width), h(height), area(hs::screenArea(width, height)) {
        pixels.assign(size_t(w) * size_t(h), Untouched);
    }
    void paint(const hs::PixelRect& r) {
        uint32_t colors[16];
        for (int i = 0; i < 16; ++i) colors[i] = dp::colorToRgb(uint8_t(i));
        hs::paintScaled(r, colors, ms::pointerVisible(), ms::x(), ms::y(), pixels.data(), w, area);
    }
    void paintRuns(const std::vector<hs::PixelRun>& runs) {
        uint32_t colors[16];
        for (int i = 0; i < 16; ++i) colors[i] = dp::colorToRgb(uint8_t(i));
        hs::paintRuns(runs, colors, ms::pointerVisible(), ms::x(), ms::y(), pixels.data(), w, area);
    }
    size_t touched() const {
        return size_t(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != Untouched; }));
    }
    void paintSharp(hs::SharpScaler& sharp, const hs::PixelRect& r) {
        uint32_t colors[16];
        for (int i = 0; i < 16; ++i) colors[i] = dp::colorToRgb(uint8_t(i));
        sharp.prepare(dp::width(), dp::height(), area);
        sharp.paint(r, colors, ms::pointerVisible(), ms::x(), ms::y(), pixels.data(), w);
    }
    std::vector<uint32_t> expected() const {
        std::vector<uint32_t> frame;
        int fw, fh;
        hs::renderFrame(frame, fw, fh, true);
        std::vector<uint32_t> out(size_t(w) * size_t(h), Untouched);
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                out[size_t(y) * size_t(w) + size_t(x)] =
                    frame[size_t((y - area.y) * fh / area.h) * size_t(fw) + size_t((x - area.x) * fw / area.w)];
        return out;
    }
    // The first output pixel that differs from the expected one, as "x,y", or "".
    std::string firstDifference() const {
        const auto e = expected();
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i] != pixels[i]) return std::to_string(i % size_t(w)) + "," + std::to_string(i / size_t(w));
        return "";
    }
};

// Random changes to the screen, step by step, and the tracker's rectangles for each step.
class RandomChanges {
public:
    RandomChanges(unsigned seed, bool mayToggle) : rng_(seed), mayToggle_(mayToggle) {}
    // A few short runs and single pixels, sometimes a pointer move (and, where it may
    // toggle, sometimes the pointer shown or hidden); the rectangles to repaint.
    const std::vector<hs::PixelRect>& next() {
        int first = dp::height(), end = 0;
        for (int k = int(rng_() % 4); k > 0; --k) {
            const int y = int(rng_() % unsigned(dp::height())), x = int(rng_() % unsigned(dp::width()));
            const int n = std::min(int(rng_() % 40) + 1, dp::width() - x);
            std::memset(dp::row(y) + x, int(rng_() % 16), size_t(n));
            first = std::min(first, y);
            end = std::max(end, y + 1);
        }
        if (rng_() % 3 == 0) ms::setPosition(int(rng_() % unsigned(dp::width())), int(rng_() % unsigned(dp::height())));
        if (mayToggle_ && rng_() % 11 == 0) (ms::pointerVisible() ? ms::hide() : ms::show());
        if (first < end) dp::markDirty(first, end);
        whole_ = tracker_.update(dp::isDirty() ? dp::dirtyFirstRow() : 0, dp::isDirty() ? dp::dirtyEndRow() : 0,
                                 ms::pointerVisible(), ms::x(), ms::y(), rects_, &runs_);
        dp::clearDirty();
        return rects_;
    }
    // The changed pixels of the last step, as runs, unless everything is to be repainted.
    const std::vector<hs::PixelRun>& runs() const { return runs_; }
    bool whole() const { return whole_; }

private:
    std::mt19937 rng_;
    bool mayToggle_;
    hs::FrameTracker tracker_;
    std::vector<hs::PixelRect> rects_;
    std::vector<hs::PixelRun> runs_;
    bool whole_ = false;
};

class HostFrame : public ::testing::Test {
protected:
    void SetUp() override {
        dp::resetDisplay();
        setMode(dp::Mode::Vga640x480);
    }
    void TearDown() override {
        ms::resetMouse();
        dp::resetDisplay();
    }
    static void setMode(uint16_t mode) {
        ASSERT_TRUE(dp::setMode(mode));
        ms::resetMouse();
        ms::reset();  // hidden, ranges of the new mode
        dp::clearDirty();
    }
    // Some pattern of every colour over the whole screen.
    static void fillPattern() {
        for (int y = 0; y < dp::height(); ++y)
            for (int x = 0; x < dp::width(); ++x) dp::row(y)[x] = uint8_t((x / 3 + y / 5 + x * y) & 15);
        dp::markAllDirty();
    }
    // The pattern in a mode, the pointer shown.
    static void showPattern(uint16_t mode) {
        setMode(mode);
        fillPattern();
        ms::show();
    }
};

TEST_F(HostFrame, TheAreaKeepsFourToThreeCentredWithBars) {
    const struct {
        int w, h;
        hs::PixelRect area;
    } cases[] = {
        {1280, 960, {0, 0, 1280, 960}},                                   // the window as opened at scale 2
        {640, 480, {0, 0, 640, 480}},   {1000, 600, {100, 0, 800, 600}},  // wide: bars left and right
        {500, 700, {0, 162, 500, 375}},                                   // tall: bars above and below
        {1, 1, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        const hs::PixelRect a = hs::screenArea(c.w, c.h);
        EXPECT_EQ(std::make_tuple(a.x, a.y, a.w, a.h), std::make_tuple(c.area.x, c.area.y, c.area.w, c.area.h))
            << c.w << "x" << c.h;
    }
}

// Each screen pixel gets its own run of output pixels; the runs follow each other
// without gap or overlap and together fill the area exactly, whatever the factor.
TEST_F(HostFrame, ScaledPixelsTileTheArea) {
    const struct {
        int screen, length;
    } cases[] = {{640, 1280}, {640, 640}, {640, 800}, {480, 375}, {350, 960}, {1024, 700}, {768, 525}};
    for (const auto& c : cases) {
        const hs::PixelRect area{7, 3, c.length, c.length};
        int next = area.x;
        for (int s = 0; s < c.screen; ++s) {
            const hs::PixelRect d = hs::scaledRect({s, s, 1, 1}, c.screen, c.screen, area);
            ASSERT_EQ(d.x, next) << c.screen << " into " << c.length << " at " << s;
            ASSERT_GE(d.w, 0);
            // Every output pixel of the run shows this screen pixel.
            for (int o = d.x; o < d.x + d.w; ++o) ASSERT_EQ((o - area.x) * c.screen / c.length, s);
            next += d.w;
        }
        EXPECT_EQ(next, area.x + area.w) << c.screen << " into " << c.length;
        const hs::PixelRect all = hs::scaledRect({0, 0, c.screen, c.screen}, c.screen, c.screen, area);
        EXPECT_EQ(std::make_tuple(all.x, all.y, all.w, all.h), std::make_tuple(area.x, area.y, area.w, area.h));
    }
}

TEST_F(HostFrame, TheChangedPartsOfTheMarkedRowsAreRepainted) {
    hs::FrameTracker t;
    std::vector<hs::PixelRect> rects;
    auto update = [&](int first, int end) {
        return t.update(first, end, ms::pointerVisible(), ms::x(), ms::y(), rects);
    };
    auto only = [&](hs::PixelRect r) {
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(std::make_tuple(rects[0].x, rects[0].y, rects[0].w, rects[0].h), std::make_tuple(r.x, r.y, r.w, r.h));
    };

    EXPECT_TRUE(update(0, 0));  // the first frame is whole
    only({0, 0, 640, 480});
    EXPECT_FALSE(update(0, 480));  // marked, but nothing differs
    EXPECT_TRUE(rects.empty());

    dp::row(100)[200] = 4;
    dp::row(103)[150] = 4;  // a few rows further: the same rectangle
    dp::row(300)[600] = 4;  // far away: a rectangle of its own
    EXPECT_FALSE(update(0, 480));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(std::make_tuple(rects[0].x, rects[0].y, rects[0].w, rects[0].h), std::make_tuple(150, 100, 51, 4));
    EXPECT_EQ(std::make_tuple(rects[1].x, rects[1].y, rects[1].w, rects[1].h), std::make_tuple(600, 300, 1, 1));

    // Rewriting a row with what it held already repaints nothing; a pixel written back
    // to a new colour is found again.
    dp::row(100)[200] = 4;
    EXPECT_FALSE(update(100, 101));
    EXPECT_TRUE(rects.empty());
    dp::row(100)[200] = 0;
    EXPECT_FALSE(update(90, 110));
    only({200, 100, 1, 1});

    // The pointer: shown, moved (old and new places, clipped at the screen's edge), hidden.
    ms::show();
    EXPECT_FALSE(update(0, 0));
    only({320, 240, 16, 16});
    ms::setPosition(630, 470);
    EXPECT_FALSE(update(0, 0));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(std::make_tuple(rects[0].x, rects[0].y, rects[0].w, rects[0].h), std::make_tuple(320, 240, 16, 16));
    EXPECT_EQ(std::make_tuple(rects[1].x, rects[1].y, rects[1].w, rects[1].h), std::make_tuple(630, 470, 10, 10));
    EXPECT_FALSE(update(0, 0));  // still
    EXPECT_TRUE(rects.empty());
    ms::hide();
    EXPECT_FALSE(update(0, 0));
    only({630, 470, 10, 10});

    // Everything: a palette change, a new mode, a new window surface.
    dp::setPaletteRegister(1, 9);
    EXPECT_TRUE(update(0, 0));
    only({0, 0, 640, 480});
    EXPECT_FALSE(update(0, 480));
    t.invalidate();
    EXPECT_TRUE(update(0, 0));
    setMode(dp::Mode::Ega640x350);
    EXPECT_TRUE(update(0, 0));
    only({0, 0, 640, 350});
}

TEST_F(HostFrame, AWholePaintIsTheFrameScaledIntoTheArea) {
    fillPattern();
    ms::show();
    ms::setPosition(631, 100);  // the pointer partly off the screen's right edge
    for (auto [w, h] : {std::pair{1280, 960}, {640, 480}, {1000, 600}, {500, 700}}) {
        Output out(w, h);
        out.paint({0, 0, 640, 480});
        EXPECT_EQ(out.firstDifference(), "") << w << "x" << h;
    }
}

// Frames painted piece by piece, only the tracker's rectangles each time, end up as
// the whole frame painted afresh: nothing stale stays behind (old pointer, old pixels).
TEST_F(HostFrame, RepaintingOnlyTheChangesGivesTheWholeFrame) {
    for (uint16_t mode : {dp::Mode::Vga640x480, dp::Mode::Ega640x350, dp::Mode::Vesa800x600}) {
        showPattern(mode);
        for (auto [w, h] : {std::pair{1280, 960}, {1000, 600}, {500, 700}}) {
            SCOPED_TRACE(std::to_string(mode) + " in " + std::to_string(w) + "x" + std::to_string(h));
            Output out(w, h);
            RandomChanges changes(mode + w, true);
            for (int step = 0; step < 40; ++step) {
                for (const auto& r : changes.next()) out.paint(r);
                ASSERT_EQ(out.firstDifference(), "") << "step " << step;
            }
        }
    }
}

// At whole factors the window paints only the changed groups of eight pixels: frames
// painted so end up as the whole frame painted afresh, pointer included.
TEST_F(HostFrame, RepaintingOnlyTheChangedRunsGivesTheWholeFrame) {
    const struct {
        uint16_t mode;
        int w, h;
    } cases[] = {
        {dp::Mode::Vga640x480, 1280, 960},
        {dp::Mode::Vga640x480, 640, 480},
        {dp::Mode::Vga640x480, 1920, 1440},
        {dp::Mode::Vesa800x600, 1600, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " in " + std::to_string(c.w) + "x" + std::to_string(c.h));
        showPattern(c.mode);
        Output out(c.w, c.h);
        RandomChanges changes(c.mode + unsigned(c.w), true);
        for (int step = 0; step < 40; ++step) {
            changes.next();
            if (changes.whole())
                out.paint({0, 0, dp::width(), dp::height()});
            else
                out.paintRuns(changes.runs());
            ASSERT_EQ(out.firstDifference(), "") << "step " << step;
        }
    }
}

// Runs are the changed groups of eight pixels, one unchanged group between two changed
// ones taken in; only their output blocks are written.
TEST_F(HostFrame, RunsAreTheChangedGroupsOfEightPixels) {
    const struct {
        std::vector<int> xs;                    // pixels changed on row 20
        std::vector<std::pair<int, int>> runs;  // (x, w)
    } cases[] = {
        {{13}, {{8, 8}}}, {{8, 15}, {{8, 8}}}, {{0, 17}, {{0, 24}}}, {{0, 30}, {{0, 8}, {24, 8}}}, {{639}, {{632, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.xs));
        fillPattern();
        hs::FrameTracker t;
        std::vector<hs::PixelRect> rects;
        std::vector<hs::PixelRun> runs;
        t.update(0, dp::height(), false, 0, 0, rects, &runs);
        EXPECT_TRUE(runs.empty());  // a whole frame: the caller paints everything
        for (int x : c.xs) dp::row(20)[x] ^= 1;
        EXPECT_FALSE(t.update(20, 21, false, 0, 0, rects, &runs));
        std::vector<std::pair<int, int>> got;
        for (const auto& r : runs) {
            EXPECT_EQ(r.y, 20);
            got.emplace_back(r.x, r.w);
        }
        EXPECT_EQ(got, c.runs);
        Output out(1280, 960);
        out.paintRuns(runs);
        size_t pixels = 0;
        for (const auto& r : c.runs) pixels += size_t(r.second) * 4;
        EXPECT_EQ(out.touched(), pixels);
    }
}

TEST_F(HostFrame, TheSharpScaleIsPlainBlocksAtWholeFactors) {
    fillPattern();
    ms::show();
    ms::setPosition(631, 100);
    for (auto [w, h] : {std::pair{1280, 960}, {640, 480}, {1920, 1440}, {1500, 960}}) {
        Output out(w, h);
        hs::SharpScaler sharp;
        out.paintSharp(sharp, {0, 0, 640, 480});
        EXPECT_EQ(out.firstDifference(), "") << w << "x" << h;
    }
}

// Between whole factors: each output pixel mixes at most two neighbouring screen
// pixels, and every screen pixel gets the same share of the output, within a fraction
// of a pixel: a one-pixel stroke keeps its weight wherever it stands, where the
// nearest pixel gives some strokes a whole pixel more than others (striped patterns).
TEST(SharpScale, EveryScreenPixelGetsAnEvenShare) {
    const struct {
        int screen, length;
    } cases[] = {{640, 666}, {640, 1000}, {480, 500}, {350, 960}, {640, 1400}, {480, 1050}, {1024, 1400}, {800, 2000}};
    for (const auto& c : cases) {
        std::vector<hs::SharpScaler::Tap> taps;
        hs::SharpScaler::buildAxis(taps, c.screen, c.length);
        ASSERT_EQ(taps.size(), size_t(c.length));
        std::vector<double> share(size_t(c.screen), 0.0);
        int seamPixels = 0;
        for (size_t i = 0; i < taps.size(); ++i) {
            const auto& t = taps[i];
            ASSERT_TRUE(t.b == t.a || (t.b == t.a + 1 && t.weight > 0))
                << c.screen << " into " << c.length << " at " << i;
            ASSERT_TRUE(t.b < c.screen && t.weight < 256);
            if (i > 0) {
                ASSERT_GE(t.a, taps[i - 1].a);
            }
            share[size_t(t.a)] += (256.0 - t.weight) / 256.0;
            share[size_t(t.b)] += t.weight / 256.0;
            seamPixels += t.weight > 0;
        }
        const double mean = double(c.length) / c.screen;
        for (int s = 1; s + 1 < c.screen; ++s)  // the edges lose half a pixel to the clamp
            ASSERT_NEAR(share[size_t(s)], mean, 0.35) << c.screen << " into " << c.length << " at " << s;
        // From twice the size on only the seams are softened, not the pixels' insides: at
        // most two mixed output pixels between two neighbours.
        if (c.length >= 2 * c.screen) {
            EXPECT_LE(seamPixels, 2 * (c.screen - 1)) << c.screen << " into " << c.length;
        }
    }
}

// The mouse: an output pixel maps to the screen pixel it shows most of. Every screen
// pixel can be pointed at, in order, and a pixel showing one screen pixel unmixed maps
// to that one.
TEST(SharpScale, ThePointerFindsTheScreenPixelItIsOver) {
    for (auto [w, h] : {std::pair{666, 500}, {1400, 1050}, {1000, 750}, {700, 525}}) {
        const hs::PixelRect area{13, 7, w, h};
        hs::SharpScaler sharp;
        sharp.prepare(640, 480, area);
        std::vector<hs::SharpScaler::Tap> columns, rows;
        hs::SharpScaler::buildAxis(columns, 640, w);
        hs::SharpScaler::buildAxis(rows, 480, h);
        int lastX = 0, lastY = 0;
        std::vector<bool> hitX(640), hitY(480);
        for (int o = 0; o < std::max(w, h); ++o) {
            int x = -1, y = -1;
            ASSERT_TRUE(sharp.screenPixel(area, area.x + std::min(o, w - 1), area.y + std::min(o, h - 1), x, y));
            ASSERT_GE(x, lastX);
            ASSERT_GE(y, lastY);
            if (o < w && columns[size_t(o)].weight == 0) {
                ASSERT_EQ(x, columns[size_t(o)].a) << w << " at " << o;
            }
            if (o < h && rows[size_t(o)].weight == 0) {
                ASSERT_EQ(y, rows[size_t(o)].a) << h << " at " << o;
            }
            hitX[size_t(x)] = hitY[size_t(y)] = true;
            lastX = x;
            lastY = y;
        }
        EXPECT_EQ(std::count(hitX.begin(), hitX.end(), false), 0) << w;
        EXPECT_EQ(std::count(hitY.begin(), hitY.end(), false), 0) << h;
        // Beyond the area: clamped to the screen's edge; another area: not known.
        int x = -1, y = -1;
        ASSERT_TRUE(sharp.screenPixel(area, 0, area.y + h + 50, x, y));
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 479));
        EXPECT_FALSE(sharp.screenPixel(hs::PixelRect{0, 0, w, h}, 20, 20, x, y));
    }
}

// As with the blocks: painting only the tracker's rectangles through the sharp scale
// gives what painting everything gives (the softened seams beside a change included).
TEST_F(HostFrame, RepaintingOnlyTheChangesSharplyGivesTheWholeFrame) {
    for (uint16_t mode : {dp::Mode::Vga640x480, dp::Mode::Ega640x350}) {
        showPattern(mode);
        for (auto [w, h] : {std::pair{1000, 500}, {1400, 1100}, {500, 700}}) {
            SCOPED_TRACE(std::to_string(mode) + " in " + std::to_string(w) + "x" + std::to_string(h));
            Output out(w, h);
            hs::SharpScaler sharp;
            RandomChanges changes(mode + w, false);
            for (int step = 0; step < 30; ++step) {
                for (const auto& r : changes.next()) out.paintSharp(sharp, r);
                Output fresh(w, h);
                hs::SharpScaler whole;
                fresh.paintSharp(whole, {0, 0, dp::width(), dp::height()});
                ASSERT_TRUE(out.pixels == fresh.pixels) << "step " << step;
            }
        }
    }
}

}  // namespace
