// The demonstration's editor prompts: the Find and Replace dialogs, the placement of
// the replacement question, and the callback's boxes and dialogs for each kind.
#include "demo/editor_prompts.h"

#include <gtest/gtest.h>

#include "dialogs/button.h"
#include "dialogs/cluster.h"
#include "dialogs/dialog.h"
#include "dialogs/history.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "editor/editor_test_support.h"
#include "editor/shell_commands.h"
#include "views/frame.h"

namespace ks {
namespace {

using editor_test::EditorTest;

// Fixture that routes the editor's dialogs through the demonstration's callback and snapshots the
// screen once, as the first modal loop asks for its first event.
class EditorPromptsTest : public EditorTest {
protected:
    // The screen rows while the first modal loop asks for its first event.
    std::vector<std::string> shown;
    // Setting editorDialog makes editor commands such as Replace and Close ask through
    // editorDialogCallback. The hook fills shown only while it is empty, so later event requests
    // in the same loop leave the snapshot alone. A test clears shown to capture its next box.
    void SetUp() override {
        EditorTest::SetUp();
        editorDialog = &editorDialogCallback;
        program->onGetEvent = [this] {
            if (shown.empty())
                for (int y = 0; y < screenHeight; ++y) shown.push_back(text(y, 0, screenWidth));
        };
    }
    // Matches a substring anywhere in a captured row. With nothing captured it returns false.
    bool wasShown(const std::string& s) const {
        for (const std::string& row : shown)
            if (row.find(s) != std::string::npos) return true;
        return false;
    }
    // Returns the screen row, not the desktop row, of the first match, or -1 if no row matches.
    int rowShowing(const std::string& s) const {
        for (size_t y = 0; y < shown.size(); ++y)
            if (shown[y].find(s) != std::string::npos) return static_cast<int>(y);
        return -1;
    }
};

// The dialogs' controls in insertion order (back to front), after the frame.
std::vector<View*> controls(Group* g) {
    // Starts at g->last and steps through prevSibling, leaving out any Frame. An empty group gives
    // an empty vector.
    std::vector<View*> v;
    for (View* p = g->last; p != nullptr;) {
        if (dynamic_cast<Frame*>(p) == nullptr) v.push_back(p);
        p = p->prevSibling();
        // Stops on arriving back at last, so a circular sibling chain is walked only once.
        if (p == g->last) break;
    }
    return v;
}

TEST_F(EditorPromptsTest, FindDialogLayout) {
    Dialog* d = createFindDialog();
    EXPECT_EQ(d->getTitle(80), "Find");
    // The bounds start at the origin. The Centered option is what places the dialog on screen.
    EXPECT_EQ(d->getBounds(), Rect(0, 0, 38, 12));
    EXPECT_EQ(d->options & Option::Centered, Option::Centered);
    const std::vector<View*> c = controls(d);
    ASSERT_EQ(c.size(), 6u);
    auto* line = dynamic_cast<InputLine*>(c[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getBounds(), Rect(3, 3, 32, 4));
    // The limit of 80 is what cuts the 85 typed characters to 80 in FindDialogExchangesTheRecord.
    EXPECT_EQ(line->maxLen, 80);
    ASSERT_NE(dynamic_cast<Label*>(c[1]), nullptr);
    EXPECT_EQ(c[1]->getBounds(), Rect(2, 2, 15, 3));
    auto* history = dynamic_cast<HistoryButton*>(c[2]);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->getBounds(), Rect(32, 3, 35, 4));
    EXPECT_EQ(history->historyId, findHistoryId);
    ASSERT_NE(dynamic_cast<CheckBoxes*>(c[3]), nullptr);
    EXPECT_EQ(c[3]->getBounds(), Rect(3, 5, 35, 7));
    auto* ok = dynamic_cast<Button*>(c[4]);
    auto* cancel = dynamic_cast<Button*>(c[5]);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->getBounds(), Rect(14, 9, 24, 11));
    EXPECT_EQ(ok->command, Command::OK);
    EXPECT_EQ(ok->flags & ButtonFlag::Default, ButtonFlag::Default);
    EXPECT_EQ(cancel->getBounds(), Rect(26, 9, 36, 11));
    EXPECT_EQ(cancel->command, Command::Cancel);
    // Focus starts on the text line, so typing goes there before any Tab.
    EXPECT_EQ(d->current, line);
    // The data size equals the record's size, so the dialog's data exchange fills a whole
    // FindDialogRec.
    EXPECT_EQ(d->dataSize(), sizeof(FindDialogRec));
    // The dialog was never inserted into anything, so the test destroys it itself.
    destroy(d);
}

TEST_F(EditorPromptsTest, ReplaceDialogLayout) {
    Dialog* d = createReplaceDialog();
    EXPECT_EQ(d->getTitle(80), "Replace");
    EXPECT_EQ(d->getBounds(), Rect(0, 0, 40, 16));
    const std::vector<View*> c = controls(d);
    ASSERT_EQ(c.size(), 9u);
    // The order is the find line, its label and its history, then the same three for the
    // replacement, the option boxes four rows tall, OK and Cancel.
    const Rect expected[] = {Rect(3, 3, 34, 4),  Rect(2, 2, 15, 3),    Rect(34, 3, 37, 4),
                             Rect(3, 6, 34, 7),  Rect(2, 5, 12, 6),    Rect(34, 6, 37, 7),
                             Rect(3, 8, 37, 12), Rect(17, 13, 27, 15), Rect(28, 13, 38, 15)};
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i]->getBounds(), expected[i]) << i;
    // c[5] is the replacement line's history button.
    EXPECT_EQ(dynamic_cast<HistoryButton*>(c[5])->historyId, replaceHistoryId);
    EXPECT_EQ(d->dataSize(), sizeof(ReplaceDialogRec));
    destroy(d);
}

// The box stays under the desktop's top unless the cursor would be covered by it or lie
// just under it: then its bottom edge ends two rows above the desktop's bottom.
TEST_F(EditorPromptsTest, ReplacementQuestionPlacement) {
    // The desktop covers screen rows 1-28 (80 x 28).
    EXPECT_EQ(replacePromptBounds(3), Rect(20, 19, 60, 26));
    // The box is 40 wide on an 80-column desktop, so x runs from 20 to 60. At the bottom it ends
    // at 26, two rows above 28. Cursor row 10 is the last one that still sends it there.
    EXPECT_EQ(replacePromptBounds(10), Rect(20, 19, 60, 26));
    // From cursor row 11 down, the top box (rows 1-7) neither covers the cursor nor lies just
    // above it.
    EXPECT_EQ(replacePromptBounds(11), Rect(20, 1, 60, 8));
    EXPECT_EQ(replacePromptBounds(27), Rect(20, 1, 60, 8));
}

TEST_F(EditorPromptsTest, ReplacementQuestionIsShownWhereThePlacementSays) {
    // The answer is queued before the call, so the question's modal loop ends with it.
    program->command(Command::No);
    // packPoint(5, 3) passes a cursor at row 3, which the placement moves to the bottom.
    EXPECT_EQ(editorDialogCallback(EditorDialogKind::ReplacePrompt, packPoint(5, 3)), Command::No);
    EXPECT_TRUE(wasShown("Replace this occurence?"));
    // Screen row 20 is desktop row 19 because the desktop starts one row down.
    EXPECT_EQ(rowShowing("Information"), 20);  // its frame row: desktop row 19

    shown.clear();
    program->command(Command::Yes);
    EXPECT_EQ(editorDialogCallback(EditorDialogKind::ReplacePrompt, packPoint(5, 25)), Command::Yes);
    // Cursor row 25 keeps the box at the top: desktop row 1 is screen row 2.
    EXPECT_EQ(rowShowing("Information"), 2);
}

TEST_F(EditorPromptsTest, MessagesForEachKind) {
    std::string name = "C:\\DIR\\NOTES.TXT";
    struct Case {
        int16_t kind;
        void* info;
        const char* message;
        const char* title;
        uint16_t answer;
    };
    // ChangedOnDisk appears twice, to find two separate parts of its text and to check both a No
    // and a Yes answer.
    const Case cases[] = {
        {EditorDialogKind::OutOfMemory, nullptr, "Not enough memory for this", "Error", Command::OK},
        {EditorDialogKind::ReadError, &name, "Error reading file", "Error", Command::OK},
        {EditorDialogKind::WriteError, &name, "Error writing file", "Error", Command::OK},
        {EditorDialogKind::CreateError, &name, "Error creating file", "Error", Command::OK},
        {EditorDialogKind::SaveModify, &name, "has been modified.", "Information", Command::No},
        {EditorDialogKind::SaveUntitled, &name, "Save untitled file?", "Information", Command::Yes},
        {EditorDialogKind::SearchFailed, nullptr, "Search string not found.", "Error", Command::OK},
        {EditorDialogKind::ChangedOnDisk, &name, "has been changed", "Warning", Command::No},
        {EditorDialogKind::ChangedOnDisk, &name, "program. Save anyway?", "Warning", Command::Yes},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the snapshot belongs to this case's box.
        shown.clear();
        program->command(c.answer);
        EXPECT_EQ(editorDialogCallback(c.kind, c.info), c.answer) << c.message;
        EXPECT_TRUE(wasShown(c.message)) << c.message;
        EXPECT_TRUE(wasShown(c.title)) << c.message;
        // The untitled question is the one kind given a name that does not show it.
        if (c.info != nullptr && c.kind != EditorDialogKind::SaveUntitled) {
            EXPECT_TRUE(wasShown("C:\\DIR\\NOTES.TXT")) << c.message;
        }
    }
    // A kind the callback does not know gives Cancel.
    EXPECT_EQ(editorDialogCallback(42, nullptr), Command::Cancel);
}

TEST_F(EditorPromptsTest, FindDialogExchangesTheRecord) {
    FindDialogRec rec;
    rec.find.set("old");
    rec.options = EditorFlag::BackupFiles | EditorFlag::PromptOnReplace | EditorFlag::WholeWordsOnly;
    // Esc leaves the record as it was.
    program->key(Key::Esc);
    // Only Esc is queued, so the dialog closes with Cancel and the record keeps "old".
    EXPECT_EQ(editorDialogCallback(EditorDialogKind::Find, &rec), Command::Cancel);
    EXPECT_TRUE(wasShown("Text to find"));
    EXPECT_EQ(rec.find.get(), "old");

    // The text typed replaces the selected old one; at most 80 characters fit; Alt-C
    // switches case sensitivity on.
    program->type(std::string(85, 'q'));
    program->key(Key::AltC);
    program->key(Key::Enter);
    // The flags already in the record survive the exchange, and Alt-C adds only CaseSensitive.
    EXPECT_EQ(editorDialogCallback(EditorDialogKind::Find, &rec), Command::OK);
    EXPECT_EQ(rec.find.get(), std::string(80, 'q'));
    EXPECT_EQ(rec.options, EditorFlag::BackupFiles | EditorFlag::PromptOnReplace | EditorFlag::WholeWordsOnly |
                               EditorFlag::CaseSensitive);
}

// Through an editor: Replace asks with the dialog, then the question for each match.
TEST_F(EditorPromptsTest, ReplaceThroughTheDialogs) {
    // The queued input is used in order: the find text, Tab to the replacement line, its text,
    // Alt-R and Enter for the dialog, then one Yes for each of the two matches of "one".
    Editor* ed = makeEditor("one two one");
    program->type("one");
    program->key(Key::Tab);
    program->type("1");
    program->key(Key::AltR);  // Alt-R: replace all
    program->key(Key::Enter);
    program->command(Command::Yes);
    program->command(Command::Yes);
    command(ed, Command::Replace);
    EXPECT_EQ(ed->text(), "1 two 1");
    EXPECT_EQ(findStr, "one");
    EXPECT_EQ(replaceStr, "1");
    // Alt-R sets ReplaceAll. PromptOnReplace and DoReplace are set along with it after the dialog.
    EXPECT_EQ(editorFlags & (EditorFlag::ReplaceAll | EditorFlag::PromptOnReplace | EditorFlag::DoReplace),
              EditorFlag::ReplaceAll | EditorFlag::PromptOnReplace | EditorFlag::DoReplace);
    EXPECT_EQ(program->overruns, 0);
}

// Saving an untitled text asks "Save untitled file?", then shows "Save file as";
// cancelling there cancels the save and the window stays.
TEST_F(EditorPromptsTest, SavingAnUntitledTextAsksForAName) {
    EditWindow* w = openEditor("", true);
    ASSERT_NE(w, nullptr);
    type(w->editor, "text");
    // Yes answers "Save untitled file?", and Esc then cancels the file dialog.
    program->command(Command::Yes);
    program->key(Key::Esc);
    std::vector<std::string> fileDialogRows;
    int asked = 0;
    // The first event request belongs to the question box. The second is the file dialog's first,
    // so that is the screen this hook records.
    program->onGetEvent = [&] {
        ++asked;
        if (asked == 2)
            for (int y = 0; y < screenHeight; ++y) fileDialogRows.push_back(text(y, 0, screenWidth));
    };
    command(w, Command::Close);
    bool titled = false;
    for (const std::string& row : fileDialogRows) titled = titled || row.find("Save file as") != std::string::npos;
    EXPECT_TRUE(titled);
    // After the cancelled save the window is still on the desktop with its text unsaved.
    EXPECT_EQ(w->owner, desktop);
    EXPECT_TRUE(w->editor->modified);

    // Yes, then a name typed into the file dialog: saved and closed.
    program->onGetEvent = nullptr;
    program->command(Command::Yes);
    program->type("SAVED.TXT");
    program->key(Key::Enter);
    command(w, Command::Close);
    EXPECT_EQ(readFile("SAVED.TXT"), "text");
    EXPECT_EQ(desktop->indexOf(w), 0);
}

}  // namespace
}  // namespace ks
