// What the benchmarks of the running framework start from: the memory reserve and the
// 80 x 30 screen on the VGA card, a program once the benchmark has set up what it needs,
// and where it asks for one a folder of its own (removed when the machine goes). A
// benchmark program makes its machine once, at its first use.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "driver/screen.h"
#include "foundation/globals.h"
#include "foundation/memory.h"
#include "platform/display.h"
#include "platform/dos.h"

namespace ks::bench {

class BenchProgram : public Program {
public:
    BenchProgram() { initProgram(); }
};

struct ScreenMachine {
    BenchProgram* program = nullptr;
    std::string folder;
    std::string error;  // empty while everything was set up

    // A heap size of 0 keeps the default one.
    explicit ScreenMachine(uint16_t heapSize = 0) {
        if (heapSize != 0) maxHeapSize = heapSize;
        initMemory();
        platform::display::setAdapter(platform::display::Adapter::Vga);
        platform::dos::setParameters("/bench", {});
        resetScreenForTests();
        if (!openScreen(error) && error.empty()) error = "the screen did not open";
    }
    ~ScreenMachine() {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    ScreenMachine(const ScreenMachine&) = delete;
    ScreenMachine& operator=(const ScreenMachine&) = delete;

    // A fresh folder /tmp/<prefix>XXXXXX as `folder`; false, with the error, where none
    // can be made.
    bool makeFolder(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "XXXXXX";
        const char* dir = mkdtemp(pattern.data());
        if (dir == nullptr) {
            error = "no temporary folder";
            return false;
        }
        folder = dir;
        return true;
    }
};

// The program's one machine of type M, made at its first use; nullptr, with the
// benchmark skipped, where it could not be set up.
template <class M>
M* machineFor(benchmark::State& state) {
    static M machine;
    if (!machine.error.empty()) {
        state.SkipWithError(machine.error.c_str());
        return nullptr;
    }
    return &machine;
}

}  // namespace ks::bench
