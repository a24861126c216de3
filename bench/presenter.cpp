// The window's presenter on a frame like an animating Lines window's: each frame
// changes a region of 40 x 8 cells (boxes moved inside it, the rest as it was), then the
// frame tracker finds what changed and the changed rectangles are painted scaled into
// the window's 32-bit pixels (scale 2, 1280 x 960, as in the default window). Time per
// frame; "rects" counts the rectangles painted per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/mouse.h"

namespace {

namespace dp = platform::display;
namespace hs = platform::host;

constexpr int RegionX = 160, RegionY = 160, RegionW = 320, RegionH = 128;

// A box outline of colour c, w x h pixels at (x, y) inside the region.
void box(int x, int y, int w, int h, uint8_t c) {
    for (int i = 0; i < w; ++i) dp::row(y)[x + i] = dp::row(y + h - 1)[x + i] = c;
    for (int j = 0; j < h; ++j) dp::row(y + j)[x] = dp::row(y + j)[x + w - 1] = c;
}

// Frame n of the animation: the box of frame n - 8 erased, the box of frame n drawn.
void animate(int n) {
    auto place = [](int k, int& x, int& y) {
        x = RegionX + (k * 7) % (RegionW - 40);
        y = RegionY + (k * 5) % (RegionH - 30);
    };
    int x, y;
    place(n - 8, x, y);
    box(x, y, 40, 30, 1);
    place(n, x, y);
    box(x, y, 40, 30, uint8_t(9 + n % 6));
    dp::markDirty(RegionY, RegionY + RegionH);
}

void BM_PresentLinesFrame(benchmark::State& state) {
    if (!dp::setMode(dp::Mode::Vga640x480)) return state.SkipWithError("no graphics mode");
    platform::mouse::resetMouse();
    for (int y = 0; y < dp::height(); ++y)
        for (int x = 0; x < dp::width(); ++x) dp::row(y)[x] = uint8_t(y >= RegionY && y < RegionY + RegionH ? 1 : 7);
    const int outW = 1280, outH = 960;
    std::vector<uint32_t> pixels(size_t(outW) * size_t(outH));
    uint32_t colors[16];
    for (int i = 0; i < 16; ++i) colors[i] = dp::colorToRgb(uint8_t(i));
    const hs::PixelRect area = hs::screenArea(outW, outH);
    hs::FrameTracker frame;
    std::vector<hs::PixelRect> rects;
    frame.update(0, dp::height(), false, 0, 0, rects);
    int n = 0;
    size_t painted = 0;
    for (auto _ : state) {
        animate(++n);
        frame.update(dp::dirtyFirstRow(), dp::dirtyEndRow(), false, 0, 0, rects);
        dp::clearDirty();
        for (const auto& r : rects) hs::paintScaled(r, colors, false, 0, 0, pixels.data(), outW, area);
        painted += rects.size();
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["rects"] = double(painted) / double(state.iterations());
    dp::resetDisplay();
}
BENCHMARK(BM_PresentLinesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
