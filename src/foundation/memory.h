// The memory reserve: one block of 16-byte paragraphs that stands for the
// program's memory, divided (low to high) into
//
//   ordinary heap   heap origin .. heap top     objects, strings, arrays
//   free area       heap top .. cache start     open to both neighbours
//   cache area      cache start .. heap end     discardable group caches, newest lowest
//   buffer heap     heap end .. buffer-heap top movable editor buffers
//   buffer reserve  buffer-heap top .. buffer-heap end
//
// The ordinary heap is the allocator behind every BaseObject, owned string
// and collection array. Its top may rise into the cache area at any time:
// the oldest caches are then given up and their owners find their
// references cleared. New views are refused while fewer than lowMemSize
// paragraphs lie above the heap top, and memAlloc keeps that margin too.
//
// The top safetyPoolSize paragraphs of the ordinary heap are held back: only
// an ordinary allocation that would otherwise stop the program may use them.
// Views are built before anyone can ask whether they fit, so a window or
// dialog larger than what is left runs into this pool instead of ending the
// program; while the heap top lies in it lowMemory holds, and the guard that
// approves new views then refuses and destroys the view, which gives the
// pool back. The free-memory figures and the margin count without the pool.
//
// Nothing here throws: failures are none (nullptr) or false. An ordinary
// allocation the heap cannot satisfy stops the program with run-time error
// 203, unless it happens inside memAlloc or a SoftAllocation scope, where it
// yields none.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ks {

constexpr uint32_t paragraphSize = 16;

class MemoryReserve {
public:
    // The reserve over `paragraphs` paragraphs at `block` (16-byte aligned,
    // not owned, at most 0x10000 paragraphs). Before initMemory the whole
    // block is ordinary heap and there is no buffer heap.
    constexpr MemoryReserve(uint8_t* block, uint32_t paragraphs, uint16_t safetyPool = 0)
        : safetyPoolSize(safetyPool),
          base_(block),
          paragraphs_(paragraphs),
          heapTop_(heapOrg),
          heapEnd_(paragraphs),
          cacheStart_(paragraphs),
          bufHeapPtr_(paragraphs),
          bufHeapEnd_(paragraphs),
          blockEnd_(paragraphs) {}

    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // Settings, in paragraphs.
    uint16_t maxHeapSize = 0xA000;  // ordinary heap plus cache area
    uint16_t lowMemSize = 0x0100;   // margin kept free above the heap top
    uint16_t maxBufMem = 0x1000;    // largest cache area
    // Paragraphs held back above the usable heap for emergencies, added to
    // maxHeapSize by the first initMemory.
    uint16_t safetyPoolSize = 0;

    // The run time's allocator. getMem hands out zero-filled, 16-byte
    // aligned blocks; on failure it stops the program (203), or yields none
    // inside memAlloc or a SoftAllocation; only the former reach into the
    // safety pool. freeMem accepts none and stops the program (204) for a
    // pointer the heap never handed out.
    void* getMem(size_t size);
    void freeMem(void* p);
    // Free bytes of the ordinary heap: the free blocks inside it plus
    // everything between the heap top and the usable end (caches are
    // discardable, so they count as free). The heap gadget shows this.
    uint32_t memAvail() const;
    // The largest block getMem could hand out now.
    uint32_t maxAvail() const;

    void initMemory();
    void doneMemory();
    bool lowMemory() const;
    void* memAlloc(size_t size);

    // Caches and buffers are tied to an owner's reference: a pointer
    // variable, which the reserve sets to the data (or none) and later
    // updates when it moves or discards the block. The owner must give the
    // block back before the reference itself goes away.
    template <class T>
    bool newCache(T*& ref, uint32_t size) {
        return newCacheAt(&ref, size);
    }
    // Gives up the cache whose data this is (the oldest if none matches);
    // its owner's reference becomes none.
    void disposeCache(const void* data);
    template <class T>
    bool newBuffer(T*& ref, uint32_t size) {
        return newBufferAt(&ref, size);
    }
    template <class T>
    bool setBufferSize(T*& ref, uint32_t size) {
        return setBufferSizeAt(&ref, size);
    }
    // Removes the buffer; the reference itself is left as it is.
    template <class T>
    void disposeBuffer(T*& ref) {
        disposeBufferAt(&ref);
    }

    void shrinkForShell();
    void growAfterShell();

    // Region bounds, for the shell escape and for tests. The heap top is a
    // byte offset into the block; the others are paragraph numbers.
    uint32_t heapTop() const { return heapTop_; }
    uint32_t heapTopParagraph() const { return (heapTop_ + paragraphSize - 1) / paragraphSize; }
    uint32_t heapEnd() const { return heapEnd_; }
    // Where the usable heap ends: the heap end less the safety pool.
    uint32_t usableEnd() const { return heapEnd_ - pool_; }
    uint32_t safetyPool() const { return pool_; }
    uint32_t cacheStart() const { return cacheStart_; }
    uint32_t bufHeapPtr() const { return bufHeapPtr_; }
    uint32_t bufHeapEnd() const { return bufHeapEnd_; }
    uint32_t memoryBlockEnd() const { return blockEnd_; }
    uint32_t paragraphs() const { return paragraphs_; }
    uint8_t* paragraphAddress(uint32_t paragraph) const {
        return base_ + static_cast<size_t>(paragraph) * paragraphSize;
    }
    bool owns(const void* p) const;

    // Nesting depth of scopes in which a failed ordinary allocation yields
    // none instead of stopping the program.
    int softDepth = 0;

    // Ordinary heap blocks start at 8 mod 16 with an 8-byte header, so that
    // the data is paragraph aligned.
    static constexpr uint32_t heapOrg = 8;
    static constexpr uint32_t heapHeader = 8;

private:
    struct CacheHeader;
    struct BufferHeader;

    // The same with the address of the owner's reference.
    bool newCacheAt(void* refAddress, uint32_t size);
    bool newBufferAt(void* refAddress, uint32_t size);
    bool setBufferSizeAt(void* refAddress, uint32_t size);
    void disposeBufferAt(void* refAddress);

    void prepare();
    void heapNotify(size_t size);
    void heapFailure();
    void discardOldestCache();
    void removeCache(uint32_t block);
    uint32_t findBuffer(const void* data) const;
    void moveBuffersAbove(uint32_t from, int32_t by);
    void poisonCaches();
    void poisonBuffers();

    uint8_t* base_;
    uint32_t paragraphs_;
    uint32_t heapTop_;       // byte offset
    uint32_t freeList_ = 0;  // byte offset of the first free heap block, 0 = none
    uint32_t heapEnd_;       // paragraphs from here on
    uint32_t pool_ = 0;      // safety pool below the heap end, in paragraphs
    uint32_t cacheStart_;
    uint32_t bufHeapPtr_;
    uint32_t bufHeapEnd_;
    uint32_t blockEnd_;
    bool initialised_ = false;
    bool prepared_ = false;
};

// The program's own reserve: 640 KB.
MemoryReserve& systemMemory();

// Within its lifetime, an ordinary allocation the heap cannot satisfy yields
// none instead of stopping the program. Used where the caller checks.
class SoftAllocation {
public:
    explicit SoftAllocation(MemoryReserve& reserve = systemMemory()) : reserve_(reserve) { ++reserve_.softDepth; }
    ~SoftAllocation() { --reserve_.softDepth; }
    SoftAllocation(const SoftAllocation&) = delete;
    SoftAllocation& operator=(const SoftAllocation&) = delete;

private:
    MemoryReserve& reserve_;
};

// The operations on the program's reserve.
void* getMem(size_t size);
void freeMem(void* p);
uint32_t memAvail();
uint32_t maxAvail();
void initMemory();
void doneMemory();
bool lowMemory();
void* memAlloc(size_t size);
void shrinkForShell();
void growAfterShell();

template <class T>
bool newCache(T*& ref, uint32_t size) {
    return systemMemory().newCache(ref, size);
}
inline void disposeCache(const void* data) { systemMemory().disposeCache(data); }
template <class T>
bool newBuffer(T*& ref, uint32_t size) {
    return systemMemory().newBuffer(ref, size);
}
template <class T>
bool setBufferSize(T*& ref, uint32_t size) {
    return systemMemory().setBufferSize(ref, size);
}
template <class T>
void disposeBuffer(T*& ref) {
    systemMemory().disposeBuffer(ref);
}

}  // namespace ks
