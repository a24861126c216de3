// The display update: painting changed cells into display memory. Compares updates of
// one cell, one row and the whole screen (80 x 30 and 128 x 48) with an update that
// finds nothing changed; "cells" counts the cells painted per iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "driver/draw_buffer.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "platform/display.h"
#include "platform/dos.h"

namespace {

using namespace ks;

// Opens the screen on the VGA card: 80 x 30, or 128 x 48 with "/2".
bool openGrid(int columns) {
    platform::display::setAdapter(platform::display::Adapter::Vga);
    platform::dos::setParameters("/bench",
                                 columns == 128 ? std::vector<std::string>{"/2"} : std::vector<std::string>{});
    resetScreenForTests();
    std::string error;
    return openScreen(error) && screenWidth == columns;
}

// Two different text screens to switch between.
void fillScreen(bool alternate) {
    const int n = screenWidth * screenHeight;
    for (int i = 0; i < n; ++i)
        screenBuffer[i] = alternate ? makeCell(static_cast<uint8_t>('A' + i % 26), 0x1E)
                                    : makeCell(static_cast<uint8_t>('a' + i % 26), 0x4F);
}

// The grid of the benchmark's width (range 0) open, filled and painted; false, with the
// benchmark skipped, where it did not open.
bool openPaintedGrid(benchmark::State& state) {
    if (!openGrid(static_cast<int>(state.range(0)))) {
        state.SkipWithError("screen did not open");
        return false;
    }
    fillScreen(false);
    updateScreen();
    return true;
}

void reportCells(benchmark::State& state, uint64_t before) {
    state.counters["cells"] =
        benchmark::Counter(static_cast<double>(paintedCells() - before) / static_cast<double>(state.iterations()));
}

void BM_UpdateNothingChanged(benchmark::State& state) {
    if (!openPaintedGrid(state)) return;
    const uint64_t before = paintedCells();
    for (auto _ : state) updateScreen();
    reportCells(state, before);
}

void BM_UpdateOneCell(benchmark::State& state) {
    if (!openPaintedGrid(state)) return;
    const int at = (screenHeight / 2) * screenWidth + screenWidth / 2;
    bool flip = false;
    const uint64_t before = paintedCells();
    for (auto _ : state) {
        flip = !flip;
        screenBuffer[at] = makeCell(flip ? 'X' : 'Y', 0x1F);
        updateScreen();
    }
    reportCells(state, before);
}

void BM_UpdateOneRow(benchmark::State& state) {
    if (!openPaintedGrid(state)) return;
    Cell* row = screenBuffer + (screenHeight / 2) * screenWidth;
    bool flip = false;
    const uint64_t before = paintedCells();
    for (auto _ : state) {
        flip = !flip;
        for (int c = 0; c < screenWidth; ++c)
            row[c] = makeCell(static_cast<uint8_t>((flip ? 'A' : 'a') + c % 26), 0x2E);
        updateScreen();
    }
    reportCells(state, before);
}

// Every cell changed: the cost of repainting the whole screen.
void BM_UpdateWholeScreen(benchmark::State& state) {
    if (!openPaintedGrid(state)) return;
    bool flip = false;
    const uint64_t before = paintedCells();
    for (auto _ : state) {
        flip = !flip;
        state.PauseTiming();
        fillScreen(flip);
        state.ResumeTiming();
        updateScreen();
    }
    reportCells(state, before);
}

// The whole screen in blanks of changing colour: one fill per pixel row and cell.
void BM_UpdateWholeScreenBlanks(benchmark::State& state) {
    if (!openGrid(static_cast<int>(state.range(0)))) return state.SkipWithError("screen did not open");
    const int n = screenWidth * screenHeight;
    bool flip = false;
    const uint64_t before = paintedCells();
    for (auto _ : state) {
        flip = !flip;
        state.PauseTiming();
        for (int i = 0; i < n; ++i) screenBuffer[i] = makeCell(' ', flip ? 0x10 : 0x70);
        state.ResumeTiming();
        updateScreen();
    }
    reportCells(state, before);
}

BENCHMARK(BM_UpdateNothingChanged)->Arg(80)->Arg(128);
BENCHMARK(BM_UpdateOneCell)->Arg(80)->Arg(128);
BENCHMARK(BM_UpdateOneRow)->Arg(80)->Arg(128);
BENCHMARK(BM_UpdateWholeScreen)->Arg(80)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateWholeScreenBlanks)->Arg(80)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
