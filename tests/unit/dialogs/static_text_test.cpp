/*
 * Exercises static text drawing, with word wrapping, line breaks and centred paragraphs. It also
 * covers formatted text that fills its parameters from a data record, alone or as part of a
 * dialog's record, and the stream round trip of both kinds. The dialog sits at the screen's
 * top-left corner, so the bounds given in the dialog are screen cells. The helpers read back the
 * shown rows padded to a width.
 */
#include "dialogs/static_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "dialogs/dialog.h"
#include "dialogs/formatted_text.h"
#include "foundation/memory_stream.h"

namespace ks {
namespace {

using dialog_test::DialogTest;

// Static texts inside a gray dialog at the screen's top-left corner; text bounds are
// given in the dialog, so they are screen cells too.
class StaticTextTest : public DialogTest {
protected:
    Dialog* dialog = nullptr;

    void SetUp() override {
        DialogTest::SetUp();
        dialog = new Dialog(Rect(0, 0, 60, 20), "Texts");
        top->insert(dialog);
    }

    // The rows of a view at (x, y) of the given size, as shown.
    std::vector<std::string> rows(int x, int y, int w, int h) {
        // Collects h rows of w cells from screen column x and row y downward, in the form the
        // expected rows are written.
        std::vector<std::string> out;
        for (int r = 0; r < h; ++r) out.push_back(text(y + r, x, x + w));
        return out;
    }
    // Pads with blanks, or cuts a longer string, to exactly w characters.
    static std::string pad(std::string s, int w) {
        s.resize(static_cast<size_t>(w), ' ');
        return s;
    }
};

TEST_F(StaticTextTest, CentredWordStartsHalfWayAcross) {
    // The leading byte is the marker that the tests use for centring. For "Hello" in 20 cells, (20
    // - 5) / 2 = 7 blanks come first and 8 follow.
    dialog->insert(new StaticText(Rect(2, 2, 22, 3), "\x03Hello"));
    EXPECT_EQ(text(2, 2, 22), std::string(7, ' ') + "Hello" + std::string(8, ' '));
    EXPECT_EQ(attr(2, 2), 0x1F + 6);  // static text colour of the gray dialog
}

TEST_F(StaticTextTest, WrapsWordsBreaksLinesAndCentresParagraphs) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> shown;  // three rows of ten columns, unpadded
    };
    // clang-format off
    const Case cases[] = {
        {"wrap before the word that crosses the edge", "one two three four", {"one two", "three four", ""}},
        {"a word longer than the row is cut at its width", "abcdefghijklmno", {"abcdefghij", "klmno", ""}},
        {"CR LF starts a new line", "ab\r\ncd", {"ab", "cd", ""}},
        {"a lone CR too", "ab\rcd", {"ab", "cd", ""}},
        {"blanks before a break are dropped, after it kept", "ab   \r\n  cd", {"ab", "  cd", ""}},
        {"centring lasts to the end of its paragraph", "\x03" "ab cd\rleft", {"  ab cd", "left", ""}},
        {"centred paragraph wraps centred", "\x03" "alpha beta gamma", {"alpha beta", "  gamma", ""}},
        {"text beyond the last row is not shown", "a\rb\rc\rd\re", {"a", "b", "c"}},
        {"an empty text shows blank rows", "", {"", "", ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A box of 10 columns by 3 rows. Each case inserts a fresh text and destroys it
        // afterwards, so the next case draws on a clean area.
        auto* t = new StaticText(Rect(2, 2, 12, 5), c.text);
        dialog->insert(t);
        std::vector<std::string> want;
        for (const std::string& s : c.shown) want.push_back(pad(s, 10));
        EXPECT_EQ(rows(2, 2, 10, 3), want);
        destroy(t);
    }
}

TEST_F(StaticTextTest, FormattedTextFillsItsParameters) {
    auto* t = new FormattedText(Rect(2, 2, 32, 3), "%s holds %d files", 2);
    // With no record, the %s parameter prints as nothing and %d as 0, which gives " holds 0
    // files".
    dialog->insert(t);
    // Without a record the parameters read as 0.
    EXPECT_EQ(text(2, 2, 32), pad(" holds 0 files", 30));
    // Each parameter takes formattedTextParamSize bytes of the record.
    EXPECT_EQ(t->dataSize(), 2 * formattedTextParamSize);

    const FormatParam params[] = {"C:\\WORK", 12};
    t->setData(params);
    EXPECT_EQ(text(2, 2, 32), pad("C:\\WORK holds 12 files", 30));

    // An empty format stays empty whatever the parameters hold.
    FormattedText empty(Rect(0, 0, 10, 1), "", 1);
    empty.setData(params);
    EXPECT_EQ(empty.getText(), "");
}

TEST_F(StaticTextTest, DialogDataRecordReachesEachFormattedText) {
    auto* first = new FormattedText(Rect(2, 2, 32, 3), "%d of %d", 2);
    auto* second = new FormattedText(Rect(2, 4, 32, 5), "[%-6s]", 1);
    dialog->insert(first);
    dialog->insert(second);
    struct Record {
        FormatParam counts[2];
        FormatParam name[1];
    };
    const Record rec{{3, 7}, {"abc"}};
    // The dialog's record is the sum of its controls' records. setData hands each text its slice
    // in insertion order, two parameters to the first and one to the second.
    EXPECT_EQ(dialog->dataSize(), sizeof(Record));
    dialog->setData(&rec);
    EXPECT_EQ(text(2, 2, 10), "3 of 7  ");
    // "%-6s" pads "abc" on the right to 6 cells, and the row continues blank.
    EXPECT_EQ(text(4, 2, 12), "[abc   ]  ");
}

TEST_F(StaticTextTest, StreamRoundTrips) {
    StaticText s(Rect(1, 1, 21, 3),
                 "\x03"
                 "Centred text");
    FormattedText f(Rect(1, 4, 21, 5), "%d items", 1);
    MemoryStream m;
    m.put(&s);
    m.put(&f);
    m.seek(0);
    auto* s2 = m.get<StaticText>();
    auto* f2 = m.get<FormattedText>();
    ASSERT_NE(s2, nullptr);
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(s2->getText(),
              "\x03"
              "Centred text");
    EXPECT_EQ(s2->getBounds(), Rect(1, 1, 21, 3));
    // A loaded formatted text has no parameter list attached, so it formats with zeros again and
    // shows "0 items".
    EXPECT_EQ(f2->paramCount, 1);
    EXPECT_EQ(f2->paramList, nullptr);
    EXPECT_EQ(f2->getText(), "0 items");
    destroy(s2);
    destroy(f2);
}

}  // namespace
}  // namespace ks
