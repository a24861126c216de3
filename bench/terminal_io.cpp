// The terminal's input and output: encoding a whole 128 x 48 screen and a screen with
// one changed cell in each colour depth ("bytes" counts the bytes per frame), and
// reading a stream of keys, mouse reports and a paste ("bytes" per second read).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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
        f.cells[size_t(i)] = term::Cell{uint8_t(0x20 + (i * 7 + variant) % 224), uint8_t((i / 9 + variant) % 16),
                                        uint8_t((i / 31) % 8)};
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
    for (int i = 0; i < 200; ++i)
        stream += "abc\x1b[1;5A\x1bOP\x1b[<32;40;12M\x1b[2;5~\xc3\xa9\x1b[105;5u";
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
