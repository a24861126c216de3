/*
 * Tests the critical-error prompt: sysError writes a message and an "Enter Retry  Esc Cancel"
 * prompt on the bottom row, waits for a key, returns 0 for Enter and 1 for Esc, then puts the row
 * back. A keyboard hook, installed for each test, copies the bottom row as displayed each time a
 * key is pressed, so a test can check what the user saw while the prompt was up. SetUp paints that
 * row with a known pattern and keeps a copy for the comparison afterwards. Scripted keys are
 * loaded with answer before the call that waits for them.
 */
#include "driver/sys_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_fixture.h"

namespace ks {
namespace {

namespace kb = platform::keyboard;

// The bottom row as the display showed it when each key of the answer arrived.
std::vector<std::vector<Cell>> rowsSeen;
kb::KeyboardHook watcher;

void watchKey(kb::KeyboardHook& self) {
    // Bit 7 of the port byte marks a release, so each key is recorded once, at its press.
    if ((kb::readPort() & 0x80) == 0)  // presses only
        rowsSeen.emplace_back(shownCells + (screenHeight - 1) * screenWidth, shownCells + screenHeight * screenWidth);
    // The key is handed on so that sysError still receives it after it has been recorded.
    kb::passOn(self);
}

class SysErrorTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // Row 29 is the bottom row of the default 80 x 30 grid; each column gets its own character
        // and attribute, so any cell left unrestored shows.
        for (int c = 0; c < 80; ++c) setCell(c, 29, makeCell(static_cast<uint8_t>('a' + c % 26), 0x30 + c % 16));
        updateScreen();
        original.assign(screenBuffer + 29 * 80, screenBuffer + 30 * 80);
        rowsSeen.clear();
        watcher.handler = watchKey;
        // The hook is removed in TearDown, so no later test inherits it.
        kb::installHook(watcher);
    }
    void TearDown() override {
        kb::removeHook(watcher);
        DriverTest::TearDown();
    }

    // The keys the user will press, delivered while the program waits.
    static void answer(const std::string& script) {
        std::vector<platform::script::Command> commands;
        std::string error;
        // An ASSERT in this helper returns only from answer, not from the test that called it.
        ASSERT_TRUE(platform::script::parse(script, commands, error)) << error;
        platform::script::load(commands);
    }

    static std::string text(const std::vector<Cell>& row) {
        std::string s;
        for (Cell c : row) s.push_back(static_cast<char>(cellChar(c)));
        return s;
    }

    std::vector<Cell> original;
};

TEST_F(SysErrorTest, MessageAndPromptOnTheBottomRowThenRestored) {
    answer("key Esc\n");
    EXPECT_EQ(sysError(2, 0), 1);
    ASSERT_EQ(rowsSeen.size(), 1u);
    const std::vector<Cell>& row = rowsSeen[0];
    const std::string t = text(row);
    EXPECT_EQ(t.substr(0, 29), "Disk is not ready in drive A ");
    // The prompt ends in the second-to-last column.
    EXPECT_EQ(t.substr(80 - 1 - 23, 24), "Enter Retry  Esc Cancel ");
    EXPECT_EQ(cellAttr(row[0]), 0x4F);
    EXPECT_EQ(cellAttr(row[40]), 0x4F);
    // Columns 56 and 69 hold the first letters of "Enter" and "Esc"; these keys are drawn in 0x4E,
    // and the rest of the row in 0x4F.
    EXPECT_EQ(cellAttr(row[56]), 0x4E);  // "Enter"
    EXPECT_EQ(cellAttr(row[61]), 0x4F);
    EXPECT_EQ(cellAttr(row[69]), 0x4E);  // "Esc"
    EXPECT_EQ(cellAttr(row[79]), 0x4F);

    // Exactly as before, in the buffer and on the display.
    EXPECT_EQ(std::vector<Cell>(screenBuffer + 29 * 80, screenBuffer + 30 * 80), original);
    EXPECT_EQ(std::vector<Cell>(shownCells + 29 * 80, shownCells + 30 * 80), original);
}

TEST_F(SysErrorTest, OnlyEnterAndEscAnswerAndEarlierKeysAreIgnored) {
    // A key already waiting when the prompt appears is thrown away, so this Esc does not answer
    // it; only the scripted Enter does.
    kb::storeKey(Key::Esc);  // typed before the message appeared
    answer("key a\nkey Tab\nkey Enter\n");
    EXPECT_EQ(sysError(0, 2), 0);
    // a, Tab and Enter are each recorded, but only Enter ends the wait.
    EXPECT_EQ(rowsSeen.size(), 3u);  // a and Tab did not answer
    EXPECT_EQ(text(rowsSeen[0]).substr(0, 35), "Disk is write-protected in drive C ");
}

TEST_F(SysErrorTest, MessagesWithoutDriveAndUnknownCodes) {
    answer("key Esc\nkey Esc\nkey Esc\n");
    // A drive of -1 gives a message without a drive name; the unknown code 99 gives the general
    // disk message, with drive 3 shown as D.
    EXPECT_EQ(sysError(9, -1), 1);
    EXPECT_EQ(sysError(13, -1), 1);
    EXPECT_EQ(sysError(99, 3), 1);
    ASSERT_EQ(rowsSeen.size(), 3u);
    EXPECT_EQ(text(rowsSeen[0]).substr(0, 21), "Printer out of paper ");
    EXPECT_EQ(text(rowsSeen[1]).substr(0, 33), "Bad memory image of FAT detected ");
    EXPECT_EQ(text(rowsSeen[2]).substr(0, 32), "Critical disk error on drive D  ");
}

TEST_F(SysErrorTest, DiskErrorsOfTheOperatingSystemAskTheUser) {
    // This hook routes the operating system's disk errors to the prompt, so the file open below
    // asks the user.
    initSysError();
    // Enter retries (and the drive is still empty), Esc gives up.
    answer("key Enter\nkey Esc\n");
    int handle = -1;
    const uint16_t result = platform::dos::openFile("A:\\NOTES.TXT", platform::dos::OpenMode::Read, handle);
    EXPECT_EQ(result, 19 + 2);
    ASSERT_EQ(rowsSeen.size(), 2u);
    EXPECT_EQ(text(rowsSeen[0]).substr(0, 29), "Disk is not ready in drive A ");
    EXPECT_EQ(std::vector<Cell>(shownCells + 29 * 80, shownCells + 30 * 80), original);

    // Taking the hook out again leaves no critical error hook in place.
    doneSysError();
    EXPECT_EQ(platform::dos::criticalErrorHook(), nullptr);
}

TEST_F(SysErrorTest, NoScreenNoQuestion) {
    // With no screen there is nowhere to ask: sysError returns 1 at once and reads no key.
    resetScreenForTests();
    EXPECT_EQ(sysError(2, 0), 1);
    EXPECT_TRUE(rowsSeen.empty());
}

}  // namespace
}  // namespace ks
