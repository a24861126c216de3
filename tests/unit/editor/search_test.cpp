// Editor search and replace: the search rules, find, replace with and without the
// prompt, replace all, search again.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace ks {
namespace {

using editor_test::EditorTest;

// Each case loads its text, puts the cursor at its position and runs one search. A hit must select
// exactly the match, from at to at plus the search text's length, with the cursor at the
// selection's end. A miss must leave the cursor where the case put it.
TEST_F(EditorTest, SearchRules) {
    struct Case {
        const char* what;
        std::string text;
        uint16_t cursor;
        std::string find;
        uint16_t options;
        // Expected selStart. The match ends at at + find.size().
        int at;  // -1: not found
    };
    // Example: in "ABC Abc abc" with CaseSensitive, only the lower-case word at 8 matches, giving
    // a selection of 8..11. In "abcabc" with the cursor at 4, both matches start before the cursor
    // (at 0 and 3). Without wrapping the search fails. In "the_ 1the the", the first two are
    // rejected because '_' and '1' touch them, leaving 10.
    const Case cases[] = {
        {"any case: ABC", "xx ABC abc", 0, "abc", 0, 3},
        {"any case: Abc", "xx Abc", 0, "abc", 0, 3},
        {"any case from an upper-case search text", "xx abc", 0, "ABC", 0, 3},
        {"case sensitive skips ABC and Abc", "ABC Abc abc", 0, "abc", EditorFlag::CaseSensitive, 8},
        {"case sensitive, absent", "ABC Abc", 0, "abc", EditorFlag::CaseSensitive, -1},
        {"accented letters match exactly", "\x84\x8E", 0, "\x8E", 0, 1},
        {"whole words: other is no match", "other the", 0, "the", EditorFlag::WholeWordsOnly, 6},
        {"whole words: at the very end", "x the", 0, "the", EditorFlag::WholeWordsOnly, 2},
        {"whole words: digits and _ are word characters", "the_ 1the the", 0, "the", EditorFlag::WholeWordsOnly, 10},
        {"a match at the cursor is found", "abcabc", 3, "abc", 0, 3},
        {"no wrap to the start", "abcabc", 4, "abc", 0, -1},
        {"a match ending at the end of the text", "xxab", 0, "ab", EditorFlag::CaseSensitive, 2},
        {"longer than the rest of the text", "ab", 0, "abc", 0, -1},
        {"empty search text", "abc", 0, "", 0, -1},
    };
    // One editor serves every case. setText replaces its whole content each time.
    Editor* ed = makeEditor("");
    for (const Case& c : cases) {
        setText(ed, c.text);
        ed->setCurPtr(c.cursor, 0);
        const bool found = ed->search(c.find, c.options);
        // A failure here names the case through its what text.
        EXPECT_EQ(found, c.at >= 0) << c.what;
        if (found) {
            EXPECT_EQ(ed->selStart, c.at) << c.what;
            EXPECT_EQ(ed->selEnd, c.at + c.find.size()) << c.what;
            EXPECT_EQ(ed->curPtr, ed->selEnd) << c.what;
        } else {
            // A failed search must not move the cursor, so the next search starts from the same
            // place.
            EXPECT_EQ(ed->curPtr, c.cursor) << c.what;
        }
    }
}

// Find copies the dialog record into the shared findStr and editorFlags, then searches from the
// cursor. The first "one" at 0 is selected, leaving the cursor after it at 3.
TEST_F(EditorTest, FindTakesTheDialogsAnswerAndReportsFailure) {
    Editor* ed = makeEditor("one two one");
    FindDialogRec rec;
    rec.find.set("one");
    // DoReplace is set here only to show that Find removes it. Otherwise a later SearchAgain would
    // replace.
    rec.options = EditorFlag::BackupFiles | EditorFlag::DoReplace;
    dialogs.findRec = rec;
    // Answers are taken in order, one per dialog. Only the Find dialog is answered here.
    dialogs.answers = {Command::OK};
    command(ed, Command::Find);
    EXPECT_EQ(findStr, "one");
    EXPECT_EQ(editorFlags, EditorFlag::BackupFiles);  // DoReplace is dropped
    EXPECT_EQ(ed->selectedText(), "one");
    EXPECT_EQ(ed->curPtr, 3);

    // SearchAgain goes on from cursor 3 to the "one" at 8. The next call starts at 11, finds
    // nothing and shows SearchFailed once, leaving the text untouched.
    command(ed, Command::SearchAgain);
    EXPECT_EQ(ed->selStart, 8);
    EXPECT_EQ(dialogs.count(EditorDialogKind::SearchFailed), 0);
    command(ed, Command::SearchAgain);
    EXPECT_EQ(dialogs.count(EditorDialogKind::SearchFailed), 1);
    EXPECT_EQ(ed->text(), "one two one");

    // Cancelling the dialog changes nothing.
    dialogs.findRec->find.set("two");
    // The record now holds "two", but with the dialog not confirmed, findStr and the cursor at 11
    // stay as they were.
    command(ed, Command::Find);
    EXPECT_EQ(findStr, "one");
    EXPECT_EQ(ed->curPtr, 11);

    // An empty search text is reported as not found.
    findStr.clear();
    // An empty findStr still goes through the search and its failure report, raising the count to
    // 2.
    command(ed, Command::SearchAgain);
    EXPECT_EQ(dialogs.count(EditorDialogKind::SearchFailed), 2);
}

// With ReplaceAll and no prompt, every "a" from the cursor on becomes "bb". The search that finds
// no further "a" shows no SearchFailed dialog.
TEST_F(EditorTest, ReplaceAllWithoutPromptEndsSilentlyAfterTheLastReplacement) {
    Editor* ed = makeEditor("a-a-a end");
    ReplaceDialogRec rec;
    rec.find.set("a");
    rec.replace.set("bb");
    rec.options = EditorFlag::ReplaceAll;
    dialogs.replaceRec = rec;
    dialogs.answers = {Command::OK};
    command(ed, Command::Replace);
    EXPECT_EQ(ed->text(), "bb-bb-bb end");
    // After "bb-bb-bb end", the third replacement occupies 6..7, so the cursor stands at 8, after
    // it, with nothing selected.
    EXPECT_EQ(ed->curPtr, 8);
    EXPECT_FALSE(ed->hasSelection());
    EXPECT_EQ(dialogs.count(EditorDialogKind::SearchFailed), 0);
    EXPECT_EQ(dialogs.count(EditorDialogKind::ReplacePrompt), 0);
    EXPECT_EQ(replaceStr, "bb");
    // Replace adds DoReplace to the stored flags, so a later SearchAgain would replace rather than
    // only find.
    EXPECT_EQ(editorFlags, EditorFlag::ReplaceAll | EditorFlag::DoReplace);
    EXPECT_TRUE(ed->modified);
}

// Yes replaces, No skips and goes on, Cancel stops. The prompt is told where the
// cursor (after the match) is on the screen.
TEST_F(EditorTest, ReplaceAllWithPromptFollowsTheAnswers) {
    // Answers in order: OK for the Replace dialog, then one per prompt. Yes replaces the x at 0,
    // No skips the next, Yes replaces the third, and Cancel stops at the fourth.
    Editor* ed = makeEditor("x x x x");
    ReplaceDialogRec rec;
    rec.find.set("x");
    rec.replace.set("yz");
    rec.options = EditorFlag::ReplaceAll | EditorFlag::PromptOnReplace;
    dialogs.replaceRec = rec;
    dialogs.answers = {Command::OK, Command::Yes, Command::No, Command::Yes, Command::Cancel};
    command(ed, Command::Replace);
    EXPECT_EQ(ed->text(), "yz x yz x");
    // calls[0] is the Replace dialog itself. The prompts follow from calls[1].
    ASSERT_EQ(dialogs.count(EditorDialogKind::ReplacePrompt), 4);
    // The editor's interior starts at (1, 2) on the screen.
    EXPECT_EQ(dialogs.calls[1].where, Point(2, 2));
    // Trace: after "yz x x x", the second x is at 3 and the cursor after it at 4, which is 1 + 4 =
    // 5 on the screen. The skipped x leaves the third at 5, with the cursor at 6, giving 7.
    EXPECT_EQ(dialogs.calls[2].where, Point(5, 2));
    EXPECT_EQ(dialogs.calls[3].where, Point(7, 2));
    EXPECT_EQ(dialogs.count(EditorDialogKind::SearchFailed), 0);
    EXPECT_EQ(ed->selectedText(), "x");  // the match where Cancel stopped
}

// With options 0, Replace changes only the first match. SearchAgain then repeats the replace on
// the next one, without a prompt because PromptOnReplace is unset.
TEST_F(EditorTest, ReplaceWithoutReplaceAllDoesOneAndSearchAgainRepeatsIt) {
    Editor* ed = makeEditor("cat cat cat");
    ReplaceDialogRec rec;
    rec.find.set("cat");
    rec.replace.set("dog");
    rec.options = 0;
    dialogs.replaceRec = rec;
    dialogs.answers = {Command::OK};
    command(ed, Command::Replace);
    EXPECT_EQ(ed->text(), "dog cat cat");
    command(ed, Command::SearchAgain);
    EXPECT_EQ(ed->text(), "dog dog cat");
    EXPECT_EQ(dialogs.count(EditorDialogKind::ReplacePrompt), 0);

    // After Find, search again only selects.
    FindDialogRec frec;
    frec.find.set("cat");
    dialogs.findRec = frec;
    dialogs.answers = {Command::OK};
    // Back at 0, Find selects the only remaining "cat" at 8 without changing it. SearchAgain from
    // 11 then fails once and replaces nothing.
    ed->setCurPtr(0, 0);
    command(ed, Command::Find);
    command(ed, Command::SearchAgain);
    EXPECT_EQ(ed->text(), "dog dog cat");
    EXPECT_EQ(dialogs.count(EditorDialogKind::SearchFailed), 1);
}

// A match out of sight is brought to the middle of the view.
TEST_F(EditorTest, AMatchOutOfSightIsCentred) {
    std::string t;
    for (int i = 0; i < 40; ++i) t += i == 30 ? "needle\r\n" : "hay\r\n";
    Editor* ed = makeEditor(t);  // 10 rows
    EXPECT_TRUE(ed->search("needle", 0));
    EXPECT_EQ(ed->curPos.y, 30);
    EXPECT_EQ(ed->delta.y, 25);
    EXPECT_EQ(text(7, 1, 7), "needle");
}

}  // namespace
}  // namespace ks
