// Moving a window across a full desktop: a 40 x 12 window goes one cell at a time
// across an 80 x 30 desktop that holds ten windows. Reported per move: the time, the
// cells the write engine put into the screen buffer ("written"), the cells the screen
// driver repainted because they changed ("painted"), and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "driver/globals.h"
#include "driver/screen.h"
#include "foundation/memory.h"
#include "views/globals.h"
#include "views/group.h"
#include "views/scroll_bar.h"
#include "views/window.h"

namespace {

using namespace ks;

// The program stand-in: the top of the tree, drawing into the screen buffer.
class Top : public Group {
public:
    Top() : Group(Rect(0, 0, screenWidth, screenHeight)) {
        state = StateFlag::Visible | StateFlag::Selected | StateFlag::Focused | StateFlag::Modal | StateFlag::Exposed;
        options = 0;
        buffer = screenBuffer;
    }
    Palette getPalette() const override {
        static uint8_t p[65];
        p[0] = 64;
        for (int i = 1; i <= 64; ++i) p[i] = static_cast<uint8_t>(0x10 + (i * 7) % 0x60);
        return p;
    }
};

// A background pattern and window contents: rows of text that differ per row.
class Pattern : public View {
public:
    char base;
    Pattern(const Rect& r, char c) : View(r), base(c) { growMode = GrowMode::HiX | GrowMode::HiY; }
    void draw() override {
        DrawBuffer b;
        const uint8_t color = static_cast<uint8_t>(getColor(1));
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) b[x] = makeCell(static_cast<uint8_t>(base + (x + y) % 20), color);
            writeLine(0, y, size.x, 1, b.data());
        }
    }
};

Window* makeWindow(const Rect& r, int n) {
    auto* w = new Window(r, "Window " + std::to_string(n), static_cast<int16_t>(n % 10));
    w->palette = static_cast<uint16_t>(n % 3);
    ScrollBar* v = w->standardScrollBar(ScrollBarOption::Vertical);
    v->setParams(n, 0, 20, 5, 1);
    Rect inner = w->getExtent();
    inner.grow(-1, -1);
    w->insert(new Pattern(inner, static_cast<char>('A' + n)));
    return w;
}

struct Desktop {
    Top* top;
    Group* desk;
    Window* moving;
};

Desktop build(bool buffered) {
    std::string error;
    if (screenBuffer == nullptr && !openScreen(error)) std::fprintf(stderr, "%s\n", error.c_str());
    Desktop d;
    d.top = new Top;
    d.desk = new Group(Rect(0, 0, 80, 30));
    if (!buffered) d.desk->options &= static_cast<uint16_t>(~Option::Buffered);
    d.desk->insert(new Pattern(d.desk->getExtent(), '\xB0'));
    const Rect places[9] = {Rect(0, 0, 30, 10),  Rect(25, 2, 60, 14),  Rect(50, 0, 80, 12),
                            Rect(2, 12, 34, 24), Rect(30, 15, 66, 27), Rect(55, 14, 80, 29),
                            Rect(10, 5, 45, 18), Rect(40, 8, 72, 20),  Rect(5, 20, 40, 30)};
    for (int i = 0; i < 9; ++i) {
        Window* w = makeWindow(places[i], i + 1);
        if (!buffered) w->options &= static_cast<uint16_t>(~Option::Buffered);
        d.desk->insert(w);
    }
    d.moving = makeWindow(Rect(0, 9, 40, 21), 10);
    if (!buffered) d.moving->options &= static_cast<uint16_t>(~Option::Buffered);
    d.desk->insert(d.moving);
    d.top->insert(d.desk);
    return d;
}

void moveAcross(benchmark::State& state, bool buffered) {
    Desktop d = build(buffered);
    const uint64_t written0 = topCellsWritten;
    const uint64_t painted0 = paintedCells();
    int x = 0, dx = 1, y = 9, dy = 1;
    for (auto _ : state) {
        // Across and back, one cell at a time, a row down (or up) at each end.
        if (x + dx < 0 || x + dx > 40) {
            dx = -dx;
            if (y + dy < 1 || y + dy > 18) dy = -dy;
            y += dy;
        } else {
            x += dx;
        }
        d.moving->moveTo(x, y);
    }
    const double moves = static_cast<double>(state.iterations());
    const double written = static_cast<double>(topCellsWritten - written0);
    const double painted = static_cast<double>(paintedCells() - painted0);
    state.counters["written/move"] = written / moves;
    state.counters["painted/move"] = painted / moves;
    state.counters["written/painted"] = painted > 0 ? written / painted : 0;
    destroy(d.top);
    doneMemory();
}

void BM_MoveWindowBuffered(benchmark::State& state) { moveAcross(state, true); }
void BM_MoveWindowUnbuffered(benchmark::State& state) { moveAcross(state, false); }

BENCHMARK(BM_MoveWindowBuffered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveWindowUnbuffered)->Unit(benchmark::kMicrosecond);

}  // namespace
