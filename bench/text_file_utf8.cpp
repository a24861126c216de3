// Loading and saving a 60 KB UTF-8 file in an edit window (German text with accents
// and box lines, held in the code page and written back as UTF-8), and the two
// conversions alone, so that their share of the file work shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/desktop.h"
#include "app/globals.h"
#include "app/program.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "edit_window_machine.h"
#include "editor/commands.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/globals.h"
#include "foundation/globals.h"
#include "foundation/memory.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/text_file.h"

namespace {

using namespace ks;

// About 60 KB of UTF-8.
std::string utf8Text() {
    // One line mixing multi-byte UTF-8 sequences with plain words, always appended whole.
    const std::string line =
        "Gr\xC3\xBC\xC3\x9F"
        "e aus K\xC3\xB6ln: \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x84\xC3\x96\xC3\x9C "
        "\xC3\xA9\xC3\xA8 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 plain words follow here.\n";
    // Lines are added only while the total stays within 60 * 1024 = 61,440 bytes, so the text ends
    // on a line end.
    std::string t;
    while (t.size() + line.size() <= 60 * 1024) t += line;
    return t;
}

// The window over the UTF-8 file, saved without a backup.
struct Machine : bench::EditWindowMachine {
    // The exact bytes on disk, compared with what a save writes back.
    std::string text = utf8Text();
    // utf8Text() is called again here because the base class is constructed before the text member
    // is initialised.
    Machine() : EditWindowMachine("text.txt", utf8Text()) {
        // Set after the base has opened the window, so only later loads and saves see these flags.
        editorFlags = 0;
        // A set rawBytes marks the machine as failed, so machineFor skips every benchmark on it.
        if (error.empty() && window->editor->rawBytes) error = "the file was not taken as UTF-8";
    }
};

void BM_LoadUtf8File(benchmark::State& state) {
    Machine* m = bench::machineFor<Machine>(state);
    if (m == nullptr) return;
    bool loaded = true;
    // Each iteration reloads the same file into the open editor; after one failure no further
    // loads run.
    for (auto _ : state) loaded = loaded && m->window->editor->loadFile();
    // The last load must still have taken the file as UTF-8.
    if (!loaded || m->window->editor->rawBytes) state.SkipWithError("the file did not load as UTF-8");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m->text.size()));
}
BENCHMARK(BM_LoadUtf8File)->Unit(benchmark::kMicrosecond);

void BM_SaveUtf8File(benchmark::State& state) {
    Machine* m = bench::machineFor<Machine>(state);
    if (m == nullptr) return;
    bool saved = true;
    // Each save rewrites text.txt in the folder mapped as C:.
    for (auto _ : state) saved = saved && m->window->editor->saveFile();
    std::ifstream f(m->folder + "/text.txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The round trip through the held text must give back the original bytes exactly.
    if (!saved || written != m->text) state.SkipWithError("the file was not saved unchanged");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m->text.size()));
}
BENCHMARK(BM_SaveUtf8File)->Unit(benchmark::kMicrosecond);

void BM_Utf8ToHeld(benchmark::State& state) {
    const std::string text = utf8Text();
    std::string held;
    bool bom = false;
    // held and bom are reused across iterations; DoNotOptimize keeps the call from being dropped.
    for (auto _ : state) benchmark::DoNotOptimize(platform::textfile::utf8ToHeld(text, held, bom));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Utf8ToHeld)->Unit(benchmark::kMicrosecond);

void BM_HeldToUtf8(benchmark::State& state) {
    const std::string text = utf8Text();
    std::string held;
    bool bom = false;
    // Converted once, untimed, so only the way back is measured, still counted in UTF-8 bytes.
    platform::textfile::utf8ToHeld(text, held, bom);
    for (auto _ : state) benchmark::DoNotOptimize(platform::textfile::heldToUtf8(held));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_HeldToUtf8)->Unit(benchmark::kMicrosecond);

}  // namespace
