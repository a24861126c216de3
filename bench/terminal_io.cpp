// The terminal's input and output: encoding a whole 128 x 48 screen and a screen with
// one changed cell in each colour depth ("bytes" counts the bytes per frame), reading a
// stream of keys, mouse reports and a paste ("bytes" per second read), and the bytes a
// typed character and a window moved by one cell send to terminals of 80 x 25 and
// 200 x 60 (a grid of 132 x 60): about the same, as only changed cells are written.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "driver/event.h"
#include "driver/screen.h"
#include "edit_window_machine.h"
#include "platform/display.h"
#include "platform/host_terminal.h"
#include "platform/terminal_input.h"
#include "platform/terminal_output.h"

namespace {

namespace term = platform::terminal;

term::Frame busyFrame(int columns, int rows, int variant) {
    term::Frame f;
    f.resize(columns, rows);
    const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    std::copy(std::begin(palette), std::end(palette), f.palette);
    for (int i = 0; i < columns * rows; ++i)
        f.cells[size_t(i)] =
            term::Cell{uint8_t(0x20 + (i * 7 + variant) % 224), uint8_t((i / 9 + variant) % 16), uint8_t((i / 31) % 8)};
    return f;
}

void wholeScreen(benchmark::State& state) {
    const auto depth = static_cast<term::ColorDepth>(state.range(0));
    const term::Frame a = busyFrame(128, 48, 0), b = busyFrame(128, 48, 1);
    term::OutputEncoder encoder({depth, true});
    size_t bytes = 0;
    bool flip = false;
    for (auto _ : state) {
        const std::string out = encoder.encode(flip ? a : b);
        bytes += out.size();
        flip = !flip;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}
BENCHMARK(wholeScreen)->Arg(0)->Arg(1)->Arg(2);

void oneCell(benchmark::State& state) {
    term::Frame f = busyFrame(128, 48, 0);
    term::OutputEncoder encoder;
    encoder.encode(f);
    size_t bytes = 0;
    uint8_t c = 'a';
    for (auto _ : state) {
        f.at(64, 24).character = c = uint8_t(c == 'a' ? 'b' : 'a');
        const std::string out = encoder.encode(f);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}
BENCHMARK(oneCell);

void readInput(benchmark::State& state) {
    std::string stream;
    for (int i = 0; i < 200; ++i) stream += "abc\x1b[1;5A\x1bOP\x1b[<32;40;12M\x1b[2;5~\xc3\xa9\x1b[105;5u";
    stream += "\x1b[200~" + std::string(4000, 'x') + "\x1b[201~";
    term::InputParser parser;
    std::vector<term::InputEvent> events;
    for (auto _ : state) {
        events.clear();
        parser.feed(stream, events);
        benchmark::DoNotOptimize(events.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(readInput);

}  // namespace

// ---- the bytes the terminal receives for the program's own changes ----

namespace machine_bench {

using namespace ks;

// An edit window of 40 x 12 cells over a short file, on a screen shown as cells in a
// terminal of the given size; frames are built from the driver's text plane as the
// terminal presenter builds them.
struct TerminalMachine : bench::EditWindowMachine {
    term::OutputEncoder encoder;
    term::Frame frame;

    TerminalMachine()
        : EditWindowMachine("short.txt",
                            "The quick brown fox jumps over the lazy dog.\r\nSecond line of the file.\r\n") {}

    // A terminal of columns x rows: the grid it shows (at most 132 columns wide).
    void resize(int columns, int rows) {
        term::gridForTerminal(columns, rows, columns, rows);
        platform::display::setCellScreen(columns, rows);
        std::string e;
        openScreen(e);
        program->screenResized();
        window->locate(Rect(5, 3, 45, 15));
        window->select();
        key(0x8400);  // Ctrl+PgUp: the top of the text
        updateScreen();
        encoder.invalidate();
        frameBytes();  // the whole screen once
    }
    // The bytes of the next frame: only what changed since the last one.
    size_t frameBytes() {
        platform::display::TextPlane plane;
        if (!platform::display::textPlane(plane)) return 0;
        term::buildFrame(plane, frame);
        return encoder.encode(frame).size();
    }
};

// Runs a change and its undoing on a terminal of the benchmark's size (range 0 x range
// 1) and counts the bytes of each of the two frames.
template <class Change, class Undo>
void measureFrames(benchmark::State& state, Change change, Undo undo) {
    TerminalMachine* m = bench::machineFor<TerminalMachine>(state);
    if (m == nullptr) return;
    m->resize(int(state.range(0)), int(state.range(1)));
    size_t bytes = 0;
    for (auto _ : state) {
        change(*m);
        updateScreen();
        bytes += m->frameBytes();
        undo(*m);
        updateScreen();
        bytes += m->frameBytes();
    }
    state.counters["bytes"] = benchmark::Counter(double(bytes) / double(state.iterations() * 2));
}

// The window dragged one cell to the right and back: the bytes of each frame.
void windowMovedOneCell(benchmark::State& state) {
    measureFrames(
        state, [](TerminalMachine& m) { m.window->moveTo(6, 3); }, [](TerminalMachine& m) { m.window->moveTo(5, 3); });
}
BENCHMARK(windowMovedOneCell)->Args({80, 25})->Args({200, 60});

// One character typed into the editor, then taken out again with Backspace: the bytes of
// each of the two frames. The figure follows the changed cells, not the screen's size.
void typedCharacter(benchmark::State& state) {
    measureFrames(
        state, [](TerminalMachine& m) { m.key('x'); }, [](TerminalMachine& m) { m.key(Key::Backspace); });
}
BENCHMARK(typedCharacter)->Args({80, 25})->Args({200, 60});

}  // namespace machine_bench
