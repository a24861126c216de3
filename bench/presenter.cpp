// The window's presenter on frames like an animating Lines window's: a band of 256 x 160
// pixels where four boxes with their diagonals are erased and drawn again a few pixels on
// and fifty dots are set each frame. The frame tracker finds what changed and the frame is
// painted scaled into 32-bit window pixels (scale 2, 1280 x 960, as in the default
// window): by the changed rectangles (the painter of the sharp scale and of whole frames)
// and by the changed runs (what the window does at a whole factor). Time per frame;
// "pixels" counts the screen pixels painted per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/mouse.h"

namespace {

namespace dp = platform::display;
namespace hs = platform::host;

constexpr int BandX = 8, BandY = 32, BandW = 256, BandH = 160;

void line(int x1, int y1, int x2, int y2, uint8_t c) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    for (int err = dx + dy;;) {
        dp::row(BandY + y1)[BandX + x1] = c;
        if (x1 == x2 && y1 == y2) return;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

struct Box {
    int x1, y1, x2, y2;
    // Its sides, corner to corner round, and its two diagonals.
    void draw(uint8_t c) const {
        const int xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
        for (int i = 0; i < 4; ++i) line(xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], c);
        for (int i = 0; i < 2; ++i) line(xs[i], ys[i], xs[i + 2], ys[i + 2], c);
    }
};

void bounce(int& v, int& d, int limit) {
    v += d;
    if (v > 0 && v < limit) return;
    v = v > 0 ? limit - 2 : 1;
    d = -d;
}

// One animation step in display memory, as the Lines window makes it.
class LinesFrames {
public:
    LinesFrames() {
        for (int y = 0; y < dp::height(); ++y)
            for (int x = 0; x < dp::width(); ++x) dp::row(y)[x] = 7;
        for (auto& b : boxes_) b = {int(rng_() % BandW), int(rng_() % BandH), int(rng_() % BandW), int(rng_() % BandH)};
    }
    void step() {
        for (auto& b : boxes_) {
            b.draw(1);
            bounce(b.x1, d_[0], BandW);
            bounce(b.y1, d_[1], BandH);
            bounce(b.x2, d_[2], BandW);
            bounce(b.y2, d_[3], BandH);
            b.draw(15);
        }
        for (int i = 0; i < 50; ++i) dp::row(BandY + int(rng_() % BandH))[BandX + int(rng_() % BandW)] = 15;
        dp::markDirty(BandY, BandY + BandH);
    }

private:
    std::mt19937 rng_{7};
    Box boxes_[4];
    int d_[4] = {4, -8, 12, 4};
};

// The screen in graphics mode, scale 2 into a 1280 x 960 window, and what the frame
// tracker needs to follow it.
struct Window {
    static constexpr int W = 1280, H = 960;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(W) * size_t(H));
    uint32_t colors[16] = {};
    hs::PixelRect area = hs::screenArea(W, H);
    hs::FrameTracker frame;
    std::vector<hs::PixelRect> rects;
    std::vector<hs::PixelRun> runs;
    Window() {
        for (int i = 0; i < 16; ++i) colors[i] = dp::colorToRgb(uint8_t(i));
    }
};

void BM_PresentLinesByRects(benchmark::State& state) {
    if (!dp::setMode(dp::Mode::Vga640x480)) return state.SkipWithError("no graphics mode");
    platform::mouse::resetMouse();
    LinesFrames lines;
    Window window;
    window.frame.update(0, dp::height(), false, 0, 0, window.rects);
    double painted = 0;
    for (auto _ : state) {
        lines.step();
        window.frame.update(dp::dirtyFirstRow(), dp::dirtyEndRow(), false, 0, 0, window.rects);
        dp::clearDirty();
        for (const auto& r : window.rects) {
            hs::paintScaled(r, window.colors, false, 0, 0, window.pixels.data(), Window::W, window.area);
            painted += double(r.w) * r.h;
        }
        benchmark::DoNotOptimize(window.pixels.data());
    }
    state.counters["pixels"] = painted / double(state.iterations());
    dp::resetDisplay();
}
BENCHMARK(BM_PresentLinesByRects)->Unit(benchmark::kMicrosecond);

void BM_PresentLinesByRuns(benchmark::State& state) {
    if (!dp::setMode(dp::Mode::Vga640x480)) return state.SkipWithError("no graphics mode");
    platform::mouse::resetMouse();
    LinesFrames lines;
    Window window;
    window.frame.update(0, dp::height(), false, 0, 0, window.rects, &window.runs);
    double painted = 0;
    for (auto _ : state) {
        lines.step();
        window.frame.update(dp::dirtyFirstRow(), dp::dirtyEndRow(), false, 0, 0, window.rects, &window.runs);
        dp::clearDirty();
        hs::paintRuns(window.runs, window.colors, false, 0, 0, window.pixels.data(), Window::W, window.area);
        for (const auto& r : window.runs) painted += r.w;
        benchmark::DoNotOptimize(window.pixels.data());
    }
    state.counters["pixels"] = painted / double(state.iterations());
    dp::resetDisplay();
}
BENCHMARK(BM_PresentLinesByRuns)->Unit(benchmark::kMicrosecond);

}  // namespace
