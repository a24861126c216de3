// The machine the editor benchmarks run on: the memory reserve, the 80 x 30 screen, a
// program and one edit window over a file of their own, in a folder mapped as drive C:
// (removed when the machine goes). Made once per benchmark program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/program.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/globals.h"
#include "foundation/globals.h"
#include "foundation/memory.h"
#include "platform/display.h"
#include "platform/dos.h"

namespace ks::bench {

class BenchProgram : public Program {
public:
    BenchProgram() { initProgram(); }
};

struct EditWindowMachine {
    BenchProgram* program = nullptr;
    EditWindow* window = nullptr;
    std::string folder;
    std::string error;  // empty when the window is open

    // Writes text as C:\<name> and opens it in an edit window; every question of the
    // editor is answered Cancel.
    EditWindowMachine(const std::string& name, const std::string& text) {
        maxHeapSize = 0x2000;
        initMemory();
        platform::display::setAdapter(platform::display::Adapter::Vga);
        platform::dos::setParameters("/bench", {});
        resetScreenForTests();
        if (!openScreen(error)) return;
        char tmpl[] = "/tmp/ks-editor-bench.XXXXXX";
        const char* dir = mkdtemp(tmpl);
        if (dir == nullptr) {
            error = "no temporary folder";
            return;
        }
        folder = dir;
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
        platform::dos::configureDrives("C=" + folder, folder, "");
        editorDialog = [](int16_t, void*) -> uint16_t { return Command::Cancel; };
        program = new BenchProgram;
        window = openEditor("C:\\" + name, true);
        if (window == nullptr) error = "the file did not open";
    }
    ~EditWindowMachine() {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    void key(uint16_t code) {
        Event e;
        e.what = EventKind::KeyDown;
        e.keyDown.keyCode = code;
        program->handleEvent(e);
    }
};

}  // namespace ks::bench
