// The editor under the keyboard, in an edit window over a 60 KB file on the 80 x 30
// screen: the cost of one keystroke from the key event through the view tree to the
// painted display memory (typing text with a line end every 60 characters, paging down
// through the file), and a replace-all of 2000 matches in the 60 KB text.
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

namespace {

using namespace ks;

// 1000 lines of 62 bytes (CR LF included): 62 000 bytes holding "needle" 2000 times.
// The words shift from line to line, so that a new page changes nearly every cell.
std::string sixtyKilobytes() {
    const std::string filler = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do ";
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        const size_t shift = static_cast<size_t>(i * 7) % filler.size();
        std::string words = filler.substr(shift) + filler.substr(0, shift);
        std::string line = "needle " + words.substr(0, 20) + " needle " + words.substr(20);
        line.resize(60, '.');
        text += line + "\r\n";
    }
    return text;
}

// The machine and an edit window over the file, made once for the whole program.
struct Machine : bench::EditWindowMachine {
    std::string text = sixtyKilobytes();
    Machine() : EditWindowMachine("sixty.txt", sixtyKilobytes()) {}
    FileEditor* editor() const { return window->editor; }
    // Back to the file's text with the cursor at the top.
    void reset() {
        FileEditor* ed = editor();
        ed->setBufSize(static_cast<uint32_t>(text.size()));
        std::copy(text.begin(), text.end(), ed->buffer + ed->bufSize - text.size());
        ed->setBufLen(static_cast<uint16_t>(text.size()));
    }
};

void reportPainted(benchmark::State& state, uint64_t before) {
    state.counters["cells/key"] =
        benchmark::Counter(static_cast<double>(paintedCells() - before) / static_cast<double>(state.iterations()));
}

// Typing in the middle of the file: every 60th key is Enter; after 1000 keys the text
// is put back (untimed).
void BM_TypeCharacter(benchmark::State& state) {
    Machine* m = bench::machineFor<Machine>(state);
    if (m == nullptr) return;
    const std::string words = "the quick brown fox jumps over the lazy dog ";
    int typed = 0;
    auto start = [&] {
        m->reset();
        m->editor()->setCurPtr(static_cast<uint16_t>(m->text.size() / 2), 0);
        m->editor()->trackCursor(true);
        typed = 0;
    };
    start();
    const uint64_t before = paintedCells();
    for (auto _ : state) {
        if (typed % 60 == 59)
            m->key(Key::Enter);
        else
            m->key(static_cast<uint8_t>(words[typed % words.size()]));
        if (++typed == 1000) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
    reportPainted(state, before);
}
BENCHMARK(BM_TypeCharacter);

// Paging down through the file (26 lines a page); at its end back to the top (untimed).
void BM_PageDown(benchmark::State& state) {
    Machine* m = bench::machineFor<Machine>(state);
    if (m == nullptr) return;
    m->reset();
    const uint64_t before = paintedCells();
    for (auto _ : state) {
        m->key(Key::PgDn);
        if (m->editor()->curPtr == m->editor()->bufLen) {
            state.PauseTiming();
            m->key(Key::CtrlPgUp);
            state.ResumeTiming();
        }
    }
    reportPainted(state, before);
}
BENCHMARK(BM_PageDown);

// Replace all 2000 matches, without prompting, from the top of the 60 KB text.
void BM_ReplaceAll2000(benchmark::State& state) {
    Machine* m = bench::machineFor<Machine>(state);
    if (m == nullptr) return;
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m->reset();
        findStr = "needle";
        replaceStr = "thread";
        editorFlags = EditorFlag::ReplaceAll | EditorFlag::DoReplace;
        state.ResumeTiming();
        m->editor()->doSearchReplace();
        state.PauseTiming();
        const std::string t = m->editor()->text();
        replaced = 0;
        for (size_t p = t.find("thread"); p != std::string::npos; p = t.find("thread", p + 1)) ++replaced;
        state.ResumeTiming();
    }
    if (replaced != 2000) state.SkipWithError("not every match was replaced");
    state.counters["matches"] = replaced;
}
BENCHMARK(BM_ReplaceAll2000)->Unit(benchmark::kMillisecond);

}  // namespace
