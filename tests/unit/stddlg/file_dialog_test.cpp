#include "stddlg/file_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/memory.h"
#include "stddlg/commands.h"
#include "stddlg/file_collection.h"
#include "stddlg/file_info_pane.h"
#include "stddlg/file_input_line.h"
#include "stddlg/file_list_box.h"
#include "stddlg/path_functions.h"
#include "stddlg_test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

class FileDialogTest : public stddlg_test::StdDlgTest {
protected:
    FileDialog* dlg = nullptr;

    FileDialog* open(const char* wildCard = "*.*") {
        dlg = new FileDialog(wildCard, "Open a File", "~N~ame", FileDialogOption::OpenButton, 100);
        app->insert(dlg);
        return dlg;
    }
    std::vector<std::string> listed() const { return stddlg_test::itemTexts(dlg->fileList); }
    FileInfoPane* pane() const {
        return dynamic_cast<FileInfoPane*>(
            dlg->findFirst([](View* v) { return dynamic_cast<FileInfoPane*>(v) != nullptr; }));
    }
    // The dialog accepts the name typed into its line for the command?
    bool accept(const std::string& typed, uint16_t command = Command::FileOpen) {
        dlg->fileName->setText(typed);
        return dlg->valid(command);
    }
    // file10000.txt, file10001.txt, ... in C:\work.
    void writeNumberedFiles(int count) const {
        for (int i = 0; i < count; ++i)
            stddlg_test::writeFile(box / "work" / ("file" + std::to_string(10000 + i) + ".txt"));
    }

    // The free heap of the demonstration after start-up (its heap gadget's figure).
    static constexpr uint32_t demoFree = 124920;

    // Takes heap in blocks of each size in turn, largest first, while one more block
    // still leaves over `keepFree` bytes free; gives it all back when it goes.
    class HeapFill {
    public:
        static constexpr uint32_t slack = 64;  // what a block may cost beyond its size
        explicit HeapFill(uint32_t keepFree, std::initializer_list<uint32_t> sizes = {16384u, 1024u, 64u}) {
            SoftAllocation soft;
            for (uint32_t size : sizes) {
                while (memAvail() > keepFree + size + slack) {
                    void* b = getMem(size);
                    if (b == nullptr) break;
                    blocks_.push_back(b);
                }
            }
        }
        ~HeapFill() {
            for (void* b : blocks_) freeMem(b);
        }
        HeapFill(const HeapFill&) = delete;
        HeapFill& operator=(const HeapFill&) = delete;

    private:
        std::vector<void*> blocks_;
    };
};

TEST_F(FileDialogTest, ListsFilesThenDirectoriesThenParentLast) {
    stddlg_test::writeFile(box / "work" / "b.txt");
    stddlg_test::writeFile(box / "work" / "A.TXT");
    stddlg_test::writeFile(box / "work" / "c.dat");
    stddlg_test::writeFile(box / "work" / ".hidden");
    fs::create_directories(box / "work" / "zdir");
    fs::create_directories(box / "work" / "adir");
    fs::create_directories(box / "work" / ".git");
    open();
    EXPECT_EQ(listed(), (std::vector<std::string>{"A.TXT", "b.txt", "c.dat", "adir\\", "zdir\\", "..\\"}));
    EXPECT_EQ(toString(dlg->directory), "C:\\work\\");
    // The line shows the pattern; the pane the first entry and the expanded pattern.
    EXPECT_EQ(dlg->fileName->text(), "*.*");
    EXPECT_EQ(std::string(pane()->searchRecord.nameView()), "A.TXT");
    const Point p = pane()->toGlobal(Point(1, 0));
    EXPECT_EQ(text(p.y, p.x, p.x + 11), "C:\\work\\*.*");
    destroy(dlg);

    // At a drive root there is no "..".
    configure(box);
    open();
    EXPECT_EQ(listed(), (std::vector<std::string>{"work\\"}));
}

TEST_F(FileDialogTest, PatternsAndDirectoriesReReadTheListAndKeepTheDialogOpen) {
    stddlg_test::writeFile(box / "work" / "one.txt");
    stddlg_test::writeFile(box / "work" / "two.cpp");
    fs::create_directories(box / "work" / "sub");
    stddlg_test::writeFile(box / "work" / "sub" / "inner.txt");
    stddlg_test::writeFile(box / "work" / "sub" / "inner.cpp");
    open();
    ASSERT_EQ(dlg->fileList->range, 4);
    EXPECT_FALSE(accept("*.TXT"));
    EXPECT_EQ(dlg->wildCard, "*.TXT");
    EXPECT_EQ(listed(), (std::vector<std::string>{"one.txt", "sub\\", "..\\"}));
    EXPECT_EQ(dlg->current, dlg->fileList);
    // A directory name keeps the pattern.
    EXPECT_FALSE(accept("sub"));
    EXPECT_EQ(toString(dlg->directory), "C:\\work\\sub\\");
    EXPECT_EQ(listed(), (std::vector<std::string>{"inner.txt", "..\\"}));
    // ".." climbs back.
    EXPECT_FALSE(accept(".."));
    EXPECT_EQ(toString(dlg->directory), "C:\\work\\");
    // A pattern in a directory that does not exist.
    EXPECT_FALSE(accept("nowhere\\*.c"));
    ASSERT_EQ(app->messages.size(), 1u);
    EXPECT_EQ(app->messages[0], "Error: Invalid drive or directory.");
    EXPECT_EQ(dlg->current, reinterpret_cast<View*>(dlg->fileName));
    EXPECT_EQ(dlg->wildCard, "*.TXT");
}

TEST_F(FileDialogTest, NamesAreCompletedFromThePattern) {
    open("*.txt");
    struct Case {
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {"notes", "C:\\work\\notes.txt"},  // plain name: the pattern's extension
        {"n*", "C:\\work\\n*.txt"},        // wild name: the pattern's extension too
        {"", "C:\\work\\*.txt"},           // nothing: the pattern
        {"  a.b  ", "C:\\work\\a.b"},      // blanks trimmed, full names kept
        {"C:\\x\\y.z", "C:\\x\\y.z"},      // absolute
        {"/x/y.z", "C:\\x\\y.z"},          // "/" works as "\"
    };
    for (const Case& c : cases) {
        dlg->fileName->setText(c.typed);
        EXPECT_EQ(dlg->getFileName(), c.result) << c.typed;
    }
    destroy(dlg);
    open("*.*");
    dlg->fileName->setText("README");
    EXPECT_EQ(dlg->getFileName(), "C:\\work\\README");  // no trailing dot
}

// Blanks, commas, "+" and "=" are ordinary characters of Linux file names; only a
// control character, a drive letter or ":" out of place is refused.
TEST_F(FileDialogTest, LinuxNamesAreChosenAndOnlyTrulyBadOnesRefused) {
    open();
    const struct {
        const char* typed;
        const char* chosen;
    } good[] = {
        {"my notes.txt", "C:\\work\\my notes.txt"},
        {"  my notes.txt  ", "C:\\work\\my notes.txt"},  // the typed line's own blanks go
        {"a,b.txt", "C:\\work\\a,b.txt"},
        {"c++.txt", "C:\\work\\c++.txt"},
        {"x=1.txt", "C:\\work\\x=1.txt"},
        {"semi;colon [1].txt", "C:\\work\\semi;colon [1].txt"},
        {"C:\\work\\new-file.c", "C:\\work\\new-file.c"},
    };
    for (const auto& g : good) {
        app->messages.clear();
        EXPECT_TRUE(accept(g.typed)) << g.typed;
        EXPECT_TRUE(app->messages.empty()) << g.typed;
        uint8_t rec[256];
        dlg->getData(rec);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), rec[0]), g.chosen);
    }
    for (const char* bad : {"tab\there.txt", "bell\x07.txt", "del\x7F.txt", "a:b.txt", "sub\\C:x.txt"}) {
        app->messages.clear();
        EXPECT_FALSE(accept(bad)) << bad;
        ASSERT_EQ(app->messages.size(), 1u) << bad;
        EXPECT_EQ(app->messages[0], "Error: Invalid file name.");
    }
    // Cancel and Clear are always accepted.
    EXPECT_TRUE(accept("bad\x01name.txt", Command::Cancel));
    EXPECT_TRUE(accept("bad\x01name.txt", Command::FileClear));
}

// In a folder whose full name is long, a name that would reach past 255 characters is
// refused with the name shortened for the box; it is never cut into another file's name.
// ("C:\work\fff...\ab" is exactly 255 characters.) A pattern names no file: only its
// folder has to fit.
TEST_F(FileDialogTest, ANameThatDoesNotFitIsRefusedNeverCut) {
    const std::string folder(244, 'f');
    fs::create_directories(box / "work" / folder);
    stddlg_test::writeFile(box / "work" / folder / "ab");
    ASSERT_EQ(platform::dos::changeDirectory("C:\\work\\" + folder), 0);
    open();
    app->messages.clear();
    EXPECT_FALSE(accept("*.*", Command::FileInit));
    EXPECT_TRUE(app->messages.empty());
    EXPECT_EQ(listed(), (std::vector<std::string>{"ab", "..\\"}));
    EXPECT_FALSE(accept("abcdefghij.txt"));
    ASSERT_EQ(app->messages.size(), 1u);
    const std::string& m = app->messages[0];
    EXPECT_EQ(m.substr(0, 26), "Error: Path too long: C:\\w");
    EXPECT_NE(m.find("..."), std::string::npos);
    EXPECT_EQ(m.substr(m.size() - 15), "\\abcdefghij.txt");
    EXPECT_LE(m.size(), std::string("Error: Path too long: ").size() + 60);
    // A name that fits is taken as it is; the record never holds a cut name.
    EXPECT_TRUE(accept("ab"));
    uint8_t rec[256];
    dlg->fileName->setText("abcdefghij.txt");
    dlg->getData(rec);
    EXPECT_EQ(rec[0], 0);
}

TEST_F(FileDialogTest, InfoPaneShowsSizeDateAndTwelveHourTime) {
    stddlg_test::writeFile(box / "work" / "late.txt", "hello");
    stddlg_test::writeFile(box / "work" / "early.txt", std::string(1234, 'x'));
    fs::create_directories(box / "work" / "folder");
    stddlg_test::stamp(box / "work" / "late.txt", 2024, 3, 5, 13, 5);
    stddlg_test::stamp(box / "work" / "early.txt", 1999, 12, 31, 0, 30);
    stddlg_test::stamp(box / "work" / "folder", 2021, 7, 14, 12, 0);
    open();
    ASSERT_EQ(listed(), (std::vector<std::string>{"early.txt", "late.txt", "folder\\", "..\\"}));
    FileInfoPane* p = pane();
    EXPECT_EQ(FileInfoPane::infoLine(p->searchRecord), " early.txt    1234      Dec 31, 1999  12:30am");
    dlg->fileList->select();
    dlg->fileList->focusItem(1);
    EXPECT_EQ(FileInfoPane::infoLine(p->searchRecord), " late.txt     5         Mar  5, 2024   1:05pm");
    const Point at = p->toGlobal(Point(0, 1));
    EXPECT_EQ(text(at.y, at.x, at.x + 45), " late.txt     5         Mar  5, 2024   1:05pm");
    dlg->fileList->focusItem(2);
    EXPECT_EQ(FileInfoPane::infoLine(p->searchRecord), " folder       Directory Jul 14, 2021  12:00pm");
    // The made-up parent of a directory without a real ".." is dated 1 January 1980.
    SearchRecord parent;
    parent.attr = 0x10;
    parent.time = 0x00210000;
    parent.setName("..");
    EXPECT_EQ(FileInfoPane::infoLine(parent), " ..           Directory Jan  1, 1980  12:00am");
    // The line follows the list while it is not selected.
    EXPECT_EQ(dlg->fileName->text(), "folder\\*.*");
}

// A pattern that finds nothing empties the list; the pane then shows the new pattern and
// no entry instead of the previous ones.
TEST_F(FileDialogTest, InfoPaneShowsThePatternAndNoEntryWhenNothingIsFound) {
    // At a drive root without subdirectories there is no ".." or folder to focus.
    configure(box);
    fs::remove(box / "work");
    stddlg_test::writeFile(box / "a.txt", "abc");
    open();
    FileInfoPane* p = pane();
    const Point at = p->toGlobal(Point(0, 0));
    ASSERT_EQ(text(at.y + 1, at.x, at.x + 8), " a.txt  ");
    EXPECT_FALSE(accept("*.xyz"));
    EXPECT_EQ(dlg->fileList->range, 0);
    EXPECT_EQ(text(at.y, at.x, at.x + 47), " C:\\*.xyz" + std::string(47 - 9, ' '));
    EXPECT_EQ(text(at.y + 1, at.x, at.x + 47), std::string(47, ' '));
    EXPECT_EQ(p->searchRecord.name[0], 0);
    EXPECT_EQ(dlg->fileName->text(), "*.xyz");  // the typed pattern stays in the line
    // A pattern that finds something again shows that entry.
    EXPECT_FALSE(accept("*.txt"));
    EXPECT_EQ(text(at.y + 1, at.x, at.x + 8), " a.txt  ");
}

// Sizes of 1 GB and more: whole bytes while they fit the nine columns, then the
// nearest whole number of K, M, G or T (of 1024).
TEST_F(FileDialogTest, LargeSizesFitTheirColumnWithAUnit) {
    struct Case {
        uint64_t size;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0"},
        {999'999'999, "999999999"},
        {1'000'000'000, "976563K"},
        {3'000'000'000, "2929688K"},  // 2929687.5 K rounds up
        {5ull << 30, "5242880K"},     // over 4 GB
        {99'999'999ull * 1024 + 511, "99999999K"},
        {99'999'999ull * 1024 + 512, "97656M"},  // would round to 100000000K
        {100ull << 30, "102400M"},
        {200'000'000ull << 20, "195313G"},
        {(1ull << 63) - 1, "8388608T"},
        {UINT64_MAX, "16777216T"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileInfoPane::sizeText(c.size), c.shown) << c.size;

    // Real (sparse) files of those sizes, as listed and shown in the pane.
    for (const auto& [name, size] : {std::pair{"big.dat", 3'000'000'000ull}, std::pair{"huge.dat", 5ull << 30}}) {
        stddlg_test::writeFile(box / "work" / name);
        fs::resize_file(box / "work" / name, size);
    }
    open();
    ASSERT_EQ(listed(), (std::vector<std::string>{"big.dat", "huge.dat", "..\\"}));
    EXPECT_EQ(pane()->searchRecord.size, 3'000'000'000ull);
    const Point at = pane()->toGlobal(Point(0, 1));
    EXPECT_EQ(text(at.y, at.x, at.x + 24), " big.dat      2929688K  ");
    dlg->fileList->select();
    dlg->fileList->focusItem(1);
    EXPECT_EQ(text(at.y, at.x, at.x + 24), " huge.dat     5242880K  ");
}

TEST_F(FileDialogTest, IncrementalSearchAmongFilesOrWithShiftAmongDirectories) {
    for (const char* n : {"alpha.txt", "beta.txt", "Bravo.txt", "delta.c"}) stddlg_test::writeFile(box / "work" / n);
    fs::create_directories(box / "work" / "bin");
    open();
    FileListBox* list = dlg->fileList;
    list->focus();
    ASSERT_EQ(listed(), (std::vector<std::string>{"alpha.txt", "beta.txt", "Bravo.txt", "delta.c", "bin\\", "..\\"}));
    stddlg_test::StdDlgTest::sendKey(list, 'b');
    EXPECT_EQ(list->focused, 1);
    EXPECT_EQ(list->searchPos, 1);
    stddlg_test::StdDlgTest::sendKey(list, 'r');
    EXPECT_EQ(list->focused, 2);
    EXPECT_EQ(list->searchPos, 2);
    // A character that matches nothing leaves the search where it was.
    stddlg_test::StdDlgTest::sendKey(list, 'x');
    EXPECT_EQ(list->focused, 2);
    EXPECT_EQ(list->searchPos, 2);
    // Backspace searches again for what is left: the first name with "b".
    stddlg_test::StdDlgTest::sendKey(list, Key::Backspace);
    EXPECT_EQ(list->searchPos, 1);
    EXPECT_EQ(list->focused, 1);
    // "." jumps to the extension of the focused name.
    stddlg_test::StdDlgTest::sendKey(list, '.');
    EXPECT_EQ(list->searchPos, 5);
    EXPECT_EQ(list->focused, 1);
    // A cursor key moves the focus and ends the search.
    stddlg_test::StdDlgTest::sendKey(list, Key::Up);
    EXPECT_EQ(list->searchPos, 0);
    // With Shift held when the search starts, only directories are searched.
    platform::keyboard::setShiftState(0x01);
    stddlg_test::StdDlgTest::sendKey(list, 'B');
    platform::keyboard::setShiftState(0);
    EXPECT_EQ(list->getText(list->focused, 255), "bin\\");
    // A digit that matches nothing passes on.
    stddlg_test::StdDlgTest::sendKey(list, Key::Up);
    Event e = Event::key('7');
    list->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
}

TEST_F(FileDialogTest, UnusualNamesAreListedAndShownCleanly) {
    const std::string longName = std::string(96, 'n') + ".txt";
    stddlg_test::writeFile(box / "work" / "with blank.txt");
    stddlg_test::writeFile(box / "work" / "caf\xC3\xA9.txt");
    stddlg_test::writeFile(box / "work" / longName);
    fs::create_directories(box / "work" / "locked");
    stddlg_test::writeFile(box / "work" / "locked" / "inside.txt");
    fs::permissions(box / "work" / "locked", fs::perms::none);
    open();
    const auto names = listed();
    EXPECT_EQ(names.size(), 5u);
    EXPECT_NE(std::find(names.begin(), names.end(), longName), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "with blank.txt"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "caf\x82.txt"), names.end());
    for (int16_t i = 0; i < dlg->fileList->range; ++i) dlg->fileList->focusItem(i);
    dlg->fileList->focusItem(static_cast<int16_t>(std::find(names.begin(), names.end(), longName) - names.begin()));
    EXPECT_EQ(FileInfoPane::infoLine(pane()->searchRecord).substr(0, 16), " " + std::string(12, 'n') + " 0 ");
    // A name with a blank is listed and can be chosen.
    app->messages.clear();
    EXPECT_TRUE(accept("with blank.txt"));
    EXPECT_TRUE(app->messages.empty());
    // An unreadable directory: entering it either lists what can be read or only "..".
    EXPECT_FALSE(accept("locked"));
    EXPECT_EQ(toString(dlg->directory), "C:\\work\\locked\\");
    EXPECT_GE(dlg->fileList->range, 1);
    EXPECT_EQ(dlg->fileList->getText(static_cast<int16_t>(dlg->fileList->range - 1), 255), "..\\");
    fs::permissions(box / "work" / "locked", fs::perms::owner_all);
}

TEST_F(FileDialogTest, ThreeThousandFilesAreListedOrReportedWithWhatWasRead) {
    writeNumberedFiles(3000);
    const uint32_t before = memAvail();
    open();
    const uint32_t used = before - memAvail();
    EXPECT_EQ(dlg->fileList->range, 3001);
    EXPECT_TRUE(app->messages.empty());
    EXPECT_EQ(dlg->fileList->getText(0, 255), "file10000.txt");
    EXPECT_EQ(dlg->fileList->getText(2999, 255), "file12999.txt");
    RecordProperty("heapBytesFor3000Files", static_cast<int>(used));
    destroy(dlg);
    dlg = nullptr;

    // With the heap nearly used up, reading stops, says so, and shows what it read.
    const HeapFill heap(60000 - 16384 - HeapFill::slack, {16384u});  // 16 KB blocks while over 60,000 bytes are free
    // Opening as the program does (built, then given its record) reads the directory
    // three times but says so once.
    open();
    uint8_t rec[256] = {3, '*', '.', '*'};
    dlg->setData(rec);
    ASSERT_EQ(app->messages.size(), 1u);
    EXPECT_EQ(app->messages[0], "Warning: Too many files.");
    EXPECT_GT(dlg->fileList->range, 0);
    EXPECT_LT(dlg->fileList->range, 3000);
    EXPECT_EQ(dlg->fileList->getText(0, 255), "file10000.txt");
    // The user asking for the folder again is told again.
    EXPECT_FALSE(accept("*.*"));
    EXPECT_EQ(app->messages.size(), 2u);
    destroy(dlg);
    dlg = nullptr;
}

// The demonstration runs with a 128 KB heap, of which demoFree bytes are free after
// start-up (its heap gadget's figure). With that much left, a directory of 3000 files
// does not fit: reading stops with "Too many files." and shows the first entries.
TEST_F(FileDialogTest, AtTheDemonstrationsFreeHeapThreeThousandFilesDoNotAllFit) {
    writeNumberedFiles(3000);
    const HeapFill heap(demoFree);
    ASSERT_LE(memAvail(), demoFree + 200);
    open();
    const int read = dlg->fileList->range;
    RecordProperty("entriesReadWithDemoHeap", read);
    ASSERT_EQ(app->messages.size(), 1u);
    EXPECT_EQ(app->messages[0], "Warning: Too many files.");
    EXPECT_GE(read, 2000);  // a directory of 2000 files still fits
    EXPECT_LT(read, 3000);
    destroy(dlg);
    dlg = nullptr;
}

// Running the dialog hands it its record, which reads the directory twice more (the
// list's own data and the wild name). Each reading has the whole heap: a directory that
// fits once still fits, instead of shrinking to what the previous copy leaves free.
TEST_F(FileDialogTest, ReadingAgainAtTheDemonstrationsFreeHeapKeepsEveryEntry) {
    writeNumberedFiles(2000);
    const HeapFill heap(demoFree);
    ASSERT_LE(memAvail(), demoFree + 200);
    open();
    ASSERT_EQ(dlg->fileList->range, 2001);
    uint8_t rec[256] = {3, '*', '.', '*'};
    dlg->setData(rec);
    dlg->setData(rec);
    EXPECT_TRUE(app->messages.empty());
    EXPECT_EQ(dlg->fileList->range, 2001);
    EXPECT_EQ(dlg->fileList->getText(1999, 255), "file11999.txt");
    destroy(dlg);
    dlg = nullptr;
}

TEST_F(FileDialogTest, WildDataRecordRereadsForThePattern) {
    stddlg_test::writeFile(box / "work" / "x.cpp");
    stddlg_test::writeFile(box / "work" / "y.txt");
    open();
    uint8_t rec[256] = {5, '*', '.', 'c', 'p', 'p'};
    ASSERT_EQ(dlg->dataSize(), 256);
    dlg->setData(rec);
    EXPECT_EQ(dlg->wildCard, "*.cpp");
    EXPECT_EQ(listed(), (std::vector<std::string>{"x.cpp", "..\\"}));
    EXPECT_EQ(dlg->current, reinterpret_cast<View*>(dlg->fileName));
}

int criticalCalls = 0;
int cancelCritical(int, int) {
    ++criticalCalls;
    return 1;  // cancel
}

TEST_F(FileDialogTest, DrivesWithoutDiskAreReportedNotRead) {
    open();
    criticalCalls = 0;
    const auto previous = platform::dos::setCriticalErrorHook(cancelCritical);
    // A bare drive is tested without touching it; a folder on it raises the critical
    // error once, which is cancelled; both end in the same message.
    EXPECT_FALSE(accept("A:*.*"));
    EXPECT_EQ(criticalCalls, 0);
    EXPECT_FALSE(accept("B:\\games\\*.*"));
    EXPECT_EQ(criticalCalls, 1);
    platform::dos::setCriticalErrorHook(previous);
    ASSERT_EQ(app->messages.size(), 2u);
    EXPECT_EQ(app->messages[1], "Error: Invalid drive or directory.");
    EXPECT_EQ(toString(dlg->directory), "C:\\work\\");
    EXPECT_FALSE(driveValid('A'));
    EXPECT_TRUE(driveValid('c'));
    EXPECT_EQ(platform::dos::currentDrive(), 2);
}

TEST_F(FileDialogTest, RunsModallyUntilAValidNameIsChosen) {
    stddlg_test::writeFile(box / "work" / "pick.txt");
    stddlg_test::writeFile(box / "work" / "other.c");
    open();
    app->remove(dlg);
    // Enter on a pattern re-reads and moves to the list, which puts the focused name
    // into the line; Enter again chooses it.
    app->key(Key::CtrlY);  // Ctrl+Y empties the line
    app->type("*.txt");
    app->key(Key::Enter);
    app->type("p");
    app->key(Key::Enter);
    const uint16_t result = app->runModal(dlg);
    EXPECT_EQ(result, Command::FileOpen);
    EXPECT_EQ(app->overruns, 0);
    EXPECT_EQ(dlg->wildCard, "*.txt");
    EXPECT_EQ(dlg->fileName->text(), "pick.txt");
    uint8_t rec[256];
    dlg->getData(rec);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), rec[0]), "C:\\work\\pick.txt");
    // The history remembers what the line held when the button was pressed.
    EXPECT_EQ(historyItem(100, 0), "pick.txt");
    destroy(dlg);
    dlg = nullptr;
}

}  // namespace
}  // namespace ks
