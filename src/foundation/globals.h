// The foundation's named globals: the memory reserve's settings (in
// paragraphs of 16 bytes). An application may lower maxHeapSize before
// initMemory to leave room for editor buffers.
#pragma once

#include <cstdint>

namespace ks {

extern uint16_t& maxHeapSize;  // ordinary heap plus cache area; 0xA000 (640 KB)
extern uint16_t& lowMemSize;   // margin kept free above the heap top; 0x0100 (4 KB)
extern uint16_t& maxBufMem;    // largest cache area; 0x1000 (64 KB)

}  // namespace ks
