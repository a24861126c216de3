// Helpers shared by the view tests: the headless screen, a top group standing for the
// program (its buffer is the screen buffer, its events come from a script), and small
// views that record what happens to them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/screen.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "views/globals.h"
#include "views/group.h"
#include "views/registration.h"
#include "views/view.h"

namespace ks::test {

// The screen opens once per test program, headless (80 x 30).
inline void ensureScreen() {
    if (screenBuffer != nullptr) return;
    std::string error;
    ASSERT_TRUE(openScreen(error)) << error;
}

inline void ensureViewTypes() {
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
}

// The application palette of the tests: entry i gives attribute 0x10 + i, so that no
// colour index lands on the shadow attribute (0x08) or errorAttr (0xCF).
inline const uint8_t* testAppPalette() {
    static uint8_t p[1 + 64];
    p[0] = 64;
    for (int i = 1; i <= 64; ++i) p[i] = static_cast<uint8_t>(0x10 + i);
    return p;
}
constexpr uint8_t appAttr(int index) { return static_cast<uint8_t>(0x10 + index); }

// The top of the tree: a group over the whole screen drawing into the screen buffer,
// modal, focused and exposed as the program is. getEvent plays a script of events; a
// pushed-back event comes first.
class TopGroup : public Group {
public:
    std::deque<Event> script;
    std::vector<Event> pushed;
    std::vector<Event> unhandled;  // what eventError saw
    int overruns = 0;              // events asked for after the script ran out

    TopGroup() : Group(Rect(0, 0, screenWidth, screenHeight)) {
        state = StateFlag::Visible | StateFlag::Selected | StateFlag::Focused | StateFlag::Modal | StateFlag::Exposed;
        options = 0;
        buffer = screenBuffer;
    }

    Palette getPalette() const override { return testAppPalette(); }

    void getEvent(Event& e) override {
        if (!pushed.empty()) {
            e = pushed.back();
            pushed.pop_back();
        } else if (!script.empty()) {
            e = script.front();
            script.pop_front();
        } else {
            // Out of script: end whatever loop asks, so that a faulty test fails instead
            // of hanging.
            ++overruns;
            e.clear();
            if (overruns % 2 == 1) {
                e.what = EventKind::KeyDown;
                e.keyDown.keyCode = Key::Esc;
            } else {
                e.what = EventKind::MouseUp;
            }
            if (View* m = modalView(); m != nullptr && overruns > 4) m->endModal(Command::Cancel);
        }
    }

    void putEvent(Event& e) override { pushed.push_back(e); }
    void eventError(Event& e) override { unhandled.push_back(e); }

    // Script helpers.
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
    void mouse(uint16_t what, int x, int y, bool doubleClick = false) {
        Event e;
        e.what = what;
        e.mouse.buttons = what == EventKind::MouseUp ? 0 : MouseButton::Left;
        e.mouse.doubleClick = doubleClick ? 1 : 0;
        e.mouse.where = Point(x, y);
        script.push_back(e);
    }
};

// Every test builds its tree on a blank screen and leaves no views behind.
class ViewTest : public testing::Test {
protected:
    TopGroup* top = nullptr;

    void SetUp() override {
        ensureScreen();
        ensureViewTypes();
        clearScreen();
        commandSet = CommandSet::all();
        for (uint16_t c : {Command::Close, Command::Zoom, Command::Resize, Command::Next, Command::Prev})
            commandSet.disableCmd(c);
        commandSetChanged = false;
        modalTopView = nullptr;
        top = new TopGroup;
    }
    void TearDown() override {
        destroy(top);
        top = nullptr;
        modalTopView = nullptr;
    }

    static void clearScreen() {
        for (int i = 0; i < screenWidth * screenHeight; ++i) screenBuffer[i] = 0x0700;
    }
    static Cell cell(int x, int y) { return screenBuffer[y * screenWidth + x]; }
    static uint8_t ch(int x, int y) { return cellChar(cell(x, y)); }
    static uint8_t attr(int x, int y) { return cellAttr(cell(x, y)); }
    // The characters of a row of the screen, [x1, x2).
    static std::string text(int y, int x1, int x2) {
        std::string s;
        for (int x = x1; x < x2; ++x) s += static_cast<char>(ch(x, y));
        return s;
    }
};

// A view that fills itself with one character in colour index 1 and counts its draws.
class FillView : public View {
public:
    uint8_t fillChar;
    int draws = 0;
    FillView(const Rect& r, uint8_t c) : View(r), fillChar(c) {}
    void draw() override {
        ++draws;
        DrawBuffer b;
        fillCells(b, fillChar, static_cast<uint8_t>(getColor(1)), static_cast<size_t>(size.x));
        writeLine(0, 0, size.x, size.y, b.data());
    }
};

// A selectable view that records the events it is given.
class Recorder : public View {
public:
    std::vector<uint16_t> seen;  // the kinds, in order
    bool clearKeys = false;      // clears the key events it gets
    explicit Recorder(const Rect& r) : View(r) {
        options |= Option::Selectable;
        eventMask = 0xFFFF;
    }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what == EventKind::Nothing) return;
        seen.push_back(e.what);
        if (clearKeys && e.what == EventKind::KeyDown) clearEvent(e);
    }
    bool saw(uint16_t what) const {
        for (uint16_t w : seen)
            if (w == what) return true;
        return false;
    }
};

// A view that notes every broadcast it hears, with its info.
class BroadcastLog : public View {
public:
    struct Entry {
        uint16_t command;
        void* info;
    };
    std::vector<Entry> heard;
    BroadcastLog() : View(Rect(0, 0, 0, 0)) { eventMask = EventKind::BroadcastEvent; }
    void handleEvent(Event& e) override {
        if (e.what == EventKind::BroadcastEvent) heard.push_back({e.message.command, e.message.infoPtr});
    }
    int count(uint16_t command, const void* info) const {
        int n = 0;
        for (const Entry& en : heard)
            if (en.command == command && en.info == info) ++n;
        return n;
    }
};

}  // namespace ks::test
