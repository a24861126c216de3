#include "stddlg/change_dir_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/input_line.h"
#include "stddlg/commands.h"
#include "stddlg/directory_tree.h"
#include "stddlg_test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;

// Tree characters as written in the expectations.
std::string tree(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        switch (s[i]) {
            case 'L': out += '\xC0'; break;  // corner
            case '-': out += '\xC4'; break;  // horizontal
            case 'T': out += '\xC2'; break;  // tee down
            case '+': out += '\xC3'; break;  // tee right
            default: out += s[i];
        }
    }
    return out;
}

class ChangeDirTest : public stddlg_test::StdDlgTest {
protected:
    ChangeDirDialog* dlg = nullptr;

    ChangeDirDialog* open() {
        dlg = makeChangeDirDialog();
        app->insert(dlg);
        return dlg;
    }
    std::vector<std::string> lines() const { return stddlg_test::itemTexts(dlg->dirList); }
    void command(uint16_t c) {
        Event e = Event::command(c);
        dlg->handleEvent(e);
    }
};

TEST_F(ChangeDirTest, TreeOfANestedDirectoryWithItsSubdirectories) {
    fs::create_directories(box / "work" / "alpha");
    fs::create_directories(box / "work" / "beta");
    fs::create_directories(box / "work" / ".hidden");
    open();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Drives", tree("L-TC:\\"), tree("  L-Twork"), tree("    LT-alpha"),
                                                 tree("     L-beta")}));
    EXPECT_EQ(dlg->dirList->cur, 2);
    EXPECT_EQ(dlg->dirList->focused, 2);
    EXPECT_EQ(dlg->dirInput->text(), "C:\\work");
    EXPECT_TRUE(dlg->dirList->isSelected(2));
    EXPECT_EQ(toString(dlg->dirList->entries()->entry(3)->path), "C:\\work\\alpha");

    // One subdirectory reads as a last child; none ends the path line in horizontals.
    dlg->dirList->newDirectory("C:\\work\\alpha");
    EXPECT_EQ(lines().back(), tree("    L--alpha"));
    fs::create_directories(box / "work" / "alpha" / "only");
    dlg->dirList->newDirectory("C:\\work\\alpha\\");
    EXPECT_EQ(lines().back(), tree("      L--only"));
    EXPECT_EQ(dlg->dirList->cur, 3);
}

TEST_F(ChangeDirTest, RootAndDriveList) {
    fs::create_directories(box / "work" / "x");
    configure(box);
    open();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Drives", tree("L-TC:\\"), tree("  L--work")}));
    EXPECT_EQ(dlg->dirList->cur, 1);
    EXPECT_EQ(dlg->dirInput->text(), "C:\\");

    // "Drives" and Chdir list the drives: A and B always, then the mapped ones.
    dlg->dirList->focusItem(0);
    command(Command::ChangeDir);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Drives", tree("LT-A"), tree(" +-B"), tree(" L-C")}));
    EXPECT_EQ(dlg->dirList->cur, 3);
    EXPECT_EQ(dlg->dirInput->text(), "Drives");
    EXPECT_EQ(dlg->current, reinterpret_cast<View*>(dlg->dirList));
    // A drive that is not ready is refused and nothing changes.
    dlg->dirList->focusItem(1);
    Event e = Event::command(Command::ChangeDir);
    dlg->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::CommandEvent);
    EXPECT_EQ(dlg->dirList->range, 4);
    // A ready drive goes to its root.
    dlg->dirList->focusItem(3);
    command(Command::ChangeDir);
    EXPECT_EQ(lines()[1], tree("L-TC:\\"));
}

TEST_F(ChangeDirTest, RevertReturnsToTheCurrentDirectoryWithoutChangingIt) {
    fs::create_directories(box / "work" / "sub");
    open();
    dlg->dirList->focusItem(1);  // the root line
    command(Command::ChangeDir);
    EXPECT_EQ(dlg->dirInput->text(), "C:\\");
    EXPECT_EQ(dos::currentDirectory(), "C:\\work");
    command(Command::Revert);
    EXPECT_EQ(dlg->dirInput->text(), "C:\\work");
    EXPECT_EQ(dlg->dirList->dir, "C:\\work");
    EXPECT_EQ(dlg->dirList->cur, 2);
    EXPECT_EQ(dos::currentDirectory(), "C:\\work");
    // Cancel changes nothing either.
    EXPECT_TRUE(dlg->valid(Command::Cancel));
    EXPECT_EQ(dos::currentDirectory(), "C:\\work");
}

TEST_F(ChangeDirTest, OkChangesDirectoryOrSaysInvalid) {
    fs::create_directories(box / "work" / "sub");
    open();
    dlg->dirInput->setText("nowhere");
    EXPECT_FALSE(dlg->valid(Command::OK));
    ASSERT_EQ(app->messages.size(), 1u);
    EXPECT_EQ(app->messages[0], "Error: Invalid directory.");
    EXPECT_EQ(dos::currentDirectory(), "C:\\work");
    dlg->dirInput->setText("sub\\");
    EXPECT_TRUE(dlg->valid(Command::OK));
    EXPECT_EQ(dos::currentDirectory(), "C:\\work\\sub");
    // A drive that is not ready is refused too, without changing anything.
    dlg->dirInput->setText("Q:\\");
    EXPECT_FALSE(dlg->valid(Command::OK));
    EXPECT_EQ(dos::currentDirectory(), "C:\\work\\sub");
}

// A directory name that reaches past 255 characters is refused, never cut: the cut name
// would be "abcdef", another directory that exists.
TEST_F(ChangeDirTest, ADirectoryThatDoesNotFitIsRefusedNeverCut) {
    const std::string folder(240, 'f');
    fs::create_directories(box / "work" / folder / "abcdef");
    ASSERT_EQ(dos::changeDirectory("C:\\work\\" + folder), 0);
    open();
    dlg->dirInput->setText("abcdefghij");
    EXPECT_FALSE(dlg->valid(Command::OK));
    ASSERT_EQ(app->messages.size(), 1u);
    EXPECT_EQ(app->messages[0].substr(0, 22), "Error: Path too long: ");
    EXPECT_EQ(app->messages[0].substr(app->messages[0].size() - 11), "\\abcdefghij");
    EXPECT_EQ(dos::currentDirectory(), "C:\\work\\" + folder);
}

TEST_F(ChangeDirTest, RunsModallyAndChdirButtonIsDefaultInTheTree) {
    fs::create_directories(box / "work" / "deep");
    open();
    app->remove(dlg);
    // Into the tree (Tab from the line), down to "deep", Enter presses Chdir (the
    // default while the tree is focused), then OK through its hot key.
    app->key(Key::Tab);
    app->key(Key::Down);
    app->key(Key::Enter);
    app->key(Key::AltK);
    const uint16_t result = app->runModal(dlg);
    EXPECT_EQ(result, Command::OK);
    EXPECT_EQ(app->overruns, 0);
    EXPECT_EQ(dos::currentDirectory(), "C:\\work\\deep");
    EXPECT_EQ(historyItem(101, 0), "C:\\work\\deep");
    destroy(dlg);
    dlg = nullptr;
}

}  // namespace
}  // namespace ks
