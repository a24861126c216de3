/*
 * Tests for the dialog button: reading a title's hot key, drawing (up, pressed down, shadow, title
 * placement and colours by state), and pressing it by key, Space or mouse. The fixture puts a
 * selected gray dialog at the screen's corner with a Recorder sink holding the focus, so a button
 * is focused only when a test selects it. Each test adds buttons through the fixture, then either
 * posts commands into the program's single pending slot, checked through the posted helper, or
 * broadcasts events that the sink records. The default role, the command set's enable and disable,
 * and the stream form are tested by sending broadcasts through message.
 */
#include "dialogs/button.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_test_support.h"
#include "dialogs/dialog.h"
#include "dialogs/hot_key.h"
#include "driver/key_map.h"
#include "foundation/memory_stream.h"

namespace ks {
namespace {

using dialog_test::DialogTest;
using dialog_test::Recorder;

// Attributes of the gray dialog block under the identity application palette.
constexpr uint8_t gray(int position) { return static_cast<uint8_t>(0x1F + position); }
// Each attribute is 0x1F plus the palette position, so NormalText is 0x1F + 10 = 0x29 and Shadow
// is 0x1F + 15 = 0x2E.
constexpr uint8_t NormalText = gray(10), DefaultText = gray(11), SelectedText = gray(12), DisabledText = gray(13),
                  HotLetter = gray(14), Shadow = gray(15);

// The default command of add, and the one that the colour, command-set and stream tests disable
// through View::disableCommand.
constexpr uint16_t PlainCommand = 100;

// A gray dialog at the screen's top-left corner, selected (so active), holding a
// focus sink and the buttons of the test. Button bounds are given in the dialog, which
// lies at (0, 0), so they are screen cells too.
class ButtonTest : public DialogTest {
protected:
    Dialog* dialog = nullptr;
    // Keeps the focus so that buttons are unfocused by default; it records what reaches it in
    // seen, and with takeKeys set it consumes keys so that post-processing views never see them.
    Recorder* sink = nullptr;

    // The dialog is inserted and selected before the sink so that it is active; the sink lies at
    // row 10, clear of every button rectangle used below.
    void SetUp() override {
        DialogTest::SetUp();
        dialog = new Dialog(Rect(0, 0, 50, 16), "Buttons");
        top->insert(dialog);
        dialog->select();
        sink = new Recorder(Rect(30, 10, 40, 11));
        dialog->insert(sink);
        sink->select();
    }

    // The button is owned by the dialog; only the colour test destroys one, so that each case
    // starts from a fresh button.
    Button* add(const Rect& r, std::string_view title, uint16_t command = PlainCommand,
                uint8_t flags = ButtonFlag::Normal) {
        auto* b = new Button(r, title, command, flags);
        dialog->insert(b);
        sink->select();  // inserting a selectable view may have moved the selection
        return b;
    }

    // The command event the last press posted, if any.
    bool posted(uint16_t command, const void* info) const {
        // There is a single pending slot, so tests that press more than once reset it between
        // cases; otherwise an earlier post would still match.
        return top->pending && top->pending->what == EventKind::CommandEvent &&
               top->pending->message.command == command && top->pending->message.infoPtr == info;
    }

    // The key goes straight to the dialog's handleEvent, without passing through the program's
    // event loop.
    void send(uint16_t keyCode) {
        Event e = Event::key(keyCode);
        dialog->handleEvent(e);
    }
    // drag scripts the mouse path into the program; getEvent yields its first event, the press,
    // and the button's own tracking reads the rest of the path while the dialog handles that
    // press.
    void click(std::vector<Point> path) {
        top->drag(path);
        Event e;
        top->getEvent(e);
        dialog->handleEvent(e);
    }
};

// Only the first tilde pair counts ("a~b~c~d~" gives 'B'), and lower case is raised. A trailing
// tilde with nothing after it gives 0, while "~~" yields the tilde itself.
TEST(HotKey, LetterAfterTheFirstTildeUpperCased) {
    struct Case {
        const char* text;
        uint8_t key;
    };
    const Case cases[] = {
        {"~Y~es", 'Y'}, {"O~k~", 'K'}, {"~1~st", '1'}, {"a~b~c~d~", 'B'},
        {"Cancel", 0},  {"", 0},       {"end~", 0},    {"~~", '~'},
    };
    for (const Case& c : cases) EXPECT_EQ(hotKey(c.text), c.key) << c.text;
}

TEST_F(ButtonTest, DrawsUpWithShadowAndCentredTitle) {
    // Once the tildes are removed the title is "OK", two cells wide, so it starts at face offset
    // 5, screen column 2 + 5 = 7, with K at 8.
    add(Rect(2, 2, 14, 4), "O~K~");
    // Row 0: shadow-coloured margin, face, title centred at (11 - 2 - 1) / 2 + 1 = 5,
    // the hot-key letter in its own colour, then the half block of the side shadow.
    EXPECT_EQ(cell(2, 2), makeCell(' ', Shadow));
    EXPECT_EQ(cell(3, 2), makeCell(' ', NormalText));
    EXPECT_EQ(cell(7, 2), makeCell('O', NormalText));
    EXPECT_EQ(cell(8, 2), makeCell('K', HotLetter));
    EXPECT_EQ(cell(9, 2), makeCell(' ', NormalText));
    EXPECT_EQ(cell(13, 2), makeCell(220, Shadow));
    // The bottom row: two blanks, then the upper half blocks of the shadow.
    EXPECT_EQ(cell(2, 3), makeCell(' ', Shadow));
    EXPECT_EQ(cell(3, 3), makeCell(' ', Shadow));
    for (int x = 4; x < 14; ++x) EXPECT_EQ(cell(x, 3), makeCell(223, Shadow)) << x;
}

// Pressed down, the face moves one column right: column 3 turns into shadow, O moves to 8, the
// side-shadow column 13 becomes face, and the whole bottom row is plain shadow blanks.
// drawState(false) brings the up form back.
TEST_F(ButtonTest, DrawsDownShiftedRightWithoutSideShadow) {
    Button* b = add(Rect(2, 2, 14, 4), "O~K~");
    b->drawState(true);
    EXPECT_EQ(cell(2, 2), makeCell(' ', Shadow));
    EXPECT_EQ(cell(3, 2), makeCell(' ', Shadow));
    EXPECT_EQ(cell(8, 2), makeCell('O', NormalText));
    EXPECT_EQ(cell(9, 2), makeCell('K', HotLetter));
    EXPECT_EQ(cell(13, 2), makeCell(' ', NormalText));
    for (int x = 2; x < 14; ++x) EXPECT_EQ(cell(x, 3), makeCell(' ', Shadow)) << x;
    b->drawState(false);
    EXPECT_EQ(cell(7, 2), makeCell('O', NormalText));
    EXPECT_EQ(cell(13, 2), makeCell(220, Shadow));
}

TEST_F(ButtonTest, ColoursFollowStateAndDefaultRole) {
    struct Case {
        const char* name;
        uint8_t flags;
        bool focus;
        bool disable;
        bool inactive;
        uint8_t text, hot;
    };
    // A disabled button draws its hot letter in DisabledText as well. Focus outranks the default
    // role, and in an inactive window a default button looks normal.
    const Case cases[] = {
        {"normal", ButtonFlag::Normal, false, false, false, NormalText, HotLetter},
        {"default", ButtonFlag::Default, false, false, false, DefaultText, HotLetter},
        {"focused", ButtonFlag::Normal, true, false, false, SelectedText, HotLetter},
        {"focused default", ButtonFlag::Default, true, false, false, SelectedText, HotLetter},
        {"disabled", ButtonFlag::Default, false, true, false, DisabledText, DisabledText},
        {"default in an inactive window", ButtonFlag::Default, false, false, true, NormalText, HotLetter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Disabled before the button exists, so the button starts out disabled; the last two steps
        // of the loop undo the inactive and disabled states for the next case.
        if (c.disable) View::disableCommand(PlainCommand);
        Button* b = add(Rect(2, 2, 14, 4), "O~K~", PlainCommand, c.flags);
        if (c.focus) b->select();
        if (c.inactive) dialog->setState(StateFlag::Active, false);
        EXPECT_EQ(cell(3, 2), makeCell(' ', c.text));
        EXPECT_EQ(cell(7, 2), makeCell('O', c.text));
        EXPECT_EQ(cell(8, 2), makeCell('K', c.hot));
        EXPECT_EQ(cell(2, 2), makeCell(' ', Shadow));
        destroy(b);
        dialog->setState(StateFlag::Active, true);
        View::enableCommand(PlainCommand);
    }
}

TEST_F(ButtonTest, TitleRowDependsOnHeight) {
    // T = height / 2 - 1: a two-row button has its title on row 0, a four-row one on
    // row 1; a one-row button is nothing but its bottom shadow row.
    Button* two = add(Rect(2, 1, 10, 3), "~A~");
    Button* four = add(Rect(12, 1, 20, 5), "~B~");
    Button* one = add(Rect(22, 1, 30, 2), "~C~");
    EXPECT_EQ(text(1, 2, 10), std::string(" ") + "  A   " + "\xDC");
    // The top row of the four-row button has no title: it is blank face with a lower half block at
    // the right edge, and the rows below use full blocks there.
    EXPECT_EQ(text(1, 12, 20), std::string(8, ' ').replace(7, 1, "\xDC"));
    EXPECT_EQ(text(2, 12, 20), std::string(" ") + "  B   " + "\xDB");
    EXPECT_EQ(text(3, 12, 20), std::string(" ") + "      " + "\xDB");
    EXPECT_EQ(text(4, 12, 20), std::string("  ") + std::string(6, '\xDF'));
    EXPECT_EQ(text(1, 22, 30), std::string("  ") + std::string(6, '\xDF'));
    // Since a one-row button is only its shadow row, even its two leading blanks carry the Shadow
    // attribute.
    EXPECT_EQ(cellAttr(cell(22, 1)), Shadow);
    EXPECT_EQ(cellAttr(cell(29, 1)), Shadow);
    (void)two;
    (void)four;
    (void)one;
}

TEST_F(ButtonTest, LeftJustifiedAndOverlongTitles) {
    // Left-justified, the title begins one cell inside the face, at column 4.
    add(Rect(2, 2, 14, 4), "~L~eft", PlainCommand, ButtonFlag::LeftJust);
    EXPECT_EQ(text(2, 2, 14), std::string("  Left     \xDC"));

    // A title wider than the face runs on over the shadow column but never past the
    // button's right edge.
    const Cell beside = cell(20, 6);
    // The six-cell button shows only "Wide" of its title, which ends at column 7, its last cell.
    add(Rect(2, 6, 8, 8), "~W~idertitle");
    EXPECT_EQ(text(6, 2, 8), "  Wide");
    EXPECT_EQ(cell(8, 6), beside);

    // The constructor keeps at most 80 characters of the title.
    std::string longTitle(100, 'x');
    Button b(Rect(0, 0, 10, 2), longTitle, PlainCommand, ButtonFlag::Normal);
    EXPECT_EQ(stringView(b.title).size(), 80u);
}

TEST_F(ButtonTest, HotKeyAndSpacePressTheButton) {
    struct Case {
        const char* name;
        uint16_t key;
        bool sinkTakesKeys;
        bool focusButton;
        bool pressed;
    };
    // Alt+letter is taken before the focused view sees the key; a plain letter only after it, so a
    // sink that takes keys blocks plain letters but not Alt ones. Both cases of the letter match,
    // and Space works only on the focused button.
    const Case cases[] = {
        {"Alt+letter", altKeyCode('K'), false, false, true},
        {"Alt+letter before a focused view takes it", altKeyCode('K'), true, false, true},
        {"plain letter after the focused view", Key::letter('k'), false, false, true},
        {"plain upper-case letter", Key::letter('K'), false, false, true},
        {"plain letter taken by the focused view", Key::letter('k'), true, false, false},
        {"another letter", Key::letter('a'), false, false, false},
        {"Space on the focused button", Key::Space, false, true, true},
        {"Space elsewhere", Key::Space, false, false, false},
    };
    Button* b = add(Rect(2, 2, 14, 4), "O~K~", Command::OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        top->pending.reset();
        sink->takeKeys = c.sinkTakesKeys;
        if (c.focusButton)
            b->select();
        else
            sink->select();
        Event e = Event::key(c.key);
        dialog->handleEvent(e);
        EXPECT_EQ(posted(Command::OK, b), c.pressed);
        if (c.pressed) {
            EXPECT_EQ(e.message.infoPtr, b);  // the button cleared the key
        }
    }
}

TEST_F(ButtonTest, TitleWithoutHotKeyAnswersNoLetter) {
    // With no tilde there is no hot key, so neither c nor Alt+C presses it; Space on the focused
    // button still does.
    Button* b = add(Rect(2, 2, 14, 4), "Cancel", Command::Cancel);
    send(Key::letter('c'));
    send(altKeyCode('C'));  // Alt+C
    EXPECT_FALSE(top->pending.has_value());
    b->select();
    send(Key::Space);
    EXPECT_TRUE(posted(Command::Cancel, b));
}

TEST_F(ButtonTest, MouseClicksCountOnlyOnTheFace) {
    // Face: columns 3-12 of row 2; column 2, column 13 and row 3 are margin and shadow.
    struct Case {
        const char* name;
        std::vector<Point> path;
        bool pressed;
    };
    // A press must start on the face, and what counts is where the release lands: leaving and
    // coming back counts, a release on the shadow column after starting on the face counts, one on
    // the shadow row does not.
    const Case cases[] = {
        {"press and release on the face", {{5, 2}, {5, 2}}, true},
        {"left margin", {{2, 2}, {2, 2}}, false},
        {"shadow column", {{13, 2}, {13, 2}}, false},
        {"shadow row", {{5, 3}, {5, 3}}, false},
        {"dragged off and released outside", {{5, 2}, {20, 2}, {20, 2}}, false},
        {"dragged off and back onto the face", {{5, 2}, {20, 2}, {6, 2}}, true},
        {"held over the shadow column counts", {{12, 2}, {13, 2}}, true},
        {"dragged off onto the shadow row", {{5, 2}, {5, 3}}, false},
    };
    Button* b = add(Rect(2, 2, 14, 4), "O~K~", Command::OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        top->pending.reset();
        // The script and the screen are cleared and the dialog redrawn, so that no leftover mouse
        // events or earlier drawing affect this case.
        top->script.clear();
        clearScreen();
        dialog->redraw();
        click(c.path);
        EXPECT_EQ(top->overruns, 0);
        EXPECT_EQ(posted(Command::OK, b), c.pressed);
        // Whatever happened, the button is drawn up again.
        EXPECT_EQ(cell(7, 2), makeCell('O', NormalText));
        EXPECT_EQ(cell(13, 2), makeCell(220, Shadow));
        EXPECT_EQ(dialog->current, sink);  // a plain button does not take the focus
    }
}

TEST_F(ButtonTest, GrabFocusButtonIsSelectedByAClick) {
    // Unlike a plain button, a GrabFocus button takes the dialog's focus when clicked, then posts
    // as usual.
    Button* grab = add(Rect(2, 2, 14, 4), "~G~rab", PlainCommand, ButtonFlag::GrabFocus);
    click({{5, 2}, {5, 2}});
    EXPECT_EQ(dialog->current, grab);
    EXPECT_TRUE(posted(PlainCommand, grab));
}

TEST_F(ButtonTest, BroadcastButtonTellsItsOwner) {
    // A Broadcast button posts nothing: it broadcasts RecordHistory and then its command, carrying
    // itself as info, to the dialog, and the sink sees both.
    Button* b = add(Rect(2, 2, 14, 4), "~B~roadcast", PlainCommand, ButtonFlag::Broadcast);
    sink->seen.clear();
    send(altKeyCode('B'));
    EXPECT_FALSE(top->pending.has_value());
    ASSERT_EQ(sink->seen.size(), 2u);
    EXPECT_EQ(sink->seen[0].what, EventKind::BroadcastEvent);
    EXPECT_EQ(sink->seen[0].message.command, Command::RecordHistory);
    EXPECT_EQ(sink->seen[1].what, EventKind::BroadcastEvent);
    EXPECT_EQ(sink->seen[1].message.command, PlainCommand);
    EXPECT_EQ(sink->seen[1].message.infoPtr, b);
}

TEST_F(ButtonTest, PostedPressRecordsHistoryFirst) {
    Button* b = add(Rect(2, 2, 14, 4), "O~K~", Command::OK);
    sink->seen.clear();
    // Even for a posted command, the RecordHistory broadcast goes out first.
    send(altKeyCode('K'));
    EXPECT_EQ(sink->count(EventKind::BroadcastEvent, Command::RecordHistory), 1);
    EXPECT_TRUE(posted(Command::OK, b));
}

TEST_F(ButtonTest, FocusedButtonTakesTheDefaultRole) {
    // When a plain button is focused it takes the default role from the Default-flagged one; when
    // focus moves to a non-button the role goes back. The answer to the Default broadcast is the
    // button that pressed itself.
    Button* yes = add(Rect(2, 2, 14, 4), "~Y~es", Command::Yes, ButtonFlag::Default);
    Button* no = add(Rect(16, 2, 28, 4), "~N~o", Command::No);
    EXPECT_TRUE(yes->amDefault);
    EXPECT_FALSE(no->amDefault);
    // Column 19 is the face of No (16 + 3); it is drawn normal while Yes holds the role.
    EXPECT_EQ(cell(19, 2), makeCell(' ', NormalText));

    no->select();
    EXPECT_FALSE(yes->amDefault);
    EXPECT_TRUE(no->amDefault);
    EXPECT_EQ(cell(3, 2), makeCell(' ', NormalText));  // no longer drawn as the default

    // Enter reaches the buttons as the broadcast Default: the focused one answers.
    void* answer = message(dialog, EventKind::BroadcastEvent, Command::Default, nullptr);
    EXPECT_EQ(answer, no);
    EXPECT_TRUE(posted(Command::No, no));

    sink->select();
    EXPECT_TRUE(yes->amDefault);
    EXPECT_FALSE(no->amDefault);
    EXPECT_EQ(cell(3, 2), makeCell(' ', DefaultText));
    top->pending.reset();
    EXPECT_EQ(message(dialog, EventKind::BroadcastEvent, Command::Default, nullptr), yes);
    EXPECT_TRUE(posted(Command::Yes, yes));
}

TEST_F(ButtonTest, DisabledDefaultButtonIsStillPressedByDefault) {
    // The Default broadcast is still answered by a disabled default button, and it posts its
    // command.
    View::disableCommand(PlainCommand);
    Button* b = add(Rect(2, 2, 14, 4), "O~K~", PlainCommand, ButtonFlag::Default);
    ASSERT_TRUE((b->state & StateFlag::Disabled) != 0);
    EXPECT_EQ(message(dialog, EventKind::BroadcastEvent, Command::Default, nullptr), b);
    EXPECT_TRUE(posted(PlainCommand, b));
}

TEST_F(ButtonTest, CommandSetChangesEnableAndDisable) {
    Button* b = add(Rect(2, 2, 14, 4), "O~K~", PlainCommand);
    EXPECT_FALSE((b->state & StateFlag::Disabled) != 0);
    View::disableCommand(PlainCommand);
    // The broadcast returns nullptr because no view consumes it; each button just updates its
    // Disabled bit from the command set and redraws.
    EXPECT_EQ(message(dialog, EventKind::BroadcastEvent, Command::CommandSetChanged, nullptr), nullptr);
    EXPECT_TRUE((b->state & StateFlag::Disabled) != 0);
    EXPECT_EQ(cell(7, 2), makeCell('O', DisabledText));
    // A disabled button takes no keys or clicks.
    send(altKeyCode('K'));
    click({{5, 2}, {5, 2}});
    EXPECT_FALSE(top->pending.has_value());

    View::enableCommand(PlainCommand);
    message(dialog, EventKind::BroadcastEvent, Command::CommandSetChanged, nullptr);
    EXPECT_FALSE((b->state & StateFlag::Disabled) != 0);
    EXPECT_EQ(cell(7, 2), makeCell('O', NormalText));
}

TEST_F(ButtonTest, StreamRoundTripKeepsFieldsAndRereadsTheCommandSet) {
    // Fields and flags are stored. On load the Default flag restores amDefault, while the Disabled
    // bit is worked out again from the command set at load time rather than taken from the stored
    // state.
    Button original(Rect(1, 2, 13, 4), "~S~ave", PlainCommand, ButtonFlag::Default | ButtonFlag::LeftJust);
    MemoryStream s;
    s.put(&original);
    ASSERT_TRUE(s.ok());

    View::disableCommand(PlainCommand);
    s.seek(0);
    auto* loaded = s.get<Button>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(stringView(loaded->title), "~S~ave");
    EXPECT_EQ(loaded->command, PlainCommand);
    EXPECT_EQ(loaded->flags, ButtonFlag::Default | ButtonFlag::LeftJust);
    EXPECT_TRUE(loaded->amDefault);
    EXPECT_EQ(loaded->getBounds(), Rect(1, 2, 13, 4));
    EXPECT_TRUE((loaded->state & StateFlag::Disabled) != 0);
    destroy(loaded);

    // Stored while disabled, loaded while enabled: enabled.
    MemoryStream t;
    // The state is set by hand before storing so that loading, with the command now enabled, is
    // shown to ignore it.
    original.state |= StateFlag::Disabled;
    t.put(&original);
    View::enableCommand(PlainCommand);
    t.seek(0);
    loaded = t.get<Button>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE((loaded->state & StateFlag::Disabled) != 0);
    destroy(loaded);
}

}  // namespace
}  // namespace ks
