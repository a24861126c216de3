// The demonstration's application: its menu tree and status line, the gadgets' places,
// the extended palette, Tile and Cascade following the desktop, and right clicks.
#include <gtest/gtest.h>

#include "app/background.h"
#include "app/commands.h"
#include "app/desktop.h"
#include "app/globals.h"
#include "app/menu_view.h"
#include "app/status_line.h"
#include "demo/demo_app.h"
#include "demo/demo_palette.h"
#include "demo/gadgets.h"
#include "demo_test_state.h"
#include "editor/commands.h"
#include "views/view_test_support.h"
#include "views/window.h"

namespace ks {
namespace {

// Every layer is reset before the application is built, and the views state again after it is
// destroyed, so no menu, status line or command state carries into the next test.
class DemoAppTest : public testing::Test {
protected:
    DemoApp* app = nullptr;
    void SetUp() override {
        test::resetDemoTestState();
        test::ensureScreen();
        app = new DemoApp;
    }
    void TearDown() override {
        destroy(app);
        resetViewsState();
    }
    // Walks the menu's linked item list through next; an item without a name is a separator and is
    // written as "-", so the expected vectors list separators where they stand, tilde hot-key
    // markers kept.
    static std::vector<std::string> names(const Menu* m) {
        std::vector<std::string> out;
        for (const MenuItem* p = m->items; p != nullptr; p = p->next)
            out.push_back(p->name == nullptr ? "-" : std::string(stringView(p->name)));
        return out;
    }
};

TEST_F(DemoAppTest, MenuTreeHasTheDemonstrationsMenus) {
    Menu* m = menuBar->menu;
    EXPECT_EQ(names(m), (std::vector<std::string>{"~\xF0~", "~F~ile", "~E~dit", "~S~earch", "~W~indow", "~O~ptions"}));
    EXPECT_EQ(names(m->items->subMenu),
              (std::vector<std::string>{"~A~bout", "-", "~P~uzzle", "Ca~l~endar", "Ascii ~t~able", "L~i~nes",
                                        "~C~alculator", "PXL ~D~emo"}));
    EXPECT_EQ(m->items->helpContext, 7);
    // The third top-level item (items, next, next) holds the Edit submenu; its last entry is the
    // clipboard command.
    Menu* edit = m->items->next->next->subMenu;
    EXPECT_EQ(names(edit).back(), "~S~how clipboard");
    // Five steps along next reach the sixth top-level item, Options.
    EXPECT_EQ(names(m->items->next->next->next->next->next->subMenu),
              (std::vector<std::string>{"~M~ouse...", "~C~olors...", "-", "~S~ave desktop", "~R~etrieve desktop"}));
    // The menu's own items carry no key hints.
    EXPECT_EQ(m->items->subMenu->items->param, nullptr);
}

TEST_F(DemoAppTest, StatusLineHasTwoDefinitions) {
    // The first definition spans help contexts 0 to 0xFFFA with seven items; the second begins at
    // 0xFFFB and starts with a text-only hint whose command is 0, so pressing it issues nothing.
    StatusDef* d = statusLine->defs;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->min, 0);
    EXPECT_EQ(d->max, 0xFFFA);
    int n = 0;
    for (StatusItem* i = d->items; i != nullptr; i = i->next) ++n;
    EXPECT_EQ(n, 7);
    ASSERT_NE(d->next, nullptr);
    EXPECT_EQ(d->next->min, 0xFFFB);
    EXPECT_EQ(stringView(d->next->items->text), "Press <Enter> to start or proceed, <Esc> to exit");
    EXPECT_EQ(d->next->items->command, 0);
}

TEST_F(DemoAppTest, GadgetsStandInFrontOfTheBars) {
    // The clock takes the last nine columns of the top row; the heap count takes nine columns of
    // the bottom row, one column short of the right edge.
    EXPECT_EQ(app->clock->getBounds(), Rect(screenWidth - 9, 0, screenWidth, 1));
    EXPECT_EQ(app->heap->getBounds(), Rect(screenWidth - 10, screenHeight - 1, screenWidth - 1, screenHeight));
    EXPECT_EQ(app->clock->owner, app);
    // Each gadget must have a lower index among the application's subviews than the bar sharing
    // its row, which is what puts it in front of that bar.
    EXPECT_LT(app->indexOf(app->heap), app->indexOf(statusLine));
    EXPECT_LT(app->indexOf(app->clock), app->indexOf(menuBar));
}

TEST_F(DemoAppTest, PaletteExtendsTheApplicationsWithTheHelpWindowsEntries) {
    Palette p = app->getPalette();
    // Entry 0 is the length byte, 135, so the colours are p[1] to p[135]; p[128] onward are the
    // entries added past the application's own.
    EXPECT_EQ(p[0], 135);
    EXPECT_EQ(p[1], 0x71);
    EXPECT_EQ(p[127], 0x00);
    EXPECT_EQ(p[128], 0x37);
    EXPECT_EQ(p[135], 0x1E);
    EXPECT_EQ(p, demoPalette());  // the live string
}

TEST_F(DemoAppTest, EditingCommandsStartDisabled) {
    // Commands that need an editor, a file or a search start disabled, while New stays enabled.
    for (uint16_t c : {Command::Cut, Command::Copy, Command::Paste, Command::Undo, Command::Clear, Command::Save,
                       Command::SaveAs, Command::CloseAll, Command::Find, Command::Replace, Command::SearchAgain})
        EXPECT_FALSE(View::commandEnabled(c)) << c;
    EXPECT_TRUE(View::commandEnabled(Command::New));
}

TEST_F(DemoAppTest, TileAndCascadeFollowWhatCanBeArranged) {
    // idle recomputes Tile and Cascade from the desktop's windows; an empty desktop leaves both
    // off.
    app->idle();
    EXPECT_FALSE(View::commandEnabled(Command::Tile));
    EXPECT_FALSE(View::commandEnabled(Command::Cascade));
    auto* w = new Window(Rect(0, 0, 20, 8), "w", 0);
    desktop->insert(w);
    app->idle();
    EXPECT_FALSE(View::commandEnabled(Command::Tile));  // not tileable
    w->options |= Option::Tileable;
    app->idle();
    EXPECT_TRUE(View::commandEnabled(Command::Tile));
    EXPECT_TRUE(View::commandEnabled(Command::Cascade));
    // A hidden window no longer counts as arrangeable, so Cascade turns off again.
    w->hide();
    app->idle();
    EXPECT_FALSE(View::commandEnabled(Command::Cascade));
}

TEST_F(DemoAppTest, OnlyAPlainLeftPressGetsThrough) {
    // Right, middle and left-with-right presses on the status line's Alt-X spot are all swallowed:
    // getEvent yields Nothing and nothing is left pending.
    for (uint8_t buttons : {MouseButton::Right, MouseButton::Middle, uint8_t(MouseButton::Left | MouseButton::Right)}) {
        Event e =
            Event::mouseAt(EventKind::MouseDown, Point(2, screenHeight - 1), buttons);  // on the status line's Alt-X
        app->putEvent(e);
        app->getEvent(e);
        EXPECT_EQ(e.what, EventKind::Nothing) << int(buttons);
        EXPECT_EQ(pendingEvent.what, EventKind::Nothing);
    }
}

TEST_F(DemoAppTest, WindowCommandsOpenTheirWindowsWithTheirHelpContexts) {
    struct Case {
        uint16_t command;
        uint16_t helpContext;
    };
    // The Lines window carries help context 0.
    const Case cases[] = {{Command::Puzzle, 3},
                          {Command::Calendar, 5},
                          {Command::AsciiTable, 6},
                          {Command::OpenCalculator, 4},
                          {Command::Lines, 0}};
    for (const Case& c : cases) {
        // A window command inserts its window at the front of the desktop, so first() before and
        // after tells which window it opened; a cleared event shows the command was handled.
        View* before = desktop->first();
        Event e = Event::command(c.command);
        app->handleEvent(e);
        EXPECT_EQ(e.what, EventKind::Nothing) << c.command;
        View* opened = desktop->first();
        ASSERT_NE(opened, before) << c.command;
        EXPECT_NE(dynamic_cast<Window*>(opened), nullptr) << c.command;
        EXPECT_EQ(opened->helpContext, c.helpContext) << c.command;
    }
}

TEST_F(DemoAppTest, ShowClipboardShowsTheHiddenClipboardWindow) {
    // The clipboard window exists from start-up but is hidden; ShowClip makes it visible and the
    // desktop's current view.
    ASSERT_NE(clipWindow, nullptr);
    EXPECT_FALSE(clipWindow->state & StateFlag::Visible);
    Event e = Event::command(Command::ShowClip);
    app->handleEvent(e);
    EXPECT_TRUE(clipWindow->state & StateFlag::Visible);
    EXPECT_EQ(desktop->current, clipWindow);
}

}  // namespace
}  // namespace ks
