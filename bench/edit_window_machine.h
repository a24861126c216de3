// The machine the editor benchmarks run on: the memory reserve, the 80 x 30 screen, a
// program and one edit window over a file of their own, in a folder mapped as drive C:
// (removed when the machine goes). Made once per benchmark program.
#pragma once

#include <fstream>
#include <string>

#include "bench_machine.h"
#include "driver/globals.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/globals.h"
#include "platform/dos.h"

namespace ks::bench {

struct EditWindowMachine : ScreenMachine {
    EditWindow* window = nullptr;

    // Writes text as C:\<name> and opens it in an edit window; every question of the
    // editor is answered Cancel.
    EditWindowMachine(const std::string& name, const std::string& text) : ScreenMachine(0x2000) {
        if (!error.empty() || !makeFolder("ks-editor-bench.")) return;
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
        platform::dos::configureDrives("C=" + folder, folder, "");
        editorDialog = [](int16_t, void*) -> uint16_t { return Command::Cancel; };
        program = new BenchProgram;
        window = openEditor("C:\\" + name, true);
        if (window == nullptr) error = "the file did not open";
    }

    void key(uint16_t code) {
        Event e;
        e.what = EventKind::KeyDown;
        e.keyDown.keyCode = code;
        program->handleEvent(e);
    }
};

}  // namespace ks::bench
