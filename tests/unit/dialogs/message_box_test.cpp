/*
 * Exercises messageBox and messageBoxRect running modally inside a real program whose events come
 * from a script. Since the box is destroyed before messageBox returns, ScriptedProgram captures
 * its title, bounds, owner, message, buttons, focus and the whole screen's characters into a
 * BoxSeen. It does so the first time the modal loop asks for an event. Each test queues keys or
 * clicks first, then calls messageBox, then checks the returned command and the captured layout.
 * Finally it checks that the box is gone and every queued event was used.
 */
#include "dialogs/message_box.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/globals.h"
#include "app/program.h"
#include "dialog_test_support.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/static_text.h"
#include "driver/key_map.h"

namespace ks {
namespace {

// What a message box looked like when its modal run asked for its first event.
struct BoxSeen {
    // Set on the first capture, so later events of the same run leave the snapshot alone; tests
    // reset the whole struct before reusing it.
    bool seen = false;
    std::string title;
    Rect bounds;     // in its owner
    Point screenAt;  // its top-left corner on the screen
    const View* owner = nullptr;
    std::string message;
    struct ButtonSeen {
        std::string title;
        uint16_t command;
        uint8_t flags;
        Rect bounds;
    };
    std::vector<ButtonSeen> buttons;  // in insertion order
    std::string current;              // title of the focused button, if any
    std::vector<std::string> screen;  // the screen rows
};

// The real program with its desktop, its events from a script; the box in front is
// noted when its modal run first asks for an event.
class ScriptedProgram : public test::Scripted<Program> {
public:
    BoxSeen box;

    ScriptedProgram() { initProgram(); }

    // Captures the box before the first event is handed out, while it is already drawn and still
    // in front.
    void getEvent(Event& e) override {
        if (!box.seen) look();
        Scripted::getEvent(e);
    }

private:
    void look() {
        // Only a dialog in the modal top counts; anything else returns without marking the box as
        // seen, so a later call can still capture it.
        auto* d = dynamic_cast<Dialog*>(modalTopView);
        if (d == nullptr) return;
        box.seen = true;
        box.title = d->getTitle(255);
        box.bounds = d->getBounds();
        box.screenAt = d->toGlobal(Point(0, 0));
        box.owner = d->owner;
        // Walks from the last child back to the first by prevSibling, stopping after first(). The
        // tests expect this order to be the order the buttons were inserted.
        for (View* v = d->last; v != nullptr; v = v == d->first() ? nullptr : v->prevSibling()) {
            // If there are several static texts, the one met last in this walk is kept.
            if (auto* t = dynamic_cast<StaticText*>(v)) box.message = t->getText();
            if (auto* b = dynamic_cast<Button*>(v))
                box.buttons.push_back({std::string(stringView(b->title)), b->command, b->flags, b->getBounds()});
        }
        if (auto* b = dynamic_cast<Button*>(d->current)) box.current = std::string(stringView(b->title));
        // Keeps only each cell's character, row by row, so screen[y][x] is the screen's column x
        // of row y.
        for (int y = 0; y < screenHeight; ++y) {
            std::string row;
            for (int x = 0; x < screenWidth; ++x) row += static_cast<char>(cellChar(screenBuffer[y * screenWidth + x]));
            box.screen.push_back(row);
        }
    }
};

class MessageBoxTest : public test::ScreenTest {
protected:
    ScriptedProgram* program = nullptr;

    // The program constructor is expected to make itself the application and build a desktop; the
    // two assertions check that before any test runs.
    void SetUp() override {
        dialog_test::resetDialogTestState();
        test::ensureScreen();
        dialog_test::ensureDialogTypes();
        startCommands();
        pendingEvent = Event{};
        program = new ScriptedProgram;
        ASSERT_EQ(application, program);
        ASSERT_NE(desktop, nullptr);
    }
    void TearDown() override {
        destroy(program);
        resetViewsState();
    }
    const BoxSeen& box() const { return program->box; }
    // The box is gone afterwards: the desktop holds only its background again.
    void expectBoxGone() const {
        EXPECT_EQ(modalTopView, nullptr);
        EXPECT_EQ(desktop->first(), desktop->last);
        EXPECT_EQ(program->overruns, 0);
        EXPECT_TRUE(program->script.empty());
    }
};

TEST_F(MessageBoxTest, InformationBoxShowsThreeCentredButtons) {
    program->key(Key::Enter);
    EXPECT_EQ(messageBox("Save changes?", 0x0B02), Command::Yes);
    expectBoxGone();

    ASSERT_TRUE(box().seen);
    EXPECT_EQ(box().title, "Information");
    EXPECT_EQ(box().owner, desktop);
    // 40 by 9, centred on the 80 by 28 desktop, which starts on screen row 1.
    EXPECT_EQ(box().bounds, Rect(20, 9, 60, 18));
    EXPECT_EQ(box().screenAt, Point(20, 10));
    EXPECT_EQ(box().message, "Save changes?");
    // (40 - 34) / 2 = 3, then every 12 columns, on row 9 - 3 = 6; none is the default.
    ASSERT_EQ(box().buttons.size(), 3u);
    const char* titles[] = {"~Y~es", "~N~o", "Cancel"};
    const uint16_t commands[] = {Command::Yes, Command::No, Command::Cancel};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box().buttons[i].title, titles[i]);
        EXPECT_EQ(box().buttons[i].command, commands[i]);
        EXPECT_EQ(box().buttons[i].flags, ButtonFlag::Normal);
        EXPECT_EQ(box().buttons[i].bounds, Rect(3 + 12 * i, 6, 13 + 12 * i, 8));
    }
    EXPECT_EQ(box().current, "~Y~es");

    // On the screen: the title centred in the top frame row, the message at (3, 2) of
    // the box, the button titles centred on their faces.
    const std::vector<std::string>& s = box().screen;
    // Screen row 10 is the box's top frame row, and columns 20 to 59 are its width.
    EXPECT_NE(s[10].substr(20, 40).find(" Information "), std::string::npos);
    EXPECT_EQ(s[12].substr(23, 13), "Save changes?");
    // Row 16 is the button row, box row 6, and column 23 is box column 3. The tenth cell of each
    // ten-cell face is checked as a fixed byte rather than a letter.
    EXPECT_EQ(s[16].substr(23, 10), std::string("   Yes    ").replace(9, 1, "\xDC"));
    EXPECT_EQ(s[16].substr(35, 10), std::string("    No    ").replace(9, 1, "\xDC"));
    EXPECT_EQ(s[16].substr(47, 10), std::string("  Cancel  ").replace(9, 1, "\xDC"));
}

TEST_F(MessageBoxTest, AnswersAreTheCommandsOfTheButtons) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        Point click;  // on the screen; (0, 0) for none
        uint16_t answer;
    };
    // Keys are queued before messageBox runs. The click at (50, 16) lands inside Cancel, at screen
    // columns 47 to 56 of the button row. The close icon is checked at screen column 23 of the top
    // frame row.
    const Case cases[] = {
        {"Esc", {Key::Esc}, {0, 0}, Command::Cancel},
        {"Enter on the first button", {Key::Enter}, {0, 0}, Command::Yes},
        {"Alt+N", {altKeyCode('N')}, {0, 0}, Command::No},
        {"plain letter", {Key::letter('n')}, {0, 0}, Command::No},
        {"Tab to the next button, then Enter", {Key::Tab, Key::Enter}, {0, 0}, Command::No},
        {"click on Cancel", {}, {50, 16}, Command::Cancel},
        {"close icon", {}, {23, 10}, Command::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint16_t k : c.keys) program->key(k);
        if (c.click != Point(0, 0)) program->click(c.click.x, c.click.y);
        EXPECT_EQ(messageBox("Question", 0x0B02), c.answer);
        expectBoxGone();
    }
}

// With no buttons, Enter and a letter are used up without effect, and only Esc or a click on the
// close icon ends the run with Cancel.
TEST_F(MessageBoxTest, BoxWithoutButtonsEndsOnlyByEscOrCloseIcon) {
    program->key(Key::Enter);
    program->key(Key::letter('y'));
    program->key(Key::Esc);
    EXPECT_EQ(messageBox("No buttons here", MessageBoxFlag::Error), Command::Cancel);
    expectBoxGone();
    EXPECT_TRUE(box().buttons.empty());
    EXPECT_EQ(box().title, "Error");

    program->key(Key::Enter);
    program->click(23, 10);
    EXPECT_EQ(messageBox("No buttons here", MessageBoxFlag::Warning), Command::Cancel);
    expectBoxGone();
}

TEST_F(MessageBoxTest, TitlesByKindAndFormattedMessage) {
    const char* titles[] = {"Warning", "Error", "Information", "Confirm"};
    const FormatParam params[] = {"KSDEMO.DSK", 2};
    // Kinds 0 to 3 pick the titles in this order. The single OK button is centred as (40 - 10) / 2
    // = 15.
    for (uint16_t kind = 0; kind < 4; ++kind) {
        // Cleared before each run so that look() captures the new box.
        program->box = BoxSeen{};
        program->key(Key::Enter);
        EXPECT_EQ(messageBox("Could not open %s (error %d).", params, kind | MessageBoxFlag::OKButton), Command::OK);
        EXPECT_EQ(box().title, titles[kind]);
        EXPECT_EQ(box().message, "Could not open KSDEMO.DSK (error 2).");
        ASSERT_EQ(box().buttons.size(), 1u);
        EXPECT_EQ(box().buttons[0].bounds, Rect(15, 6, 25, 8));
    }
    // "%%" stays a percent sign; a message without parameters is formatted too.
    program->box = BoxSeen{};
    program->key(Key::Esc);
    // Esc answers Cancel; only the formatted message is checked here.
    messageBox("100%% done", MessageBoxFlag::OKButton);
    EXPECT_EQ(box().message, "100% done");
}

TEST_F(MessageBoxTest, MessageWrapsInsideTheBox) {
    program->key(Key::Esc);
    // The box is 40 wide, so the text wraps within 35 columns and breaks before the word that
    // would cross column 37.
    messageBox("The quick brown fox jumps over the lazy dog and keeps on running.", 0x0401);
    // The text occupies columns 3-37 of rows 2-5 of the box at (20, 10).
    const std::vector<std::string>& s = box().screen;
    EXPECT_EQ(s[12].substr(23, 35), "The quick brown fox jumps over the ");
    EXPECT_EQ(s[13].substr(23, 35), "lazy dog and keeps on running.     ");
}

TEST_F(MessageBoxTest, InsertInAppRunsOnTheProgram) {
    program->key(Key::Esc);
    EXPECT_EQ(messageBox("Whole screen", MessageBoxFlag::InsertInApp | MessageBoxFlag::OKButton), Command::Cancel);
    expectBoxGone();
    EXPECT_EQ(box().owner, program);
    // On the program's 80 by 30 area, (30 - 9) / 2 = 10, rounded down, gives the top row.
    EXPECT_EQ(box().bounds, Rect(20, 10, 60, 19));  // centred on 80 by 30
    EXPECT_EQ(program->indexOf(desktop), 1);        // the box left the program again
}

TEST_F(MessageBoxTest, BoxInARectangle) {
    program->key(Key::Enter);
    const FormatParam none[1] = {};
    // An empty parameter span still formats the message. The box takes the given rectangle as is
    // instead of being centred.
    EXPECT_EQ(messageBoxRect(Rect(2, 2, 32, 12), "Here", std::span<const FormatParam>(none, 0),
                             MessageBoxFlag::Confirmation | MessageBoxFlag::OKCancel),
              Command::OK);
    EXPECT_EQ(box().bounds, Rect(2, 2, 32, 12));
    EXPECT_EQ(box().title, "Confirm");
    // Two buttons: total 22, starting at (30 - 22) / 2 = 4 on row 7.
    ASSERT_EQ(box().buttons.size(), 2u);
    EXPECT_EQ(box().buttons[0].bounds, Rect(4, 7, 14, 9));
    EXPECT_EQ(box().buttons[1].bounds, Rect(16, 7, 26, 9));
}

// Both globals are saved and restored by hand, because the fixture's TearDown does not restore
// them.
TEST_F(MessageBoxTest, WithoutDesktopTheProgramStandsInAndWithoutEitherCancel) {
    Desktop* const saved = desktop;
    desktop = nullptr;
    program->key(Key::Esc);
    EXPECT_EQ(messageBox("No desktop", 0x0401), Command::Cancel);
    EXPECT_EQ(box().owner, program);
    EXPECT_TRUE(program->script.empty());

    Program* const savedApp = application;
    application = nullptr;
    program->key(Key::Enter);
    EXPECT_EQ(messageBox("Nowhere", 0x0401), Command::Cancel);
    // With no application the call answers Cancel at once and never reads the queued Enter.
    EXPECT_EQ(program->script.size(), 1u);  // nothing ran
    application = savedApp;
    desktop = saved;
}

}  // namespace
}  // namespace ks
