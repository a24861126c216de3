// The scripted top of a view tree, shared by the tests of every layer: a group (or a
// program) whose getEvent plays a list of prepared events instead of asking the driver,
// and fixture bases that read the headless screen and build a tree under such a top.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/event.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "views/globals.h"
#include "views/group.h"

namespace ks::test {

// The screen opens once per test program, headless.
inline void ensureScreen() {
    if (screenBuffer != nullptr) return;
    std::string error;
    ASSERT_TRUE(openScreen(error)) << error;
}

// A top of the tree (Group, Program or a program of the demonstration) whose events
// come from `script`. getEvent gives, in this order: the pushed-back event (one place,
// as the program has), an event from liveEvent if a subclass offers one, then the
// script.
//
// Past the end of the script every ask is counted in `overruns` and answered with Esc
// and a mouse release in turn (Esc closes a menu box, a keyboard move or a dialog; the
// release, where the script's mouse last was, ends a mouse-tracking loop); from the
// fifth ask on, the innermost modal view (the top's own loop included) is also ended
// with Cancel. A test whose script is too short so ends, with overruns above 0, instead
// of hanging.
template <class Top>
class Scripted : public Top {
public:
    std::deque<Event> script;
    std::optional<Event> pending;  // the pushed-back event, given next
    std::vector<Event> pushed;     // every event pushed back, in order
    int overruns = 0;
    // Called each time an event is asked for, before it is taken: a modal loop is then
    // running and drawn, so a test can look at the screen.
    std::function<void()> onGetEvent;

    using Top::Top;

    void getEvent(Event& e) override {
        if (onGetEvent) onGetEvent();
        if (pending) {
            e = *pending;
            pending.reset();
            return;
        }
        if (liveEvent(e)) return;
        if (!script.empty()) {
            e = script.front();
            script.pop_front();
            if ((e.what & EventKind::MouseEvents) != 0) mouseWhere_ = e.mouse.where;
            return;
        }
        ++overruns;
        e = overruns % 2 == 1 ? Event::key(Key::Esc) : Event::mouseAt(EventKind::MouseUp, mouseWhere_, 0);
        if (View* m = this->modalView(); m != nullptr && overruns > 4) m->endModal(Command::Cancel);
    }

    void putEvent(Event& e) override {
        pending = e;
        pushed.push_back(e);
    }

    // Script writers.
    void key(uint16_t code) { script.push_back(Event::key(code)); }
    // Each character typed as text (scan code 0).
    void type(std::string_view text) {
        for (char c : text) key(static_cast<uint8_t>(c));
    }
    void command(uint16_t c, void* info = nullptr) { script.push_back(Event::command(c, info)); }
    // A left-button event; a release holds no button.
    void mouse(uint16_t what, int x, int y, bool doubleClick = false) {
        const uint8_t buttons = what == EventKind::MouseUp ? 0 : MouseButton::Left;
        script.push_back(Event::mouseAt(what, Point(x, y), buttons, doubleClick));
    }
    void click(int x, int y) {
        mouse(EventKind::MouseDown, x, y);
        mouse(EventKind::MouseUp, x, y);
    }
    // Press, move along the given cells, release at the last one.
    void drag(const std::vector<Point>& path) {
        mouse(EventKind::MouseDown, path.front().x, path.front().y);
        for (size_t i = 1; i < path.size(); ++i) mouse(EventKind::MouseMove, path[i].x, path[i].y);
        mouse(EventKind::MouseUp, path.back().x, path.back().y);
    }

protected:
    Point mouseWhere_;  // where the script's mouse last was: a dry release happens there

    // An event from elsewhere than the script (the keyboard, the driver's queues), asked
    // for after the pushed-back event and before the script; false when there is none.
    virtual bool liveEvent(Event&) { return false; }
};

// A group over the whole screen standing for the program: modal, focused and exposed
// as the program is, drawing into the screen buffer, with the given application
// palette; what reaches eventError is noted.
class ScriptedGroup : public Scripted<Group> {
public:
    std::vector<Event> unhandled;

    explicit ScriptedGroup(Palette appPalette)
        : Scripted<Group>(Rect(0, 0, screenWidth, screenHeight)), appPalette_(appPalette) {
        state = StateFlag::Visible | StateFlag::Selected | StateFlag::Focused | StateFlag::Modal | StateFlag::Exposed;
        options = 0;
        buffer = screenBuffer;
    }

    Palette getPalette() const override { return appPalette_; }
    void eventError(Event& e) override { unhandled.push_back(e); }

private:
    Palette appPalette_;
};

// A fixture base for tests that draw on the screen: blanks it, reads it back, starts
// the command set as a program does (all enabled but the window commands), and makes
// mouse presses to hand to a view.
class ScreenTest : public testing::Test {
protected:
    static void clearScreen() {
        for (int i = 0; i < screenWidth * screenHeight; ++i) screenBuffer[i] = 0x0700;
    }
    static void startCommands() {
        commandSet = CommandSet::all();
        for (uint16_t c : {Command::Close, Command::Zoom, Command::Resize, Command::Next, Command::Prev})
            commandSet.disableCmd(c);
        commandSetChanged = false;
        modalTopView = nullptr;
    }
    // The first event of a left mouse press at a cell, for handing to a view directly.
    static Event mouseDownAt(int x, int y) {
        return Event::mouseAt(EventKind::MouseDown, Point(x, y), MouseButton::Left);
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

// A fixture base: every test builds its tree under a fresh scripted top (a TopT) on a
// blank screen and leaves no views behind. A layer registers its stream types in
// registerTypes.
template <class TopT>
class ScriptedTreeTest : public ScreenTest {
protected:
    TopT* top = nullptr;

    virtual void registerTypes() {}
    // Puts the layers the tree uses back at their start-up state; a fixture whose tree
    // reaches higher layers adds theirs.
    virtual void resetLayers() {
        resetDriverState();
        resetViewsState();
    }

    void SetUp() override {
        resetLayers();
        ensureScreen();
        registerTypes();
        clearScreen();
        startCommands();
        top = new TopT;
    }
    void TearDown() override {
        destroy(top);
        top = nullptr;
        resetViewsState();
    }

    // A press handed to `v` directly, as to a view that then follows the mouse itself:
    // the moves through `moves` and the release at `release` wait in the script for its
    // tracking loop. The press event as v left it.
    Event pressOn(View* v, Point at, const std::vector<Point>& moves, Point release) {
        for (const Point& p : moves) top->mouse(EventKind::MouseMove, p.x, p.y);
        top->mouse(EventKind::MouseUp, release.x, release.y);
        Event e = mouseDownAt(at.x, at.y);
        v->handleEvent(e);
        return e;
    }
};

}  // namespace ks::test
