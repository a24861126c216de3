// Program: construction order, the pushed-back event, the status line's preview, Alt+digit,
// Quit, the idle step, and the guarded ways to open views.
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop.h"
#include "app/globals.h"
#include "app/menu_view.h"
#include "app/program.h"
#include "app/status_line.h"
#include "foundation/memory.h"
#include "views/view_test_support.h"
#include "views/window.h"

namespace ks {
namespace {

constexpr uint16_t cmShown = 100;

class TestProgram : public Program {
public:
    int outOfMemoryCalls = 0;
    // initProgram runs from the derived constructor, so its virtual calls reach the overrides
    // below rather than Program's own.
    TestProgram() { initProgram(); }
    // Builds a status line with one definition for help contexts 0 to 0xFFFF, so F10 and F9 are
    // bound whatever the focus.
    void initStatusLine() override {
        Rect r = getExtent();
        // Keeps only the bottom row of the extent; for example (0,0)-(80,25) becomes
        // (0,24)-(80,25).
        r.a.y = static_cast<int16_t>(r.b.y - 1);
        statusLine = new StatusLine(r, newStatusDef(0, 0xFFFF,
                                                    newStatusKey("~F10~ Menu", Key::F10, Command::Menu,
                                                                 newStatusKey("~F9~ Shown", Key::F9, cmShown, nullptr)),
                                                    nullptr));
    }
    void initMenuBar() override {
        Rect r = getExtent();
        // Keeps only the top row of the extent for the menu bar.
        r.b.y = 1;
        // A single File submenu whose first item is Quit, the path that
        // IdleBroadcastsAChangedCommandSetOnce follows.
        menuBar = new MenuBar(
            r, newMenu(newSubMenu("~F~ile", 0, newMenu(newItem("~Q~uit", "", 0, Command::Quit, 0, nullptr)), nullptr)));
    }
    // Counts the calls so the low-memory case can check that exactly one was made.
    void outOfMemory() override { ++outOfMemoryCalls; }
};

// A view that refuses to be valid, and a dialog-like group that records its data.
class Refusing : public Window {
public:
    using Window::Window;
    // Fails only the Valid check and passes every other command on to Window::valid, so the
    // guarded opening paths must reject it.
    bool valid(uint16_t command) override { return command != Command::Valid && Window::valid(command); }
};
class DataGroup : public Window {
public:
    int value = 0;
    std::vector<uint16_t> replies;
    using Window::Window;
    // One int of data, so runDialog hands over a pointer to an int.
    uint16_t dataSize() override { return sizeof(int); }
    void setData(const void* rec) override { value = *static_cast<const int*>(rec); }
    // Writes back value + 1, so the caller can tell whether getData ran (41 in, 42 out).
    void getData(void* rec) override { *static_cast<int*>(rec) = value + 1; }
    // An empty reply list answers Cancel without any events being run.
    uint16_t execute() override { return replies.empty() ? Command::Cancel : replies.back(); }
};

class ProgramTest : public testing::Test {
protected:
    TestProgram* program = nullptr;
    void SetUp() override {
        resetDriverState();
        resetViewsState();
        resetAppState();
        test::ensureScreen();
        test::ensureViewTypes();
        // Every command starts enabled, so the Quit item and the F9 key are live until a test
        // disables them.
        commandSet = CommandSet::all();
        program = new TestProgram;
    }
    void TearDown() override {
        destroy(program);
        resetViewsState();
    }
    // What getEvent gives for an event pushed back into the program.
    Event gottenFor(Event pushed) {
        // The pushed event comes back through getEvent, which is where the status line converts
        // keys into commands.
        program->putEvent(pushed);
        Event e;
        program->getEvent(e);
        return e;
    }
};

TEST_F(ProgramTest, ConstructionBuildsTheTreeInOrder) {
    EXPECT_EQ(application, program);
    EXPECT_EQ(program->state, 0x0A61);
    EXPECT_EQ(program->buffer, screenBuffer);
    EXPECT_EQ(shadowSize, Point(2, 1));
    ASSERT_NE(desktop, nullptr);
    // The desktop fills the rows between the menu bar and the status line.
    EXPECT_EQ(desktop->getBounds(), Rect(0, 1, screenWidth, static_cast<int16_t>(screenHeight - 1)));
    // Front to back: the menu bar, the status line, the desktop.
    EXPECT_EQ(program->first(), menuBar);
    EXPECT_EQ(menuBar->nextSibling, statusLine);
    EXPECT_EQ(program->last, desktop);
    // The palette is length-prefixed: entry 0 holds its size.
    EXPECT_EQ(program->getPalette()[0], appPaletteSize);
    EXPECT_EQ(program->getPalette()[1], 0x71);
    EXPECT_EQ(program->getPalette()[127], 0x00);
}

TEST_F(ProgramTest, DestructionClearsTheGlobals) {
    destroy(program);
    program = nullptr;
    EXPECT_EQ(application, nullptr);
    EXPECT_EQ(desktop, nullptr);
    EXPECT_EQ(menuBar, nullptr);
    EXPECT_EQ(statusLine, nullptr);
    // Builds a fresh program so that TearDown still has one to destroy.
    program = new TestProgram;
}

TEST_F(ProgramTest, OnlyTheLastPushedEventIsKept) {
    Event a = Event::key('a'), b = Event::key('b');
    program->putEvent(a);
    // The second putEvent replaces the first, so only 'b' can come back.
    program->putEvent(b);
    Event e;
    program->getEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
    EXPECT_EQ(e.keyDown.keyCode, 'b');
    // getEvent consumes the pushed event and leaves the slot empty.
    EXPECT_EQ(pendingEvent.what, EventKind::Nothing);
}

TEST_F(ProgramTest, StatusLineSeesKeysBeforeAnyoneElse) {
    Event e = gottenFor(Event::key(Key::F9));
    EXPECT_EQ(e.what, EventKind::CommandEvent);
    EXPECT_EQ(e.message.command, cmShown);
    // A disabled command's key stays a key.
    View::disableCommand(cmShown);
    EXPECT_EQ(gottenFor(Event::key(Key::F9)).what, EventKind::KeyDown);
}

TEST_F(ProgramTest, AltDigitSelectsTheNumberedWindow) {
    auto* one = new Window(Rect(0, 0, 30, 10), "one", 1);
    auto* two = new Window(Rect(5, 5, 35, 15), "two", 2);
    desktop->insert(one);
    desktop->insert(two);
    // The window inserted last becomes current.
    EXPECT_EQ(desktop->current, two);
    Event e = Event::key(Key::Alt1);
    program->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_EQ(desktop->current, one);
    // No window 3: the key stays for the rest of the tree.
    e = Event::key(Key::Alt3);
    program->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
    EXPECT_EQ(desktop->current, one);
    // Alt+0 is never taken.
    auto* zero = new Window(Rect(0, 0, 20, 8), "zero", 0);
    desktop->insert(zero);
    e = Event::key(Key::Alt0);
    program->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
}

TEST_F(ProgramTest, QuitEndsTheMainLoop) {
    Event q = Event::command(Command::Quit);
    // Quit is queued before run, so the first getEvent ends the loop and run records the command.
    program->putEvent(q);
    program->run();
    EXPECT_EQ(program->endCommand, Command::Quit);
}

TEST_F(ProgramTest, F10BecomesTheMenuCommandThroughTheStatusLine) {
    Event e = gottenFor(Event::key(Key::F10));
    EXPECT_EQ(e.what, EventKind::CommandEvent);
    EXPECT_EQ(e.message.command, Command::Menu);
}

TEST_F(ProgramTest, IdleBroadcastsAChangedCommandSetOnce) {
    // Menu bar, then the File submenu, then its first item.
    MenuItem* quit = menuBar->menu->items->subMenu->items;
    EXPECT_FALSE(quit->disabled);
    View::disableCommand(Command::Quit);
    EXPECT_TRUE(commandSetChanged);
    // idle sees the flag, broadcasts the change and clears it, and the menu then marks Quit
    // disabled.
    program->idle();
    EXPECT_FALSE(commandSetChanged);
    EXPECT_TRUE(quit->disabled);
}

TEST_F(ProgramTest, IdleMakesTheStatusLineFollowTheFocus) {
    auto* w = new Window(Rect(0, 0, 30, 10), "w", 0);
    // The value is arbitrary; the test only checks that the status line copies it from the focused
    // window.
    w->helpContext = 0x1234;
    desktop->insert(w);
    program->idle();
    EXPECT_EQ(statusLine->helpContext, 0x1234);
}

TEST_F(ProgramTest, ApproveViewRefusesInvalidViewsAndLowMemory) {
    EXPECT_EQ(program->approveView(nullptr), nullptr);
    // Taking the reading before and after shows that the refused view was freed and not leaked.
    const uint32_t before = memAvail();
    EXPECT_EQ(program->approveView(new Refusing(Rect(0, 0, 20, 8), "x", 0)), nullptr);
    EXPECT_EQ(memAvail(), before);  // destroyed
    EXPECT_EQ(program->outOfMemoryCalls, 0);

    // Take memory until it is low.
    std::vector<void*> blocks;
    // Allocates 1024-byte blocks as soft allocations until memory counts as low, and stops early
    // if an allocation fails.
    while (!lowMemory()) {
        SoftAllocation soft;
        void* p = getMem(1024);
        if (p == nullptr) break;
        blocks.push_back(p);
    }
    ASSERT_TRUE(lowMemory());
    View* v = program->approveView(new (softNew) View(Rect(0, 0, 1, 1)));
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(program->outOfMemoryCalls, 1);
    // Gives the memory back so later tests do not start out in low memory.
    for (void* p : blocks) freeMem(p);
}

TEST_F(ProgramTest, OpenWindowInsertsIntoTheDesktop) {
    auto* w = new Window(Rect(0, 0, 20, 8), "w", 0);
    EXPECT_EQ(program->openWindow(w), w);
    EXPECT_EQ(w->owner, desktop);
    EXPECT_EQ(program->openWindow(new Refusing(Rect(0, 0, 20, 8), "x", 0)), nullptr);
}

TEST_F(ProgramTest, RunDialogExchangesDataOnlyWhenNotCancelled) {
    int data = 41;
    auto* d = new DataGroup(Rect(0, 0, 20, 8), "d", 0);
    d->replies.push_back(Command::OK);
    // setData receives 41, execute answers OK, and getData writes back 42.
    EXPECT_EQ(program->runDialog(d, &data), Command::OK);
    EXPECT_EQ(data, 42);

    d = new DataGroup(Rect(0, 0, 20, 8), "d", 0);  // answers Cancel
    // A Cancel reply skips getData, so data stays at 42.
    EXPECT_EQ(program->runDialog(d, &data), Command::Cancel);
    EXPECT_EQ(data, 42);

    EXPECT_EQ(program->runDialog(new Refusing(Rect(0, 0, 20, 8), "x", 0), &data), Command::Cancel);
}

}  // namespace
}  // namespace ks
