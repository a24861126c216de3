// Arbitrary bytes after a valid signature retrieved as a desktop file into the running
// demonstration, every streamable type registered. Damaged input must end in one of the
// desktop file's messages (or none) with the program going on: no modal view left, the
// desktop's windows drawable and storable again, each window that was read written
// back as the registered type it is. Between inputs the desktop is emptied and the
// memory reserve must be back where it was.
//
// Edit windows name files; the drive C: is a folder of its own holding two small
// files, so that the editors find something to read and nothing else can be reached.
// Other drives have no disk: their critical errors are cancelled as a user would.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/desktop.h"
#include "app/globals.h"
#include "app/history.h"
#include "demo/demo_app.h"
#include "demo/demo_palette.h"
#include "demo/desktop_file.h"
#include "demo/editor_prompts.h"
#include "demo/type_registration.h"
#include "editor/globals.h"
#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "platform/dos.h"
#include "stddlg/color_items.h"
#include "stddlg/globals.h"
#include "views/globals.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// The same, naming the view the failure is about.
void check(bool condition, const ks::View* v, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s: %s\n", typeid(*v).name(), what);
    __builtin_trap();
}

// The demonstration with a user who answers every box with Esc. A loop that goes on
// asking is ended.
class FuzzDemo : public ks::DemoApp {
public:
    int asked = 0;
    void getEvent(ks::Event& e) override {
        e.clear();
        if (++asked > 50) {
            if (ks::View* m = modalView(); m != nullptr && m != this) m->endModal(ks::Command::Cancel);
            e.what = ks::EventKind::MouseUp;
            return;
        }
        e.what = ks::EventKind::KeyDown;
        e.keyDown.keyCode = ks::Key::Esc;
    }
};

FuzzDemo* app = nullptr;
std::filesystem::path dir;  // drive C:, removed when the fuzzer ends

void setUp() {
    char tmpl[] = "/tmp/ks-fuzz-desktop.XXXXXX";
    const char* made = mkdtemp(tmpl);
    check(made != nullptr);
    dir = made;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    std::ofstream(dir / "a.txt") << "first line\nsecond line\nthird line\n";
    std::string longer;
    for (int i = 0; i < 200; ++i) longer += "A line of the longer file, number " + std::to_string(i) + "\r\n";
    std::ofstream(dir / "b.txt") << longer;
    platform::dos::configureDrives("C=" + dir.string(), dir.string(), "");
    app = new FuzzDemo;
    // A file named on a drive without a disk raises a critical error, whose prompt waits
    // for a key nobody presses here: it is cancelled at once.
    platform::dos::setCriticalErrorHook([](int, int) { return 1; });
    ks::registerAllStreamTypes();
    ks::editorDialog = &ks::editorDialogCallback;
}

// Every window but the clipboard's goes; the palette, the colour positions and the histories start again.
void clearDesktop() {
    std::vector<ks::View*> views;
    ks::desktop->forEach([&views](ks::View* v) {
        if (v != ks::desktop->background && v != ks::clipWindow) views.push_back(v);
    });
    for (ks::View* v : views) ks::destroy(v);
    ks::resetDemoPalette();
    ks::freeColorIndexes(ks::colorIndexes);
    ks::colorIndexes = nullptr;
    ks::clearHistory();
    ks::doneMemory();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (app == nullptr) setUp();
    clearDesktop();
    const uint32_t avail = ks::memAvail();

    std::vector<uint8_t> bytes(ks::desktopSignature, ks::desktopSignature + ks::desktopSignatureSize);
    bytes.insert(bytes.end(), data, data + size);
    {
        ks::MemoryStream s(bytes);
        app->asked = 0;
        ks::retrieveDesktop(s);
    }
    check(ks::modalTopView == nullptr || ks::modalTopView == app);
    check(ks::demoPalette()[0] == ks::demoPaletteSize);

    // What was read draws, and is written back as the types it was read as.
    app->redraw();
    std::vector<ks::View*> views;
    ks::desktop->forEach([&views](ks::View* v) {
        if (v != ks::desktop->background && v != ks::clipWindow) views.push_back(v);
    });
    ks::MemoryStream out;
    ks::writeDesktop(out);
    check(out.ok());
    out.seek(static_cast<int32_t>(ks::desktopSignatureSize));
    // A second copy of a large desktop (an editor's buffer of 64 KB on the heap) may not
    // fit beside the first: a stream error, not a fault, and the end of the comparison.
    bool fits = true;
    for (ks::View* v : views) {
        const ks::StreamRegistration* r = ks::findRegistration(out.readUInt16());
        check(r != nullptr && *r->type == typeid(*v), v, "written as another type");
        ks::BaseObject* copy = r->load(out);
        fits = !(out.status == ks::StreamStatus::Error && out.errorInfo == ks::streamNoMemory);
        if (!fits) {
            ks::destroy(copy);
            break;
        }
        check(out.ok() && copy != nullptr, v, "cannot be read back as written");
        ks::destroy(copy);
    }

    // Read again, the desktop written back brings the same windows without an error.
    // (Not always the same bytes: a view recomputes its cursor from other fields, which a
    // damaged file may have made absurd.)
    if (fits) {
        check(out.readUInt16() == 0);
        std::vector<const std::type_info*> kinds;
        for (ks::View* v : views) kinds.push_back(&typeid(*v));
        clearDesktop();
        out.seek(0);
        app->asked = 0;
        check(ks::retrieveDesktop(out));
        std::vector<ks::View*> again;
        ks::desktop->forEach([&again](ks::View* v) {
            if (v != ks::desktop->background && v != ks::clipWindow) again.push_back(v);
        });
        check(again.size() == kinds.size());
        for (size_t i = 0; i < again.size() && i < kinds.size(); ++i) {
            const ks::View* v = again[i];
            check(typeid(*v) == *kinds[i], v, "read back as another type");
        }
    }

    clearDesktop();
    check(ks::memAvail() == avail);
    return 0;
}
