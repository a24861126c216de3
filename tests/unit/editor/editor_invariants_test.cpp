// Long random edits in file editors whose buffers grow, shrink and move (two editors and
// the clipboard share the buffer heap): after every key the gap buffer, cursor, line
// count and drawing cache stay consistent, and the text holds only what was typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "editor/shell_commands.h"
#include "editor_test_support.h"

namespace ks {
namespace {

using editor_test::EditorTest;

// What the editor's state must satisfy whatever happened before.
void checkInvariants(const Editor* ed, const std::string& context) {
    // Each failure carries the step and key that led to it.
    SCOPED_TRACE(context);
    // Gap buffer: the text and the gap together always fill the whole buffer.
    ASSERT_EQ(ed->bufLen + ed->gapLen, ed->bufSize);
    ASSERT_LE(ed->selStart, ed->selEnd);
    ASSERT_LE(ed->selEnd, ed->bufLen);
    // The cursor is always at one end of the selection.
    ASSERT_TRUE(ed->curPtr == ed->selStart || ed->curPtr == ed->selEnd);
    // Bytes kept for undo after a deletion must fit in the buffer alongside the text.
    ASSERT_LE(uint32_t(ed->bufLen) + ed->delCount, ed->bufSize);
    const std::string t = ed->text();
    // Lines break at LF in an LF editor and at CR otherwise, which is how limit.y counts them.
    const char br = ed->lfLineEnds ? '\n' : '\r';
    const auto breaksBefore = [&](size_t n) {
        return static_cast<int>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n), br));
    };
    // The line count is the number of breaks plus one: "a\r\nb" has one CR, so two lines.
    ASSERT_EQ(ed->limit.y, breaksBefore(t.size()) + 1);
    ASSERT_EQ(ed->curPos.y, breaksBefore(ed->curPtr));
    ASSERT_EQ(ed->curPos.x, ed->charPos(ed->lineStart(ed->curPtr), ed->curPtr));
    // drawPtr is the start of the first line drawn, and drawLine is that line's number.
    ASSERT_EQ(ed->drawLine, breaksBefore(ed->drawPtr));
    ASSERT_EQ(ed->lineStart(ed->drawPtr), ed->drawPtr);
    ASSERT_GE(ed->delta.y, 0);
    // The view never scrolls past the point where the last line reaches the bottom of the window.
    ASSERT_LE(ed->delta.y, std::max(0, ed->limit.y - ed->size.y));
    // The only bytes ever entered are a-z, A-Z, space, tab and line ends, so any other byte means
    // the buffer was corrupted.
    for (char c : t) ASSERT_TRUE(c == '\r' || c == '\n' || c == '\t' || (c >= ' ' && c <= 'z')) << int(c);
}

class InvariantTest : public EditorTest {
protected:
    void randomSession(bool lf, uint32_t seed);
};

void InvariantTest::randomSession(bool lf, uint32_t seed) {
    // Two growing file editors share the buffer heap with the clipboard, so one buffer's growth
    // can move another's.
    EditWindow* first = openEditor("", true);
    EditWindow* second = openEditor("", true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->editor->lfLineEnds = lf;
    // A fixed seed replays the same 6000 keys on every run.
    std::mt19937 rng(seed);
    const auto lines = [&](size_t count, char c) {
        std::string t;
        // Each line is 20 to 59 characters long, plus its line end.
        for (size_t i = 0; i < count; ++i) t += std::string(20 + rng() % 40, c) + (lf ? "\n" : "\r\n");
        return t;
    };
    // About 16 KB to start with, which already spans several 4096-byte steps.
    const std::string start = lines(400, 'x');
    first->editor->insertText(start.data(), static_cast<uint32_t>(start.size()), false);
    const uint16_t moves[] = {Key::Left,
                              Key::Right,
                              Key::Up,
                              Key::Down,
                              Key::Home,
                              Key::End,
                              Key::PgUp,
                              Key::PgDn,
                              Key::CtrlLeft,
                              Key::CtrlRight,
                              Key::CtrlPgUp /* Ctrl-PgUp */,
                              Key::CtrlPgDn /* Ctrl-PgDn */};
    const uint16_t edits[] = {Key::Backspace,          Key::Del,      Key::CtrlY /* Ctrl-Y */,
                              Key::CtrlT /* Ctrl-T */, Key::ShiftDel, Key::CtrlIns,
                              Key::ShiftIns,           Key::ShiftIns, Key::CtrlDel,
                              Key::CtrlU /* Ctrl-U */, Key::Tab};
    for (int step = 0; step < 6000; ++step) {
        // About one key in eight goes to the second editor; the target window is selected first so
        // that it is the active one.
        EditWindow* w = (rng() % 8 == 0) ? second : first;
        w->select();
        FileEditor* ed = w->editor;
        // Shift is held for about a quarter of the keys, so moves often extend a selection.
        platform::keyboard::setShiftState(rng() % 4 == 0 ? 0x01 : 0);
        // Out of 100: 50 letters, 8 spaces, 8 Enters, 22 moves and 12 edits.
        const uint32_t pick = rng() % 100;
        uint16_t code;
        if (pick < 50) {
            code = static_cast<uint16_t>('a' + rng() % 26);
        } else if (pick < 58) {
            code = ' ';
        } else if (pick < 66) {
            code = Key::Enter;
        } else if (pick < 88) {
            code = moves[rng() % (sizeof moves / sizeof moves[0])];
        } else {
            code = edits[rng() % (sizeof edits / sizeof edits[0])];
        }
        key(ed, code);
        // Now and then a burst of text, so that the buffers cross several 4096 steps.
        if (rng() % 300 == 0) {
            const std::string burst = lines(20 + rng() % 200, static_cast<char>('A' + rng() % 26));
            ed->insertText(burst.data(), static_cast<uint32_t>(burst.size()), false);
        }
        checkInvariants(ed, "step " + std::to_string(step) + " key " + std::to_string(code));
        // A failed ASSERT in checkInvariants returns only from that function; this stops the
        // session at the first broken invariant.
        if (testing::Test::HasFatalFailure()) return;
        // Cut and copy rewrite the clipboard's buffer, so it must stay consistent too.
        if (clipboard != nullptr) checkInvariants(clipboard, "clipboard at step " + std::to_string(step));
        if (testing::Test::HasFatalFailure()) return;
    }
    // Shift is released so that it is not left held for the tests that follow.
    platform::keyboard::setShiftState(0);
}

TEST_F(InvariantTest, RandomEditsKeepTheBufferConsistentWithCrLfLines) {
    // With the clipboard present, Ctrl-Ins, Shift-Del and Shift-Ins move text to and from it.
    ASSERT_NE(createClipboardWindow(), nullptr);
    randomSession(false, 1234);
}

TEST_F(InvariantTest, RandomEditsKeepTheBufferConsistentWithLfLines) {
    ASSERT_NE(createClipboardWindow(), nullptr);
    randomSession(true, 98765);
}

}  // namespace
}  // namespace ks
