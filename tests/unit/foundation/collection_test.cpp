/*
 * Tests for Collection, a growable array of untyped item pointers with count, limit and delta, and
 * for its sorted kinds. Numbers stores small integers cast to pointers and frees nothing, so it
 * can be filled without allocating. A plain Collection deletes its items. The death tests pin the
 * exit codes for bad indices, overflow and an abstract compare. StringCollection and
 * ZStringCollection tests cover ordering, duplicate handling and the binary stream form, both
 * round-trips and truncated or inconsistent input.
 */
#include "foundation/collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/memory_stream.h"
#include "foundation/string_collection.h"
#include "test_support.h"

namespace ks {
namespace {

using test::Tracked;

// The integer itself is the pointer value. It is only compared, never dereferenced.
void* item(intptr_t n) { return reinterpret_cast<void*>(n); }

// A collection of plain numbers: nothing to free.
struct Numbers : Collection {
    using Collection::Collection;
    // freeAll calls freeItem on each item. The no-op override makes it just empty the collection,
    // so no integer is ever deleted.
    ~Numbers() override { freeAll(); }
    void freeItem(void*) override {}
};

// Items are length-prefixed byte strings. Each is turned into a std::string in collection order.
std::vector<std::string> texts(const StringCollection& c) {
    std::vector<std::string> v;
    c.forEach([&](void* p) { v.push_back(toString(static_cast<uint8_t*>(p))); });
    return v;
}

// Limit 2 and delta 3: the third insert finds the array full and grows the limit by delta, from 2
// to 5.
TEST(Collection, InsertGrowsByDeltaAndKeepsOrder) {
    Numbers c(2, 3);
    EXPECT_EQ(c.limit, 2);
    for (int i = 1; i <= 3; ++i) c.insert(item(i));
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.limit, 5);
    c.atInsert(0, item(10));
    c.atInsert(2, item(20));
    // An index equal to count appends. Count + 1 is an index error (see the death test).
    c.atInsert(c.count, item(30));  // at count: appends
    std::vector<intptr_t> got;
    c.forEach([&](void* p) { got.push_back(reinterpret_cast<intptr_t>(p)); });
    // Trace: [1,2,3] becomes [10,1,2,3], then [10,1,20,2,3], then 30 is appended.
    EXPECT_EQ(got, (std::vector<intptr_t>{10, 1, 20, 2, 3, 30}));
    EXPECT_EQ(c.indexOf(item(20)), 2);
    EXPECT_EQ(c.indexOf(item(99)), -1);
    c.atPut(5, item(31));
    EXPECT_EQ(c.at(5), item(31));
}

// setLimit never goes below count and never above maxCollectionSize. Items already stored survive
// both clamps.
TEST(Collection, SetLimitStaysBetweenCountAndMaximum) {
    Numbers c(0, 0);
    // A zero limit allocates no array until setLimit or an insert needs one.
    EXPECT_EQ(c.items, nullptr);
    c.setLimit(4);
    for (int i = 0; i < 4; ++i) c.insert(item(i + 1));
    c.setLimit(1);
    EXPECT_EQ(c.limit, 4);
    EXPECT_EQ(c.at(3), item(4));
    c.setLimit(30000);
    EXPECT_EQ(c.limit, maxCollectionSize);
    EXPECT_EQ(c.at(0), item(1));
}

// The base Collection deletes each item on freeAll and on destruction. The null item is passed
// over, so only two deletions are counted first, and the destructor adds the third.
TEST(Collection, FreeAllAndDestructionDisposeObjects) {
    Tracked::destroyed = 0;
    {
        Collection c(4, 4);
        c.insert(new Tracked(1));
        c.insert(new Tracked(2));
        // The comment means a null item, as in the other tests.
        c.insert(nullptr);  // none is skipped
        c.freeAll();
        EXPECT_EQ(Tracked::destroyed, 2);
        EXPECT_EQ(c.count, 0);
        c.insert(new Tracked(3));
    }
    EXPECT_EQ(Tracked::destroyed, 3);
}

// Each block ends the process with code 213 and a message. The three triggers are atInsert past
// count, at at count, and atPut with a negative index.
TEST(CollectionDeathTest, IndexErrorsStopWith213) {
    EXPECT_EXIT(
        {
            Numbers c(4, 0);
            c.insert(item(1));
            c.atInsert(2, item(2));  // count + 1
        },
        testing::ExitedWithCode(213), "Runtime error 213");
    EXPECT_EXIT(
        {
            Numbers c(4, 0);
            c.insert(item(1));
            c.at(1);
        },
        testing::ExitedWithCode(213), "Runtime error 213: Collection index out of range");
    EXPECT_EXIT(
        {
            Numbers c(4, 0);
            c.atPut(-1, item(1));
        },
        testing::ExitedWithCode(213), "Runtime error 213");
}

// With delta 0 the collection cannot grow, so the third insert exits with 214. With a delta it
// still cannot pass maxCollectionSize items.
TEST(CollectionDeathTest, FullFixedSizeCollectionStopsWith214) {
    EXPECT_EXIT(
        {
            Numbers c(2, 0);
            c.insert(item(1));
            c.insert(item(2));
            c.insert(item(3));
        },
        testing::ExitedWithCode(214), "Runtime error 214");
    EXPECT_EXIT(
        {
            Numbers c(maxCollectionSize, 10);
            for (int i = 0; i <= maxCollectionSize; ++i) c.insert(item(i));
        },
        testing::ExitedWithCode(214), "Runtime error 214: Collection overflow error");
}

// The first insert into an empty collection needs no comparison. The second calls the abstract
// compare, which exits with 211.
TEST(SortedCollectionDeathTest, AbstractCompareStopsWith211) {
    EXPECT_EXIT(
        {
            SortedCollection c(4, 4);
            c.insert(item(1));
            c.insert(item(2));
        },
        testing::ExitedWithCode(211), "Runtime error 211");
}

// Without duplicates, an insert whose key is already present is refused and ownership stays with
// the caller, hence freeString(again) at the end. search reports whether the key exists and the
// index where it is or would go. "delta" would go between "beta" (1) and "gamma" (2), so the index
// is 2.
TEST(StringCollection, RefusesEqualStringsWithoutDuplicates) {
    StringCollection c(4, 4);
    OwnedString first = makeString("beta");
    OwnedString again = makeString("beta");
    c.insert(makeString("gamma"));
    c.insert(first);
    c.insert(makeString("alpha"));
    c.insert(again);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(c.indexOf(again), 1);  // found by key, even at another address
    int16_t i;
    EXPECT_TRUE(c.search(again, i));
    EXPECT_EQ(i, 1);
    OwnedString delta = makeString("delta");
    EXPECT_FALSE(c.search(delta, i));
    EXPECT_EQ(i, 2);
    freeString(delta);
    freeString(again);  // refused: still the caller's
}

// With duplicates on, a new equal key goes in front of the equal keys already there. a1 lands at
// 1, a2 pushes it to 2, and a3 pushes both, giving a3, a2, a1 at 1, 2, 3.
TEST(StringCollection, DuplicatesGoInFrontOfEqualKeys) {
    StringCollection c(4, 4);
    c.duplicates = true;
    OwnedString a1 = makeString("k");
    OwnedString a2 = makeString("k");
    OwnedString a3 = makeString("k");
    c.insert(makeString("z"));
    c.insert(a1);
    c.insert(makeString("a"));
    c.insert(a2);
    c.insert(a3);
    ASSERT_EQ(c.count, 5);
    EXPECT_EQ(c.at(1), a3);
    EXPECT_EQ(c.at(2), a2);
    EXPECT_EQ(c.at(3), a1);
    int16_t i;
    EXPECT_TRUE(c.search(a1, i));
    EXPECT_EQ(i, 1);  // the first of the equal keys
    // indexOf walks the equal keys to the very item.
    EXPECT_EQ(c.indexOf(a1), 3);
    EXPECT_EQ(c.indexOf(a2), 2);
}

// Bytes compare as unsigned values. Upper-case letters sort before lower-case, a string sorts
// before its longer extensions ("a" < "ab" < "abc"), and byte 0xE9, above every ASCII byte, sorts
// last.
TEST(StringCollection, OrderIsByteWiseAndPrefixFirst) {
    StringCollection c(8, 8);
    for (const char* s : {"abc", "ab", "abd", "Zebra", "apple", "\xE9t\xE9", "a", "ABC"}) c.insert(makeString(s));
    EXPECT_EQ(texts(c), (std::vector<std::string>{"ABC", "Zebra", "a", "ab", "abc", "abd", "apple", "\xE9t\xE9"}));
}

// A null item is kept and compares like an empty string, so it sorts before "x" and
// compare(nullptr, "x") is -1.
TEST(StringCollection, NoneSortsAsEmpty) {
    StringCollection c(4, 4);
    c.insert(makeString("x"));
    c.insert(nullptr);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.at(0), nullptr);
    EXPECT_EQ(c.compare(nullptr, c.at(1)), -1);
}

// Same order as strcmp: "Pear" < "pea" < "peach" < "pear". The second "pea" is refused and stays
// the caller's to free. Four inserts into limit 2 with delta 2 give limit 4, as the stored bytes
// show.
TEST(ZStringCollection, SortsLikeStrcmpAndRoundTrips) {
    test::ensureFoundationTypes();
    ZStringCollection c(2, 2);
    for (const char* s : {"pear", "Pear", "pea", "peach"}) c.insert(makeZString(s));
    char* dup = makeZString("pea");
    c.insert(dup);
    freeZString(dup);
    std::vector<std::string> got;
    c.forEach([&](void* p) { got.push_back(static_cast<char*>(p)); });
    EXPECT_EQ(got, (std::vector<std::string>{"Pear", "pea", "peach", "pear"}));

    MemoryStream s;
    s.put(&c);
    // id, count, limit, delta, then "Pear" as a 16-bit length and characters.
    const auto& b = s.bytes();
    ASSERT_GE(b.size(), 14u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 14),
              test::bytes({69, 0, 4, 0, 4, 0, 2, 0, 4, 0, 'P', 'e', 'a', 'r'}));
    EXPECT_EQ(b.back(), 0);  // duplicates
    s.seek(0);
    // get reads the id and rebuilds a ZStringCollection with the same order, so index 2 is
    // "peach".
    auto* back = s.get<ZStringCollection>();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count, 4);
    EXPECT_STREQ(static_cast<char*>(back->at(2)), "peach");
    destroy(back);
}

// store writes count, limit and delta, then each item as an object. A null item is written as two
// zero bytes. Inside the nested StringCollection, a null string is written as length 0 and is read
// back as nullptr rather than as an empty string. The collection's duplicates flag comes last.
TEST(Collection, StreamFormAndNestedRoundTrip) {
    test::ensureFoundationTypes();
    test::ensureTracked();
    Collection outer(3, 5);
    outer.insert(new Tracked(-2));
    outer.insert(nullptr);
    auto* inner = new StringCollection(2, 1);
    inner->duplicates = true;
    inner->insert(makeString("hi"));
    inner->insert(nullptr);
    outer.insert(inner);

    MemoryStream s;
    outer.store(s);
    const std::vector<uint8_t> expected = test::bytes({
        3,    0,    3,    0,    5, 0,        // count, limit, delta
        0x31, 0x75, 0xFE, 0xFF,              // Tracked(-2)
        0,    0,                             // none
        51,   0,    2,    0,    2, 0, 1, 0,  // StringCollection: count 2, limit 2, delta 1
        0,                                   // none as an empty stream string
        2,    'h',  'i',                     //
        1,                                   // duplicates
    });
    EXPECT_EQ(s.bytes(), expected);

    s.seek(0);
    // Constructing from the stream restores count, limit and delta exactly as stored, not
    // recomputed from the items.
    Collection back(s);
    EXPECT_TRUE(s.ok());
    ASSERT_EQ(back.count, 3);
    EXPECT_EQ(back.limit, 3);
    EXPECT_EQ(back.delta, 5);
    EXPECT_EQ(static_cast<Tracked*>(back.at(0))->value, -2);
    EXPECT_EQ(back.at(1), nullptr);
    // Items are untyped pointers, so the cast goes through BaseObject before dynamic_cast can
    // check the loaded type.
    auto* strings = dynamic_cast<StringCollection*>(static_cast<BaseObject*>(back.at(2)));
    ASSERT_NE(strings, nullptr);
    EXPECT_TRUE(strings->duplicates);
    EXPECT_EQ(strings->at(0), nullptr);
    EXPECT_EQ(toString(static_cast<uint8_t*>(strings->at(1))), "hi");
}

TEST(Collection, LoadRefusesCountBeyondLimit) {
    test::ensureFoundationTypes();
    // A count of 5 in 2 slots would be written past the array.
    MemoryStream s(test::bytes({51, 0, 5, 0, 2, 0, 1, 0, 1, 'a', 1, 'b', 1, 'c', 1, 'd', 1, 'e', 0}));
    BaseObject* obj = s.get();
    EXPECT_EQ(s.status, StreamStatus::ReadError);
    auto* c = dynamic_cast<StringCollection*>(obj);
    ASSERT_NE(c, nullptr);
    // The load fails with ReadError but still returns an empty collection that destroy can dispose
    // of.
    EXPECT_EQ(c->count, 0);
    destroy(obj);
}

TEST(Collection, LoadCutShortKeepsTheItemsRead) {
    test::ensureFoundationTypes();
    // Count 3, but the second string claims length 4 and only "b" follows. The read fails there
    // and "a" is kept.
    MemoryStream s(test::bytes({51, 0, 3, 0, 3, 0, 1, 0, 1, 'a', 4, 'b'}));
    auto* c = s.get<StringCollection>();
    EXPECT_EQ(s.status, StreamStatus::ReadError);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->count, 1);
    EXPECT_EQ(toString(static_cast<uint8_t*>(c->at(0))), "a");
    destroy(c);
}

}  // namespace
}  // namespace ks
