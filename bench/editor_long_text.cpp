// An edit window on the 80 x 30 screen over a text of 33,201 lines (200 lines of text,
// then empty lines, "needle" on the last one): Ctrl+PgDn to the end and Ctrl+PgUp back,
// each from the key event to the painted display memory, and a Find from the top that
// ends on the last line. Beside it, how long refusing a named pipe takes.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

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

namespace {

using namespace ks;

std::string longText() {
    std::string t;
    for (int i = 1; i <= 200; ++i) t += "line " + std::to_string(i) + "\n";
    t.append(33000, '\n');
    return t + "needle";
}

// The window over the long text, and a named pipe beside it.
struct Machine : bench::EditWindowMachine {
    Machine() : EditWindowMachine("long.txt", longText()) {
        if (error.empty() && ::mkfifo((folder + "/pipe").c_str(), 0600) != 0) error = "no pipe";
    }
};

// Ctrl+PgDn to line 33,201, then Ctrl+PgUp back to the top: two keys an iteration.
void BM_TextEndAndStart(benchmark::State& state) {
    Machine* m = bench::machineFor<Machine>(state);
    if (m == nullptr) return;
    for (auto _ : state) {
        m->key(Key::CtrlPgDn);
        m->key(Key::CtrlPgUp);
    }
    if (m->window->editor->curPos.y != 0) state.SkipWithError("not back at the top");
}
BENCHMARK(BM_TextEndAndStart)->Unit(benchmark::kMicrosecond);

// Find "needle" from the top: the match is on the last line, brought into view.
void BM_FindOnTheLastLine(benchmark::State& state) {
    Machine* m = bench::machineFor<Machine>(state);
    if (m == nullptr) return;
    FileEditor* ed = m->window->editor;
    bool found = true;
    for (auto _ : state) {
        state.PauseTiming();
        m->key(Key::CtrlPgUp);
        state.ResumeTiming();
        found = found && ed->search("needle", 0) && ed->curPos.y == 33200;
    }
    if (!found) state.SkipWithError("the match was not found on the last line");
}
BENCHMARK(BM_FindOnTheLastLine)->Unit(benchmark::kMicrosecond);

// Opening a named pipe as a text: refused with the read error, no window.
void BM_RefuseAPipe(benchmark::State& state) {
    Machine* m = bench::machineFor<Machine>(state);
    if (m == nullptr) return;
    bool refused = true;
    for (auto _ : state) refused = refused && openEditor("C:\\pipe", true) == nullptr;
    if (!refused) state.SkipWithError("a window opened");
}
BENCHMARK(BM_RefuseAPipe)->Unit(benchmark::kMicrosecond);

}  // namespace
