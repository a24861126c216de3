/*
 * Tests for FileStream and BufferedStream on real files in a fresh temporary directory per test,
 * made by SetUp and removed by TearDown. The helpers read a file back from disk, write one, change
 * bytes under an open stream, build a repeating a–z pattern, and read n bytes through a Stream.
 * The tests fix open errors, object round-trips, zero-filled reads past the end, seek clamping and
 * truncation. They also cover when buffered writes reach the disk and when a seek reuses the
 * read-ahead instead of going to the file.
 */
#include "foundation/file_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/string_collection.h"
#include "test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

struct FileStreams : testing::Test {
    std::string dir;
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so tmpl holds the created directory's name
        // afterwards.
        char tmpl[] = "/tmp/ks_file_stream_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) const { return dir + "/" + name; }
    std::string disk(const char* name) const {
        std::ifstream f(path(name), std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void put(const char* name, const std::string& bytes) const {
        std::ofstream f(path(name), std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    // Changes bytes on the disk behind an open stream's back.
    void overwrite(const char* name, size_t at, const std::string& bytes) const {
        // Opening for in and out without trunc keeps the rest of the file, so only the bytes from
        // at onward change.
        std::fstream f(path(name), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(std::streamoff(at));
        f << bytes;
    }
    static std::string pattern(size_t n) {
        std::string s(n, 0);
        // Byte i is 'a' + i % 26. Every pattern is a prefix of any longer one, so substrings of
        // pattern(n) describe reads at any offset.
        for (size_t i = 0; i < n; ++i) s[i] = char('a' + i % 26);
        return s;
    }
    static std::string readString(Stream& s, size_t n) {
        // Prefilled with '?' so the tests can tell that a failed read writes zeros into the buffer
        // instead of leaving it.
        std::string out(n, '?');
        s.read(out.data(), n);
        return out;
    }
};

TEST_F(FileStreams, MissingFileIsAnInitError) {
    FileStream s(path("missing"), FileMode::OpenRead);
    EXPECT_EQ(s.status, StreamStatus::InitError);
    EXPECT_EQ(s.errorInfo, 2);  // file not found
    EXPECT_EQ(s.handle, -1);
    // Reads on a stream that failed to open still return zeros of the requested length.
    EXPECT_EQ(readString(s, 3), std::string(3, '\0'));
    EXPECT_EQ(s.getPos(), -1);
}

TEST_F(FileStreams, ObjectsRoundTripAndReadingPastTheEndGivesZeros) {
    test::ensureFoundationTypes();
    {
        FileStream out(path("objects"), FileMode::Create);
        ASSERT_TRUE(out.ok());
        StringCollection c(4, 4);
        c.insert(makeString("two"));
        c.insert(makeString("one"));
        out.put(&c);
        // Trace: a 2-byte id, 6 bytes of count, limit and delta, two strings of one length byte
        // plus three characters, and 1 duplicates byte: 17.
        EXPECT_EQ(out.getPos(), 2 + 6 + 4 + 4 + 1);
        EXPECT_EQ(out.getSize(), 17);
    }
    FileStream in(path("objects"), FileMode::OpenRead);
    auto* c = in.get<StringCollection>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->count, 2);
    EXPECT_EQ(toString(static_cast<uint8_t*>(c->at(0))), "one");
    destroy(c);
    // Reading exactly to the end is still ok. Only the next read past it sets ReadError and
    // returns zeros.
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(readString(in, 4), std::string(4, '\0'));
    EXPECT_EQ(in.status, StreamStatus::ReadError);
    EXPECT_EQ(in.get(), nullptr);  // reads id 0
}

TEST_F(FileStreams, SeekClampsAtZeroAndTruncateCutsAtThePosition) {
    FileStream s(path("cut"), FileMode::Create);
    s.write("0123456789", 10);
    // A negative seek lands at 0. truncate then cuts the file at the current position and leaves
    // the position there.
    s.seek(-5);
    EXPECT_EQ(s.getPos(), 0);
    s.seek(4);
    s.truncate();
    EXPECT_EQ(s.getSize(), 4);
    EXPECT_EQ(s.getPos(), 4);
    EXPECT_EQ(disk("cut"), "0123");
}

TEST_F(FileStreams, BufferedStreamOfSizeZeroIsAnInitError) {
    // A zero-size buffer fails at construction with errorInfo 0. Later writes are dropped and
    // reads give zeros.
    BufferedStream s(path("zero"), FileMode::Create, 0);
    EXPECT_EQ(s.status, StreamStatus::InitError);
    EXPECT_EQ(s.errorInfo, 0);
    s.write("abc", 3);
    EXPECT_EQ(readString(s, 2), std::string(2, '\0'));
}

TEST_F(FileStreams, BufferedWritesReachTheDiskOnFlushAndWhenTheBufferFills) {
    {
        BufferedStream s(path("w"), FileMode::Create, 1024);
        // 100 bytes fit in the 1024-byte buffer, so nothing is on the disk until flush, although
        // getPos already counts them.
        s.write(pattern(100).data(), 100);
        EXPECT_EQ(disk("w").size(), 0u);
        EXPECT_EQ(s.getPos(), 100);
        s.flush();
        EXPECT_EQ(disk("w"), pattern(100));
        std::string more = pattern(3000);
        s.write(more.data(), more.size());
        // Trace: 3000 bytes into an empty 1024-byte buffer write out two full buffers (2048 bytes)
        // and keep 952 buffered for the destructor's flush.
        EXPECT_EQ(disk("w").size(), 100u + 2048);  // two full buffers went out
        EXPECT_EQ(s.getPos(), 3100);
    }
    EXPECT_EQ(disk("w"), pattern(100) + pattern(3000));  // destruction flushes
}

TEST_F(FileStreams, SeekingBackAfterWritingFlushesFirst) {
    {
        BufferedStream s(path("back"), FileMode::Create, 1024);
        s.write(pattern(100).data(), 100);
        s.seek(50);  // within the bytes just written: still a flush
        EXPECT_EQ(disk("back"), pattern(100));
        EXPECT_EQ(s.getPos(), 50);
        // XYZ overwrites bytes 50..52 in place. The rest of the 100 bytes is kept.
        s.write("XYZ", 3);
    }
    std::string expected = pattern(100);
    expected.replace(50, 3, "XYZ");
    EXPECT_EQ(disk("back"), expected);
}

TEST_F(FileStreams, SeekInsideTheReadAheadMovesOnlyTheBufferPointer) {
    put("r", pattern(2000));
    BufferedStream s(path("r"), FileMode::OpenRead, 1024);
    EXPECT_EQ(readString(s, 10), pattern(10));
    // The first small read fills the whole 1024-byte buffer. bufEnd is the number of bytes read
    // ahead and bufPtr is the next one to hand out.
    EXPECT_EQ(s.bufEnd, 1024);
    EXPECT_EQ(s.bufPtr, 10);
    // The disk changes; a seek inside the read-ahead does not go to it.
    overwrite("r", 0, std::string(2000, 'X'));
    s.seek(5);
    EXPECT_EQ(s.bufPtr, 5);
    EXPECT_EQ(s.getPos(), 5);
    EXPECT_EQ(readString(s, 5), pattern(10).substr(5));
    // Outside it (here: the file's own position) the file is sought and read again.
    s.seek(1024);
    EXPECT_EQ(s.bufEnd, 0);
    EXPECT_EQ(readString(s, 3), "XXX");
    EXPECT_EQ(s.getPos(), 1027);
}

TEST_F(FileStreams, BufferedReadsAcrossBuffersAndPastTheEnd) {
    put("big", pattern(2500));
    BufferedStream s(path("big"), FileMode::OpenRead, 1024);
    EXPECT_EQ(readString(s, 1500), pattern(1500));
    // The 1500-byte read spanned two read-aheads. getSize must report the whole file with the
    // position unchanged.
    EXPECT_EQ(s.getSize(), 2500);  // settles the read-ahead
    EXPECT_EQ(s.getPos(), 1500);
    EXPECT_EQ(readString(s, 1000), pattern(2500).substr(1500));
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(readString(s, 1), std::string(1, '\0'));
    EXPECT_EQ(s.status, StreamStatus::ReadError);
    EXPECT_EQ(s.errorInfo, 0);
}

TEST_F(FileStreams, ReadingRightAfterWritingKeepsTheWrittenBytes) {
    put("rw", pattern(20));
    {
        BufferedStream s(path("rw"), FileMode::OpenReadWrite, 1024);
        s.write("XYZ", 3);
        // The write goes at 0. The read that follows returns the original bytes 3..5, not the
        // file's old start, and leaves the position at 6.
        EXPECT_EQ(readString(s, 3), pattern(6).substr(3));
        EXPECT_EQ(s.getPos(), 6);
    }
    EXPECT_EQ(disk("rw"), "XYZ" + pattern(20).substr(3));
}

}  // namespace
}  // namespace ks
