// Every command of the menus and the status line with the heap filled to levels from
// above the low-memory margin down to nothing: the program goes on, the window or
// dialog appears or the out-of-memory message does, and once everything is closed the
// heap holds no more than before.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/desktop.h"
#include "app/globals.h"
#include "demo/demo_app.h"
#include "demo/demo_palette.h"
#include "demo_test_state.h"
#include "editor/commands.h"
#include "editor/edit_window.h"
#include "editor/globals.h"
#include "foundation/globals.h"
#include "foundation/memory.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "stddlg/color_items.h"
#include "stddlg/globals.h"
#include "support/test_files.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;

// The demonstration with a hand on every loop a command runs: each loop that waits for
// input gets Esc, and one that takes no notice is ended with Cancel. It notes whether
// some view waited in front meanwhile, and whether that was the out-of-memory message.
class LowMemoryApp : public DemoApp {
public:
    bool inCommand = false;
    bool sawView = false;       // a modal view other than the out-of-memory message
    bool sawMemoryBox = false;  // the out-of-memory message, with its text on screen
    int outOfMemoryCalls = 0;
    int stuck = 0;  // waits without the loop ending

    void outOfMemory() override {
        ++outOfMemoryCalls;
        inOutOfMemory_ = true;
        DemoApp::outOfMemory();
        inOutOfMemory_ = false;
    }

    void idle() override {
        DemoApp::idle();
        if (!inCommand) return;
        View* m = modalView();
        if (m != this) {
            if (inOutOfMemory_)
                sawMemoryBox = sawMemoryBox || screenHas("Not enough memory");
            else
                sawView = true;
        }
        if (m != waitingIn_) {
            waitingIn_ = m;
            waits_ = 0;
        }
        ++waits_;
        if (waits_ == 1) {
            Event e = Event::key(Key::Esc);
            putEvent(e);
        } else if (m != this) {
            m->endModal(Command::Cancel);
        } else if (waits_ > 10) {
            ++stuck;
        }
    }

private:
    static bool screenHas(const std::string& text) {
        for (int y = 0; y < screenHeight; ++y) {
            std::string row;
            for (int x = 0; x < screenWidth; ++x) row += static_cast<char>(cellChar(screenBuffer[y * screenWidth + x]));
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }

    bool inOutOfMemory_ = false;
    View* waitingIn_ = nullptr;
    int waits_ = 0;
};

// What a command shows when it has the memory.
enum class Shows {
    Window,  // a new window on the desktop
    Dialog,  // a modal dialog
    Other,   // a menu, a message, or nothing to see
};

struct Case {
    const char* name;
    uint16_t command;
    Shows shows;
};

// The menus' commands, then the status line's own (Help and Menu). An untitled editor
// is in front, so that the file, edit, search and window commands have their target.
const Case cases[] = {
    {"About", Command::About, Shows::Dialog},
    {"Puzzle", Command::Puzzle, Shows::Window},
    {"Calendar", Command::Calendar, Shows::Window},
    {"AsciiTable", Command::AsciiTable, Shows::Window},
    {"Lines", Command::Lines, Shows::Window},
    {"Calculator", Command::OpenCalculator, Shows::Window},
    {"PxlDemo", Command::PxlDemo, Shows::Dialog},
    {"New", Command::New, Shows::Window},
    {"Open", Command::Open, Shows::Dialog},
    {"Save", Command::Save, Shows::Dialog},  // untitled: the Save As dialog
    {"SaveAs", Command::SaveAs, Shows::Dialog},
    {"SaveAll", Command::SaveAll, Shows::Other},
    {"ChangeDir", Command::ChangeDir, Shows::Dialog},
    {"DosShell", Command::DosShell, Shows::Other},
    {"Quit", Command::Quit, Shows::Other},
    {"Undo", Command::Undo, Shows::Other},
    {"Cut", Command::Cut, Shows::Other},
    {"Copy", Command::Copy, Shows::Other},
    {"Paste", Command::Paste, Shows::Other},
    {"Clear", Command::Clear, Shows::Other},
    {"ShowClip", Command::ShowClip, Shows::Other},
    {"Find", Command::Find, Shows::Dialog},
    {"Replace", Command::Replace, Shows::Dialog},
    {"SearchAgain", Command::SearchAgain, Shows::Other},
    {"Tile", Command::Tile, Shows::Other},
    {"Cascade", Command::Cascade, Shows::Other},
    {"CloseAll", Command::CloseAll, Shows::Other},
    {"Resize", Command::Resize, Shows::Other},
    {"Zoom", Command::Zoom, Shows::Other},
    {"Next", Command::Next, Shows::Other},
    {"Prev", Command::Prev, Shows::Other},
    {"Close", Command::Close, Shows::Other},
    {"MouseOptions", Command::MouseOptions, Shows::Dialog},
    {"Colors", Command::Colors, Shows::Dialog},
    {"SaveDesktop", Command::SaveDesktop, Shows::Other},
    {"RetrieveDesktop", Command::RetrieveDesktop, Shows::Other},
    {"Help", Command::Help, Shows::Other},
    {"Menu", Command::Menu, Shows::Other},
};

class LowMemoryTest : public testing::Test {
protected:
    fs::path dir;  // drive C: and the current directory

    void SetUp() override {
        test::resetDemoTestState();
        test::ensureScreen();
        platform::timer::startClock(platform::timer::Moment{2024, 5, 17, 9, 30, 0}, true);
        platform::keyboard::resetKeyboard();
        ASSERT_NO_FATAL_FAILURE(test::makeDriveC(dir, "ks-lowmem-test."));
        // The heap divided as the demonstration's first start divides it, so that the
        // free memory before and after a program can be compared.
        maxHeapSize = demoMaxHeapSize;
        initMemory();
    }
    void TearDown() override {
        editorDialog = &defEditorDialog;
        resetDemoPalette();
        dos::resetDos();
        test::removeTempFolder(dir);
    }

    // Takes heap blocks until no more than `level` bytes (within a paragraph) are free.
    static std::vector<void*> fillTo(uint32_t level) {
        std::vector<void*> blocks;
        SoftAllocation soft;
        while (memAvail() >= level + paragraphSize) {
            uint32_t take = std::min(memAvail() - level, maxAvail() + MemoryReserve::heapHeader);
            take = take / paragraphSize * paragraphSize;
            if (take < paragraphSize) break;
            void* p = getMem(take - MemoryReserve::heapHeader);
            if (p == nullptr) break;
            blocks.push_back(p);
        }
        return blocks;
    }

    static std::set<View*> desktopViews() {
        std::set<View*> views;
        desktop->forEach([&views](View* v) { views.insert(v); });
        return views;
    }

    // One command at one level, from a fresh program to its end.
    void run(const Case& c, uint32_t level, bool plenty) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(level) + " bytes free");
        const uint32_t freeBefore = memAvail();
        modalTopView = nullptr;
        pendingEvent = Event{};
        resetDemoPalette();
        auto* app = new LowMemoryApp;
        openEditor("", true);
        app->idle();

        std::vector<void*> filler = fillTo(level);
        const uint32_t atLevel = memAvail();
        EXPECT_LT(atLevel, level + paragraphSize);
        const std::set<View*> before = desktopViews();

        app->inCommand = true;
        Event e = Event::command(c.command);
        app->putEvent(e);
        // The command, and what it pushes back, as the main loop would take them.
        for (int i = 0; i < 4 && (i == 0 || pendingEvent.what != EventKind::Nothing); ++i) {
            Event next;
            app->getEvent(next);
            if (next.what != EventKind::Nothing) app->handleEvent(next);
        }
        app->inCommand = false;

        int opened = 0;
        for (View* v : desktopViews())
            if (before.count(v) == 0) {
                ++opened;
                destroy(v);
            }
        EXPECT_EQ(app->stuck, 0);
        const bool refused = app->outOfMemoryCalls > 0;
        if (refused) {
            EXPECT_TRUE(app->sawMemoryBox) << "the out-of-memory message did not show";
        }
        switch (c.shows) {
            case Shows::Window: EXPECT_NE(opened > 0, refused) << "opened " << opened << ", refused " << refused; break;
            case Shows::Dialog:
                EXPECT_NE(app->sawView, refused) << "shown " << app->sawView << ", refused " << refused;
                break;
            case Shows::Other: break;
        }
        if (c.shows != Shows::Other) {
            // With the margin already gone every new view is refused; with plenty of
            // room every one appears.
            if (level <= uint32_t(lowMemSize) * paragraphSize) {
                EXPECT_TRUE(refused);
            }
            if (plenty) {
                EXPECT_FALSE(refused);
            }
        }
        // Nothing the command made outlives it but what it opened, and the colour
        // dialog's remembered positions.
        freeColorIndexes(colorIndexes);
        colorIndexes = nullptr;
        if (c.command != Command::Close && c.command != Command::RetrieveDesktop) {
            EXPECT_EQ(memAvail(), atLevel);
        }

        for (void* p : filler) freeMem(p);
        destroy(app);
        modalTopView = nullptr;
        clipWindow = nullptr;
        EXPECT_EQ(memAvail(), freeBefore) << "memory kept after the program ended";
    }
};

TEST_F(LowMemoryTest, EveryCommandOpensItsViewOrSaysThereIsNoMemoryAtEveryLevel) {
    const uint32_t margin = uint32_t(lowMemSize) * paragraphSize;
    // From plenty through just above the margin down to nothing at all.
    const uint32_t plenty = margin + 0x4000;
    const uint32_t levels[] = {plenty,
                               margin + 0x2000,
                               margin + 0x1000,
                               margin + 0x800,
                               margin + 0x400,
                               margin + 16,
                               margin,
                               margin - 16,
                               margin / 2,
                               1024,
                               256,
                               16,
                               0};
    for (const Case& c : cases) {
        if (c.command == Command::DosShell && dos::haveTerminal()) continue;  // it would run a real shell
        for (uint32_t level : levels) run(c, level, level == plenty);
    }
}

}  // namespace
}  // namespace ks
