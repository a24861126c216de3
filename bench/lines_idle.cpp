// The Lines window on the 80 x 30 screen: the cost of one idle call that animates it
// (boxes erased, moved and drawn in the mono bitmap, letters and dots stamped, the 320
// graphic cells repainted into display memory). The idle step runs at most every
// pacing interval (10 ms), so 100 calls a second bound the processor time an animating
// window takes, before the frame is presented.
#include <benchmark/benchmark.h>

#include <string>

#include "app/desktop.h"
#include "app/globals.h"
#include "bench_machine.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "gfxdemo/globals.h"
#include "gfxdemo/lines_window.h"

namespace {

using namespace ks;

struct Machine : bench::ScreenMachine {
    Machine() {
        if (error.empty()) program = new bench::BenchProgram;
    }
};

// arg 0: one window in front; arg 1: a second window half over it (both animate).
void BM_LinesIdle(benchmark::State& state) {
    if (bench::machineFor<Machine>(state) == nullptr) return;
    std::vector<LinesWindow*> windows;
    for (int i = 0; i <= state.range(0); ++i) {
        auto* w = new LinesWindow;
        w->moveTo(4 + 17 * i, 3 + 5 * i);
        desktop->insert(w);
        windows.push_back(w);
    }
    updateScreen();
    mouseMoved = false;
    idleCountdown = 0;
    const uint64_t before = paintedCells();
    for (auto _ : state) linesIdle();
    state.counters["cells/call"] = benchmark::Counter(double(paintedCells() - before) / double(state.iterations()));
    for (LinesWindow* w : windows) destroy(w);
}
BENCHMARK(BM_LinesIdle)->Arg(0)->Arg(1);

}  // namespace
