#include "foundation/memory.h"

#include <algorithm>
#include <cstring>

#include "foundation/globals.h"
#include "foundation/run_error.h"

#if defined(__SANITIZE_ADDRESS__)
#define KS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KS_ASAN 1
#endif
#endif

#ifdef KS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace ks {

namespace {

// Marks of an ordinary heap block's second header word. A free block keeps
// the offset of the next free block there instead; offsets are far below
// these values, so a stray or repeated free is recognised.
constexpr uint32_t allocatedMark = 0xA110C8EDu;

constexpr uint32_t bufferMark = 0xB0FFE125u;

// Paragraphs for a block of `size` data bytes behind a one-paragraph header.
constexpr uint64_t blockParagraphs(uint64_t size) { return (size + paragraphSize - 1) / paragraphSize + 1; }

}  // namespace

// Header of a cache block (one paragraph): its size in paragraphs, the data
// bytes asked for, and the address of the owner's reference. The data
// follows on the next paragraph. (The owner's reference is a 64-bit address
// here, so the header takes a whole paragraph.)
struct MemoryReserve::CacheHeader {
    uint32_t paragraphs;
    uint32_t size;
    void* ref;
};

// Header of a buffer block (one paragraph): the buffer's size in bytes and
// the address of the owner's reference; the data follows on the next
// paragraph.
struct MemoryReserve::BufferHeader {
    uint32_t size;
    uint32_t mark;
    void* ref;
};

static_assert(sizeof(void*) == 8, "the block headers assume 64-bit addresses");

namespace {

// Accesses to the bookkeeping inside the block. Under AddressSanitizer the
// block is poisoned except for the data handed out, so every header access
// unpoisons its few bytes around the copy.
void unpoison([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#ifdef KS_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}
void poison([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#ifdef KS_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}

template <class T>
T readAt(const uint8_t* p) {
    T v;
    unpoison(p, sizeof(T));
    std::memcpy(&v, p, sizeof(T));
    poison(p, sizeof(T));
    return v;
}

template <class T>
void writeAt(uint8_t* p, const T& v) {
    unpoison(p, sizeof(T));
    std::memcpy(p, &v, sizeof(T));
    poison(p, sizeof(T));
}

void* getRef(void* refAddress) {
    void* v;
    std::memcpy(&v, refAddress, sizeof v);
    return v;
}

void setRef(void* refAddress, void* value) { std::memcpy(refAddress, &value, sizeof value); }

}  // namespace

void MemoryReserve::prepare() {
    if (prepared_) return;
    prepared_ = true;
    poison(base_, size_t(paragraphs_) * paragraphSize);
}

bool MemoryReserve::owns(const void* p) const {
    auto b = reinterpret_cast<uintptr_t>(base_);
    auto q = reinterpret_cast<uintptr_t>(p);
    return q >= b && q < b + uintptr_t(paragraphs_) * paragraphSize;
}

// ---------------------------------------------------------------------------
// The ordinary heap. Each block is an 8-byte header (block size in bytes and
// a mark) followed by the data; block sizes are multiples of 16 and blocks
// start at 8 mod 16. Free blocks form a list in address order (size, next);
// neighbours are merged, and a free block at the top lowers the heap top.

void* MemoryReserve::getMem(size_t size) {
    prepare();
    if (size > size_t(paragraphs_) * paragraphSize) {
        heapNotify(size);
        heapFailure();
        return nullptr;
    }
    uint32_t need = uint32_t((size + heapHeader + paragraphSize - 1) / paragraphSize * paragraphSize);
    uint32_t block = 0;

    // First fit in the free list.
    uint32_t prev = 0;
    for (uint32_t cur = freeList_; cur != 0;) {
        uint32_t curSize = readAt<uint32_t>(base_ + cur);
        uint32_t next = readAt<uint32_t>(base_ + cur + 4);
        if (curSize >= need) {
            uint32_t rest = curSize - need;
            uint32_t follow = next;
            if (rest >= paragraphSize) {
                follow = cur + need;
                writeAt<uint32_t>(base_ + follow, rest);
                writeAt<uint32_t>(base_ + follow + 4, next);
            } else {
                need = curSize;
            }
            if (prev == 0)
                freeList_ = follow;
            else
                writeAt<uint32_t>(base_ + prev + 4, follow);
            block = cur;
            break;
        }
        prev = cur;
        cur = next;
    }

    if (block == 0) {
        // Raise the heap top; caches in the way are given up. A request that may
        // fail stays below the safety pool; one that would stop the program may
        // use the pool.
        const uint32_t end = softDepth > 0 ? usableEnd() : heapEnd_;
        if (uint64_t(heapTop_) + need > uint64_t(end) * paragraphSize) {
            heapNotify(size);
            heapFailure();
            return nullptr;
        }
        block = heapTop_;
        heapTop_ += need;
        if (heapTop_ > cacheStart_ * paragraphSize) heapNotify(0);
    }

    poison(base_ + block, need);
    writeAt<uint32_t>(base_ + block, need);
    writeAt<uint32_t>(base_ + block + 4, allocatedMark);
    uint8_t* data = base_ + block + heapHeader;
    unpoison(data, size);
    std::memset(data, 0, size);
    return data;
}

// The heap-failure handler: asked with size 0 after the heap top rose, it
// gives up the oldest caches until none lies below the heap top. Failed
// requests have nothing to give up (caches only use room above the top).
void MemoryReserve::heapNotify(size_t size) {
    if (size != 0) return;
    while (cacheStart_ < heapEnd_ && cacheStart_ * paragraphSize < heapTop_) discardOldestCache();
}

// The answer to a failed request: none inside memAlloc or a SoftAllocation,
// otherwise the program stops.
void MemoryReserve::heapFailure() {
    if (softDepth == 0) runError(RunError::HeapOverflow);
}

void MemoryReserve::freeMem(void* p) {
    if (p == nullptr) return;
    if (!owns(p)) runError(RunError::InvalidPointer);
    uint32_t block = uint32_t(static_cast<uint8_t*>(p) - base_) - heapHeader;
    if (block < heapOrg || block >= heapTop_ || block % paragraphSize != heapOrg % paragraphSize)
        runError(RunError::InvalidPointer);
    uint32_t size = readAt<uint32_t>(base_ + block);
    uint32_t mark = readAt<uint32_t>(base_ + block + 4);
    if (mark != allocatedMark || size < paragraphSize || size % paragraphSize != 0 || size > heapTop_ - block)
        runError(RunError::InvalidPointer);
    poison(base_ + block, size);

    // Find the free neighbours in address order.
    uint32_t prev = 0, next = freeList_;
    while (next != 0 && next < block) {
        prev = next;
        next = readAt<uint32_t>(base_ + next + 4);
    }

    if (block + size == heapTop_) {
        // The top block: lower the heap top, also over a free block below it.
        heapTop_ = block;
        if (prev != 0 && prev + readAt<uint32_t>(base_ + prev) == heapTop_) {
            heapTop_ = prev;
            uint32_t before = 0;
            for (uint32_t cur = freeList_; cur != prev; cur = readAt<uint32_t>(base_ + cur + 4)) before = cur;
            if (before == 0)
                freeList_ = 0;
            else
                writeAt<uint32_t>(base_ + before + 4, 0u);
        }
        return;
    }

    // Merge with the following free block, then with the preceding one.
    if (next != 0 && block + size == next) {
        size += readAt<uint32_t>(base_ + next);
        next = readAt<uint32_t>(base_ + next + 4);
    }
    if (prev != 0 && prev + readAt<uint32_t>(base_ + prev) == block) {
        writeAt<uint32_t>(base_ + prev, readAt<uint32_t>(base_ + prev) + size);
        writeAt<uint32_t>(base_ + prev + 4, next);
        return;
    }
    writeAt<uint32_t>(base_ + block, size);
    writeAt<uint32_t>(base_ + block + 4, next);
    if (prev == 0)
        freeList_ = block;
    else
        writeAt<uint32_t>(base_ + prev + 4, block);
}

uint32_t MemoryReserve::memAvail() const {
    const uint32_t end = usableEnd() * paragraphSize;
    uint32_t total = end > heapTop_ ? end - heapTop_ : 0;
    for (uint32_t cur = freeList_; cur != 0; cur = readAt<uint32_t>(base_ + cur + 4))
        total += readAt<uint32_t>(base_ + cur);
    return total;
}

uint32_t MemoryReserve::maxAvail() const {
    const uint32_t end = usableEnd() * paragraphSize;
    uint32_t best = end > heapTop_ ? end - heapTop_ : 0;
    for (uint32_t cur = freeList_; cur != 0; cur = readAt<uint32_t>(base_ + cur + 4))
        best = std::max(best, readAt<uint32_t>(base_ + cur));
    // Block sizes are whole paragraphs, header included.
    best = best / paragraphSize * paragraphSize;
    return best > heapHeader ? best - heapHeader : 0;
}

// ---------------------------------------------------------------------------
// The reserve's set-up and its guards.

void MemoryReserve::initMemory() {
    prepare();
    if (!initialised_) {
        initialised_ = true;
        uint32_t size = std::min<uint32_t>(heapEnd_, uint32_t(maxHeapSize) + safetyPoolSize);
        // Never cut below what the heap already uses.
        size = std::max(size, heapTopParagraph());
        pool_ = std::min<uint32_t>(safetyPoolSize, size - heapTopParagraph());
        bufHeapEnd_ = heapEnd_;
        heapEnd_ = size;
        bufHeapPtr_ = heapEnd_;
        blockEnd_ = bufHeapEnd_;
    }
    // The cache area starts empty. Caches left from before are given up
    // properly, so that no owner keeps a reference into reused memory.
    doneMemory();
    cacheStart_ = heapEnd_;
}

void MemoryReserve::doneMemory() {
    while (cacheStart_ < heapEnd_) discardOldestCache();
}

bool MemoryReserve::lowMemory() const {
    const uint32_t top = heapTopParagraph();
    const uint32_t end = usableEnd();
    return top >= end || end - top < lowMemSize;
}

void* MemoryReserve::memAlloc(size_t size) {
    void* p;
    {
        SoftAllocation soft(*this);
        p = getMem(size);
    }
    if (p != nullptr && lowMemory()) {
        freeMem(p);
        return nullptr;
    }
    return p;
}

// ---------------------------------------------------------------------------
// The cache area.

bool MemoryReserve::newCacheAt(void* refAddress, uint32_t size) {
    prepare();
    uint64_t n = blockParagraphs(size);
    if (n > cacheStart_ || cacheStart_ - n <= heapTop_ / paragraphSize || heapEnd_ - (cacheStart_ - n) > maxBufMem) {
        setRef(refAddress, nullptr);
        return false;
    }
    uint32_t start = cacheStart_ - uint32_t(n);
    writeAt(paragraphAddress(start), CacheHeader{uint32_t(n), size, refAddress});
    cacheStart_ = start;
    uint8_t* data = paragraphAddress(start + 1);
    unpoison(data, size);
    setRef(refAddress, data);
    return true;
}

void MemoryReserve::disposeCache(const void* data) {
    if (cacheStart_ >= heapEnd_) return;
    uint32_t last = cacheStart_;
    for (uint32_t b = cacheStart_; b < heapEnd_;) {
        if (paragraphAddress(b + 1) == data) {
            removeCache(b);
            return;
        }
        last = b;
        b += readAt<CacheHeader>(paragraphAddress(b)).paragraphs;
    }
    removeCache(last);
}

void MemoryReserve::discardOldestCache() {
    uint32_t last = cacheStart_;
    for (uint32_t b = cacheStart_; b < heapEnd_; b += readAt<CacheHeader>(paragraphAddress(b)).paragraphs) last = b;
    removeCache(last);
}

// Gives up the block at `block`: its owner's reference is cleared, the newer
// blocks below it move up over it in order, and their owners follow.
void MemoryReserve::removeCache(uint32_t block) {
    CacheHeader h = readAt<CacheHeader>(paragraphAddress(block));
    uint32_t n = h.paragraphs;
    setRef(h.ref, nullptr);
    uint32_t below = block - cacheStart_;
    if (below > 0) {
        unpoison(paragraphAddress(cacheStart_), size_t(below + n) * paragraphSize);
        std::memmove(paragraphAddress(cacheStart_ + n), paragraphAddress(cacheStart_), size_t(below) * paragraphSize);
    }
    cacheStart_ += n;
    for (uint32_t b = cacheStart_; b < block + n;) {
        CacheHeader moved;
        std::memcpy(&moved, paragraphAddress(b), sizeof moved);
        setRef(moved.ref, paragraphAddress(b + 1));
        b += moved.paragraphs;
    }
    poisonCaches();
}

void MemoryReserve::poisonCaches() {
#ifdef KS_ASAN
    // Everything from the heap top's paragraph end to the heap end is
    // unreachable except the data of the caches.
    uint32_t from = heapTopParagraph();
    if (from < heapEnd_) poison(paragraphAddress(from), size_t(heapEnd_ - from) * paragraphSize);
    for (uint32_t b = cacheStart_; b < heapEnd_;) {
        CacheHeader h = readAt<CacheHeader>(paragraphAddress(b));
        unpoison(paragraphAddress(b + 1), h.size);
        b += h.paragraphs;
    }
#endif
}

// ---------------------------------------------------------------------------
// The buffer heap.

bool MemoryReserve::newBufferAt(void* refAddress, uint32_t size) {
    prepare();
    uint64_t n = blockParagraphs(size);
    if (bufHeapPtr_ + n > bufHeapEnd_) {
        setRef(refAddress, nullptr);
        return false;
    }
    writeAt(paragraphAddress(bufHeapPtr_), BufferHeader{size, bufferMark, refAddress});
    uint8_t* data = paragraphAddress(bufHeapPtr_ + 1);
    unpoison(data, size);
    setRef(refAddress, data);
    bufHeapPtr_ += uint32_t(n);
    return true;
}

uint32_t MemoryReserve::findBuffer(const void* data) const {
    if (data == nullptr) return 0;
    for (uint32_t b = heapEnd_; b < bufHeapPtr_;) {
        BufferHeader h = readAt<BufferHeader>(paragraphAddress(b));
        if (paragraphAddress(b + 1) == data) return b;
        b += uint32_t(blockParagraphs(h.size));
    }
    return 0;
}

// Moves every block from paragraph `from` up to the buffer-heap top by `by`
// paragraphs (down when negative) and updates their owners' references.
void MemoryReserve::moveBuffersAbove(uint32_t from, int32_t by) {
    uint32_t count = bufHeapPtr_ - from;
    if (count > 0 && by != 0) {
        uint32_t lo = by < 0 ? from + by : from;
        unpoison(paragraphAddress(lo), size_t(count + uint32_t(by < 0 ? -by : by)) * paragraphSize);
        std::memmove(paragraphAddress(from + by), paragraphAddress(from), size_t(count) * paragraphSize);
        for (uint32_t b = from + by; b < bufHeapPtr_ + by;) {
            BufferHeader h;
            std::memcpy(&h, paragraphAddress(b), sizeof h);
            setRef(h.ref, paragraphAddress(b + 1));
            b += uint32_t(blockParagraphs(h.size));
        }
    }
    bufHeapPtr_ += by;
}

bool MemoryReserve::setBufferSizeAt(void* refAddress, uint32_t size) {
    uint32_t block = findBuffer(getRef(refAddress));
    if (block == 0) return false;
    BufferHeader h = readAt<BufferHeader>(paragraphAddress(block));
    uint64_t n = blockParagraphs(size);
    uint32_t m = uint32_t(blockParagraphs(h.size));
    if (bufHeapPtr_ + n - m > bufHeapEnd_) return false;
    moveBuffersAbove(block + m, int32_t(n) - int32_t(m));
    h.size = size;
    writeAt(paragraphAddress(block), h);
    poisonBuffers();
    return true;
}

void MemoryReserve::disposeBufferAt(void* refAddress) {
    uint32_t block = findBuffer(getRef(refAddress));
    if (block == 0) return;
    uint32_t m = uint32_t(blockParagraphs(readAt<BufferHeader>(paragraphAddress(block)).size));
    moveBuffersAbove(block + m, -int32_t(m));
    poisonBuffers();
}

void MemoryReserve::poisonBuffers() {
#ifdef KS_ASAN
    poison(paragraphAddress(heapEnd_), size_t(bufHeapEnd_ - heapEnd_) * paragraphSize);
    for (uint32_t b = heapEnd_; b < bufHeapPtr_;) {
        BufferHeader h = readAt<BufferHeader>(paragraphAddress(b));
        unpoison(paragraphAddress(b + 1), h.size);
        b += uint32_t(blockParagraphs(h.size));
    }
#endif
}

// ---------------------------------------------------------------------------
// The shell escape: the program's block shrinks to what it must keep.

void MemoryReserve::shrinkForShell() {
    if (bufHeapPtr_ == heapEnd_) {
        doneMemory();
        blockEnd_ = heapTopParagraph();
    } else {
        blockEnd_ = bufHeapPtr_;
    }
}

void MemoryReserve::growAfterShell() { blockEnd_ = bufHeapEnd_; }

// ---------------------------------------------------------------------------
// The program's reserve.

namespace {
constexpr uint32_t systemParagraphs = 0xA000;  // 640 KB
// 16 KB: room to finish building the largest window or dialog the program
// opens, and to show the out-of-memory message after it, when the usable heap
// is already full.
constexpr uint16_t systemSafetyPool = 0x0400;
alignas(16) uint8_t systemBlock[systemParagraphs * paragraphSize];
constinit MemoryReserve systemReserve(systemBlock, systemParagraphs, systemSafetyPool);
}  // namespace

MemoryReserve& systemMemory() { return systemReserve; }

uint16_t& maxHeapSize = systemReserve.maxHeapSize;
uint16_t& lowMemSize = systemReserve.lowMemSize;
uint16_t& maxBufMem = systemReserve.maxBufMem;

void* getMem(size_t size) { return systemReserve.getMem(size); }
void freeMem(void* p) { systemReserve.freeMem(p); }
uint32_t memAvail() { return systemReserve.memAvail(); }
uint32_t maxAvail() { return systemReserve.maxAvail(); }
void initMemory() { systemReserve.initMemory(); }
void doneMemory() { systemReserve.doneMemory(); }
bool lowMemory() { return systemReserve.lowMemory(); }
void* memAlloc(size_t size) { return systemReserve.memAlloc(size); }
void shrinkForShell() { systemReserve.shrinkForShell(); }
void growAfterShell() { systemReserve.growAfterShell(); }

}  // namespace ks
