// Editor: navigation over CR LF and LF texts, the cursor and selection, editing and
// undo, the clipboard exchange, the buffer limits, drawing and scrolling.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "editor/shell_commands.h"
#include "editor_test_support.h"
#include "foundation/memory_stream.h"
#include "platform/host.h"
#include "views/scroll_bar.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using editor_test::EditorTest;

// ---- navigation ----

// The answers do not depend on where the gap is: each case runs with the cursor at the
// start and at the end of the text.
TEST_F(EditorTest, NavigationOverCrLfAndLfTexts) {
    struct Case {
        const char* what;
        std::string text;
        bool lf;
        std::function<int(Editor*)> op;
        int expected;
    };
    const std::string crlf = "ab\r\ncd\r\n\tx";  // a0 b1 CR2 LF3 c4 d5 CR6 LF7 TAB8 x9
    const std::string lf = "ab\ncd\n\tx";        // a0 b1 LF2 c3 d4 LF5 TAB6 x7
    const Case cases[] = {
        {"lineStart mid line", crlf, false, [](Editor* e) { return e->lineStart(5); }, 4},
        {"lineStart first line", crlf, false, [](Editor* e) { return e->lineStart(2); }, 0},
        {"lineEnd stops at CR", crlf, false, [](Editor* e) { return e->lineEnd(0); }, 2},
        {"lineEnd last line", crlf, false, [](Editor* e) { return e->lineEnd(8); }, 10},
        {"nextChar steps over CR LF", crlf, false, [](Editor* e) { return e->nextChar(2); }, 4},
        {"nextChar at end", crlf, false, [](Editor* e) { return e->nextChar(10); }, 10},
        {"prevChar steps over CR LF", crlf, false, [](Editor* e) { return e->prevChar(4); }, 2},
        {"prevChar from 1", crlf, false, [](Editor* e) { return e->prevChar(1); }, 0},
        {"nextLine", crlf, false, [](Editor* e) { return e->nextLine(1); }, 4},
        {"prevLine from a line start", crlf, false, [](Editor* e) { return e->prevLine(4); }, 0},
        {"nextWord over the line end", crlf, false, [](Editor* e) { return e->nextWord(0); }, 4},
        {"prevWord over the line end", crlf, false, [](Editor* e) { return e->prevWord(4); }, 0},
        {"charPos after a tab", crlf, false, [](Editor* e) { return e->charPos(8, 9); }, 8},
        {"charPtr inside a tab", crlf, false, [](Editor* e) { return e->charPtr(8, 4); }, 8},
        {"charPtr after the tab", crlf, false, [](Editor* e) { return e->charPtr(8, 8); }, 9},
        {"charPtr beyond the line", crlf, false, [](Editor* e) { return e->charPtr(4, 50); }, 6},
        {"lineMove down keeps the column", crlf, false, [](Editor* e) { return e->lineMove(1, 1); }, 5},
        {"lineMove up from the first line", crlf, false, [](Editor* e) { return e->lineMove(1, -1); }, 1},
        {"LF: lineStart", lf, true, [](Editor* e) { return e->lineStart(4); }, 3},
        {"LF: lineEnd stops at LF", lf, true, [](Editor* e) { return e->lineEnd(0); }, 2},
        {"LF: nextChar steps over LF", lf, true, [](Editor* e) { return e->nextChar(2); }, 3},
        {"LF: prevChar", lf, true, [](Editor* e) { return e->prevChar(3); }, 2},
        {"LF: nextLine", lf, true, [](Editor* e) { return e->nextLine(0); }, 3},
        {"LF: CR is an ordinary character", "a\r\nb", true, [](Editor* e) { return e->nextChar(1); }, 2},
        {"LF: lines counted by LF", "a\r\nb\nc", true, [](Editor* e) { return e->limit.y; }, 3},
        {"CR LF: lines counted by CR", "a\r\nb\nc\rd", false, [](Editor* e) { return e->limit.y; }, 3},
    };
    Editor* ed = makeEditor("");
    for (const Case& c : cases) {
        setText(ed, c.text, c.lf);
        EXPECT_EQ(c.op(ed), c.expected) << c.what << " (cursor at start)";
        ed->setSelect(ed->bufLen, ed->bufLen, false);
        EXPECT_EQ(c.op(ed), c.expected) << c.what << " (cursor at end)";
    }
}

// Moving down from column 10 through a 3-column line onto a long line lands at column
// 3: the column is taken afresh from the current position at every move.
TEST_F(EditorTest, ColumnIsTakenAfreshThroughShortLines) {
    Editor* ed = makeEditor("0123456789ab\r\nabc\r\n0123456789ab");
    ed->setCurPtr(10, 0);
    EXPECT_EQ(ed->curPos, Point(10, 0));
    command(ed, Command::LineDown);
    EXPECT_EQ(ed->curPos, Point(3, 1));
    command(ed, Command::LineDown);
    EXPECT_EQ(ed->curPos, Point(3, 2));
    EXPECT_EQ(ed->curPtr, 22);
}

TEST_F(EditorTest, ShiftExtendsTheSelectionAndMovingWithoutItCollapses) {
    Editor* ed = makeEditor("hello world");
    platform::keyboard::setShiftState(0x01);
    command(ed, Command::WordRight);
    EXPECT_EQ(ed->selStart, 0);
    EXPECT_EQ(ed->selEnd, 6);
    command(ed, Command::CharRight);
    EXPECT_EQ(ed->selectedText(), "hello w");
    platform::keyboard::setShiftState(0);
    command(ed, Command::CharLeft);
    EXPECT_FALSE(ed->hasSelection());
    EXPECT_EQ(ed->curPtr, 6);
}

// ---- editing and undo ----

TEST_F(EditorTest, UndoRestoresTheTextAsItWasBeforeTheSpan) {
    struct Case {
        const char* what;
        std::string text;
        uint16_t cursor;
        std::function<void(Editor*)> edit;
        std::string afterEdit;
        std::string afterUndo;
        std::string selectedAfterUndo;
    };
    const Case cases[] = {
        {"typed then backspaced", "hello", 5,
         [](Editor* e) {
             type(e, "abc");
             command(e, Command::BackSpace);
             command(e, Command::BackSpace);
         },
         "helloa", "hello", ""},
        {"typed then the line start deleted", "ab", 2,
         [](Editor* e) {
             type(e, "xy");
             command(e, Command::DelStart);
         },
         "", "ab", "ab"},
        {"typed then a word deleted forward", "hello world", 0,
         [](Editor* e) {
             type(e, "X");
             command(e, Command::DelWord);
         },
         "Xworld", "hello world", "hello "},
        {"old text backspaced", "abcd", 4,
         [](Editor* e) {
             command(e, Command::BackSpace);
             command(e, Command::BackSpace);
         },
         "ab", "abcd", "cd"},
        {"a line deleted around the cursor", "one\r\ntwo\r\nthree", 7, [](Editor* e) { command(e, Command::DelLine); },
         "one\r\nthree", "one\r\ntwo\r\nthree", "two\r\n"},
    };
    for (const Case& c : cases) {
        Editor* ed = makeEditor(c.text);
        ed->setCurPtr(c.cursor, 0);
        c.edit(ed);
        EXPECT_EQ(ed->text(), c.afterEdit) << c.what;
        EXPECT_TRUE(View::commandEnabled(ShellCommand::Undo)) << c.what;
        command(ed, ShellCommand::Undo);
        EXPECT_EQ(ed->text(), c.afterUndo) << c.what;
        EXPECT_EQ(ed->selectedText(), c.selectedAfterUndo) << c.what;
        EXPECT_FALSE(View::commandEnabled(ShellCommand::Undo)) << c.what << ": undo is one level";
        EXPECT_EQ(ed->limit.y, ed->countLines(reinterpret_cast<const uint8_t*>(ed->text().data()), ed->bufLen) + 1)
            << c.what;
    }
}

TEST_F(EditorTest, MovingTheCursorEndsTheUndoSpan) {
    Editor* ed = makeEditor("abc");
    ed->setCurPtr(3, 0);
    type(ed, "de");
    command(ed, Command::CharLeft);
    command(ed, ShellCommand::Undo);
    EXPECT_EQ(ed->text(), "abcde");
}

TEST_F(EditorTest, BackspaceAndDelRemoveALineEndAsOneCharacter) {
    struct Case {
        const char* what;
        std::string text;
        bool lf;
        uint16_t cursor;
        uint16_t command;
        std::string expected;
        uint16_t cursorAfter;
    };
    const Case cases[] = {
        {"Backspace at a line start after CR LF", "ab\r\ncd", false, 4, Command::BackSpace, "abcd", 2},
        {"Del at a line end before CR LF", "ab\r\ncd", false, 2, Command::DelChar, "abcd", 2},
        {"Backspace at a line start after LF", "ab\ncd", true, 3, Command::BackSpace, "abcd", 2},
        {"Del at a line end before LF", "ab\ncd", true, 2, Command::DelChar, "abcd", 2},
        {"LF text: Backspace takes only the LF", "ab\r\ncd", true, 4, Command::BackSpace, "ab\rcd", 3},
        {"Backspace at the start does nothing", "ab", false, 0, Command::BackSpace, "ab", 0},
        {"Del at the end does nothing", "ab", false, 2, Command::DelChar, "ab", 2},
    };
    for (const Case& c : cases) {
        Editor* ed = makeEditor("");
        setText(ed, c.text, c.lf);
        ed->setCurPtr(c.cursor, 0);
        command(ed, c.command);
        EXPECT_EQ(ed->text(), c.expected) << c.what;
        EXPECT_EQ(ed->curPtr, c.cursorAfter) << c.what;
        EXPECT_EQ(ed->limit.y, c.expected.find(c.lf ? '\n' : '\r') == std::string::npos ? 1 : 2) << c.what;
    }
}

TEST_F(EditorTest, BackspaceWithASelectionDeletesOnlyTheSelection) {
    Editor* ed = makeEditor("abcdef");
    ed->setSelect(2, 4, false);
    command(ed, Command::BackSpace);
    EXPECT_EQ(ed->text(), "abef");
    EXPECT_EQ(ed->curPtr, 2);
}

// Overwrite replaces the next character, but never the line end: at a line end it
// inserts.
TEST_F(EditorTest, OverwriteReplacesButInsertsAtALineEnd) {
    Editor* ed = makeEditor("ab\r\ncd");
    command(ed, Command::InsMode);
    EXPECT_TRUE(ed->overwrite);
    EXPECT_TRUE(ed->hasState(StateFlag::CursorInsert));
    ed->setCurPtr(1, 0);
    type(ed, "x");
    EXPECT_EQ(ed->text(), "ax\r\ncd");
    type(ed, "yz");
    EXPECT_EQ(ed->text(), "axyz\r\ncd");
    setText(ed, "ab\ncd", true);
    ed->setCurPtr(2, 0);
    type(ed, "!");
    EXPECT_EQ(ed->text(), "ab!\ncd");
}

TEST_F(EditorTest, EnterCopiesTheIndentInAutoIndentMode) {
    Editor* ed = makeEditor("  \tab");
    ed->setCurPtr(5, 0);
    command(ed, Command::NewLine);
    EXPECT_EQ(ed->text(), "  \tab\r\n");
    command(ed, Command::IndentMode);
    command(ed, Command::NewLine);
    EXPECT_EQ(ed->text(), "  \tab\r\n\r\n");  // the empty line has no indent to copy
    setText(ed, "  \tab\ncd", true);
    ed->autoIndent = true;
    ed->setCurPtr(5, 0);
    command(ed, Command::NewLine);
    EXPECT_EQ(ed->text(), "  \tab\n  \t\ncd");
    EXPECT_EQ(ed->curPos, Point(8, 1));
}

TEST_F(EditorTest, TypingReplacesTheSelectionAndTabIsTyped) {
    Editor* ed = makeEditor("abcdef");
    ed->setSelect(1, 5, true);
    key(ed, Key::Tab);
    EXPECT_EQ(ed->text(), "a\tf");
    EXPECT_EQ(ed->curPos.x, 8);
    Event e = Event::key(Key::AltX);  // Alt-X: not the editor's
    ed->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
}

// ---- the key map ----

TEST_F(EditorTest, PrefixKeysAndUnlistedSecondKeys) {
    Editor* ed = makeEditor("abc");
    // Ctrl-K then an unlisted key: the key is ordinary input, and the prefix is gone.
    key(ed, Key::CtrlK);
    EXPECT_EQ(ed->keyState, 2);
    key(ed, Key::letter('x'));  // 'x'
    EXPECT_EQ(ed->text(), "xabc");
    EXPECT_EQ(ed->keyState, 0);
    // Ctrl-Q then 'f', and Ctrl-Q then Ctrl-F, both ask the Find dialog.
    key(ed, Key::CtrlQ);
    key(ed, Key::letter('f'));
    EXPECT_EQ(dialogs.count(EditorDialogKind::Find), 1);
    key(ed, Key::CtrlQ);
    key(ed, Key::CtrlF);
    EXPECT_EQ(dialogs.count(EditorDialogKind::Find), 2);
    // Ctrl-K Ctrl-B starts a selection that cursor moves extend; Ctrl-K H hides it.
    key(ed, Key::CtrlK);
    key(ed, Key::CtrlB);
    EXPECT_TRUE(ed->selecting);
    key(ed, Key::Right);
    key(ed, Key::Right);
    EXPECT_EQ(ed->selStart, 1);
    EXPECT_EQ(ed->selEnd, 3);
    key(ed, Key::CtrlK);
    key(ed, Key::letter('h'));
    EXPECT_FALSE(ed->hasSelection());
    EXPECT_FALSE(ed->selecting);
    // Ctrl-Q then an unlisted control key passes it on unchanged.
    key(ed, Key::CtrlQ);
    Event e = Event::key(Key::CtrlE);  // Ctrl-E would be LineUp without the prefix
    ed->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
    EXPECT_EQ(e.keyDown.keyCode, Key::CtrlE);
}

// A typed character whose code page value is below 0x20 is text; the Ctrl key with the
// same character byte still acts.
TEST_F(EditorTest, TypedCharactersBelowSpaceAreInsertedNotCommands) {
    Editor* ed = makeEditor("ab");
    ed->setSelect(1, 1, true);
    key(ed, 0x0015);  // a typed section sign, not Ctrl+U (Undo)
    key(ed, 0x0014);  // a typed pilcrow, not Ctrl+T (Delete word)
    key(ed, 0x0013);  // a typed double exclamation mark, not Ctrl+S (Left)
    EXPECT_EQ(ed->text(),
              "a\x15\x14\x13"
              "b");
    EXPECT_EQ(ed->curPtr, 4);
    // After a prefix the typed character is still text, and the prefix is gone.
    key(ed, Key::CtrlK);
    key(ed, 0x0002);  // a typed dark smiley, not Ctrl+K Ctrl+B
    EXPECT_EQ(ed->text(),
              "a\x15\x14\x13\x02"
              "b");
    EXPECT_FALSE(ed->selecting);
    EXPECT_EQ(ed->keyState, 0);
    // Alt+keypad 13 carries Enter's character: a new line.
    key(ed, 0x000D);
    EXPECT_EQ(ed->text(), "a\x15\x14\x13\x02\r\nb");
    // The real Ctrl keys: Ctrl+U undoes the typing, Ctrl+T deletes a word.
    key(ed, Key::CtrlU);
    EXPECT_EQ(ed->text(), "ab");
    key(ed, Key::Home);
    key(ed, Key::CtrlT);
    EXPECT_EQ(ed->text(), "");
}

TEST_F(EditorTest, KeyTablesMatchByCharacterAndScanCode) {
    EXPECT_EQ(scanKeyMap(firstKeys, Key::Backspace), Command::BackSpace);  // entry 0x0008
    EXPECT_EQ(scanKeyMap(firstKeys, Key::Enter), Command::NewLine);
    EXPECT_EQ(scanKeyMap(firstKeys, Key::Left), Command::CharLeft);
    EXPECT_EQ(scanKeyMap(firstKeys, Key::Keypad4), 0);  // keypad '4' types a digit
    EXPECT_EQ(scanKeyMap(firstKeys, Key::ShiftDel), ShellCommand::Cut);
    EXPECT_EQ(scanKeyMap(firstKeys, Key::CtrlQ), 0xFF01);
    EXPECT_EQ(scanKeyMap(quickKeys, 0x1041), Command::Replace);
    EXPECT_EQ(scanKeyMap(blockKeys, 0x2559), ShellCommand::Cut);
    EXPECT_EQ(firstKeys[0], 37);
}

// Shift with the keypad's cursor block selects instead of typing digits.
TEST_F(EditorTest, ShiftedKeypadSelects) {
    Editor* ed = makeEditor("abc");
    platform::keyboard::setShiftState(0x02);
    key(ed, Key::Keypad6);  // keypad 6 with Shift
    EXPECT_EQ(ed->text(), "abc");
    EXPECT_EQ(ed->selectedText(), "a");
}

// ---- the clipboard ----

class ClipboardTest : public EditorTest {
protected:
    Editor* clip = nullptr;
    void SetUp() override {
        EditorTest::SetUp();
        auto* w = new editor_test::EditorHost(Rect(0, 0, 30, 8), 4096);
        w->hide();
        desktop->insert(w);
        clip = w->editor;
        clip->canUndo = false;
        clipboard = clip;
    }
};

TEST_F(ClipboardTest, CopyCutAndPaste) {
    Editor* ed = makeEditor("hello world");
    ed->setSelect(6, 11, false);
    EXPECT_TRUE(View::commandEnabled(ShellCommand::Copy));
    EXPECT_FALSE(View::commandEnabled(ShellCommand::Paste));
    command(ed, ShellCommand::Copy);
    EXPECT_EQ(clip->text(), "world");
    EXPECT_EQ(clip->selectedText(), "world");
    EXPECT_FALSE(clip->modified);
    EXPECT_TRUE(View::commandEnabled(ShellCommand::Paste));

    ed->setSelect(0, 5, true);
    command(ed, ShellCommand::Cut);
    EXPECT_EQ(ed->text(), " world");
    EXPECT_EQ(clip->text(), "hello");  // the clipboard's selection was replaced
    ed->setCurPtr(6, 0);
    command(ed, ShellCommand::Paste);
    EXPECT_EQ(ed->text(), " worldhello");
    EXPECT_FALSE(ed->hasSelection());
    EXPECT_EQ(ed->curPtr, 11);
}

TEST_F(ClipboardTest, PasteWithNothingSelectedInTheClipboardRemovesTheSelection) {
    setText(clip, "kept");
    Editor* ed = makeEditor("hello world");
    ed->setSelect(5, 11, false);
    command(ed, ShellCommand::Paste);
    EXPECT_EQ(ed->text(), "hello");
    EXPECT_FALSE(ed->hasSelection());
    EXPECT_EQ(clip->text(), "kept");
}

// Text moved between editors takes the line ends of the one that receives it.
TEST_F(ClipboardTest, LineEndsFollowTheReceivingEditor) {
    Editor* lfEditor = makeEditor("");
    setText(lfEditor, "one\ntwo\n", true);
    lfEditor->setSelect(0, 8, false);
    command(lfEditor, ShellCommand::Copy);
    EXPECT_EQ(clip->text(), "one\r\ntwo\r\n");
    EXPECT_EQ(clip->limit.y, 3);

    Editor* crEditor = makeEditor("x");
    command(crEditor, ShellCommand::Paste);
    EXPECT_EQ(crEditor->text(), "one\r\ntwo\r\nx");

    setText(lfEditor, "end", true);
    lfEditor->setCurPtr(3, 0);
    command(lfEditor, ShellCommand::Paste);
    EXPECT_EQ(lfEditor->text(), "endone\ntwo\n");
    EXPECT_EQ(lfEditor->curPos, Point(0, 2));
}

namespace hostclip {
std::string hostText;
bool hostHas = false;
int writes = 0;
void write(const std::string& t) {
    hostText = t;
    hostHas = true;
    ++writes;
}
bool read(std::string& t) {
    t = hostText;
    return hostHas;
}
}  // namespace hostclip

// Cut and Copy also reach the host's clipboard (with LF line ends); Paste first takes
// host text that this program did not put there.
TEST_F(ClipboardTest, HostClipboardExchange) {
    hostclip::hostText.clear();
    hostclip::hostHas = false;
    hostclip::writes = 0;
    hostClipboardWrite = &hostclip::write;
    hostClipboardRead = &hostclip::read;

    Editor* ed = makeEditor("ab\r\ncd");
    ed->setSelect(0, 6, false);
    command(ed, ShellCommand::Copy);
    EXPECT_EQ(hostclip::hostText, "ab\ncd");
    EXPECT_EQ(hostclip::writes, 1);

    // Our own text on the host clipboard: the clipboard's selection is pasted as it is.
    ed->setCurPtr(6, 0);
    command(ed, ShellCommand::Paste);
    EXPECT_EQ(ed->text(), "ab\r\ncdab\r\ncd");

    // Another program's text: it becomes the clipboard's selection, in its line ends.
    hostclip::hostText = "x\ny";
    setText(ed, "");
    command(ed, ShellCommand::Paste);
    EXPECT_EQ(ed->text(), "x\r\ny");
    EXPECT_EQ(clip->selectedText(), "x\r\ny");
    // Pasting again takes the clipboard's selection; the host text is not taken twice.
    command(ed, ShellCommand::Paste);
    EXPECT_EQ(ed->text(), "x\r\nyx\r\ny");
    EXPECT_EQ(clip->text(), "x\r\ny");

    // Without host text nothing changes.
    hostclip::hostHas = false;
    setText(ed, "");
    command(ed, ShellCommand::Paste);
    EXPECT_EQ(ed->text(), "x\r\ny");
}

// Text leaves for the host as UTF-8 with LF line ends: a text of bytes as the file's own
// characters (the euro sign, not the three glyphs shown for it), code-page text as the
// characters shown.
TEST_F(ClipboardTest, CopyGivesTheHostUtf8WithLfLineEnds) {
    struct Case {
        bool rawBytes;
        bool lf;
        std::string text;
        std::string host;
    };
    const Case cases[] = {
        {true, false, "5 \xE2\x82\xAC\r\nK\xF6ln", "5 \xE2\x82\xAC\nK\xC3\xB7ln"},
        {true, true, "caf\xC3\xA9\n", "caf\xC3\xA9\n"},
        {false, false, "caf\x82\r\n\x15", "caf\xC3\xA9\n\xC2\xA7"},
        {false, true, "\x9B\n", "\xC2\xA2\n"},
    };
    hostClipboardWrite = &hostclip::write;
    hostClipboardRead = &hostclip::read;
    for (const Case& c : cases) {
        Editor* ed = makeEditor("");
        ed->rawBytes = c.rawBytes;
        setText(ed, c.text, c.lf);
        ed->setSelect(0, ed->bufLen, false);
        command(ed, ShellCommand::Copy);
        EXPECT_EQ(hostclip::hostText, c.host) << c.host;
    }
}

// Another program's text comes in converted for the receiving editor: a code-page editor
// gets its characters with a stand-in for those it lacks, a text of bytes gets the UTF-8
// as it is; line ends become the receiver's. The same host text pasted into the other
// kind of editor is taken again from the host, so nothing is lost on the way.
TEST_F(ClipboardTest, PasteConvertsHostTextForTheReceiver) {
    hostClipboardWrite = &hostclip::write;
    hostClipboardRead = &hostclip::read;
    hostclip::hostHas = true;
    hostclip::hostText =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC\r\nend\n";
    struct Case {
        bool rawBytes;
        bool lf;
        std::string pasted;
    };
    const Case cases[] = {
        {false, true,
         "Gr\x81\xE1"
         "e ?\nend\n"},
        {true, false,
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\r\nend\r\n"},
        {false, false,
         "Gr\x81\xE1"
         "e ?\r\nend\r\n"},
        {true, true,
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\nend\n"},
    };
    for (const Case& c : cases) {
        Editor* ed = makeEditor("");
        ed->rawBytes = c.rawBytes;
        setText(ed, "", c.lf);
        command(ed, ShellCommand::Paste);
        EXPECT_EQ(ed->text(), c.pasted) << c.rawBytes << c.lf;
    }
    // Copied back out, the text of bytes gives the host its text again (LF line ends).
    Editor* bytes = makeEditor("");
    bytes->rawBytes = true;
    command(bytes, ShellCommand::Paste);
    bytes->setSelect(0, bytes->bufLen, false);
    command(bytes, ShellCommand::Copy);
    EXPECT_EQ(hostclip::hostText,
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC\nend\n");
}

// Paste is enabled while either clipboard holds text: the program's own, or the host's.
TEST_F(ClipboardTest, PasteIsEnabledByTheHostClipboardAlone) {
    hostClipboardRead = &hostclip::read;
    hostClipboardHas = [] { return hostclip::hostHas; };
    hostclip::hostHas = false;
    Editor* ed = makeEditor("x");
    ed->setState(StateFlag::Active, true);
    EXPECT_FALSE(View::commandEnabled(ShellCommand::Paste));
    hostclip::hostHas = true;
    hostclip::hostText = "\xC3\xA9t\xC3\xA9";
    ed->updateCommands();
    EXPECT_TRUE(View::commandEnabled(ShellCommand::Paste));
    EXPECT_FALSE(clip->hasSelection());
    command(ed, ShellCommand::Paste);
    EXPECT_EQ(ed->text(), "\x82t\x82x");
    hostClipboardHas = nullptr;
}

// The clipboard's buffer lies above the receiving editor's in the buffer heap and moves
// while the receiver's buffer grows: the pasted bytes are read at their new place.
TEST_F(EditorTest, PasteReadsAClipboardBufferThatMovesWhileTheReceiverGrows) {
    EditWindow* target = openEditor("", true);
    EditWindow* clipWin = createClipboardWindow();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(clipWin, nullptr);
    FileEditor* clip = clipWin->editor;
    const std::string body(4090, 'a');
    target->editor->insertText(body.data(), 4090, false);
    clip->insertText("HELLOWORLD", 10, true);
    ASSERT_EQ(target->editor->bufSize, 4096);
    const uint8_t* before = clip->buffer;
    // Growing to 8192 bytes moves the text behind the cursor over the place where the
    // clipboard's text was.
    target->editor->setCurPtr(0, 0);
    command(target->editor, ShellCommand::Paste);
    EXPECT_EQ(target->editor->bufSize, 8192);
    EXPECT_NE(clip->buffer, before);
    const std::string t = target->editor->text();
    EXPECT_EQ(t.substr(0, 12), "HELLOWORLDaa");
    EXPECT_TRUE(t == "HELLOWORLD" + body);
    EXPECT_EQ(clip->text(), "HELLOWORLD");
}

// ---- buffer limits ----

TEST_F(EditorTest, AFullFixedBufferRefusesAndKeepsTheText) {
    Editor* ed = makeEditor("abcdefgh", 10);
    ed->setSelect(2, 4, false);
    type(ed, "123");  // "1" replaces "cd", which is kept for undo; "3" does not fit
    EXPECT_EQ(ed->text(), "ab12efgh");
    EXPECT_EQ(dialogs.count(EditorDialogKind::OutOfMemory), 1);
    EXPECT_FALSE(ed->hasSelection());
    EXPECT_TRUE(ed->curPtr == ed->selStart);
    type(ed, "x");
    EXPECT_EQ(dialogs.count(EditorDialogKind::OutOfMemory), 2);
    EXPECT_EQ(ed->text(), "ab12efgh");
    command(ed, ShellCommand::Undo);
    EXPECT_EQ(ed->text(), "abcdefgh");
}

TEST_F(EditorTest, FileBufferGrowsAndShrinksIn4096ByteSteps) {
    const std::pair<uint32_t, uint32_t> sizes[] = {{0, 4096},      {1, 4096},      {4096, 4096},  {4097, 8192},
                                                   {61440, 61440}, {61441, 65520}, {65520, 65520}};
    for (auto [n, expected] : sizes) EXPECT_EQ(fileBufferSize(n), expected) << n;

    EditWindow* w = openEditor("", true);
    ASSERT_NE(w, nullptr);
    FileEditor* ed = w->editor;
    EXPECT_EQ(ed->bufSize, 0);
    type(ed, "a");
    EXPECT_EQ(ed->bufSize, 4096);
    const std::string block(4096, 'b');
    ed->insertText(block.data(), 4096, false);
    EXPECT_EQ(ed->bufSize, 8192);
    EXPECT_EQ(ed->gapLen, 8192 - 4097);
    command(ed, Command::TextStart);
    command(ed, Command::DelChar);
    EXPECT_EQ(ed->bufLen, 4096);
    EXPECT_EQ(ed->bufSize, 8192);  // the deleted byte is kept for undo
    command(ed, Command::CharRight);
    EXPECT_EQ(ed->bufSize, 4096);  // trimmed after the cursor moved
    EXPECT_EQ(ed->text(), std::string(4096, 'b'));

    const std::string big(61441 - 4096, 'c');
    ed->setCurPtr(ed->bufLen, 0);
    ed->insertText(big.data(), static_cast<uint32_t>(big.size()), false);
    EXPECT_EQ(ed->bufLen, 61441);
    EXPECT_EQ(ed->bufSize, 65520);
    ed->setCurPtr(0, 0);
    const std::string more(65520 - 61441, 'd');
    EXPECT_TRUE(ed->insertText(more.data(), static_cast<uint32_t>(more.size()), false));
    EXPECT_EQ(ed->bufLen, 65520);
    ed->setCurPtr(0, 0);
    EXPECT_FALSE(ed->insertText("e", 1, false));
    EXPECT_EQ(dialogs.count(EditorDialogKind::OutOfMemory), 1);
    EXPECT_EQ(ed->bufLen, 65520);
}

// ---- drawing and scrolling ----

// The window's text colours: entry 6 normal, 7 selected (blue window: 0x1E and 0x71).
TEST_F(EditorTest, LinesShowTheSelectionTabsAndControlGlyphs) {
    Editor* ed = makeEditor("ab\r\ncd\r\n\tx\x01");
    ed->setSelect(1, 5, false);
    // The window is at (0, 1) on the screen; the editor's interior from (1, 2).
    EXPECT_EQ(text(2, 1, 4), "ab ");
    EXPECT_EQ(attr(1, 2), 0x1E);
    EXPECT_EQ(attr(2, 2), 0x71);
    EXPECT_EQ(attr(38, 2), 0x71);  // the line end lies in the selection
    EXPECT_EQ(text(3, 1, 3), "cd");
    EXPECT_EQ(attr(1, 3), 0x71);
    EXPECT_EQ(attr(2, 3), 0x1E);
    EXPECT_EQ(attr(38, 3), 0x1E);
    EXPECT_EQ(text(4, 1, 11), "        x\x01");
    EXPECT_EQ(text(5, 1, 39), std::string(38, ' '));
    EXPECT_EQ(program->cursor, Point(0, 0));
    EXPECT_EQ(ed->cursor, Point(1, 1));
}

TEST_F(EditorTest, ALongLineShowsUpTo256ColumnsAndScrollsNoFurther) {
    std::string line(300, 'a');
    line[255] = 'Z';
    line[256] = 'Y';
    Editor* ed = makeEditor(line);
    ed->scrollTo(1000, 5);
    EXPECT_EQ(ed->delta, Point(256 - 38, 0));
    EXPECT_EQ(ch(38, 2), 'Z');
    EXPECT_EQ(ch(37, 2), 'a');
    ed->setCurPtr(300, 0);
    command(ed, Command::LineEnd);
    EXPECT_EQ(ed->delta.x, 256 - 38);
}

// The wheel reaches the editor under the pointer through the tree and moves the view
// three lines (or columns) a notch, never more than a page; the cursor stays where it
// is in the text. A way the text does not extend in leaves the event alone.
TEST_F(EditorTest, TheWheelScrollsTheViewAndLeavesTheCursorInTheText) {
    std::string t;
    for (int i = 0; i < 40; ++i) t += "line " + std::to_string(i) + "\r\n";
    Editor* ed = makeEditor(t);
    ed->setCurPtr(ed->lineMove(0, 1), 0);
    auto wheel = [&](Point where, int dx, int dy) {
        Event e;
        e.what = EventKind::MouseWheel;
        e.mouse.where = where;
        e.mouse.wheel = Point(dx, dy);
        program->handleEvent(e);
        return e.what == EventKind::Nothing;
    };
    const Point inside(10, 5);
    const struct {
        int dx, dy;
        Point delta;
    } steps[] = {{0, 1, Point(0, 3)},  {0, 2, Point(0, 9)}, {0, 20, Point(0, 31)}, {0, -5, Point(0, 16)},
                 {0, -9, Point(0, 0)}, {1, 0, Point(3, 0)}, {-4, 0, Point(0, 0)}};
    for (const auto& s : steps) {
        EXPECT_TRUE(wheel(inside, s.dx, s.dy)) << s.dx << "," << s.dy;
        EXPECT_EQ(ed->delta, s.delta) << s.dx << "," << s.dy;
        EXPECT_EQ(ed->curPos, Point(0, 1));
    }
    wheel(inside, 0, 1);
    EXPECT_EQ(text(2, 1, 8), "line 3 ");
    EXPECT_FALSE(ed->modified);

    setText(ed, "one\r\ntwo\r\n");
    EXPECT_FALSE(wheel(inside, 0, 1));
    EXPECT_EQ(ed->delta, Point(0, 0));

    // A view of two lines moves one line a notch (its page).
    Editor* small = makeEditor(t, 4096, Rect(0, 12, 40, 16));
    EXPECT_TRUE(wheel(Point(5, 14), 0, 1));
    EXPECT_EQ(small->delta, Point(0, 1));
}

TEST_F(EditorTest, TrackingTheCursorScrollsAndScrollBarsFollow) {
    auto* w = new editor_test::EditorHost(Rect(0, 0, 40, 12), 4096);
    auto* vBar = new ScrollBar(Rect(39, 1, 40, 11));
    auto* hBar = new ScrollBar(Rect(2, 11, 38, 12));
    w->insert(vBar);
    w->insert(hBar);
    w->editor->vScrollBar = vBar;
    w->editor->hScrollBar = hBar;
    desktop->insert(w);
    Editor* ed = w->editor;
    std::string t;
    for (int i = 0; i < 40; ++i) t += "line " + std::to_string(i) + "\r\n";
    setText(ed, t);
    command(ed, Command::PageDown);
    EXPECT_EQ(ed->curPos.y, 9);
    EXPECT_EQ(ed->delta.y, 0);
    command(ed, Command::LineDown);
    EXPECT_EQ(ed->delta.y, 1);
    EXPECT_EQ(vBar->value, 1);
    EXPECT_EQ(vBar->max, 41 - 10);
    EXPECT_EQ(hBar->max, 256 - 38);
    EXPECT_EQ(text(2, 1, 7), "line 1");
    command(ed, Command::TextEnd);  // the cursor was in sight: it is kept at the bottom
    EXPECT_EQ(ed->delta.y, 40 - 9);
    // Moving the bar moves the view.
    vBar->setValue(3);
    EXPECT_EQ(ed->delta.y, 3);
    EXPECT_EQ(text(2, 1, 7), "line 3");
    // From out of sight the cursor is centred.
    command(ed, Command::TextStart);
    ed->scrollTo(0, 20);
    command(ed, Command::PageDown);
    EXPECT_EQ(ed->curPos.y, 9);
    EXPECT_EQ(ed->delta.y, 4);
}

// ---- the mouse ----

class MouseTest : public EditorTest {
protected:
    Editor* ed = nullptr;
    void SetUp() override {
        EditorTest::SetUp();
        std::string t;
        for (int i = 0; i < 30; ++i) t += "row" + std::to_string(i) + "\r\n";
        ed = makeEditor(t);  // interior on the screen: (1, 2) - (39, 12)
    }
    uint16_t lineAt(int n) const {
        uint16_t p = 0;
        for (int i = 0; i < n; ++i) p = ed->nextLine(p);
        return p;
    }
    void press(int x, int y, bool doubleClick = false) {
        Event e = Event::mouseAt(EventKind::MouseDown, Point(x, y), MouseButton::Left, doubleClick);
        ed->handleEvent(e);
    }
};

TEST_F(MouseTest, ClickPlacesTheCursorAndDragSelects) {
    program->mouse(EventKind::MouseMove, 4, 4);
    program->mouse(EventKind::MouseUp, 4, 4);
    press(3, 3);
    EXPECT_EQ(ed->selStart, lineAt(1) + 2);
    EXPECT_EQ(ed->selEnd, lineAt(2) + 3);
    EXPECT_EQ(ed->curPtr, ed->selEnd);
}

TEST_F(MouseTest, DoubleClickSelectsWholeLinesAndDraggingExtendsByLines) {
    program->mouse(EventKind::MouseUp, 3, 3);
    press(3, 3, true);
    EXPECT_EQ(ed->selStart, lineAt(1));
    EXPECT_EQ(ed->selEnd, lineAt(2));

    program->mouse(EventKind::MouseMove, 2, 5, true);
    program->mouse(EventKind::MouseUp, 2, 5, true);
    press(3, 3, true);
    EXPECT_EQ(ed->selStart, lineAt(1));
    EXPECT_EQ(ed->selEnd, lineAt(4));
}

// Held above the view, each auto-repeat scrolls up one line and the selection follows.
TEST_F(MouseTest, HoldingAboveTheViewScrollsUpLineByLine) {
    ed->scrollTo(0, 10);
    program->mouse(EventKind::MouseAuto, 5, 1);
    program->mouse(EventKind::MouseAuto, 5, 1);
    program->mouse(EventKind::MouseAuto, 5, 0);
    program->mouse(EventKind::MouseUp, 5, 0);
    press(3, 4);  // line 12, column 2
    EXPECT_EQ(ed->delta.y, 7);
    EXPECT_EQ(ed->curPos, Point(4, 7));
    EXPECT_EQ(ed->selStart, lineAt(7) + 4);
    EXPECT_EQ(ed->selEnd, lineAt(12) + 2);
    EXPECT_EQ(text(2, 1, 5), "row7");
}

// ---- commands ----

TEST_F(EditorTest, CommandsFollowTheStateWhileActiveOnly) {
    Editor* ed = makeEditor("abc");
    EXPECT_FALSE(View::commandEnabled(ShellCommand::Cut));
    EXPECT_FALSE(View::commandEnabled(ShellCommand::Undo));
    EXPECT_TRUE(View::commandEnabled(Command::Find));
    ed->setSelect(0, 2, false);
    EXPECT_TRUE(View::commandEnabled(ShellCommand::Cut));
    EXPECT_TRUE(View::commandEnabled(ShellCommand::Clear));
    type(ed, "x");
    EXPECT_TRUE(View::commandEnabled(ShellCommand::Undo));
    // Another window in front: this editor is no longer active.
    desktop->insert(new Window(Rect(40, 0, 60, 10), "other", 0));
    EXPECT_FALSE(ed->hasState(StateFlag::Active));
    EXPECT_FALSE(View::commandEnabled(ShellCommand::Undo));
    EXPECT_FALSE(View::commandEnabled(Command::Find));
}

// ---- streams ----

TEST_F(EditorTest, EditorStreamFormKeepsTheBarsAndBufferSize) {
    auto* w = new Window(Rect(0, 0, 40, 12), "t", 0);
    auto* bar = new ScrollBar(Rect(39, 1, 40, 11));
    w->insert(bar);
    auto* original = new Editor(Rect(1, 1, 39, 11), nullptr, bar, nullptr, 2048);
    original->canUndo = false;
    w->insert(original);
    MemoryStream s;
    s.put(w);
    destroy(w);
    s.seek(0);
    auto* loaded = dynamic_cast<Window*>(s.get());
    ASSERT_NE(loaded, nullptr);
    auto* ed = test::findView<Editor>(loaded);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->bufSize, 2048);
    EXPECT_FALSE(ed->canUndo);
    EXPECT_TRUE(ed->isValid);
    EXPECT_NE(ed->vScrollBar, nullptr);
    EXPECT_EQ(ed->hScrollBar, nullptr);
    EXPECT_EQ(ed->lockCount, 1);  // no drawing until shown
    desktop->insert(loaded);
    EXPECT_EQ(ed->lockCount, 0);
    EXPECT_EQ(ed->text(), "");
}

// The fixture puts the host clipboard out of reach; a reset of the editors' state
// brings the platform's back, with the start-up search settings and dialog hook.
TEST(EditorState, ResetBringsBackThePlatformClipboardAndTheStartSettings) {
    hostClipboardWrite = nullptr;
    hostClipboardRead = nullptr;
    hostClipboardHas = nullptr;
    editorDialog = nullptr;
    editorFlags = EditorFlag::CaseSensitive;
    findStr = "needle";
    replaceStr = "thread";
    resetEditorState();
    EXPECT_EQ(hostClipboardWrite, &platform::host::setClipboardText);
    EXPECT_EQ(hostClipboardRead, &platform::host::clipboardText);
    EXPECT_EQ(hostClipboardHas, &platform::host::clipboardHasText);
    EXPECT_EQ(editorDialog, &defEditorDialog);
    EXPECT_EQ(editorFlags, EditorFlag::BackupFiles | EditorFlag::PromptOnReplace);
    EXPECT_EQ(findStr, "");
    EXPECT_EQ(replaceStr, "");
    EXPECT_EQ(clipboard, nullptr);
}

}  // namespace
}  // namespace ks
