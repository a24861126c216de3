/*
 * Tests the stream layer through MemoryStream: little-endian integers, two string formats, and
 * put/get, which write a 16-bit type id (0 for none) before an object's stored data. Once an error
 * is set the stream stays in it: reads give zeros or none, positions read -1, and seeks and writes
 * change nothing. The registry tests cover lookup by id, registering a table again, and clashing
 * ids or id 0 ending the program with runtime error 212.
 */
#include "foundation/stream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/collection.h"
#include "foundation/memory_stream.h"
#include "foundation/string_collection.h"
#include "test_support.h"

namespace ks {
namespace {

using test::bytes;
using test::Tracked;

// Never registered normally, so putting one fails; the death tests register it under taken ids
// only inside exiting child processes.
struct Unregistered : BaseObject {
    Unregistered() = default;
    explicit Unregistered(Stream&) {}
    void store(Stream&) const {}
};

TEST(Stream, IntegersAreLittleEndian) {
    MemoryStream s;
    s.writeUInt8(0xAB);
    s.writeInt16(-2);
    s.writeUInt32(0x01020304);
    s.writeBool(true);
    // -2 as int16 is 0xFFFE, low byte first FE FF; 0x01020304 becomes 04 03 02 01; the bool is one
    // byte: eight bytes in all.
    EXPECT_EQ(s.bytes(), bytes({0xAB, 0xFE, 0xFF, 4, 3, 2, 1, 1}));
    s.seek(0);
    EXPECT_EQ(s.readUInt8(), 0xAB);
    EXPECT_EQ(s.readInt16(), -2);
    // Written as UInt32, read as Int32: the same four bytes and the value fits.
    EXPECT_EQ(s.readInt32(), 0x01020304);
    EXPECT_TRUE(s.readBool());
    EXPECT_TRUE(s.ok());
}

TEST(Stream, ReadingPastTheEndGivesZerosAndStaysInError) {
    test::ensureFoundationTypes();
    MemoryStream s(bytes({1, 2, 3}));
    uint8_t buf[5] = {9, 9, 9, 9, 9};
    // Only three bytes exist for five asked; the whole buffer comes back zeroed, not just the
    // missing tail.
    s.read(buf, 5);
    EXPECT_EQ(s.status, StreamStatus::ReadError);
    // A read error leaves errorInfo at 0; get errors put the type id there instead.
    EXPECT_EQ(s.errorInfo, 0);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 5), bytes({0, 0, 0, 0, 0}));
    // Everything after the error: zeros, none, and no effect.
    EXPECT_EQ(s.get(), nullptr);
    EXPECT_EQ(s.readStr(), nullptr);
    EXPECT_EQ(s.getPos(), -1);
    EXPECT_EQ(s.getSize(), -1);
    // These calls must leave the bytes at {1, 2, 3}.
    s.seek(0);
    s.write("xy", 2);
    s.truncate();
    EXPECT_EQ(s.bytes(), bytes({1, 2, 3}));
    EXPECT_EQ(s.status, StreamStatus::ReadError);
}

TEST(Stream, PutOfNoneWritesTwoZeroBytes) {
    MemoryStream s;
    s.put(nullptr);
    EXPECT_EQ(s.bytes(), bytes({0, 0}));
    s.seek(0);
    EXPECT_EQ(s.get(), nullptr);
    EXPECT_TRUE(s.ok());
}

TEST(Stream, StreamStrings) {
    MemoryStream s;
    OwnedString hello = makeString("hello");
    s.writeStr(hello);
    s.writeStr(nullptr);
    s.writeStr(makeString(""));  // empty makes none
    // One length byte, then the characters; none and an empty string each write a single 0: 1 + 5
    // + 1 + 1 = 8 bytes.
    EXPECT_EQ(s.bytes(), bytes({5, 'h', 'e', 'l', 'l', 'o', 0, 0}));
    s.seek(0);
    OwnedString back = s.readStr();
    EXPECT_EQ(toString(back), "hello");
    EXPECT_EQ(s.readStr(), nullptr);
    EXPECT_EQ(s.readStr(), nullptr);
    EXPECT_TRUE(s.ok());
    freeString(back);
    freeString(hello);

    OwnedString longest = makeString(std::string(300, 'x'));
    // Byte 0 holds the length, so 300 characters show 255, the most a byte can count.
    EXPECT_EQ(longest[0], 255);
    freeString(longest);
}

TEST(Stream, ZeroTerminatedStrings) {
    MemoryStream s;
    s.strWrite("abc");
    s.strWrite(nullptr);
    s.strWrite("");
    // A 16-bit length, then the characters with no terminator; none and "" each write a zero
    // length: 2 + 3 + 2 + 2 = 9 bytes.
    EXPECT_EQ(s.bytes(), bytes({3, 0, 'a', 'b', 'c', 0, 0, 0, 0}));
    s.seek(0);
    char* back = s.strRead();
    EXPECT_STREQ(back, "abc");
    EXPECT_EQ(s.strRead(), nullptr);
    EXPECT_EQ(s.strRead(), nullptr);
    freeZString(back);
}

TEST(Stream, ShortStringReadIsZeroFilled) {
    // Length 4 with only two characters behind it: the string is still made at length 4, and all
    // four come back zero.
    MemoryStream s(bytes({4, 'a', 'b'}));
    OwnedString str = s.readStr();
    EXPECT_EQ(s.status, StreamStatus::ReadError);
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(stringView(str), std::string_view("\0\0\0\0", 4));
    freeString(str);
}

TEST(Stream, UnregisteredIdIsAGetError) {
    // 0x39 + 0x30 * 256 = 57 + 12288 = 12345.
    MemoryStream s(bytes({0x39, 0x30, 1, 2, 3, 4}));  // id 12345
    EXPECT_EQ(s.get(), nullptr);
    EXPECT_EQ(s.status, StreamStatus::GetError);
    EXPECT_EQ(s.errorInfo, 12345);
    // Once the get error is set, the bytes still left read as zero.
    EXPECT_EQ(s.readUInt16(), 0);
}

TEST(Stream, UnregisteredTypeIsAPutErrorAndWritesNothing) {
    MemoryStream s;
    Unregistered u;
    s.put(&u);
    EXPECT_EQ(s.status, StreamStatus::PutError);
    EXPECT_TRUE(s.bytes().empty());
    // A derived type is not its registered base.
    struct Derived : Tracked {
        // put looks up the object's own type, not a registered base, so this fails though Tracked
        // is registered.
        Derived() : Tracked(int16_t(1)) {}
    } d;
    test::ensureTracked();
    MemoryStream t;
    t.put(&d);
    EXPECT_EQ(t.status, StreamStatus::PutError);
}

TEST(Stream, GetWithTypeRefusesOtherTypes) {
    test::ensureFoundationTypes();
    test::ensureTracked();
    MemoryStream s;
    Tracked t(7);
    s.put(&t);
    s.seek(0);
    Tracked::destroyed = 0;
    // The Tracked object is read, found to be the wrong type, destroyed (the counter goes to 1),
    // and its id becomes errorInfo.
    EXPECT_EQ(s.get<Collection>(), nullptr);
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(s.status, StreamStatus::GetError);
    EXPECT_EQ(s.errorInfo, int16_t(test::trackedId));
}

TEST(Stream, DeepNestingEndsInAGetError) {
    test::ensureFoundationTypes();
    // Collections each holding one collection, far deeper than real data.
    std::vector<uint8_t> b;
    // Each record starts with id 50 and holds the next; 5000 levels end in a get error naming id
    // 50.
    for (int i = 0; i < 5000; ++i) b.insert(b.end(), {50, 0, 1, 0, 1, 0, 0, 0});
    MemoryStream s(b);
    BaseObject* obj = s.get();
    EXPECT_EQ(s.status, StreamStatus::GetError);
    EXPECT_EQ(s.errorInfo, 50);
    // Destroys whatever get returned before the error.
    destroy(obj);
}

// Each EXPECT_EXIT runs in a child process, so these registrations never reach the other tests.
TEST(StreamDeathTest, RegisteringAnIdTwiceStopsWith212) {
    test::ensureTracked();
    EXPECT_EXIT(
        {
            static StreamRegistration again = streamRegistration<Unregistered>(test::trackedId);
            registerType(again);
        },
        testing::ExitedWithCode(212), "Runtime error 212: Stream registration error");
    EXPECT_EXIT(
        {
            static StreamRegistration zero = streamRegistration<Unregistered>(0);
            registerType(zero);
        },
        testing::ExitedWithCode(212), "Runtime error 212");
}

// Types of their own for the table test, so that the records it leaves in the registry
// change nothing for the other tests.
struct TableFirst : BaseObject {
    explicit TableFirst(Stream&) {}
    void store(Stream&) const {}
};
struct TableSecond : TableFirst {
    using TableFirst::TableFirst;
};

// A layer's table may be registered again and again (start-up, then each test or
// program that asks for it); an id another table already holds still stops the program.
TEST(StreamDeathTest, TablesRegisterOnceAndClashesStop) {
    // Static because the registry links the records themselves through next.
    static StreamRegistration table[] = {streamRegistration<TableFirst>(30011), streamRegistration<TableSecond>(30012)};
    registerTypes(table);
    // A second registration of the same table changes nothing: each record is linked once, so
    // table[1].next still points at table[0].
    registerTypes(table);
    EXPECT_EQ(findRegistration(30011), &table[0]);
    EXPECT_EQ(findRegistration(30012), &table[1]);
    EXPECT_EQ(table[1].next, &table[0]);  // each record is in the registry once
    // 30013 is free, but 30012 belongs to another record, so this stops with 212.
    static StreamRegistration clash[] = {streamRegistration<TableFirst>(30013), streamRegistration<TableSecond>(30012)};
    EXPECT_EXIT(registerTypes(clash), testing::ExitedWithCode(212), "Runtime error 212");
}

TEST(StreamDeathTest, BaseStreamTransfersAreAbstract) {
    // The base Stream's transfers are abstract; only subclasses such as MemoryStream move bytes.
    EXPECT_EXIT(
        {
            Stream s;
            uint8_t b;
            s.read(&b, 1);
        },
        testing::ExitedWithCode(211), "Runtime error 211: Call to abstract method");
}

TEST(Stream, RegistryFindsRecordsById) {
    test::ensureFoundationTypes();
    // Found by id, the record carries the registered typeid; ids never registered, like Window,
    // give null.
    const StreamRegistration* r = findRegistration(TypeId::StringCollection);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r->type, typeid(StringCollection));
    EXPECT_EQ(findRegistration(TypeId::Window), nullptr);
}

}  // namespace
}  // namespace ks
