/*
 * Checks Dialog's construction defaults, how its palettes map into blocks of the application
 * palette, modal runs ended by keys, clicks and commands, the valid check against a refusing view,
 * command handling outside a modal run, and loading of both stream layouts. DialogTest's scripted
 * top uses an identity application palette, so mapColor results compare directly as entry numbers.
 * DialogRunTest builds a dialog with a default OK button, a No button and a focused recorder,
 * scripts input on top, then runs the dialog modally. After each run it checks that the dialog was
 * taken out of top and lost its Modal state.
 */
#include "dialogs/dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_test_support.h"
#include "dialogs/button.h"
#include "driver/key_map.h"
#include "foundation/memory_stream.h"
#include "views/frame.h"

namespace ks {
namespace {

using dialog_test::DialogTest;
using dialog_test::Recorder;

TEST_F(DialogTest, ConstructionMakesAMovableClosableGrayWindow) {
    // The 90-character title is cut to 80 characters, as the getTitle check below shows.
    Dialog d(Rect(5, 3, 45, 13), std::string(90, 't'));
    EXPECT_EQ(d.flags, WindowFlag::Move | WindowFlag::Close);
    EXPECT_EQ(d.growMode, 0);
    EXPECT_EQ(d.number, 0);
    EXPECT_EQ(d.palette, static_cast<uint16_t>(DialogPalette::Gray));
    EXPECT_NE(d.options & Option::NewStreamLayout, 0);
    EXPECT_NE(d.options & Option::Selectable, 0);
    EXPECT_NE(d.state & StateFlag::Shadow, 0);
    EXPECT_EQ(d.getTitle(255).size(), 80u);
    EXPECT_NE(d.frame, nullptr);
}

TEST_F(DialogTest, PalettesChooseTheirApplicationBlocks) {
    struct Case {
        uint16_t palette;
        int entry;
        uint8_t appEntry;
    };
    // Each case gives a palette value, an entry of the dialog's palette and the application entry
    // it must reach; for example gray entry 1 maps to 0x20, blue entry 30 gives 0x5C just like
    // entry 29, and the unknown value 7 falls back to gray.
    const Case cases[] = {
        {2, 1, 0x20}, {2, 15, 0x2E}, {2, 32, 0x3F},                 // gray
        {0, 1, 0x40}, {0, 29, 0x5C}, {0, 30, 0x5C}, {0, 31, 0x5E},  // blue: 30 repeats 29
        {1, 1, 0x60}, {1, 30, 0x7D}, {1, 32, 0x7F},                 // cyan
        {7, 1, 0x20},                                               // unknown: gray
    };
    auto* d = new Dialog(Rect(0, 0, 30, 8), "Colours");
    top->insert(d);
    for (const Case& c : cases) {
        d->palette = c.palette;
        EXPECT_EQ(d->mapColor(static_cast<uint8_t>(c.entry)), c.appEntry) << c.palette << " " << c.entry;
    }
    // The first byte of the dialog's palette holds its entry count, 32, just as the identity
    // palette's first byte holds 127.
    EXPECT_EQ(d->getPalette()[0], 32);
}

// A dialog with a default OK button, a No button and a focused view, run modally.
class DialogRunTest : public DialogTest {
protected:
    Dialog* dialog = nullptr;
    Button* ok = nullptr;
    Button* no = nullptr;
    Recorder* field = nullptr;

    void SetUp() override {
        DialogTest::SetUp();
        dialog = new Dialog(Rect(10, 5, 50, 17), "Question");
        ok = new Button(Rect(5, 8, 15, 10), "O~K~", Command::OK, ButtonFlag::Default);
        no = new Button(Rect(20, 8, 30, 10), "~N~o", Command::No, ButtonFlag::Normal);
        field = new Recorder(Rect(3, 2, 30, 3));
        dialog->insert(ok);
        dialog->insert(no);
        dialog->insert(field);
        field->select();
    }
    // Outside a run the dialog has no owner, so the fixture destroys it itself.
    void TearDown() override {
        destroy(dialog);
        DialogTest::TearDown();
    }
    // The same dialog is run several times in one test, so each run must leave it unowned and
    // without the Modal state for the next one to start cleanly.
    uint16_t run() {
        const uint16_t result = top->runModal(dialog);
        EXPECT_EQ(top->overruns, 0);
        EXPECT_EQ(dialog->owner, nullptr);
        EXPECT_EQ(dialog->state & StateFlag::Modal, 0);
        return result;
    }
};

// Each scripted input is used up by its own run: Esc gives Cancel, Enter presses the default OK
// button, Alt+N reaches No through its hot key, and a plain Yes command ends the run with Yes.
TEST_F(DialogRunTest, EscCancelsAndEnterPressesTheDefaultButton) {
    top->key(Key::Esc);
    EXPECT_EQ(run(), Command::Cancel);
    top->key(Key::Enter);
    EXPECT_EQ(run(), Command::OK);
    top->key(altKeyCode('N'));
    EXPECT_EQ(run(), Command::No);
    top->command(Command::Yes);
    EXPECT_EQ(run(), Command::Yes);
}

TEST_F(DialogRunTest, EnterPressesTheFocusedButtonInstead) {
    // No is the dialog's current view: once the run focuses the dialog, No takes the
    // default role, and gives it back when the run ends.
    no->select();
    top->key(Key::Enter);
    EXPECT_EQ(run(), Command::No);
    EXPECT_TRUE(ok->amDefault);
    EXPECT_FALSE(no->amDefault);
}

TEST_F(DialogRunTest, CloseIconCancels) {
    // The close icon sits at columns 2-4 of the frame's top row.
    top->mouse(EventKind::MouseDown, 10 + 3, 5);
    top->mouse(EventKind::MouseUp, 10 + 3, 5);
    EXPECT_EQ(run(), Command::Cancel);
}

TEST_F(DialogRunTest, ClickOnTheDefaultButtonEndsTheRun) {
    // The press and release at 17,13 land on column 2, row 0 of the OK button, which sits at 5,8
    // inside the dialog placed at 10,5.
    top->drag({{10 + 7, 5 + 8}, {10 + 7, 5 + 8}});
    EXPECT_EQ(run(), Command::OK);
}

TEST_F(DialogRunTest, RefusingControlKeepsTheDialogOpenExceptForCancel) {
    // The recorder refuses OK in its valid check, so the dialog's valid fails for OK but still
    // passes for Cancel.
    field->refuse = Command::OK;
    EXPECT_TRUE(dialog->valid(Command::Cancel));
    EXPECT_FALSE(dialog->valid(Command::OK));
    top->key(Key::Enter);  // OK is refused: the run goes on
    top->key(altKeyCode('N'));
    EXPECT_EQ(run(), Command::No);

    field->refuse = Command::Cancel;  // never asked for Cancel
    top->key(Key::Esc);
    EXPECT_EQ(run(), Command::Cancel);
}

TEST_F(DialogTest, NonModalDialogPassesItsCommandsOn) {
    auto* d = new Dialog(Rect(0, 0, 30, 8), "Modeless");
    top->insert(d);

    // Without a modal run, Esc and Enter are not acted on directly: Esc is posted to top as a
    // pending Cancel command and Enter as a Default broadcast. OK, Cancel, Yes and No commands
    // stay unhandled and leave endCommand at zero.
    Event e = Event::key(Key::Esc);
    d->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    ASSERT_TRUE(top->pending.has_value());
    EXPECT_EQ(top->pending->what, EventKind::CommandEvent);
    EXPECT_EQ(top->pending->message.command, Command::Cancel);
    EXPECT_EQ(top->pending->message.infoPtr, nullptr);

    e = Event::key(Key::Enter);
    d->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_EQ(top->pending->what, EventKind::BroadcastEvent);
    EXPECT_EQ(top->pending->message.command, Command::Default);

    for (uint16_t c : {Command::OK, Command::Cancel, Command::Yes, Command::No}) {
        Event cmd = Event::command(c);
        d->handleEvent(cmd);
        EXPECT_EQ(cmd.what, EventKind::CommandEvent) << c;
        EXPECT_EQ(d->endCommand, 0);
    }
}

// Clearing the layout bits makes the second stream an old-layout record. Loading it resets the
// palette to gray and sets NewStreamLayout, while the current-layout stream keeps the stored blue
// palette and title.
TEST_F(DialogTest, LoadMakesAnOldLayoutDialogGray) {
    Dialog d(Rect(0, 0, 30, 8), "Stored");
    d.palette = static_cast<uint16_t>(DialogPalette::Blue);

    MemoryStream current;
    current.put(&d);
    d.options &= static_cast<uint16_t>(~Option::StreamLayoutMask);
    MemoryStream old;
    old.put(&d);

    current.seek(0);
    auto* kept = current.get<Dialog>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->palette, static_cast<uint16_t>(DialogPalette::Blue));
    EXPECT_EQ(kept->getTitle(255), "Stored");
    destroy(kept);

    old.seek(0);
    auto* upgraded = old.get<Dialog>();
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(upgraded->palette, static_cast<uint16_t>(DialogPalette::Gray));
    EXPECT_NE(upgraded->options & Option::NewStreamLayout, 0);
    destroy(upgraded);
}

}  // namespace
}  // namespace ks
