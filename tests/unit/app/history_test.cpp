// The history store: newest first, duplicates removed, the oldest strings of any list
// make room, and the block's stream form.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "app/history.h"
#include "foundation/memory.h"
#include "foundation/memory_stream.h"

namespace ks {
namespace {

class HistoryTest : public testing::Test {
protected:
    void SetUp() override { initHistory(); }
    void TearDown() override { doneHistory(); }
};

TEST_F(HistoryTest, NewestFirstWithoutDuplicates) {
    historyAdd(10, "a");
    historyAdd(10, "b");
    historyAdd(10, "a");
    EXPECT_EQ(historyCount(10), 2);
    EXPECT_EQ(historyItem(10, 0), "a");
    EXPECT_EQ(historyItem(10, 1), "b");
    EXPECT_EQ(historyItem(10, 2), "");
    EXPECT_EQ(historyItem(10, -1), "");
    historyAdd(10, "");
    EXPECT_EQ(historyCount(10), 2);
    EXPECT_EQ(historyUsed(), 1 + 2 * 4);
}

TEST_F(HistoryTest, ListsAreKeptApartByTheLowByteOfTheId) {
    historyAdd(1, "one");
    historyAdd(2, "two");
    historyAdd(0x101, "again");  // id 1
    EXPECT_EQ(historyCount(1), 2);
    EXPECT_EQ(historyItem(1, 0), "again");
    EXPECT_EQ(historyItem(1, 1), "one");
    EXPECT_EQ(historyCount(2), 1);
    historyAdd(2, "one");  // the same text in another list is no duplicate
    EXPECT_EQ(historyCount(1), 2);
    EXPECT_EQ(historyCount(2), 2);
}

TEST_F(HistoryTest, ALongStringPushesOutTheOldestOfAnyList) {
    // Fill the block with 13-byte records (10 characters), alternating between two lists,
    // as long as each still fits without pushing anything out.
    auto text = [](int n) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "item%06d", n);
        return std::string(buf);
    };
    int added = 0;
    while (historyUsed() + 13 < historySize) {
        historyAdd(static_cast<uint16_t>(added % 2 == 0 ? 5 : 6), text(added));
        ++added;
    }
    ASSERT_EQ(historyCount(5) + historyCount(6), added);
    // 255 + 3 bytes must fit below 1024 with the sentinel: the newest 58 records stay.
    const std::string longest(255, 'L');
    historyAdd(6, longest);
    EXPECT_LT(historyUsed(), historySize);
    EXPECT_EQ(historyUsed(), 1 + 58 * 13 + 258);
    EXPECT_EQ(historyItem(6, 0), longest);
    EXPECT_EQ(historyCount(5) + historyCount(6), 58 + 1);
    // The survivors are the newest, still in order.
    const int newest = added - 1;
    const int newestOf5 = newest % 2 == 0 ? newest : newest - 1;
    EXPECT_EQ(historyItem(5, 0), text(newestOf5));
    EXPECT_EQ(historyItem(5, 1), text(newestOf5 - 2));
    EXPECT_EQ(historyItem(5, historyCount(5)), "");
    const int oldestKept = added - 58;
    const uint16_t oldestList = oldestKept % 2 == 0 ? 5 : 6;
    EXPECT_EQ(historyItem(oldestList, historyCount(oldestList) - 1), text(oldestKept));
}

TEST_F(HistoryTest, ZeroCharactersAreDroppedAndLongTextsCut) {
    historyAdd(3, std::string("a\0b", 3));
    EXPECT_EQ(historyItem(3, 0), "ab");
    historyAdd(3, std::string(300, 'z'));
    EXPECT_EQ(historyItem(3, 0).size(), 255u);
}

TEST_F(HistoryTest, StoreAndLoadGiveTheSameLists) {
    historyAdd(100, "first");
    historyAdd(101, "C:\\WORK");
    historyAdd(100, "second");
    MemoryStream s;
    storeHistory(s);
    const uint16_t used = historyUsed();
    clearHistory();
    EXPECT_EQ(historyCount(100), 0);
    s.seek(0);
    loadHistory(s);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(historyUsed(), used);
    EXPECT_EQ(historyItem(100, 0), "second");
    EXPECT_EQ(historyItem(100, 1), "first");
    EXPECT_EQ(historyItem(101, 0), "C:\\WORK");
}

TEST_F(HistoryTest, LoadRefusesWhatDoesNotFitTheBlock) {
    historyAdd(7, "kept?");
    {
        MemoryStream s;
        s.writeUInt16(2000);  // larger than the block
        for (int i = 0; i < 2000; ++i) s.writeUInt8(1);
        s.seek(0);
        loadHistory(s);
        EXPECT_EQ(historyUsed(), 1);
        EXPECT_EQ(historyCount(7), 0);
    }
    {
        // A record that runs past the stored size.
        MemoryStream s;
        const uint8_t bytes[] = {0, 0, 7, 50, 'x'};
        s.writeUInt16(sizeof bytes);
        s.write(bytes, sizeof bytes);
        s.seek(0);
        loadHistory(s);
        EXPECT_EQ(historyUsed(), 1);
        EXPECT_EQ(historyItem(7, 0), "");
    }
}

// A reset of the shell's state gives the history block back and leaves the pointers
// empty, as at a program's start.
TEST_F(HistoryTest, ResetOfTheShellGivesTheBlockBack) {
    historyAdd(1, "kept");
    application = reinterpret_cast<Program*>(this);  // stands for a program
    pendingEvent.what = EventKind::KeyDown;
    const uint32_t withBlock = memAvail();
    resetAppState();
    EXPECT_GT(memAvail(), withBlock);
    EXPECT_EQ(application, nullptr);
    EXPECT_EQ(pendingEvent.what, EventKind::Nothing);
    EXPECT_EQ(historyCount(1), 0);
    initHistory();  // the store works again after it
    historyAdd(1, "again");
    EXPECT_EQ(historyCount(1), 1);
}

}  // namespace
}  // namespace ks
