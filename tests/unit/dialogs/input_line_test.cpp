#include "dialogs/input_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/control_registration.h"
#include "dialogs/globals.h"
#include "foundation/memory_stream.h"
#include "platform/keyboard.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

class InputLineTest : public test::ViewTest {
protected:
    InputLine* line = nullptr;

    // What the host clipboard holds for Shift+Ins; nothing when hostHasText is false.
    static inline std::string hostText;
    static inline bool hostHasText = false;
    static bool readHost(std::string& utf8) {
        if (!hostHasText) return false;
        utf8 = hostText;
        return true;
    }

    void SetUp() override {
        ViewTest::SetUp();
        registerControlTypes();
        platform::keyboard::setShiftState(0);
        resetDialogsState();
        inputLineClipboardRead = &readHost;
        hostHasText = false;
    }
    void TearDown() override {
        platform::keyboard::setShiftState(0);
        resetDialogsState();
        ViewTest::TearDown();
    }

    // A line at (2, 1) of the given width, inserted and so focused.
    InputLine* make(int width, int maxLen) {
        line = new InputLine(Rect(2, 1, 2 + width, 2), static_cast<int16_t>(maxLen));
        top->insert(line);
        return line;
    }
    void key(uint16_t code) {
        Event e = Event::key(code);
        line->handleEvent(e);
    }
    void type(const std::string& s) {
        for (char c : s) key(static_cast<uint16_t>(static_cast<uint8_t>(c)));
    }
    void shifted(uint16_t code) {
        platform::keyboard::setShiftState(0x02);
        key(code);
        platform::keyboard::setShiftState(0);
    }
    // Sends a mouse press at a column of the line (row 1) and lets the script follow.
    void press(int col, bool doubleClick = false) {
        Event e = Event::mouseAt(EventKind::MouseDown, Point(2 + col, 1), MouseButton::Left, doubleClick);
        line->handleEvent(e);
    }
    std::string shown() { return text(1, 2, 2 + line->size.x); }
};

TEST_F(InputLineTest, TypingScrollsAndKeepsTheCursorInsideTheTextCells) {
    make(10, 30);
    type("abcdefghijklmno");
    EXPECT_EQ(line->text(), "abcdefghijklmno");
    EXPECT_EQ(line->curPos, 15);
    EXPECT_EQ(line->firstPos, 7);  // curPos - width + 2
    EXPECT_EQ(line->cursor.x, 9);  // just after the last character shown
    // Left arrow marker (text hidden on the left), no right one; the last cell stays free.
    EXPECT_EQ(ch(2, 1), 17);
    EXPECT_EQ(attr(2, 1), test::appAttr(0x15));
    EXPECT_EQ(text(1, 3, 11), "hijklmno");
    EXPECT_EQ(ch(11, 1), ' ');

    key(Key::Home);
    EXPECT_EQ(line->firstPos, 0);
    EXPECT_EQ(text(1, 3, 11), "abcdefgh");
    EXPECT_EQ(ch(11, 1), 16);  // right arrow
    EXPECT_EQ(ch(2, 1), ' ');
    key(Key::End);
    EXPECT_EQ(line->curPos, 15);
    EXPECT_EQ(line->firstPos, 7);
}

TEST_F(InputLineTest, MaxLenInsertAndOverwrite) {
    make(12, 5);
    type("abcdefg");
    EXPECT_EQ(line->text(), "abcde");
    // Full text, cursor at the end: typing inserts nothing.
    type("x");
    EXPECT_EQ(line->text(), "abcde");
    // Overwrite mode replaces the character under the cursor, even when full.
    key(Key::Ins);
    EXPECT_TRUE(line->hasState(StateFlag::CursorInsert));
    key(Key::Home);
    type("zy");
    EXPECT_EQ(line->text(), "zycde");
    EXPECT_EQ(line->curPos, 2);
    key(Key::Ins);
    EXPECT_FALSE(line->hasState(StateFlag::CursorInsert));
    // Insert mode with a full text and no selection: nothing changes.
    type("q");
    EXPECT_EQ(line->text(), "zycde");
    // A selection is deleted first, which makes room.
    shifted(Key::End);
    EXPECT_EQ(line->selStart, 2);
    EXPECT_EQ(line->selEnd, 5);
    type("Q");
    EXPECT_EQ(line->text(), "zyQ");
}

TEST_F(InputLineTest, ShiftSelectionExtendsFromTheAnchor) {
    make(20, 40);
    type("hello world");
    key(Key::Home);
    for (int i = 0; i < 5; ++i) key(Key::Right);
    shifted(Key::End);
    EXPECT_EQ(line->selStart, 5);
    EXPECT_EQ(line->selEnd, 11);
    shifted(Key::Home);
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 5);
    EXPECT_EQ(line->curPos, 0);
    // Selected cells take colour 3, the others colour 2 (focused).
    EXPECT_EQ(attr(3, 1), test::appAttr(0x14));
    EXPECT_EQ(attr(7, 1), test::appAttr(0x14));
    EXPECT_EQ(attr(8, 1), test::appAttr(0x13));
    // A shifted keypad key (Shift+4 gives '4' with the Left scan code) moves as Left.
    key(Key::End);
    shifted(Key::Keypad4);
    EXPECT_EQ(line->text(), "hello world");
    EXPECT_EQ(line->selStart, 10);
    EXPECT_EQ(line->selEnd, 11);
    // An unshifted move collapses the selection.
    key(Key::Left);
    EXPECT_EQ(line->selStart, line->selEnd);
}

TEST_F(InputLineTest, EditingKeys) {
    make(20, 40);
    type("abcdef");
    key(Key::Backspace);
    EXPECT_EQ(line->text(), "abcde");
    key(Key::Home);
    key(Key::Del);
    EXPECT_EQ(line->text(), "bcde");
    key(Key::CtrlS);  // Ctrl+S stands for Left; at 0 nothing moves but the key is used
    EXPECT_EQ(line->curPos, 0);
    key(Key::CtrlD);  // Ctrl+D: Right
    EXPECT_EQ(line->curPos, 1);
    shifted(Key::End);
    key(Key::Del);  // deletes the selection
    EXPECT_EQ(line->text(), "b");
    key(Key::CtrlY);  // Ctrl+Y empties
    EXPECT_EQ(line->text(), "");
    EXPECT_EQ(line->curPos, 0);
    // Keys the line does not use stay in the event.
    Event e = Event::key(Key::Enter);
    line->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
}

// Typed characters below 0x20 are inserted; the Ctrl keys with the same character byte
// keep their meaning.
TEST_F(InputLineTest, TypedCharactersBelowSpaceAreInserted) {
    make(20, 40);
    type("ab");
    key(0x0015);  // a typed section sign
    key(0x0014);  // a typed pilcrow
    key(0x0013);  // a typed double exclamation mark, not Ctrl+S (Left)
    key(0x0019);  // a typed down arrow, not Ctrl+Y (empty the line)
    EXPECT_EQ(line->text(), "ab\x15\x14\x13\x19");
    EXPECT_EQ(line->curPos, 6);
    EXPECT_EQ(shown().substr(1, 6), "ab\x15\x14\x13\x19");  // drawn as the glyphs
    key(Key::CtrlS);                                        // Ctrl+S: Left
    EXPECT_EQ(line->curPos, 5);
    key(Key::CtrlY);  // Ctrl+Y empties
    EXPECT_EQ(line->text(), "");
}

TEST_F(InputLineTest, MouseSelectsByDraggingAndDoubleClickSelectsAll) {
    make(20, 40);
    type("0123456789");
    top->mouse(EventKind::MouseMove, 2 + 6, 1);
    top->mouse(EventKind::MouseUp, 2 + 6, 1);
    press(3);  // before character 2
    EXPECT_EQ(line->selStart, 2);
    EXPECT_EQ(line->selEnd, 5);
    EXPECT_EQ(line->curPos, 5);
    // Dragging backwards past the anchor.
    top->mouse(EventKind::MouseMove, 2 + 1, 1);
    top->mouse(EventKind::MouseUp, 2 + 1, 1);
    press(6);
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 5);
    top->mouse(EventKind::MouseUp, 2 + 4, 1);
    press(4, true);
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 10);
}

TEST_F(InputLineTest, PressInAnEndColumnScrollsWhileHeld) {
    make(8, 40);
    type("abcdefghijklmnop");  // 16 characters, firstPos 10
    ASSERT_EQ(line->firstPos, 10);
    for (int i = 0; i < 3; ++i) top->mouse(EventKind::MouseAuto, 2, 1);
    top->mouse(EventKind::MouseUp, 2, 1);
    press(0);
    EXPECT_EQ(line->firstPos, 6);  // one step at once, one per auto-repeat
    EXPECT_EQ(text(1, 3, 9), "ghijkl");
    // Without anything to scroll to, a press at the left end just places the cursor.
    key(Key::Home);
    top->mouse(EventKind::MouseUp, 2, 1);
    press(0);
    EXPECT_EQ(line->firstPos, 0);
    EXPECT_EQ(line->curPos, 0);
}

// Shift+Ins goes through the typing path: at the cursor, over a selection, in overwrite
// mode, up to maxLen, with only the clipboard's first line and its printable characters
// in the code page.
TEST_F(InputLineTest, ShiftInsPastesTheHostClipboardsFirstLineAsTyped) {
    struct Press {
        uint16_t code;
        bool shift = false;
    };
    struct Case {
        const char* what;
        int maxLen;
        const char* before;       // typed first
        std::vector<Press> keys;  // then pressed
        const char* host;         // the host clipboard's text (UTF-8)
        const char* after;
        int cursor;
    };
    const Press right{Key::Right};
    // clang-format off
    const Case cases[] = {
        {"empty line", 20, "", {}, "hello", "hello", 5},
        {"at the cursor", 20, "abcd", {{Key::Left}, {Key::Left}}, "XY", "abXYcd", 4},
        {"over a selection to the end", 20, "hello world",
         {{Key::Home}, right, right, right, right, right, right, {Key::End, true}}, "there", "hello there", 11},
        {"over a selection inside", 20, "abcdef", {{Key::Home}, right, {Key::Right, true}, {Key::Right, true}}, "XYZ",
         "aXYZdef", 4},
        {"overwrite mode", 20, "abcdef", {{Key::Home}, {Key::Ins}}, "XY", "XYcdef", 2},
        {"CR LF ends the paste", 20, "", {}, "one\r\ntwo", "one", 3},
        {"a lone CR ends it", 20, "", {}, "a\rb", "a", 1},
        {"an empty first line pastes nothing", 20, "keep", {}, "\nnext", "keep", 4},
        {"cut to maxLen", 5, "abc", {}, "defgh", "abcde", 5},
        {"a full line takes nothing", 3, "abc", {{Key::Home}}, "x", "abc", 0},
        {"controls dropped", 20, "", {}, "a\tb\x1b" "c\x7f\xc2\x85", "abc", 3},
        {"code page, with stand-ins", 20, "", {}, "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac\xe2\x98\xba\xff",
         "Gr\x81\xe1" "e ?\x01?", 9},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(40, c.maxLen);
        type(c.before);
        for (const Press& p : c.keys) p.shift ? shifted(p.code) : key(p.code);
        hostText = c.host;
        hostHasText = true;
        Event e = Event::key(Key::ShiftIns);
        line->handleEvent(e);
        EXPECT_EQ(e.what, EventKind::Nothing);
        EXPECT_EQ(line->text(), c.after);
        EXPECT_EQ(line->curPos, c.cursor);
        EXPECT_EQ(line->selStart, line->curPos);
        EXPECT_EQ(line->selEnd, line->curPos);
        destroy(line);
    }
}

// With no text on the host clipboard Shift+Ins stays in the event, for whoever else
// uses it (a menu's Paste); a paste wider than the line scrolls to keep the cursor shown.
TEST_F(InputLineTest, ShiftInsWithoutClipboardTextIsLeftAlone) {
    make(10, 30);
    type("ab");
    line->selectAll(true);
    for (const char* host : {static_cast<const char*>(nullptr), ""}) {
        hostHasText = host != nullptr;
        hostText = host == nullptr ? "" : host;
        Event e = Event::key(Key::ShiftIns);
        line->handleEvent(e);
        EXPECT_EQ(e.what, EventKind::KeyDown);
        EXPECT_EQ(e.keyDown.keyCode, Key::ShiftIns);
        EXPECT_EQ(line->text(), "ab");
        EXPECT_EQ(line->selEnd, 2);  // the selection stays
    }
    inputLineClipboardRead = nullptr;
    Event e = Event::key(Key::ShiftIns);
    line->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);

    inputLineClipboardRead = &readHost;
    hostHasText = true;
    hostText = "0123456789abcde";
    key(Key::ShiftIns);
    EXPECT_EQ(line->text(), "0123456789abcde");
    EXPECT_EQ(line->firstPos, 7);
    EXPECT_EQ(text(1, 3, 11), "789abcde");
    EXPECT_EQ(line->cursor.x, 9);
}

TEST_F(InputLineTest, DataRecordExchange) {
    make(20, 10);
    uint8_t rec[11];
    std::memset(rec, 0xAA, sizeof rec);
    type("abc");
    ASSERT_EQ(line->dataSize(), 11);
    line->getData(rec);
    EXPECT_EQ(rec[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), 3), "abc");
    for (int i = 4; i < 11; ++i) EXPECT_EQ(rec[i], 0) << i;

    uint8_t in[11] = {4, 'w', 'x', 'y', 'z'};
    line->setData(in);
    EXPECT_EQ(line->text(), "wxyz");
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 4);
    // A record claiming more characters than the line holds is cut to maxLen.
    uint8_t bad[11] = {200, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
    line->setData(bad);
    EXPECT_EQ(line->text(), "abcdefghij");
}

TEST_F(InputLineTest, StreamRoundTripAndOldLayout) {
    make(20, 12);
    type("stream me");
    MemoryStream ms;
    ms.put(line);
    ms.seek(0);
    auto* back = ms.get<InputLine>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), "stream me");
    EXPECT_EQ(back->maxLen, 12);
    EXPECT_EQ(back->curPos, 9);
    EXPECT_TRUE((back->options & Option::NewStreamLayout) != 0);
    destroy(back);

    // The old layout has no version bit and no trailing object.
    line->options &= static_cast<uint16_t>(~Option::StreamLayoutMask);
    MemoryStream old;
    line->View::store(old);
    old.writeInt16(12);
    for (int i = 0; i < 4; ++i) old.writeInt16(0);
    old.writeUInt8(2);
    old.write("hi", 2);
    old.writeUInt32(0xDEADBEEF);  // what follows must not be read
    old.seek(0);
    InputLine fromOld(old);
    EXPECT_EQ(fromOld.text(), "hi");
    EXPECT_TRUE((fromOld.options & Option::NewStreamLayout) != 0);
    EXPECT_EQ(old.readUInt32(), 0xDEADBEEFu);
}

}  // namespace
}  // namespace ks
