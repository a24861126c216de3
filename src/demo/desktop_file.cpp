#include "demo/desktop_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>

#include "app/commands.h"
#include "app/desktop.h"
#include "app/globals.h"
#include "app/history.h"
#include "app/program.h"
#include "demo/demo_app.h"
#include "demo/demo_palette.h"
#include "dialogs/message_box.h"
#include "foundation/file_stream.h"
#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "foundation/type_ids.h"
#include "platform/dos.h"
#include "stddlg/color_items.h"
#include "stddlg/path_functions.h"
#include "views/group.h"
#include "views/list_pane.h"
#include "views/view.h"

namespace ks {

const uint8_t desktopSignature[desktopSignatureSize] = {'K', 'S', ' ', 'D', 'e', 'm', 'o', ' ', 'D', 'e', 's',
                                                        'k', 't', 'o', 'p', ' ', 'F', 'i', 'l', 'e', 0x1A};

namespace {

namespace dos = platform::dos;

constexpr uint16_t desktopBufferSize = 1024;

void showError(const char* text) { messageBox(text, MessageBoxFlag::Error | MessageBoxFlag::OKButton); }

// Whether a view read from the file, or one of its subviews, is a plain list pane: its
// items are known only to the types derived from it, so it cannot be shown, and only a
// damaged file holds one.
bool holdsPlainListPane(View* v) {
    if (typeid(*v) == typeid(ListPane)) return true;
    auto* g = dynamic_cast<Group*>(v);
    if (g == nullptr) return false;
    bool found = false;
    g->forEach([&found](View* sub) { found = found || holdsPlainListPane(sub); });
    return found;
}

// Takes a stored palette over: as many entries as both have, so that a palette of
// another length can neither overrun the live one nor change its length.
void applyPalette(const uint8_t* stored) {
    uint8_t* live = demoPalette();
    const size_t n = std::min<size_t>(stored[0], live[0]);
    std::memcpy(live + 1, stored + 1, n);
}

// Puts a window on s when it has a stored form, that is when it and every view in it
// are of registered types. A window without one (a Lines window: its picture lives in
// the shared bitmap) is left out, and the rest of the desktop is saved all the same;
// each window keeps its own number, which is stored with it.
void putIfStorable(Stream& s, View* v) {
    MemoryStream record;
    record.put(v);
    if (record.status == StreamStatus::PutError) return;
    if (!record.ok()) {
        s.error(record.status, record.errorInfo);
        return;
    }
    s.write(record.bytes().data(), record.bytes().size());
}

}  // namespace

void storeWindows(Stream& s) {
    if (desktop != nullptr) {
        // The background stays with the desktop. The clipboard's window belongs to the
        // program, not to the user's desktop: it keeps its text across a retrieve, and
        // a stored copy would come back as one more hidden, empty window each time.
        desktop->forEach([&s](View* v) {
            if (v != desktop->background && v != clipWindow) putIfStorable(s, v);
        });
    }
    s.put(nullptr);
    s.writeStr(application != nullptr ? application->getPalette() : demoPalette());
}

bool loadWindows(Stream& s) {
    if (desktop == nullptr || !desktop->valid(Command::Close)) return false;
    desktop->forEach([](View* v) { message(v, EventKind::CommandEvent, Command::Close, nullptr); });
    // Each window goes in just in front of the background, so that they come back in
    // their stored front-to-back order. Anything read that is not a view is destroyed
    // and leaves the stream in error, which ends the list. A view whose record ran into
    // the error is made of zeros where the file was damaged: it is not shown either.
    for (View* v = s.get<View>(); v != nullptr; v = s.get<View>()) {
        if (s.ok() && holdsPlainListPane(v)) s.error(StreamStatus::GetError, static_cast<int16_t>(TypeId::ListPane));
        if (!s.ok()) {
            destroy(v);
            break;
        }
        if (application != nullptr) v = application->approveView(v);
        if (v != nullptr && desktop != nullptr) desktop->insertBefore(v, desktop->background);
    }
    OwnedString palette = s.readStr();
    if (palette != nullptr) {
        applyPalette(palette);
        doneMemory();  // every cached drawing goes: everything repaints in the new colours
        if (application != nullptr) application->redraw();
        freeString(palette);
    }
    return true;
}

void writeDesktop(Stream& s) {
    s.write(desktopSignature, desktopSignatureSize);
    storeWindows(s);
    storeColorIndexes(s);
    storeHistory(s);
}

// Whether the desktop file's full name fits a path; the user is told when it does not.
static bool desktopPathFits() {
    if (dos::pathFits(desktopFileName)) return true;
    pathTooLongBox(dos::fexpand(desktopFileName));
    return false;
}

bool saveDesktop() {
    if (!desktopPathFits()) return false;
    dos::SafeReplace file;
    const uint16_t created = file.begin(desktopFileName);
    if (lowMemory()) {
        file.abort();
        if (application != nullptr) application->outOfMemory();
        return false;
    }
    bool saved = false;
    if (created == dos::DosError::None) {
        MemoryStream s;
        writeDesktop(s);
        if (s.ok()) {
            const std::vector<uint8_t>& bytes = s.bytes();
            uint32_t done = 0;
            saved = dos::writeFile(file.handle(), bytes.data(), static_cast<uint32_t>(bytes.size()), done) ==
                        dos::DosError::None &&
                    done == bytes.size() && file.commit() == dos::DosError::None;
        }
    }
    if (!saved) {
        file.abort();  // the temporary file goes; an older desktop file stays as it was
        showError(desktopCreateError);
    }
    return saved;
}

bool retrieveDesktop() {
    if (!desktopPathFits()) return false;
    BufferedStream s(desktopFileName, FileMode::OpenRead, desktopBufferSize);
    return retrieveDesktop(s);
}

bool retrieveDesktop(Stream& s) {
    if (lowMemory()) {
        if (application != nullptr) application->outOfMemory();
        return false;
    }
    if (!s.ok()) {
        showError(desktopOpenError);
        return false;
    }
    uint8_t signature[desktopSignatureSize];
    s.read(signature, desktopSignatureSize);
    if (std::memcmp(signature, desktopSignature, desktopSignatureSize) != 0) {
        showError(desktopSignatureError);
        return false;
    }
    if (!loadWindows(s)) return false;
    loadColorIndexes(s);
    loadHistory(s);
    if (!s.ok()) {
        showError(desktopReadError);
        return false;
    }
    return true;
}

}  // namespace ks
