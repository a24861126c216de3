// The foundation's named globals: the memory reserve's settings (in
// paragraphs of 16 bytes). An application may lower maxHeapSize before
// initMemory to leave room for editor buffers.
#pragma once

#include <cstdint>

namespace ks {

extern uint16_t& maxHeapSize;  // ordinary heap plus cache area; 0xA000 (640 KB)
extern uint16_t& lowMemSize;   // margin kept free above the heap top; 0x0100 (4 KB)
extern uint16_t& maxBufMem;    // largest cache area; 0x1000 (64 KB)

// What the foundation keeps between calls besides the memory reserve (whose arena holds
// every live object) and the stream type registry (filled once per program; a layer's
// table may be registered again): the random generator's seed (randSeed is a
// reference into it) and how deep the object being read from a stream is nested.
struct FoundationState {
    uint32_t randSeed = 0;
    int getDepth = 0;
};
extern FoundationState foundationState;

// Puts the seed and the stream nesting back to their start-up values.
void resetFoundationState();

}  // namespace ks
