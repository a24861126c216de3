#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/base_object.h"
#include "foundation/globals.h"

namespace ks {
namespace {

// Each test runs its own reserve over this block.
alignas(16) uint8_t block[0x2000 * paragraphSize];

// Size to ask getMem for so that the block takes exactly `paragraphs`.
constexpr size_t sizeFor(uint32_t paragraphs) { return paragraphs * paragraphSize - MemoryReserve::heapHeader; }

bool filledWith(const uint8_t* p, size_t n, uint8_t v) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] != v) return false;
    return true;
}

struct Reserve : testing::Test {
    MemoryReserve r{block, 0x1000};
    void SetUp() override {
        r.maxHeapSize = 0x800;
        r.initMemory();
    }
};

TEST_F(Reserve, InitMemorySplitsHeapAndBufferHeap) {
    EXPECT_EQ(r.heapEnd(), 0x800u);
    EXPECT_EQ(r.cacheStart(), 0x800u);
    EXPECT_EQ(r.bufHeapPtr(), 0x800u);
    EXPECT_EQ(r.bufHeapEnd(), 0x1000u);
    // A second call keeps the division.
    r.maxHeapSize = 0x100;
    r.initMemory();
    EXPECT_EQ(r.heapEnd(), 0x800u);
}

TEST(MemoryReserve, DefaultSizeLeavesNoBufferHeap) {
    MemoryReserve r(block, 0x1000);
    r.initMemory();  // maxHeapSize 0xA000 is more than there is
    EXPECT_EQ(r.heapEnd(), 0x1000u);
    uint8_t* buf = reinterpret_cast<uint8_t*>(1);
    EXPECT_FALSE(r.newBuffer(buf, 16));
    EXPECT_EQ(buf, nullptr);
}

TEST_F(Reserve, HeapReusesFreedBlocksAndLowersItsTop) {
    auto* a = static_cast<uint8_t*>(r.getMem(100));
    auto* b = static_cast<uint8_t*>(r.getMem(100));
    auto* c = static_cast<uint8_t*>(r.getMem(100));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(b - a, 112);  // 100 bytes and the header, in whole paragraphs
    std::memset(b, 0xEE, 100);
    uint32_t top = r.heapTop();
    uint32_t avail = r.memAvail();
    r.freeMem(b);
    EXPECT_EQ(r.heapTop(), top);
    EXPECT_EQ(r.memAvail(), avail + 112);
    auto* d = static_cast<uint8_t*>(r.getMem(40));
    EXPECT_EQ(d, b);  // first fit
    EXPECT_TRUE(filledWith(d, 40, 0));
    r.freeMem(c);  // the top block, merging with the free rest of b's block below it
    EXPECT_EQ(r.heapTop(), uint32_t(d - r.paragraphAddress(0)) - 8 + 48);
    r.freeMem(a);
    r.freeMem(d);
    EXPECT_EQ(r.heapTop(), MemoryReserve::heapOrg);
    EXPECT_EQ(r.memAvail(), 0x800u * 16 - MemoryReserve::heapOrg);
}

TEST_F(Reserve, FailedAllocationIsNoneOnlyWhenSoft) {
    {
        SoftAllocation soft(r);
        EXPECT_EQ(r.getMem(0x800 * 16), nullptr);
    }
    EXPECT_EQ(r.memAlloc(0x800 * 16), nullptr);
    EXPECT_EQ(r.heapTop(), MemoryReserve::heapOrg);
    EXPECT_EXIT(r.getMem(0x800 * 16), testing::ExitedWithCode(203), "Runtime error 203: Heap overflow error");
}

TEST_F(Reserve, FreeingForeignOrFreedPointersStopsWith204) {
    void* p = r.getMem(32);
    int local = 0;
    EXPECT_EXIT(r.freeMem(&local), testing::ExitedWithCode(204), "Runtime error 204");
    EXPECT_EXIT(r.freeMem(static_cast<uint8_t*>(p) + 16), testing::ExitedWithCode(204), "Runtime error 204");
    EXPECT_EXIT(
        {
            void* q = r.getMem(32);
            r.freeMem(p);
            r.freeMem(p);
            r.freeMem(q);
        },
        testing::ExitedWithCode(204), "Runtime error 204: Invalid pointer operation");
}

TEST_F(Reserve, MemAllocKeepsTheLowMemoryMargin) {
    // The heap top is in paragraph 0; 0x7FF paragraphs lie above it.
    ASSERT_FALSE(r.lowMemory());
    uint32_t avail = r.memAvail();
    // A block of 0x700 paragraphs would leave 0x100 - 1 above the top.
    EXPECT_EQ(r.memAlloc(sizeFor(0x700)), nullptr);
    EXPECT_EQ(r.heapTop(), MemoryReserve::heapOrg);
    EXPECT_EQ(r.memAvail(), avail);
    // One paragraph less leaves exactly the margin.
    void* p = r.memAlloc(sizeFor(0x6FF));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(r.heapEnd() - r.heapTopParagraph(), 0x100u);
    EXPECT_FALSE(r.lowMemory());
    void* q = r.getMem(1);  // ordinary allocations may eat into it
    EXPECT_TRUE(r.lowMemory());
    r.freeMem(q);
    EXPECT_FALSE(r.lowMemory());
    r.freeMem(p);
}

TEST(MemoryReserve, SafetyPoolTakesOnlyAllocationsThatWouldStopTheProgram) {
    MemoryReserve r(block, 0x1000, 0x100);
    r.maxHeapSize = 0x800;
    r.initMemory();
    // The pool lies above the usable heap of maxHeapSize and is not counted as free.
    EXPECT_EQ(r.heapEnd(), 0x900u);
    EXPECT_EQ(r.usableEnd(), 0x800u);
    EXPECT_EQ(r.memAvail(), 0x800u * 16 - MemoryReserve::heapOrg);

    // The usable heap full to its last paragraph: whatever may fail, fails.
    void* full = r.getMem(sizeFor(0x7FF));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(r.maxAvail(), 0u);
    EXPECT_TRUE(r.lowMemory());
    EXPECT_EQ(r.memAlloc(16), nullptr);
    {
        SoftAllocation soft(r);
        EXPECT_EQ(r.getMem(16), nullptr);
    }
    // An ordinary allocation goes on into the pool instead of stopping the program;
    // the memory stays low until it is given back.
    void* a = r.getMem(sizeFor(0x80));
    void* b = r.getMem(sizeFor(0x7F));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(r.memAvail(), 0u);
    EXPECT_TRUE(r.lowMemory());
    r.freeMem(b);
    r.freeMem(a);
    r.freeMem(full);
    EXPECT_FALSE(r.lowMemory());
    EXPECT_EQ(r.memAvail(), 0x800u * 16 - MemoryReserve::heapOrg);
    // Beyond the pool the program stops as before.
    EXPECT_EXIT(
        {
            r.getMem(sizeFor(0x7FF));
            r.getMem(sizeFor(0x101));
        },
        testing::ExitedWithCode(203), "Runtime error 203: Heap overflow error");
}

TEST_F(Reserve, RisingHeapGivesUpTheOldestCacheAndMovesTheNewer) {
    uint8_t* older = nullptr;
    uint8_t* newer = nullptr;
    ASSERT_TRUE(r.newCache(older, 1000));  // 63 paragraphs of data and a header
    ASSERT_TRUE(r.newCache(newer, 1000));
    EXPECT_EQ(older, r.paragraphAddress(0x7C1));
    EXPECT_EQ(newer, r.paragraphAddress(0x781));
    EXPECT_EQ(r.cacheStart(), 0x780u);
    std::memset(newer, 0x5A, 1000);
    uint32_t avail = r.memAvail();  // caches count as free memory

    // The heap top rises into the newer cache.
    void* p = r.getMem(sizeFor(0x790));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(r.memAvail(), avail - 0x790 * 16);
    EXPECT_EQ(older, nullptr);
    EXPECT_EQ(newer, r.paragraphAddress(0x7C1));
    EXPECT_TRUE(filledWith(newer, 1000, 0x5A));
    EXPECT_EQ(r.cacheStart(), 0x7C0u);

    // Higher still: the last cache goes too.
    void* q = r.getMem(sizeFor(0x40));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(newer, nullptr);
    EXPECT_EQ(r.cacheStart(), r.heapEnd());
}

TEST_F(Reserve, CacheAreaIsLimitedToMaxBufMem) {
    MemoryReserve big(block, 0x2000);
    big.maxHeapSize = 0x1800;
    big.initMemory();
    uint8_t* a = nullptr;
    uint8_t* b = nullptr;
    EXPECT_FALSE(big.newCache(a, 0x1000 * 16));  // 0x1001 paragraphs with its header
    EXPECT_EQ(a, nullptr);
    EXPECT_TRUE(big.newCache(a, 0xFFF * 16));  // exactly 64 KB
    uint32_t start = big.cacheStart();
    EXPECT_FALSE(big.newCache(b, 1));  // 64 KB plus one paragraph
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(big.cacheStart(), start);
    big.disposeCache(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(big.cacheStart(), big.heapEnd());
}

TEST(MemoryReserve, CacheMustStayAboveTheHeapTopParagraph) {
    MemoryReserve r(block, 0x100);
    r.initMemory();
    uint8_t* c = nullptr;
    EXPECT_FALSE(r.newCache(c, 0xFF * 16));  // would start in paragraph 0, the heap top's
    EXPECT_TRUE(r.newCache(c, 0xFE * 16));
    EXPECT_EQ(c, r.paragraphAddress(2));
    // The smallest allocation now reaches the cache's header.
    void* p = r.getMem(8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(c, nullptr);
}

TEST_F(Reserve, DisposeCacheMovesNewerBlocksAndDoneMemoryClearsAll) {
    uint8_t* c[4] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(r.newCache(c[i], 32));  // 3 paragraphs each
        std::memset(c[i], 0x10 + i, 32);
    }
    r.disposeCache(c[1]);
    EXPECT_EQ(c[1], nullptr);
    EXPECT_EQ(c[0], r.paragraphAddress(0x800 - 3 + 1));  // older: unmoved
    EXPECT_EQ(c[2], r.paragraphAddress(0x800 - 6 + 1));  // newer: moved up
    EXPECT_EQ(c[3], r.paragraphAddress(0x800 - 9 + 1));
    EXPECT_TRUE(filledWith(c[2], 32, 0x12));
    EXPECT_TRUE(filledWith(c[3], 32, 0x13));
    // An unknown address gives up the oldest.
    int other;
    r.disposeCache(&other);
    EXPECT_EQ(c[0], nullptr);
    EXPECT_EQ(c[2], r.paragraphAddress(0x800 - 3 + 1));
    r.doneMemory();
    EXPECT_EQ(c[2], nullptr);
    EXPECT_EQ(c[3], nullptr);
    EXPECT_EQ(r.cacheStart(), r.heapEnd());
}

TEST_F(Reserve, ResizingABufferMovesTheOnesAbove) {
    uint8_t *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_TRUE(r.newBuffer(a, 100));  // 8 paragraphs with the header
    ASSERT_TRUE(r.newBuffer(b, 200));  // 14
    ASSERT_TRUE(r.newBuffer(c, 50));   // 5
    EXPECT_EQ(a, r.paragraphAddress(0x801));
    EXPECT_EQ(b, r.paragraphAddress(0x809));
    EXPECT_EQ(c, r.paragraphAddress(0x817));
    EXPECT_EQ(r.bufHeapPtr(), 0x81Bu);
    std::memset(a, 0xAA, 100);
    std::memset(b, 0xBB, 200);
    std::memset(c, 0xCC, 50);

    ASSERT_TRUE(r.setBufferSize(a, 200));  // twice its size: 14 paragraphs
    EXPECT_EQ(a, r.paragraphAddress(0x801));
    EXPECT_EQ(b, r.paragraphAddress(0x80F));
    EXPECT_EQ(c, r.paragraphAddress(0x81D));
    EXPECT_EQ(r.bufHeapPtr(), 0x821u);
    EXPECT_TRUE(filledWith(a, 100, 0xAA));
    EXPECT_TRUE(filledWith(b, 200, 0xBB));
    EXPECT_TRUE(filledWith(c, 50, 0xCC));

    ASSERT_TRUE(r.setBufferSize(a, 10));  // shrinking moves them down
    EXPECT_EQ(b, r.paragraphAddress(0x803));
    EXPECT_TRUE(filledWith(b, 200, 0xBB));

    // Too big: nothing changes.
    EXPECT_FALSE(r.setBufferSize(b, 0x800 * 16));
    EXPECT_EQ(b, r.paragraphAddress(0x803));
    uint8_t* d = reinterpret_cast<uint8_t*>(1);
    EXPECT_FALSE(r.newBuffer(d, 0x800 * 16));
    EXPECT_EQ(d, nullptr);

    uint8_t* oldB = b;
    r.disposeBuffer(b);
    EXPECT_EQ(b, oldB);  // the reference itself is left alone
    EXPECT_EQ(c, r.paragraphAddress(0x803));
    EXPECT_TRUE(filledWith(c, 50, 0xCC));
    EXPECT_EQ(r.bufHeapPtr(), 0x802u + 5);
}

TEST_F(Reserve, ShrinkForShellWithoutBuffersDropsTheCaches) {
    void* p = r.getMem(1000);
    uint8_t* cache = nullptr;
    ASSERT_TRUE(r.newCache(cache, 500));
    r.shrinkForShell();
    EXPECT_EQ(cache, nullptr);
    EXPECT_EQ(r.cacheStart(), r.heapEnd());
    EXPECT_EQ(r.memoryBlockEnd(), r.heapTopParagraph());
    r.growAfterShell();
    EXPECT_EQ(r.memoryBlockEnd(), 0x1000u);
    r.freeMem(p);
}

TEST_F(Reserve, ShrinkForShellKeepsEditorBuffers) {
    uint8_t* cache = nullptr;
    uint8_t* buf = nullptr;
    ASSERT_TRUE(r.newCache(cache, 500));
    ASSERT_TRUE(r.newBuffer(buf, 4096));
    r.shrinkForShell();
    EXPECT_NE(cache, nullptr);
    EXPECT_EQ(r.memoryBlockEnd(), r.bufHeapPtr());
    r.growAfterShell();
    EXPECT_EQ(r.memoryBlockEnd(), r.bufHeapEnd());
}

// Objects on the program's own reserve.
struct Huge : BaseObject {
    static inline int constructed = 0;
    uint8_t payload[700 * 1024];
    Huge() { ++constructed; }
};

struct Small : BaseObject {
    int32_t a;
    int64_t b[4];
};

TEST(BaseObject, NewObjectsAreZeroFilledOnTheReserve) {
    auto* s = new Small;
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(systemMemory().owns(s));
    s->a = 7;
    s->b[3] = -1;
    destroy(s);
    auto* t = new Small;
    EXPECT_EQ(t->a, 0);
    EXPECT_EQ(t->b[3], 0);
    destroy(t);
}

TEST(BaseObject, FailedNewIsVisibleWhenSoft) {
    Huge::constructed = 0;
    EXPECT_EQ(new (softNew) Huge, nullptr);
    {
        SoftAllocation soft;
        EXPECT_EQ(new Huge, nullptr);
    }
    EXPECT_EQ(Huge::constructed, 0);
    EXPECT_EXIT(new Huge, testing::ExitedWithCode(203), "Runtime error 203");
}

TEST(Globals, NameTheProgramReserveSettings) {
    EXPECT_EQ(maxHeapSize, 0xA000);
    EXPECT_EQ(lowMemSize, 0x100);
    EXPECT_EQ(maxBufMem, 0x1000);
    maxBufMem = 0x800;
    EXPECT_EQ(systemMemory().maxBufMem, 0x800);
    maxBufMem = 0x1000;
}

}  // namespace
}  // namespace ks
