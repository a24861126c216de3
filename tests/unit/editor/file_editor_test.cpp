// File editor and edit window: loading with the file's own line ends, saving byte for
// byte with the backup, the failures, closing with unsaved changes, the indicator, the
// clipboard window, memos and the stream forms.
#include "editor/file_editor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "editor/memo.h"
#include "editor/position_indicator.h"
#include "editor/shell_commands.h"
#include "editor_test_support.h"
#include "foundation/memory_stream.h"
#include "support/pipe_release.h"
#include "views/frame.h"
#include "views/scroll_bar.h"

namespace ks {
namespace {

using editor_test::EditorTest;

class FileEditorTest : public EditorTest {
protected:
    EditWindow* open(const std::string& name) { return openEditor(name.empty() ? "" : dosFile(name), true); }
    int windowCount() const {
        int n = 0;
        desktop->forEach([&](View* v) {
            if (dynamic_cast<EditWindow*>(v) != nullptr) ++n;
        });
        return n;
    }
};

// A CR LF file and an LF file are saved exactly as they were except for the edit.
TEST_F(FileEditorTest, SavesCrLfAndLfFilesByteForByte) {
    struct Case {
        const char* name;
        std::string before;
        bool lf;
        std::string after;
    };
    const Case cases[] = {
        {"DOS.TXT", "line one\r\nline two\r\n", false, "line one!\r\n\r\nline two\r\n"},
        {"unix.txt", "line one\nline two\n", true, "line one!\n\nline two\n"},
        {"mixed.txt", "line one\nline two\r\n", true, "line one!\n\nline two\r\n"},
        {"oneline.txt", "line one", false, "line one!\r\n"},
    };
    for (const Case& c : cases) {
        writeFile(c.name, c.before);
        EditWindow* w = open(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        FileEditor* ed = w->editor;
        EXPECT_EQ(ed->lfLineEnds, c.lf) << c.name;
        EXPECT_FALSE(ed->modified);
        command(ed, Command::LineEnd);
        type(ed, "!");
        command(ed, Command::NewLine);
        EXPECT_TRUE(command(ed, ShellCommand::Save)) << c.name;
        EXPECT_FALSE(ed->modified) << c.name;
        EXPECT_EQ(readFile(c.name), c.after) << c.name;
        EXPECT_EQ(dialogs.calls.size(), 0u) << c.name;
        w->close();
    }
}

TEST_F(FileEditorTest, BackupKeepsThePreviousContents) {
    writeFile("NOTES.TXT", "old\r\n");
    writeFile("NOTES", "plain old");
    for (const char* name : {"NOTES.TXT", "NOTES"}) {
        EditWindow* w = open(name);
        ASSERT_NE(w, nullptr);
        type(w->editor, "new ");
        EXPECT_TRUE(w->editor->save());
        EXPECT_EQ(readFile("NOTES.BAK"), std::string(name) == "NOTES" ? "plain old" : "old\r\n") << name;
        w->close();
    }
    EXPECT_EQ(readFile("NOTES.TXT"), "new old\r\n");
    EXPECT_EQ(readFile("NOTES"), "new plain old");

    // Without BackupFiles no backup is made.
    editorFlags = 0;
    writeFile("OTHER.TXT", "x");
    EditWindow* w = open("OTHER.TXT");
    type(w->editor, "y");
    EXPECT_TRUE(w->editor->save());
    EXPECT_FALSE(std::filesystem::exists(hostFile("OTHER.BAK")));
    EXPECT_EQ(backupName("C:\\DIR\\A.B.TXT"), "C:\\DIR\\A.B.BAK");
}

// A file that already has the backup's name is saved without being its own backup
// (which would have lost it).
TEST_F(FileEditorTest, SavingABakFileKeepsIt) {
    writeFile("X.BAK", "before");
    EditWindow* w = open("X.BAK");
    type(w->editor, "now ");
    EXPECT_TRUE(w->editor->save());
    EXPECT_EQ(readFile("X.BAK"), "now before");
}

TEST_F(FileEditorTest, SaveKeepsThePermissionBits) {
    writeFile("MODE.TXT", "m");
    ::chmod(hostFile("MODE.TXT").c_str(), 0640);
    EditWindow* w = open("MODE.TXT");
    type(w->editor, "x");
    EXPECT_TRUE(w->editor->save());
    struct stat st {};
    ASSERT_EQ(::stat(hostFile("MODE.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileEditorTest, BufferSizeFollowsTheFile) {
    writeFile("EXACT.TXT", std::string(4096, 'x'));
    writeFile("BIG.TXT", std::string(61441, 'y'));
    EditWindow* exact = open("EXACT.TXT");
    EditWindow* big = open("BIG.TXT");
    ASSERT_NE(exact, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(exact->editor->bufSize, 4096);
    EXPECT_EQ(exact->editor->gapLen, 0);
    EXPECT_EQ(big->editor->bufSize, 65520);
    EXPECT_EQ(big->editor->bufLen, 61441);
}

// A file over 65520 bytes is refused with the out-of-memory report and gives no
// window; a missing file with the read error and its full name.
TEST_F(FileEditorTest, FilesThatCannotBeEditedGiveNoWindow) {
    writeFile("HUGE.TXT", std::string(70000, 'z'));
    EXPECT_EQ(open("HUGE.TXT"), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, EditorDialogKind::OutOfMemory);

    EXPECT_EQ(open("MISSING.TXT"), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].kind, EditorDialogKind::ReadError);
    EXPECT_EQ(dialogs.calls[1].name, "C:\\MISSING.TXT");

    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(open("folder"), nullptr);
    EXPECT_EQ(dialogs.calls.back().kind, EditorDialogKind::ReadError);
    EXPECT_EQ(windowCount(), 0);
}

// Only regular files are edited: a named pipe (which would wait for a writer), a
// socket or a device is refused at once with the read error, and no window opens.
TEST_F(FileEditorTest, PipesSocketsAndDevicesAreRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(hostFile("pipe").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = hostFile("sock");
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    platform::dos::resetDos();
    ASSERT_TRUE(platform::dos::configureDrives("C=" + dir.string() + ";D=/dev", dir.string(), ""));

    for (const std::string name : {"C:\\pipe", "C:\\sock", "D:\\null"}) {
        dialogs.calls.clear();
        test::PipeRelease release(hostFile("pipe"));
        EXPECT_EQ(openEditor(name, true), nullptr) << name;
        EXPECT_FALSE(release.fired()) << name << ": the editor waited on it";
        ASSERT_EQ(dialogs.calls.size(), 1u) << name;
        EXPECT_EQ(dialogs.calls[0].kind, EditorDialogKind::ReadError) << name;
        EXPECT_EQ(dialogs.calls[0].name, name);
    }
    EXPECT_EQ(windowCount(), 0);
    // The program goes on: a regular file beside them opens.
    writeFile("plain.txt", "text\n");
    EditWindow* w = open("plain.txt");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->editor->text(), "text\n");
    ::close(sock);
}

TEST_F(FileEditorTest, ANameIsExpandedToAFullPath) {
    std::filesystem::create_directory(dir / "sub");
    writeFile("sub/a.txt", "a");
    platform::dos::changeDirectory("C:\\sub");
    EditWindow* w = openEditor("./../sub/a.txt", true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->editor->fileName, "C:\\sub\\a.txt");
    EXPECT_EQ(w->getTitle(80), "C:\\sub\\a.txt");
}

// A name that reaches past 255 characters opens no window and is never cut into the
// name of another file, whether it is opened or given by Save as. ("C:\fff...\ab" is
// exactly 255 characters: cut, the long name would be that file.)
TEST_F(FileEditorTest, ANameThatDoesNotFitIsRefusedNeverCut) {
    const std::string folder(249, 'f');
    std::filesystem::create_directory(dir / folder);
    writeFile(folder + "/ab", "unrelated");
    ASSERT_EQ(platform::dos::changeDirectory("C:\\" + folder), 0);
    const std::string full = "C:\\" + folder + "\\abcdefghij.txt";
    EXPECT_EQ(openEditor("abcdefghij.txt", true), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, EditorDialogKind::PathTooLong);
    EXPECT_EQ(dialogs.calls[0].name, full);
    EXPECT_EQ(windowCount(), 0);

    dialogs.calls.clear();
    EditWindow* w = open("");
    ASSERT_NE(w, nullptr);
    type(w->editor, "text");
    dialogs.answers = {Command::OK};
    dialogs.saveAsName = "abcdefghij.txt";
    EXPECT_FALSE(w->editor->saveAs());
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].kind, EditorDialogKind::PathTooLong);
    EXPECT_EQ(w->editor->fileName, "");
    EXPECT_TRUE(w->editor->modified);
    EXPECT_EQ(readFile(folder + "/ab"), "unrelated");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / folder), std::filesystem::directory_iterator()),
              1);
}

// A failed save reports the file, keeps the text modified and leaves the old file.
TEST_F(FileEditorTest, FailedSavesReportAndKeepTheOldFile) {
    writeFile("KEEP.TXT", "old");
    EditWindow* w = open("KEEP.TXT");
    type(w->editor, "new ");
    // The file's folder disappears behind the editor's back: nothing can be created.
    w->editor->fileName = "C:\\gone\\KEEP.TXT";
    EXPECT_FALSE(w->editor->save());
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, EditorDialogKind::CreateError);
    EXPECT_EQ(dialogs.calls[0].name, "C:\\gone\\KEEP.TXT");
    EXPECT_TRUE(w->editor->modified);
    EXPECT_EQ(readFile("KEEP.TXT"), "old");
}

// A file changed by another program since the editor read it is saved over only when the
// user says Yes; one deleted meanwhile is simply written again.
TEST_F(FileEditorTest, AFileChangedOnDiskIsSavedOverOnlyOnYes) {
    writeFile("SHARED.TXT", "mine");
    EditWindow* w = open("SHARED.TXT");
    ASSERT_NE(w, nullptr);
    type(w->editor, "1");
    writeFile("SHARED.TXT", "theirs");
    dialogs.answers = {Command::No};
    EXPECT_FALSE(w->editor->save());
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, EditorDialogKind::ChangedOnDisk);
    EXPECT_EQ(dialogs.calls[0].name, "C:\\SHARED.TXT");
    EXPECT_TRUE(w->editor->modified);
    EXPECT_EQ(readFile("SHARED.TXT"), "theirs");
    dialogs.answers = {Command::Yes};
    EXPECT_TRUE(w->editor->save());
    EXPECT_EQ(readFile("SHARED.TXT"), "1mine");
    EXPECT_FALSE(w->editor->modified);

    // After its own save the editor knows the file again.
    dialogs.calls.clear();
    type(w->editor, "2");
    EXPECT_TRUE(w->editor->save());
    EXPECT_EQ(dialogs.count(EditorDialogKind::ChangedOnDisk), 0);
    EXPECT_EQ(readFile("SHARED.TXT"), "12mine");

    // The same size and a time a nanosecond later is a change too; a bare editor (the
    // default hook) writes nothing.
    struct stat st {};
    ASSERT_EQ(::stat(hostFile("SHARED.TXT").c_str(), &st), 0);
    writeFile("SHARED.TXT", "OTHERS");
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    if (times[1].tv_nsec == 0) ++times[1].tv_sec;
    ASSERT_EQ(::utimensat(AT_FDCWD, hostFile("SHARED.TXT").c_str(), times, 0), 0);
    type(w->editor, "3");
    const EditorDialogFunc recording = editorDialog;
    editorDialog = &defEditorDialog;
    EXPECT_FALSE(w->editor->save());
    editorDialog = recording;
    EXPECT_EQ(readFile("SHARED.TXT"), "OTHERS");
    EXPECT_TRUE(w->editor->modified);

    // Deleted meanwhile: written again without a question.
    std::filesystem::remove(hostFile("SHARED.TXT"));
    dialogs.calls.clear();
    EXPECT_TRUE(w->editor->save());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(readFile("SHARED.TXT"), "123mine");
}

TEST_F(FileEditorTest, SaveAsAsksForANameAndRetitlesTheWindow) {
    EditWindow* w = open("");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getTitle(80), "Untitled");
    EXPECT_NE(text(1, 0, 80).find(" Untitled "), std::string::npos);
    type(w->editor, "text");
    dialogs.answers = {Command::OK};
    dialogs.saveAsName = "named.txt";
    EXPECT_TRUE(command(w->editor, ShellCommand::Save));
    EXPECT_EQ(dialogs.calls[0].kind, EditorDialogKind::SaveAs);
    EXPECT_EQ(dialogs.calls[0].name, "");
    EXPECT_EQ(w->editor->fileName, "C:\\named.txt");
    EXPECT_EQ(readFile("named.txt"), "text");
    EXPECT_NE(text(1, 0, 80).find(" C:\\named.txt "), std::string::npos);

    // Cancelling the name keeps everything as it was.
    type(w->editor, "!");
    EXPECT_TRUE(command(w->editor, ShellCommand::SaveAs));
    EXPECT_EQ(w->editor->fileName, "C:\\named.txt");
    EXPECT_TRUE(w->editor->modified);
}

// Closing asks about unsaved changes: Yes saves, No discards, Cancel keeps the window.
TEST_F(FileEditorTest, ClosingModifiedWindows) {
    writeFile("A.TXT", "a");
    struct Case {
        const char* what;
        std::string file;  // empty: untitled
        std::vector<uint16_t> answers;
        bool closed;
        std::string saved;  // what A.TXT (or the Save-as name) holds afterwards
    };
    const Case cases[] = {
        {"named, Cancel", "A.TXT", {Command::Cancel}, false, "a"},
        {"named, No", "A.TXT", {Command::No}, true, "a"},
        {"named, Yes", "A.TXT", {Command::Yes}, true, "xa"},
        {"untitled, Cancel", "", {Command::Cancel}, false, ""},
        {"untitled, Yes, then the name dialog cancelled", "", {Command::Yes, Command::Cancel}, false, ""},
        {"untitled, Yes, then a name", "", {Command::Yes, Command::OK}, true, "x"},
    };
    for (const Case& c : cases) {
        dialogs.calls.clear();
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        dialogs.saveAsName = "B.TXT";
        EditWindow* w = open(c.file);
        ASSERT_NE(w, nullptr) << c.what;
        type(w->editor, "x");
        EXPECT_EQ(windowCount(), 1) << c.what;
        command(w, Command::Close);
        EXPECT_EQ(windowCount(), c.closed ? 0 : 1) << c.what;
        ASSERT_GE(dialogs.calls.size(), 1u) << c.what;
        EXPECT_EQ(dialogs.calls[0].kind, c.file.empty() ? EditorDialogKind::SaveUntitled : EditorDialogKind::SaveModify)
            << c.what;
        if (!c.file.empty()) {
            EXPECT_EQ(dialogs.calls[0].name, dosFile(c.file)) << c.what;
            EXPECT_EQ(readFile(c.file), c.saved) << c.what;
        } else if (!c.saved.empty()) {
            EXPECT_EQ(readFile("B.TXT"), c.saved) << c.what;
        }
        if (!c.closed) {
            w->editor->modified = false;
            w->close();
        }
        writeFile("A.TXT", "a");
    }
    // Unmodified windows close without asking.
    dialogs.calls.clear();
    EditWindow* w = open("A.TXT");
    command(w, Command::Close);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(dialogs.calls.empty());
}

// The indicator lies on the bottom frame line: the modified mark in its first cell and
// the colon at its column 7.
TEST_F(FileEditorTest, IndicatorShowsModifiedMarkAndLineColumn) {
    EditWindow* w = open("");
    ASSERT_NE(w, nullptr);
    // The window covers the desktop (rows 1-28): its bottom line is screen row 28.
    EXPECT_EQ(text(28, 2, 16), "\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD\xCD");
    const uint8_t frameAttr = attr(0, 28);
    EXPECT_EQ(attr(2, 28), frameAttr);
    type(w->editor, "ab");
    command(w->editor, Command::NewLine);
    EXPECT_EQ(text(28, 2, 16), "\x0F\xCD\xCD\xCD\xCD 2:1 \xCD\xCD\xCD\xCD");
    for (int i = 0; i < 123; ++i) type(w->editor, "x");
    EXPECT_EQ(text(28, 2, 16), "\x0F\xCD\xCD\xCD\xCD 2:124 \xCD\xCD");
    EXPECT_EQ(ch(9, 28), ':');
    // While the window is dragged the indicator takes the frame's single line.
    w->setState(StateFlag::Dragging, true);
    EXPECT_EQ(ch(3, 28), 0xC4);
    EXPECT_EQ(ch(0, 28), 0xC0);
    w->setState(StateFlag::Dragging, false);
    EXPECT_EQ(ch(3, 28), 0xCD);
    // Saving clears the mark.
    dialogs.answers = {Command::OK};
    dialogs.saveAsName = "I.TXT";
    w->editor->save();
    EXPECT_EQ(ch(2, 28), 0xCD);
}

TEST_F(FileEditorTest, BarsAndIndicatorShowOnlyWhileTheEditorIsActive) {
    EditWindow* first = open("");
    ASSERT_NE(first->editor->indicator, nullptr);
    EXPECT_TRUE(first->editor->indicator->hasState(StateFlag::Visible));
    EXPECT_TRUE(first->editor->vScrollBar->hasState(StateFlag::Visible));
    EXPECT_TRUE(View::commandEnabled(ShellCommand::Save));
    EditWindow* second = open("");
    EXPECT_FALSE(first->editor->indicator->hasState(StateFlag::Visible));
    EXPECT_FALSE(first->editor->hScrollBar->hasState(StateFlag::Visible));
    EXPECT_TRUE(second->editor->indicator->hasState(StateFlag::Visible));
    Point min, max;
    second->sizeLimits(min, max);
    EXPECT_EQ(min.x, 23);
}

// The clipboard window is hidden, titled "Clipboard", never modified, and closing it
// only hides it: its contents stay for Paste.
TEST_F(FileEditorTest, TheClipboardWindow) {
    EditWindow* clipWin = createClipboardWindow();
    ASSERT_NE(clipWin, nullptr);
    EXPECT_EQ(clipboard, clipWin->editor);
    EXPECT_FALSE(clipWin->editor->canUndo);
    EXPECT_FALSE(clipWin->hasState(StateFlag::Visible));
    EXPECT_EQ(clipWin->getTitle(80), "Clipboard");

    EditWindow* w = open("");
    type(w->editor, "copied");
    w->editor->setSelect(0, 6, false);
    command(w->editor, ShellCommand::Copy);
    EXPECT_FALSE(clipWin->editor->modified);
    clipWin->show();
    clipWin->select();
    command(clipWin, Command::Close);
    EXPECT_FALSE(clipWin->hasState(StateFlag::Visible));
    EXPECT_EQ(clipWin->owner, desktop);
    w->select();
    w->editor->setCurPtr(6, 0);
    command(w->editor, ShellCommand::Paste);
    EXPECT_EQ(w->editor->text(), "copiedcopied");
    // Saving the clipboard to a file keeps it nameless.
    dialogs.answers = {Command::OK};
    dialogs.saveAsName = "CLIP.TXT";
    EXPECT_TRUE(clipWin->editor->saveAs());
    EXPECT_EQ(readFile("CLIP.TXT"), "copied");
    EXPECT_EQ(clipWin->editor->fileName, "");
}

// The stream form keeps the file's name and the selection; the text is read again.
TEST_F(FileEditorTest, EditWindowStreamRoundTrip) {
    writeFile("S.TXT", "one\ntwo\nthree\n");
    EditWindow* w = open("S.TXT");
    ASSERT_NE(w, nullptr);
    w->editor->setSelect(4, 7, true);
    MemoryStream s;
    s.put(w);
    ASSERT_TRUE(s.ok());
    w->close();

    writeFile("S.TXT", "one\ntwo\nthree\nfour\n");
    s.seek(0);
    auto* loaded = dynamic_cast<EditWindow*>(s.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->editor, nullptr);
    EXPECT_EQ(loaded->editor->fileName, "C:\\S.TXT");
    EXPECT_EQ(loaded->editor->text(), "one\ntwo\nthree\nfour\n");
    EXPECT_TRUE(loaded->editor->lfLineEnds);
    EXPECT_EQ(loaded->editor->selStart, 4);
    EXPECT_EQ(loaded->editor->selEnd, 7);
    EXPECT_EQ(loaded->editor->curPtr, 4);
    EXPECT_NE(loaded->editor->indicator, nullptr);
    EXPECT_NE(loaded->editor->vScrollBar, nullptr);
    desktop->insert(loaded);
    EXPECT_EQ(loaded->editor->lockCount, 0);
    EXPECT_EQ(text(2, 1, 4), "one");

    // A file that became shorter than the selection is shown from its start.
    writeFile("S.TXT", "o");
    s.seek(0);
    auto* shorter = dynamic_cast<EditWindow*>(s.get());
    ASSERT_NE(shorter, nullptr);
    EXPECT_EQ(shorter->editor->curPtr, 0);
    EXPECT_FALSE(shorter->editor->hasSelection());
    destroy(shorter);
}

// ---- UTF-8 and byte files ----

// A UTF-8 file is shown in the code page and written back as UTF-8; any other file is
// edited byte for byte and says so in its title. Unedited, both save the same bytes.
TEST_F(FileEditorTest, Utf8FilesAreHeldInTheCodePageOthersAsBytes) {
    struct Case {
        const char* name;
        std::string file;
        bool bytes;
        std::string text;  // as held
    };
    const Case cases[] = {
        {"gruss.txt",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln\n",
         false,
         "Gr\x81\xE1"
         "e aus K\x94ln\n"},
        {"bom.txt",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n",
         false, "caf\x82\r\n"},
        {"euro.txt", "5 \xE2\x82\xAC\n", true, "5 \xE2\x82\xAC\n"},
        {"latin1.txt", "caf\xE9\n", true, "caf\xE9\n"},
        {"cp437.txt", "\xC9\xCD\xBB \x84\r\n", true, "\xC9\xCD\xBB \x84\r\n"},
        {"nul.txt", std::string("a\0b\n", 4), true, std::string("a\0b\n", 4)},
        {"cut.txt", "ok\n\xE2\x82", true, "ok\n\xE2\x82"},
    };
    for (const Case& c : cases) {
        writeFile(c.name, c.file);
        EditWindow* w = open(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        FileEditor* ed = w->editor;
        EXPECT_EQ(ed->rawBytes, c.bytes) << c.name;
        EXPECT_EQ(ed->text(), c.text) << c.name;
        const bool marked = w->getTitle(80).ends_with(" (bytes)");
        EXPECT_EQ(marked, c.bytes) << c.name;
        // An edit that changes nothing in the end: the file is written unchanged.
        type(ed, "x");
        command(ed, Command::BackSpace);
        EXPECT_TRUE(ed->save()) << c.name;
        EXPECT_EQ(readFile(c.name), c.file) << c.name;
        w->close();
    }
    EXPECT_EQ(dialogs.calls.size(), 0u);
}

// A typed accent goes into a UTF-8 file as UTF-8 (and the section sign, at a control
// position of the code page, as the section sign); into a file of bytes as the
// code-page byte.
TEST_F(FileEditorTest, TypedCharactersAreWrittenInTheFilesEncoding) {
    writeFile("u.txt", "K\xC3\xB6ln\n");
    writeFile("b.txt", "\x94\n");
    EditWindow* u = open("u.txt");
    EditWindow* b = open("b.txt");
    ASSERT_NE(u, nullptr);
    ASSERT_NE(b, nullptr);
    u->select();
    type(u->editor, "\x82");
    u->editor->insertText("\x15", 1, false);  // as pasted: Ctrl+U is a key of its own
    b->select();
    type(b->editor, "\x82");
    EXPECT_TRUE(u->editor->save());
    EXPECT_TRUE(b->editor->save());
    EXPECT_EQ(readFile("u.txt"), "\xC3\xA9\xC2\xA7K\xC3\xB6ln\n");
    EXPECT_EQ(readFile("b.txt"), "\x82\x94\n");

    // A new file is UTF-8 with LF line ends.
    EditWindow* n = open("");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->editor->rawBytes);
    type(n->editor, "\x84");
    command(n->editor, Command::NewLine);
    dialogs.answers = {Command::OK};
    dialogs.saveAsName = "NEW.TXT";
    EXPECT_TRUE(n->editor->saveAs());
    EXPECT_EQ(readFile("NEW.TXT"), "\xC3\xA4\n");
}

// The size limit counts the text as held: 100 KB of two-byte characters opens, a file
// whose held text is too long is refused.
TEST_F(FileEditorTest, TheLimitCountsTheTextAsHeld) {
    std::string accents;
    for (int i = 0; i < 50000; ++i) accents += "\xC3\xA9";
    writeFile("wide.txt", accents);
    writeFile("wider.txt", accents + accents);
    EditWindow* w = open("wide.txt");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->editor->bufLen, 50000);
    EXPECT_FALSE(w->editor->rawBytes);
    EXPECT_TRUE(w->editor->save());
    EXPECT_EQ(readFile("wide.txt"), accents);
    EXPECT_EQ(open("wider.txt"), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, EditorDialogKind::OutOfMemory);
}

// Text pasted into a file of bytes arrives as the UTF-8 its own file would hold; bytes
// pasted into a UTF-8 file arrive as the characters they encode, and bytes copied
// within a file of bytes come back unchanged.
TEST_F(FileEditorTest, TheClipboardBetweenUtf8AndByteFiles) {
    createClipboardWindow();
    ASSERT_NE(clipboard, nullptr);
    writeFile("u.txt", "\xC3\xA4\n");
    writeFile("b.txt", "\xE2\x82\xAC \xC3\xBC\n");
    EditWindow* u = open("u.txt");
    EditWindow* b = open("b.txt");
    ASSERT_NE(u, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->editor->rawBytes);

    u->select();
    u->editor->setSelect(0, 1, false);
    command(u->editor, ShellCommand::Copy);
    b->select();
    b->editor->setCurPtr(0, 0);
    command(b->editor, ShellCommand::Paste);
    EXPECT_EQ(b->editor->text(), "\xC3\xA4\xE2\x82\xAC \xC3\xBC\n");

    b->editor->setSelect(2, 8, false);  // the euro sign, a space and u umlaut
    command(b->editor, ShellCommand::Copy);
    EXPECT_TRUE(clipboard->rawBytes);
    EXPECT_EQ(clipboard->text(), "\xE2\x82\xAC \xC3\xBC");  // the copy replaced the one before
    b->editor->setCurPtr(0, 0);
    command(b->editor, ShellCommand::Paste);
    EXPECT_EQ(b->editor->text(), "\xE2\x82\xAC \xC3\xBC\xC3\xA4\xE2\x82\xAC \xC3\xBC\n");

    u->select();
    u->editor->setCurPtr(0, 0);
    command(u->editor, ShellCommand::Paste);
    EXPECT_EQ(u->editor->text(), "\xE2\x82\xAC \x81\x84\n");
    EXPECT_TRUE(u->editor->save());
    EXPECT_EQ(readFile("u.txt"), "\xCE\x93\xC3\xA9\xC2\xBC \xC3\xBC\xC3\xA4\n");
}

// Stored on the desktop, a file edited as bytes stays so; a file stored as UTF-8 is
// read again as its file now is (older desktop files carry no flag).
TEST_F(FileEditorTest, TheEncodingTravelsThroughTheStream) {
    writeFile("B.TXT", "\xE2\x82\xAC\n");
    writeFile("U.TXT", "\xC3\xA9\n");
    for (const char* name : {"B.TXT", "U.TXT"}) {
        EditWindow* w = open(name);
        ASSERT_NE(w, nullptr);
        const bool bytes = w->editor->rawBytes;
        MemoryStream s;
        s.put(w);
        ASSERT_TRUE(s.ok());
        w->close();
        // Now both files are plain UTF-8.
        writeFile(name, "\xC3\xA9\n");
        s.seek(0);
        auto* loaded = dynamic_cast<EditWindow*>(s.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->editor->rawBytes, bytes) << name;
        EXPECT_EQ(loaded->editor->text(), bytes ? "\xC3\xA9\n" : "\x82\n") << name;
        destroy(loaded);
    }
}

// A desktop file's editor whose stored name would reach past 255 characters where it is
// read opens nothing: the name is refused, not cut into the name of the file "ab".
TEST_F(FileEditorTest, AStoredNameThatDoesNotFitIsRefusedNeverCut) {
    writeFile("S.TXT", "text");
    EditWindow* w = open("S.TXT");
    ASSERT_NE(w, nullptr);
    w->editor->fileName = "abcdefghij.txt";  // a stored name is taken as it is
    MemoryStream s;
    s.put(w);
    ASSERT_TRUE(s.ok());
    w->close();

    const std::string folder(249, 'f');
    std::filesystem::create_directory(dir / folder);
    writeFile(folder + "/ab", "unrelated");
    ASSERT_EQ(platform::dos::changeDirectory("C:\\" + folder), 0);
    dialogs.calls.clear();
    s.seek(0);
    auto* loaded = dynamic_cast<EditWindow*>(s.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->editor, nullptr);
    EXPECT_FALSE(loaded->valid(Command::Valid));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, EditorDialogKind::PathTooLong);
    EXPECT_EQ(dialogs.calls[0].name, "C:\\" + folder + "\\abcdefghij.txt");
    EXPECT_EQ(loaded->editor->text(), "");
    destroy(loaded);
}

// ---- memo ----

TEST_F(EditorTest, MemoExchangesItsTextAndLeavesTabToTheDialog) {
    auto* w = new Window(Rect(0, 0, 30, 8), "m", 0);
    auto* memo = new Memo(Rect(1, 1, 29, 7), nullptr, nullptr, nullptr, 16);
    w->insert(memo);
    desktop->insert(w);
    EXPECT_EQ(memo->dataSize(), 18);

    uint8_t rec[18];
    rec[0] = 5;
    rec[1] = 0;
    std::memcpy(rec + 2, "ab\r\ncXXXXXXXXXXX", 16);
    memo->setData(rec);
    EXPECT_EQ(memo->text(), "ab\r\nc");
    EXPECT_FALSE(memo->modified);
    memo->setCurPtr(5, 0);
    type(memo, "d");
    Event tab = Event::key(Key::Tab);
    memo->handleEvent(tab);
    EXPECT_EQ(tab.what, EventKind::KeyDown);
    EXPECT_EQ(memo->text(), "ab\r\ncd");

    uint8_t out[18];
    std::memset(out, 0xEE, sizeof out);
    memo->getData(out);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 2), 6), "ab\r\ncd");
    for (int i = 8; i < 18; ++i) EXPECT_EQ(out[i], 0) << i;

    // A record that claims more than the memo holds is cut to its size.
    rec[0] = 200;
    memo->setData(rec);
    EXPECT_EQ(memo->bufLen, 16);

    // The stream form carries the text.
    MemoryStream s;
    s.put(memo);
    s.seek(0);
    auto* loaded = dynamic_cast<Memo*>(s.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->text(), memo->text());
    destroy(loaded);
}

}  // namespace
}  // namespace ks
