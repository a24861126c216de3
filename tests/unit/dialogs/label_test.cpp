/*
 * Exercises a label control inside a dialog: how it draws, when it lights up with its linked
 * control, which clicks and keys move the focus to that link, what it does with an unselectable or
 * absent link, and how it survives a stream round trip. The fixture builds one dialog holding two
 * Recorder fields and a label linked to the first of them, then leaves the focus on the second.
 * Each test sends its events through the dialog, so the label only sees what the dialog's dispatch
 * hands on to it.
 */
#include "dialogs/label.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_test_support.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "driver/key_map.h"
#include "foundation/memory_stream.h"

namespace ks {
namespace {

using dialog_test::DialogTest;
using dialog_test::Recorder;

// Maps a position in the gray dialog's palette to its attribute by adding it to 0x1F, so gray(7)
// gives 0x26.
constexpr uint8_t gray(int position) { return static_cast<uint8_t>(0x1F + position); }
// Positions 7, 8 and 9 give the expected attributes of a label's plain cells, of its cells while
// the link is focused, and of its hot-key letter.
constexpr uint8_t LabelNormal = gray(7), LabelLight = gray(8), LabelHot = gray(9);

// A gray dialog at the screen's top-left corner with two fields, the first labelled
// "~N~ame" by a label in front of it; the second field has the focus.
class LabelTest : public DialogTest {
protected:
    Dialog* dialog = nullptr;
    Recorder* named = nullptr;
    Recorder* other = nullptr;
    Label* label = nullptr;

    void SetUp() override {
        DialogTest::SetUp();
        dialog = new Dialog(Rect(0, 0, 50, 12), "Labels");
        top->insert(dialog);
        dialog->select();
        named = new Recorder(Rect(10, 2, 30, 3));
        other = new Recorder(Rect(10, 4, 30, 5));
        dialog->insert(named);
        dialog->insert(other);
        // The label occupies columns 2 to 9 of row 2, right in front of the linked field that
        // starts at column 10.
        label = new Label(Rect(2, 2, 10, 3), "~N~ame", named);
        dialog->insert(label);
        // This is selected last so that the label starts out unlit.
        other->select();
    }

    void send(Event e) { dialog->handleEvent(e); }
};

// The first cell stays blank and the text starts one cell in. The tildes are not drawn; they only
// mark 'N' to be drawn in the hot colour.
TEST_F(LabelTest, DrawsFromTheSecondCellAndLightsWithItsLink) {
    EXPECT_FALSE(label->light);
    EXPECT_EQ(cell(2, 2), makeCell(' ', LabelNormal));
    EXPECT_EQ(cell(3, 2), makeCell('N', LabelHot));
    EXPECT_EQ(cell(4, 2), makeCell('a', LabelNormal));
    EXPECT_EQ(cell(9, 2), makeCell(' ', LabelNormal));

    // Focusing the link lights the label and repaints it. The hot letter keeps its own colour.
    named->select();
    EXPECT_TRUE(label->light);
    EXPECT_EQ(cell(2, 2), makeCell(' ', LabelLight));
    EXPECT_EQ(cell(3, 2), makeCell('N', LabelHot));
    EXPECT_EQ(cell(4, 2), makeCell('a', LabelLight));

    other->select();
    EXPECT_FALSE(label->light);
    EXPECT_EQ(cell(4, 2), makeCell('a', LabelNormal));
}

TEST_F(LabelTest, ClickAndHotKeysFocusTheLink) {
    struct Case {
        const char* name;
        Event event;
        bool otherTakesKeys;
        bool focuses;
    };
    // A plain letter only reaches the label when the focused Recorder leaves it alone. The label
    // then works on what the focused view passed on, while an Alt+letter works either way.
    const Case cases[] = {
        {"click", mouseDownAt(4, 2), false, true},
        {"Alt+letter", Event::key(altKeyCode('N')), true, true},
        {"plain letter after the focused view", Event::key(Key::letter('n')), false, true},
        {"plain letter taken by the focused view", Event::key(Key::letter('n')), true, false},
        {"another Alt+letter", Event::key(altKeyCode('M')), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other->select();
        // takeKeys decides whether the focused Recorder consumes the key before the label sees it.
        other->takeKeys = c.otherTakesKeys;
        Event e = c.event;
        dialog->handleEvent(e);
        EXPECT_EQ(dialog->current, c.focuses ? static_cast<View*>(named) : static_cast<View*>(other));
        EXPECT_EQ((named->state & StateFlag::Focused) != 0, c.focuses);
        if (c.focuses) {
            EXPECT_EQ(e.what, EventKind::Nothing);
            EXPECT_TRUE(label->light);
        }
    }
}

// With a link that cannot be selected, the label still clears each event and leaves itself as the
// event's info pointer, yet the focus stays on the other field.
TEST_F(LabelTest, UnselectableLinkSwallowsHotKeyAndClicks) {
    named->options &= static_cast<uint16_t>(~Option::Selectable);
    for (Event e : {Event::key(altKeyCode('N')), Event::key(Key::letter('n')), mouseDownAt(4, 2)}) {
        dialog->handleEvent(e);
        EXPECT_EQ(e.what, EventKind::Nothing);
        EXPECT_EQ(e.message.infoPtr, label);
        EXPECT_EQ(dialog->current, other);
    }
}

// Without a link or a tilde-marked letter, keys pass through untouched, while a click on the label
// is still eaten. The row shows the text after one blank cell, padded to the label's width of 8.
TEST_F(LabelTest, LabelWithoutLinkOrHotKey) {
    auto* plain = new Label(Rect(2, 6, 10, 7), "Plain", nullptr);
    dialog->insert(plain);
    other->select();
    Event e = Event::key(Key::letter('p'));  // 'p': no hot key, so not taken
    dialog->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
    e = mouseDownAt(3, 6);
    dialog->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::Nothing);  // a click is swallowed
    EXPECT_EQ(dialog->current, other);
    EXPECT_FALSE(plain->light);
    EXPECT_EQ(text(6, 2, 10), " Plain  ");
}

// Stores a dialog holding a button and a label linked to it, then checks that the loaded label
// points at the loaded button rather than a stray copy. It also checks that the PostProcess option
// comes back.
TEST_F(LabelTest, StreamKeepsTheLinkToItsPeer) {
    auto* d = new Dialog(Rect(0, 0, 40, 10), "Stored");
    auto* b = new Button(Rect(12, 2, 22, 4), "~G~o", Command::OK, ButtonFlag::Normal);
    d->insert(b);
    d->insert(new Label(Rect(2, 2, 10, 3), "~L~abel", b));
    MemoryStream m;
    m.put(d);
    destroy(d);

    m.seek(0);
    auto* loaded = m.get<Dialog>();
    ASSERT_NE(loaded, nullptr);
    // The label was inserted after the button, and the test expects it as the dialog's first view.
    auto* l = dynamic_cast<Label*>(loaded->first());
    ASSERT_NE(l, nullptr);
    auto* linked = dynamic_cast<Button*>(l->link);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->owner, loaded);
    EXPECT_EQ(stringView(linked->title), "~G~o");
    EXPECT_EQ(l->getText(), "~L~abel");
    EXPECT_NE(l->options & Option::PostProcess, 0);
    destroy(loaded);
}

}  // namespace
}  // namespace ks
