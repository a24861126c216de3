// Menus: the builders, the bar's and the box's layout and drawing, the modal run by keys
// and mouse, hot keys and shortcut letters outside a run, and the stream form.
#include <gtest/gtest.h>

#include <vector>

#include "app/menu.h"
#include "app/menu_view.h"
#include "app/registration.h"
#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "foundation/type_ids.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using test::ViewTest;

constexpr uint16_t cmA = 100, cmB = 101, cmC = 102, cmOff = 103, cmInner = 104;

class MenuTest : public ViewTest {
protected:
    MenuBar* bar = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        commandSet.disableCmd(cmOff);
    }

    // Bar: "~F~ile" (A, B with hot key F2, a separator, a disabled item, "~M~ore" with a
    // submenu holding "~I~nner"), "~E~dit" (C), and a last item that opens nothing.
    Menu* buildMenu() {
        // clang-format off
        return newMenu(
            newSubMenu("~F~ile", 1, newMenu(
                newItem("~A~lpha", "", 0, cmA, 11,
                newItem("~B~eta", "F2", Key::F2, cmB, 12,
                newLine(
                newItem("~O~ff", "", 0, cmOff, 13,
                newSubMenu("~M~ore", 14, newMenu(
                    newItem("~I~nner", "", 0, cmInner, 15, nullptr)),
                nullptr)))))),
            newSubMenu("~E~dit", 2, newMenu(
                newItem("~C~harlie", "", Key::AltC, cmC, 21, nullptr)),
            nullptr)));
        // clang-format on
    }
    void makeBar() {
        bar = new MenuBar(Rect(0, 0, 80, 1), buildMenu());
        top->insert(bar);
    }
    uint16_t run() { return top->runModal(bar); }
};

TEST_F(MenuTest, BuildersSkipEmptyItemsAndCutTexts) {
    MenuItem* tail = newLine(nullptr);
    EXPECT_EQ(newItem("", "", 0, cmA, 0, tail), tail);
    EXPECT_EQ(newItem("~X~", "", 0, 0, 0, tail), tail);
    EXPECT_EQ(newSubMenu("~S~ub", 0, nullptr, tail), tail);
    MenuItem* off = newItem(std::string(40, 'x'), std::string(40, 'p'), 0, cmOff, 0, tail);
    EXPECT_EQ(stringView(off->name).size(), maxMenuTextLength);
    EXPECT_EQ(stringView(off->param).size(), maxMenuTextLength);
    EXPECT_TRUE(off->disabled);
    Menu* m = newMenu(off);
    EXPECT_EQ(m->defaultItem, off);
    disposeMenu(m);
}

TEST_F(MenuTest, DisposingAMenuTreeGivesEveryByteBack) {
    const uint32_t before = memAvail();
    disposeMenu(buildMenu());
    EXPECT_EQ(memAvail(), before);
}

TEST_F(MenuTest, BarDrawsTitlesWithShortcutsAndKeepsSlotsOfItemsThatDoNotFit) {
    makeBar();
    EXPECT_EQ(text(0, 0, 14), "  File  Edit  ");
    EXPECT_EQ(attr(2, 0), test::appAttr(4));  // F: shortcut colour
    EXPECT_EQ(attr(3, 0), test::appAttr(2));
    EXPECT_EQ(bar->getItemRect(bar->menu->items), Rect(1, 0, 7, 1));
    EXPECT_EQ(bar->getItemRect(bar->menu->items->next), Rect(7, 0, 13, 1));

    // A narrow bar: "Edit" does not fit and is not drawn, but its slot stays.
    destroy(bar);
    clearScreen();
    bar = new MenuBar(Rect(0, 0, 10, 1), buildMenu());
    top->insert(bar);
    EXPECT_EQ(text(0, 0, 10), "  File    ");
    EXPECT_EQ(bar->getItemRect(bar->menu->items->next), Rect(7, 0, 13, 1));
}

TEST_F(MenuTest, BoxIsSizedToItsItemsAndMovedUpWhenItWouldNotFit) {
    Menu* m = buildMenu();
    Menu* file = m->items->subMenu;
    // Widest: "Beta" 4 + 6 + "F2" 2 + 2 = 14; "More" with the arrow 4 + 6 + 3 = 13.
    MenuBox box(Rect(5, 1, 80, 30), file, nullptr);
    EXPECT_EQ(box.getBounds(), Rect(5, 1, 19, 8));
    EXPECT_EQ(box.getItemRect(file->items->next), Rect(2, 2, 12, 3));
    MenuBox low(Rect(5, 26, 80, 30), file, nullptr);
    EXPECT_EQ(low.getBounds(), Rect(5, 23, 19, 30));
    MenuBox right(Rect(75, 1, 80, 30), file, nullptr);
    EXPECT_EQ(right.getBounds(), Rect(66, 1, 80, 8));
    disposeMenu(m);
}

TEST_F(MenuTest, BoxDrawsFrameSeparatorHintAndSubmenuArrow) {
    Menu* m = buildMenu();
    auto* box = new MenuBox(Rect(0, 1, 80, 30), m->items->subMenu, nullptr);
    top->insert(box);
    EXPECT_EQ(text(1, 0, 14), " \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF ");
    // The key hint ends at column width - 4, the submenu arrow stands there.
    EXPECT_EQ(text(3, 0, 14), " \xB3 Beta  F2 \xB3 ");
    EXPECT_EQ(text(4, 0, 14), " \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4 ");
    EXPECT_EQ(text(6, 0, 14), " \xB3 More   \x10 \xB3 ");
    EXPECT_EQ(text(7, 0, 14), " \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9 ");
    EXPECT_EQ(attr(3, 5), test::appAttr(3));  // Off: disabled
    EXPECT_EQ(attr(1, 3), test::appAttr(2));
    destroy(box);
    disposeMenu(m);
}

TEST_F(MenuTest, EscClosesTheDropDownAndTheBar) {
    makeBar();
    top->key(Key::AltF);
    top->key(Key::Esc);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(top->pending);  // the Esc the box handed back was taken
    EXPECT_EQ(bar->current, nullptr);
    EXPECT_EQ(top->first(), bar);  // the box is gone
    EXPECT_EQ(top->last, bar);
}

TEST_F(MenuTest, EscInABoxOpenedFromABoxClosesOnlyThatBox) {
    makeBar();
    top->key(Key::AltF);
    top->key(Key::End);    // More
    top->key(Key::Enter);  // opens Inner's box
    top->key(Key::Esc);    // closes it, File's box stays
    top->key(Key::Up);     // in File's box: Off
    top->key(Key::Enter);  // disabled: nothing, the box stays
    top->key(Key::Up);     // Beta
    top->key(Key::Enter);
    EXPECT_EQ(run(), cmB);
    EXPECT_EQ(bar->menu->items->subMenu->defaultItem->command, cmB);
}

TEST_F(MenuTest, RightMovesAlongTheBarAndOpensTheNextDropDown) {
    makeBar();
    top->key(Key::AltF);
    top->key(Key::Right);  // closes File, opens Edit
    top->key(Key::Enter);  // Charlie
    EXPECT_EQ(run(), cmC);
}

TEST_F(MenuTest, InTheBarLeftAndRightOnlyMoveUntilDownOpens) {
    makeBar();
    top->command(Command::Menu);  // F10: the bar, not opened
    top->key(Key::Right);
    top->key(Key::Right);  // wraps back to File
    top->key(Key::Down);
    top->key(Key::Enter);
    EXPECT_EQ(run(), cmA);
}

TEST_F(MenuTest, MenuCommandInsideADropDownClosesBackToTheBar) {
    makeBar();
    top->key(Key::AltF);
    top->command(Command::Menu);  // back to the bar, File selected, closed
    top->key(Key::Esc);
    EXPECT_EQ(run(), 0);
}

TEST_F(MenuTest, HotKeyWhileOpenIssuesItsCommandAndClosesEverything) {
    makeBar();
    top->key(Key::AltF);
    top->key(Key::AltC);  // Charlie's hot key, from inside File's box
    EXPECT_EQ(run(), cmC);
}

TEST_F(MenuTest, MouseOpensATitleAndChoosesAnItem) {
    makeBar();
    top->mouse(EventKind::MouseDown, 9, 0);  // Edit
    top->mouse(EventKind::MouseUp, 9, 0);
    top->mouse(EventKind::MouseDown, 10, 2);  // Charlie, row 2 of the screen
    top->mouse(EventKind::MouseUp, 10, 2);
    EXPECT_EQ(run(), cmC);
}

// The ways through an open menu, each from a fresh bar to the command it gives.
TEST_F(MenuTest, LettersHomeDragsAndPressesOutsideInARun) {
    struct Step {
        uint16_t what;  // EventKind::KeyDown or a mouse kind
        uint16_t code;  // the key, or x * 256 + y for the mouse
    };
    constexpr uint16_t Down = EventKind::MouseDown, Move = EventKind::MouseMove, Up = EventKind::MouseUp,
                       KeyDown = EventKind::KeyDown;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        uint16_t result;
    };
    const Case cases[] = {
        {"a letter chooses in the box", {{KeyDown, 0x2100}, {KeyDown, 0x3062}}, cmB},
        {"a letter opens a submenu, another chooses in it",
         {{KeyDown, 0x2100}, {KeyDown, 0x326D}, {KeyDown, 0x1769}},
         cmInner},
        {"Alt and another title moves to that title",
         {{KeyDown, 0x2100}, {KeyDown, 0x1200}, {KeyDown, Key::Enter}},
         cmC},
        {"Home goes back to the first item",
         {{KeyDown, 0x2100}, {KeyDown, Key::End}, {KeyDown, Key::Home}, {KeyDown, Key::Enter}},
         cmA},
        {"dragging from the title into the box", {{Down, 2 * 256 + 0}, {Move, 3 * 256 + 3}, {Up, 3 * 256 + 3}}, cmB},
        {"a press outside every menu closes them", {{KeyDown, 0x2100}, {Down, 50 * 256 + 20}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeBar();
        for (const Step& s : c.steps) {
            if (s.what == KeyDown)
                top->key(s.code);
            else
                top->mouse(s.what, s.code >> 8, s.code & 0xFF);
        }
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(top->overruns, 0);  // the run ended on the script, not on running out
        destroy(bar);
        bar = nullptr;
        top->script.clear();
        top->pushed.clear();
    }
}

TEST_F(MenuTest, OutsideARunShortcutsOpenAndHotKeysBecomeCommands) {
    makeBar();
    // The F2 hot key: the key is cleared and its command pushed back.
    Event e = Event::key(Key::F2);
    bar->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    ASSERT_EQ(top->pushed.size(), 1u);
    EXPECT_EQ(top->pushed.back().what, EventKind::CommandEvent);
    EXPECT_EQ(top->pushed.back().message.command, cmB);
    top->pushed.clear();
    top->pending.reset();

    // Alt+E runs the bar; Enter chooses Charlie, which comes back as a command event.
    top->key(Key::Enter);
    e = Event::key(Key::AltE);
    bar->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    ASSERT_TRUE(top->pending);
    EXPECT_EQ(top->pending->what, EventKind::CommandEvent);
    EXPECT_EQ(top->pending->message.command, cmC);
}

TEST_F(MenuTest, CommandSetChangesUpdateDisabledItems) {
    makeBar();
    MenuItem* off = bar->menu->items->subMenu->items->next->next->next;
    ASSERT_EQ(off->command, cmOff);
    EXPECT_TRUE(off->disabled);
    commandSet.enableCmd(cmOff);
    Event e = Event::broadcast(Command::CommandSetChanged);
    bar->handleEvent(e);
    EXPECT_FALSE(off->disabled);
    EXPECT_FALSE(MenuView::updateMenu(bar->menu));
}

TEST_F(MenuTest, HelpContextFollowsTheHighlightedItem) {
    makeBar();
    EXPECT_EQ(bar->activeHelpContext(), 0);
    bar->current = bar->menu->items->next;
    EXPECT_EQ(bar->activeHelpContext(), 2);
}

TEST_F(MenuTest, StreamRoundTripKeepsTheTree) {
    if (findRegistration(TypeId::MenuBar) == nullptr) registerMenuTypes();
    makeBar();
    auto* copy = test::streamCopy(bar);
    ASSERT_NE(copy, nullptr);
    Menu* m = copy->menu;
    EXPECT_EQ(stringView(m->items->name), "~F~ile");
    MenuItem* beta = m->items->subMenu->items->next;
    EXPECT_EQ(stringView(beta->param), "F2");
    EXPECT_EQ(beta->keyCode, Key::F2);
    EXPECT_EQ(beta->helpContext, 12);
    EXPECT_EQ(beta->next->name, nullptr);
    EXPECT_EQ(stringView(beta->next->next->next->subMenu->items->name), "~I~nner");
    EXPECT_EQ(m->defaultItem, m->items);
    destroy(copy);
}

TEST_F(MenuTest, DamagedStreamsEndInAnErrorNotACrash) {
    if (findRegistration(TypeId::MenuBar) == nullptr) registerMenuTypes();
    makeBar();
    MemoryStream s;
    s.put(bar);
    const int32_t size = s.getSize();
    for (int32_t cut = 1; cut < size; cut += 7) {
        std::vector<uint8_t> bytes(static_cast<size_t>(cut));
        s.seek(0);
        s.read(bytes.data(), bytes.size());
        MemoryStream part(bytes);
        BaseObject* obj = part.get();
        EXPECT_FALSE(part.ok() && obj == nullptr) << cut;
        destroy(obj);
    }
}

}  // namespace
}  // namespace ks
