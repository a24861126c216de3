// Helpers shared by the dialog tests: the headless screen, a top group standing for
// the program (its buffer is the screen buffer, its palette maps every application
// entry i to attribute i, its events come from a script), and a view that records
// what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/registration.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "foundation/type_ids.h"
#include "views/globals.h"
#include "views/group.h"
#include "views/registration.h"
#include "views/view.h"

namespace ks::dialog_test {

inline void ensureDialogScreen() {
    if (screenBuffer != nullptr) return;
    std::string error;
    ASSERT_TRUE(openScreen(error)) << error;
}

inline void ensureDialogTypes() {
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
    if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
}

// The application palette of the tests: 127 entries, entry i gives attribute i.
inline const uint8_t* identityAppPalette() {
    static uint8_t p[1 + 127];
    p[0] = 127;
    for (int i = 1; i <= 127; ++i) p[i] = static_cast<uint8_t>(i);
    return p;
}

// The top of the tree, as the program is: modal, focused, exposed, drawing into the
// screen buffer. getEvent gives the pushed-back event first (one place, as the
// program's), then the script.
class ScriptedTop : public Group {
public:
    std::deque<Event> script;
    std::optional<Event> pending;
    std::vector<Event> unhandled;  // what eventError saw
    int overruns = 0;              // events asked for after the script ran out

    ScriptedTop() : Group(Rect(0, 0, screenWidth, screenHeight)) {
        state = StateFlag::Visible | StateFlag::Selected | StateFlag::Focused | StateFlag::Modal | StateFlag::Exposed;
        options = 0;
        buffer = screenBuffer;
    }

    Palette getPalette() const override { return identityAppPalette(); }

    void getEvent(Event& e) override {
        if (pending) {
            e = *pending;
            pending.reset();
            return;
        }
        if (!script.empty()) {
            e = script.front();
            script.pop_front();
            return;
        }
        // Out of script: release any held mouse button and end whatever modal loop
        // asks, so that a faulty test fails instead of hanging.
        ++overruns;
        e.clear();
        e.what = EventKind::MouseUp;
        if (View* m = modalView(); m != nullptr && m != this) m->endModal(Command::Cancel);
    }

    void putEvent(Event& e) override { pending = e; }
    void eventError(Event& e) override { unhandled.push_back(e); }

    void key(uint16_t code) {
        Event e;
        e.what = EventKind::KeyDown;
        e.keyDown.keyCode = code;
        script.push_back(e);
    }
    void command(uint16_t c, void* info = nullptr) {
        Event e;
        e.what = EventKind::CommandEvent;
        e.message.command = c;
        e.message.infoPtr = info;
        script.push_back(e);
    }
    void mouse(uint16_t what, int x, int y) {
        Event e;
        e.what = what;
        e.mouse.buttons = what == EventKind::MouseUp ? 0 : MouseButton::Left;
        e.mouse.where = Point(x, y);
        script.push_back(e);
    }
    // Press, move along the given cells, release at the last one.
    void drag(std::vector<Point> path) {
        mouse(EventKind::MouseDown, path.front().x, path.front().y);
        for (size_t i = 1; i < path.size(); ++i) mouse(EventKind::MouseMove, path[i].x, path[i].y);
        mouse(EventKind::MouseUp, path.back().x, path.back().y);
    }
};

class DialogTest : public testing::Test {
protected:
    ScriptedTop* top = nullptr;

    void SetUp() override {
        ensureDialogScreen();
        ensureDialogTypes();
        clearScreen();
        commandSet = CommandSet::all();
        for (uint16_t c : {Command::Close, Command::Zoom, Command::Resize, Command::Next, Command::Prev})
            commandSet.disableCmd(c);
        commandSetChanged = false;
        modalTopView = nullptr;
        top = new ScriptedTop;
    }
    void TearDown() override {
        destroy(top);
        top = nullptr;
        modalTopView = nullptr;
    }

    // The first event of a mouse press at a cell, for handing to a view directly.
    static Event mouseDownAt(int x, int y) {
        Event e;
        e.what = EventKind::MouseDown;
        e.mouse.buttons = MouseButton::Left;
        e.mouse.where = Point(x, y);
        return e;
    }
    static Event keyEvent(uint16_t code) {
        Event e;
        e.what = EventKind::KeyDown;
        e.keyDown.keyCode = code;
        return e;
    }

    static void clearScreen() {
        for (int i = 0; i < screenWidth * screenHeight; ++i) screenBuffer[i] = 0x0700;
    }
    static Cell cell(int x, int y) { return screenBuffer[y * screenWidth + x]; }
    static uint8_t ch(int x, int y) { return cellChar(cell(x, y)); }
    static uint8_t attr(int x, int y) { return cellAttr(cell(x, y)); }
    // The characters of a screen row, [x1, x2).
    static std::string text(int y, int x1, int x2) {
        std::string s;
        for (int x = x1; x < x2; ++x) s += static_cast<char>(ch(x, y));
        return s;
    }
};

// A selectable view that records the events given to it, may take key events, and may
// refuse commands in valid.
class Recorder : public View {
public:
    std::vector<Event> seen;
    bool takeKeys = false;
    uint16_t refuse = 0xFFFF;  // valid answers false for this command
    explicit Recorder(const Rect& r) : View(r) {
        options |= Option::Selectable;
        eventMask = 0xFFFF;
    }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what == EventKind::Nothing) return;
        seen.push_back(e);
        if (takeKeys && e.what == EventKind::KeyDown) clearEvent(e);
    }
    bool valid(uint16_t command) override { return command != refuse; }
    int count(uint16_t what, uint16_t command) const {
        int n = 0;
        for (const Event& e : seen)
            if (e.what == what && e.message.command == command) ++n;
        return n;
    }
};

}  // namespace ks::dialog_test
