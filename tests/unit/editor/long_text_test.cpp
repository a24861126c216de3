// Texts of many lines: beyond 32,767 lines and up to the 65,521 of a full buffer the
// view follows the cursor, the indicator counts the lines, Find shows its match, the
// scroll bar places its thumb and the stream form brings the window back in place.
#include <gtest/gtest.h>

#include <string>

#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/position_indicator.h"
#include "editor_test_support.h"
#include "foundation/memory_stream.h"
#include "views/scroll_bar.h"

namespace ks {
namespace {

using editor_test::EditorTest;

// 200 lines of text followed by 33,000 empty ones (LF line ends): 33,201 lines, the
// last one holding `lastLine`.
std::string longText(const std::string& lastLine = "") {
    std::string t;
    for (int i = 1; i <= 200; ++i) t += "line " + std::to_string(i) + "\n";
    t.append(33000, '\n');
    return t + lastLine;
}

// The edit window covers the desktop (rows 1-28): the text in rows 2-27, columns 1-78;
// the vertical bar in column 79, rows 2-27; the indicator on row 28 from column 2.
constexpr int textTop = 2;
constexpr int textRows = 26;
constexpr int barColumn = 79;

class LongTextTest : public EditorTest {
protected:
    EditWindow* open(const std::string& name, const std::string& bytes) {
        writeFile(name, bytes);
        return openEditor(dosFile(name), true);
    }
    // The row of the bar's thumb, or -1 when it shows none.
    static int thumbRow() {
        for (int y = textTop + 1; y < textTop + textRows - 1; ++y)
            if (ch(barColumn, y) == 0xFE) return y;
        return -1;
    }
    static void expectCursorShown(const Editor* ed) {
        EXPECT_LE(ed->delta.y, ed->curPos.y);
        EXPECT_LT(ed->curPos.y, ed->delta.y + ed->size.y);
        EXPECT_EQ(ed->cursor.y, ed->curPos.y - ed->delta.y);
    }
};

// Ctrl+PgDn to the last line: the view follows, the indicator shows the line number and
// the thumb stands at the bottom of the bar; Ctrl+PgUp brings all back to the top.
TEST_F(LongTextTest, TheEndOfALongTextIsShownCountedAndMarked) {
    struct Case {
        const char* what;
        std::string text;
        int lines;
        const char* indicator;  // row 28, columns 2-15
    };
    const Case cases[] = {
        {"33,201 lines", longText(), 33201, "\xCD 33201:1 \xCD\xCD\xCD\xCD"},
        {"a full buffer of line ends", std::string(65520, '\n'), 65521, "\xCD 65521:1 \xCD\xCD\xCD\xCD"},
    };
    for (const Case& c : cases) {
        EditWindow* w = open("LONG.TXT", c.text);
        ASSERT_NE(w, nullptr) << c.what;
        FileEditor* ed = w->editor;
        EXPECT_EQ(ed->limit.y, c.lines) << c.what;
        key(ed, Key::CtrlPgDn);
        EXPECT_EQ(ed->curPos.y, c.lines - 1) << c.what;
        EXPECT_EQ(ed->delta.y, c.lines - textRows) << c.what;
        expectCursorShown(ed);
        EXPECT_EQ(text(28, 2, 16), c.indicator) << c.what;
        EXPECT_EQ(ed->vScrollBar->max, c.lines - textRows) << c.what;
        EXPECT_EQ(ed->vScrollBar->value, ed->delta.y) << c.what;
        EXPECT_EQ(thumbRow(), textTop + textRows - 2) << c.what;

        key(ed, Key::CtrlPgUp);
        EXPECT_EQ(ed->delta.y, 0);
        EXPECT_EQ(text(28, 2, 16), "\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD\xCD");
        EXPECT_EQ(thumbRow(), textTop + 1) << c.what;
        w->close();
    }
}

// Find from the top selects the match on the last line and brings it into view.
TEST_F(LongTextTest, FindShowsAMatchOnTheLastLine) {
    EditWindow* w = open("LONG.TXT", longText("needle"));
    ASSERT_NE(w, nullptr);
    FileEditor* ed = w->editor;
    EXPECT_TRUE(ed->search("needle", 0));
    EXPECT_EQ(ed->selectedText(), "needle");
    EXPECT_EQ(ed->curPos.y, 33200);
    expectCursorShown(ed);
    const int row = textTop + ed->curPos.y - ed->delta.y;
    EXPECT_EQ(text(row, 1, 7), "needle");
    EXPECT_EQ(text(28, 2, 16), "\xCD 33201:7 \xCD\xCD\xCD\xCD");
}

// Moving the bar scrolls the text there, and the thumb stands in proportion.
TEST_F(LongTextTest, TheBarScrollsBeyondLine32767) {
    EditWindow* w = open("LONG.TXT", longText("needle"));
    ASSERT_NE(w, nullptr);
    FileEditor* ed = w->editor;
    ScrollBar* bar = ed->vScrollBar;
    ASSERT_EQ(bar->max, 33201 - textRows);
    bar->setValue(33200);  // kept at the highest value
    EXPECT_EQ(ed->delta.y, 33201 - textRows);
    EXPECT_EQ(text(textTop + textRows - 1, 1, 7), "needle");
    EXPECT_EQ(thumbRow(), textTop + textRows - 2);
    bar->setValue(20000);
    EXPECT_EQ(ed->delta.y, 20000);
    // ((20000 * 23) + 33175 div 2) div 33175 + 1 = 15
    EXPECT_EQ(thumbRow(), textTop + 15);
}

// Stored at the end of a long text, the window comes back showing the cursor there.
TEST_F(LongTextTest, AStoredWindowComesBackAtTheEnd) {
    EditWindow* w = open("LONG.TXT", longText("needle"));
    ASSERT_NE(w, nullptr);
    key(w->editor, Key::CtrlPgDn);
    MemoryStream s;
    s.put(w);
    ASSERT_TRUE(s.ok());
    w->close();
    s.seek(0);
    auto* loaded = dynamic_cast<EditWindow*>(s.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(s.ok());
    desktop->insert(loaded);
    FileEditor* ed = loaded->editor;
    EXPECT_EQ(ed->curPos.y, 33200);
    EXPECT_EQ(ed->curPos.x, 6);
    expectCursorShown(ed);
    EXPECT_EQ(ed->vScrollBar->value, ed->delta.y);
    EXPECT_EQ(text(28, 2, 16), "\xCD 33201:7 \xCD\xCD\xCD\xCD");
    EXPECT_EQ(text(textTop + ed->curPos.y - ed->delta.y, 1, 7), "needle");
}

}  // namespace
}  // namespace ks
