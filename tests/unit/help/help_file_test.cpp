/*
 * Checks the on-disk help file layout and how HelpFile and HelpIndex read it back, including
 * damaged input. SmallFile writes three topics through HelpFile itself, calling
 * recordPositionInIndex and then putTopic for each topic and saveIndex at the end. WrittenLayout
 * then checks the bytes: a "KLPS" signature, the length of the rest, the index position, topics
 * from offset 12, and the index at the end. HelpIndex lookups return the position of the context
 * asked for or of the next higher one, and 0 past the last one. Empty, truncated, damaged and
 * bit-inverted files must give the fallback topic, or topics that lay out without fault, and
 * memAvail must return to its starting value.
 */
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_stream.h"
#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "help/help_index.h"
#include "help_test_support.h"

namespace ks {
namespace {

using test::isFallback;

template <class T>
struct Destroyer {
    void operator()(T* p) const { destroy(p); }
};
using TopicPtr = std::unique_ptr<HelpTopic, Destroyer<HelpTopic>>;
using FilePtr = std::unique_ptr<HelpFile, Destroyer<HelpFile>>;

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    // Reads a little-endian 32-bit value, the byte order the file uses.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// Reads a little-endian 16-bit value.
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    // Writes a little-endian 16-bit value in place, so the damage cases can patch single fields.
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Writes a little-endian 32-bit value in place.
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The first line of a topic at width 46.
std::string firstLine(HelpTopic& t) {
    t.setWidth(46);
    return t.getLine(1);
}

// A help file of three topics: context 2 ("see five", with a cross reference
// to 5), 5 ("five") and 9 ("nine"), written through HelpFile itself.
struct SmallFile {
    std::vector<uint8_t> bytes;
    // File offset at which each context's topic starts.
    std::map<uint16_t, int32_t> positions;
    // Offset of the index object, which saveIndex writes after the last topic.
    int32_t indexPos = 0;

    SmallFile() {
        test::ensureHelpTypes();
        auto* stream = new MemoryStream();
        HelpFile file(stream);
        struct Source {
            uint16_t context;
            const char* text;
        };
        for (Source s : {Source{2, "see five\r"}, Source{5, "five\r"}, Source{9, "nine\r"}}) {
            // Before putTopic, indexPos is the offset where the next topic will be written, so it
            // is the topic's start.
            positions[s.context] = file.indexPos;
            HelpTopic t;
            t.addParagraph(newParagraph(s.text, true));
            // Reference to context 5 at offset 5, length 4: counting from 1, that covers "five" in
            // "see five".
            if (s.context == 2) t.addCrossRef(CrossRef{5, 5, 4});
            // Called before putTopic, while indexPos still holds the topic's start.
            EXPECT_TRUE(file.recordPositionInIndex(s.context));
            file.putTopic(t);
        }
        indexPos = file.indexPos;
        file.saveIndex();
        // Saving the index leaves the file unmodified.
        EXPECT_FALSE(file.modified);
        bytes = stream->bytes();
    }
};

FilePtr open(const std::vector<uint8_t>& bytes) { return FilePtr(new HelpFile(new MemoryStream(bytes))); }

TEST(HelpFile, WrittenLayout) {
    SmallFile f;
    const std::vector<uint8_t>& b = f.bytes;
    ASSERT_GT(b.size(), 40u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "KLPS");
    // The length field counts every byte after the first 8, the signature and the length itself.
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    EXPECT_EQ(u32(b, 8), uint32_t(f.indexPos));
    // The 12-byte header is signature, length and index position, so the first topic begins at 12.
    EXPECT_EQ(f.positions[2], 12);
    // The first topic: type id, one paragraph (size, wrap flag, text), one
    // cross reference (ref, offset, length).
    const std::vector<uint8_t> topic = {0x10, 0x27, 1,   0,  9, 0, 1, 's', 'e', 'e', ' ', 'f',
                                        'i',  'v',  'e', 13, 1, 0, 5, 0,   5,   0,   4};
    // Two bytes type id, paragraph count 1, size 9, wrap flag 1, the nine text bytes ending in CR,
    // cross reference count 1, ref 5, offset 5, length 4: 23 bytes.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 12, b.begin() + 12 + long(topic.size())), topic);
    // Topics are packed with no gap: context 5 starts at 12 + 23 = 35.
    EXPECT_EQ(f.positions[5], 12 + int32_t(topic.size()));
    // The index object at the end: id 10001, used 3, size 3, the contexts
    // ascending, then the positions.
    size_t at = size_t(f.indexPos);
    // Index layout: id, used, size, then size 16-bit contexts and size 32-bit positions, 6 + 6 +
    // 12 = 24 bytes for three entries.
    EXPECT_EQ(u16(b, at), 10001);
    EXPECT_EQ(u16(b, at + 2), 3);
    EXPECT_EQ(u16(b, at + 4), 3);
    EXPECT_EQ(u16(b, at + 6), 2);
    EXPECT_EQ(u16(b, at + 8), 5);
    EXPECT_EQ(u16(b, at + 10), 9);
    EXPECT_EQ(u32(b, at + 12), uint32_t(f.positions[2]));
    EXPECT_EQ(u32(b, at + 16), uint32_t(f.positions[5]));
    EXPECT_EQ(u32(b, at + 20), uint32_t(f.positions[9]));
    // The index is the last thing in the file.
    EXPECT_EQ(b.size(), at + 24);
}

TEST(HelpIndex, BisectionFindsTheContextOrTheNextHigherOne) {
    HelpIndex index;
    // Added out of order: the index keeps them ascending.
    ASSERT_TRUE(index.add(9, 900));
    ASSERT_TRUE(index.add(2, 200));
    ASSERT_TRUE(index.add(5, 500));
    ASSERT_EQ(index.used, 3);
    EXPECT_EQ(index.contexts[0], 2);
    EXPECT_EQ(index.contexts[2], 9);
    // A context with no entry gets the position of the next higher one (3 gives 5's 500), and
    // anything above 9 gets 0.
    const std::pair<uint16_t, int32_t> cases[] = {{0, 200}, {1, 200}, {2, 200}, {3, 500}, {4, 500},
                                                  {5, 500}, {6, 900}, {9, 900}, {10, 0},  {0xFFFF, 0}};
    for (auto [context, pos] : cases) EXPECT_EQ(index.position(context), pos) << "context " << context;
    // A context added again gets its new position.
    ASSERT_TRUE(index.add(5, 555));
    EXPECT_EQ(index.used, 3);
    EXPECT_EQ(index.position(4), 555);
}

TEST(HelpIndex, EmptyIndexHasNoPositions) {
    HelpIndex index;
    // With no entries, every context gives 0.
    EXPECT_EQ(index.position(0), 0);
    EXPECT_EQ(index.position(7), 0);
}

TEST(HelpIndex, OnlyTheUsedEntriesAreSearched) {
    test::ensureHelpTypes();
    // used 2 of size 3: the third entry (context 9) is not in use.
    MemoryStream s(std::vector<uint8_t>{2, 0, 3, 0, 2, 0, 5, 0, 9, 0, 100, 0, 0, 0, 200, 0, 0, 0, 44, 1, 0, 0});
    HelpIndex index(s);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(index.size, 3);
    EXPECT_EQ(index.position(5), 200);
    // 7 lies above the last used context 5, and 9 is stored but unused, so both give 0.
    EXPECT_EQ(index.position(7), 0);
    EXPECT_EQ(index.position(9), 0);
}

TEST(HelpFile, TopicsByContext) {
    SmallFile f;
    FilePtr file = open(f.bytes);
    ASSERT_TRUE(file->stream->ok());
    EXPECT_FALSE(file->modified);
    // 3, 0 and 6 have no topic of their own and get the next higher context's topic; 2 is asked
    // for twice to read the same topic again.
    const std::pair<uint16_t, const char*> cases[] = {{2, "see five"}, {5, "five"}, {3, "five"},    {0, "see five"},
                                                      {9, "nine"},     {6, "nine"}, {2, "see five"}};
    for (auto [context, text] : cases) {
        TopicPtr t(file->getTopic(context));
        ASSERT_FALSE(isFallback(*t)) << "context " << context;
        EXPECT_EQ(firstLine(*t), text) << "context " << context;
    }
    TopicPtr withRef(file->getTopic(2));
    ASSERT_EQ(withRef->getNumCrossRefs(), 1);
    withRef->setWidth(46);
    EXPECT_EQ(test::crossRefText(*withRef, 1), "five");
    // Above the highest context, 9, the position is 0 and the fallback topic comes back.
    for (uint16_t above : {10, 0xFFFF}) {
        TopicPtr t(file->getTopic(above));
        EXPECT_TRUE(isFallback(*t)) << "context " << above;
    }
}

TEST(HelpFile, FallbackTopicShowsItsSentenceOnTheSecondLine) {
    HelpFile file(new MemoryStream());
    TopicPtr t(file.invalidTopic());
    ASSERT_NE(t->paragraphs, nullptr);
    // One unwrapped 36-byte paragraph that lays out as an empty first line and the sentence on the
    // second.
    EXPECT_EQ(t->paragraphs->size, 36);
    EXPECT_FALSE(t->paragraphs->wrap);
    EXPECT_EQ(t->paragraphs->next, nullptr);
    EXPECT_EQ(t->getNumCrossRefs(), 0);
    t->setWidth(46);
    EXPECT_EQ(t->numLines(), 2);
    EXPECT_EQ(t->getLine(1), "");
    EXPECT_EQ(t->getLine(2), " No help available in this context.");
    // Not wrapped, even in a narrow view.
    t->setWidth(10);
    EXPECT_EQ(t->getLine(2), " No help available in this context.");
}

TEST(HelpFile, EmptyOrUnsignedStreamIsAnEmptyHelpFile) {
    SmallFile f;
    std::vector<uint8_t> wrongSignature = f.bytes;
    // Turns "KLPS" into "KLPX".
    wrongSignature[3] = 'X';
    const std::vector<std::vector<uint8_t>> inputs = {{}, {'K', 'L', 'P', 'S'}, wrongSignature};
    for (const auto& bytes : inputs) {
        FilePtr file = open(bytes);
        // Each unreadable stream is treated as a new, empty help file: modified, an empty index,
        // and indexPos at 12, right after the header.
        EXPECT_TRUE(file->modified);
        EXPECT_EQ(file->indexPos, 12);
        EXPECT_EQ(file->index->used, 0);
        for (uint16_t context : {0, 2, 5, 9}) {
            TopicPtr t(file->getTopic(context));
            EXPECT_TRUE(isFallback(*t)) << bytes.size() << " bytes, context " << context;
        }
    }
}

TEST(HelpFile, MissingFileGivesTheFallbackTopic) {
    test::ensureHelpTypes();
    uint32_t before = memAvail();
    {
        auto* stream = new FileStream("/nonexistent-kestrel-dir/DEMOHELP.HLP", FileMode::OpenRead);
        FilePtr file(new HelpFile(stream));
        // Opening a missing file leaves the stream in InitError, yet getTopic still returns a
        // topic.
        EXPECT_EQ(file->stream->status, StreamStatus::InitError);
        TopicPtr t(file->getTopic(5));
        EXPECT_TRUE(isFallback(*t));
    }
    // Everything allocated for the stream, file and topic has been freed once they go out of
    // scope.
    EXPECT_EQ(memAvail(), before);
}

// Every truncation of a valid file loses (part of) the index at its end, so
// every context answers the fallback topic, and everything read is given back.
TEST(HelpFile, TruncatedFilesGiveTheFallbackTopic) {
    SmallFile f;
    uint32_t before = memAvail();
    // Every length short of the full file, from 0 up to one byte less.
    for (size_t len = 0; len < f.bytes.size(); ++len) {
        FilePtr file = open(std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + long(len)));
        // Without its index (at the end) no topic can be found.
        for (uint16_t context : {0, 2, 3, 5, 9, 10}) {
            TopicPtr t(file->getTopic(context));
            EXPECT_TRUE(isFallback(*t)) << len << " bytes, context " << context;
        }
    }
    EXPECT_EQ(memAvail(), before);
}

struct Damage {
    const char* name;
    // Changes the valid bytes, given the SmallFile for its offsets.
    void (*apply)(std::vector<uint8_t>& b, const SmallFile& f);
    uint16_t context;  // asked for first; must give the fallback topic
};

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, GivesTheFallbackTopic) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    GetParam().apply(b, f);
    // Measured after the bytes are built, so only the file and its topics count.
    uint32_t before = memAvail();
    {
        FilePtr file = open(b);
        TopicPtr t(file->getTopic(GetParam().context));
        EXPECT_TRUE(isFallback(*t));
        // Whatever else is asked for is a topic that can be laid out.
        for (uint16_t context : {0, 2, 5, 9, 10}) {
            TopicPtr other(file->getTopic(context));
            other->setWidth(46);
            // Lays out every line, so a damaged topic that was accepted must still be safe to
            // walk.
            for (int16_t i = 1; i <= other->numLines(); ++i) other->getLine(i);
        }
    }
    EXPECT_EQ(memAvail(), before);
}

// Offsets inside the first topic (at 12): paragraph count 14, paragraph size
// 16, reference count 28, first reference's offset 32.
INSTANTIATE_TEST_SUITE_P(
    HelpFile, DamagedFile,
    testing::Values(
        Damage{"IndexPositionBeyondTheFile", [](auto& b, auto&) { put32(b, 8, uint32_t(b.size() + 100)); }, 5},
        Damage{"IndexPositionNegative", [](auto& b, auto&) { put32(b, 8, 0xFFFFFFF0u); }, 5},
        Damage{"IndexPositionAtATopic", [](auto& b, auto& f) { put32(b, 8, uint32_t(f.positions.at(9))); }, 9},
        Damage{"IndexUsedAboveItsSize", [](auto& b, auto& f) { put16(b, size_t(f.indexPos) + 2, 4); }, 5},
        Damage{"IndexSizeHuge",
               [](auto& b, auto& f) {
                   // Used and size both become 0xFFFF, far more entries than the file holds.
                   put16(b, size_t(f.indexPos) + 2, 0xFFFF);
                   put16(b, size_t(f.indexPos) + 4, 0xFFFF);
               },
               5},
        Damage{"IndexOfAnotherType", [](auto& b, auto& f) { put16(b, size_t(f.indexPos), 50); }, 5},
        Damage{"TopicPositionAtTheIndex",
               [](auto& b, auto& f) { put32(b, size_t(f.indexPos) + 12, uint32_t(f.indexPos)); }, 2},
        Damage{"TopicPositionBeyondTheFile",
               [](auto& b, auto& f) { put32(b, size_t(f.indexPos) + 16, uint32_t(b.size() + 1)); }, 5},
        Damage{"TopicPositionInsideATopic", [](auto& b, auto& f) { put32(b, size_t(f.indexPos) + 20, 13); }, 9},
        Damage{"TopicTypeUnknown", [](auto& b, auto&) { put16(b, 12, 12345); }, 2},
        Damage{"ParagraphCountNegative", [](auto& b, auto&) { put16(b, 14, 0x8000); }, 2},
        Damage{"ParagraphCountTooHigh", [](auto& b, auto&) { put16(b, 14, 0x7FFF); }, 2},
        Damage{"ParagraphLongerThanTheFile", [](auto& b, auto&) { put16(b, 16, 0x7000); }, 2},
        Damage{"ParagraphSizeAboveTheLimit", [](auto& b, auto&) { put16(b, 16, 0x9000); }, 2},
        Damage{"CrossRefCountNegative", [](auto& b, auto&) { put16(b, 28, 0xFFFF); }, 2},
        Damage{"CrossRefCountTooHigh", [](auto& b, auto&) { put16(b, 28, 0x7FFF); }, 2},
        Damage{"CrossRefOffsetZero", [](auto& b, auto&) { put16(b, 32, 0); }, 2},
        Damage{"CrossRefOffsetBeyondTheText", [](auto& b, auto&) { put16(b, 32, 10); }, 2}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Every byte of a valid file inverted in turn: no topic read is a fault.
TEST(HelpFile, EveryByteInvertedGivesTopicsThatLayOut) {
    SmallFile f;
    uint32_t before = memAvail();
    for (size_t at = 0; at < f.bytes.size(); ++at) {
        std::vector<uint8_t> b = f.bytes;
        // Inverts one byte at a time, so every field of the header, topics and index is corrupted
        // in turn.
        b[at] ^= 0xFF;
        FilePtr file = open(b);
        for (uint16_t context : {0, 2, 5, 9, 10}) {
            TopicPtr t(file->getTopic(context));
            // Width 1 is the narrowest layout and puts the most strain on wrapping.
            for (int16_t width : {46, 1}) {
                t->setWidth(width);
                int16_t n = t->numLines();
                for (int16_t i = 1; i <= n; ++i) t->getLine(i);
                for (int16_t i = 1; i <= t->getNumCrossRefs(); ++i) {
                    Point loc;
                    uint8_t length;
                    uint16_t ref;
                    t->getCrossRef(i, loc, length, ref);
                    // Every reference must land on a laid-out line, 1 to n, at a column of 0 or
                    // more.
                    EXPECT_GE(loc.x, 0) << "byte " << at;
                    EXPECT_GE(loc.y, 1) << "byte " << at;
                    EXPECT_LE(loc.y, n) << "byte " << at;
                }
            }
        }
    }
    // Nothing read from any corrupted file stays allocated.
    EXPECT_EQ(memAvail(), before);
}

}  // namespace
}  // namespace ks
