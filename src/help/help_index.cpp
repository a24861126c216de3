/*
 * Keeps two parallel heap tables, contexts and positions, whose first `used` entries ascend by
 * context, and loads, stores, searches and grows them. In the stream two 16-bit counts come first,
 * then all contexts, then all positions. Lookups binary-search for the first context not below the
 * one asked; add inserts in order by rebuilding both tables one entry larger.
 */
#include "help/help_index.h"

#include <cstring>

#include "foundation/memory.h"
#include "foundation/stream.h"

namespace ks {

namespace {
// Bytes one entry takes in the file: a 16-bit context and a 32-bit position.
constexpr int32_t entryBytes = 6;
}  // namespace

HelpIndex::HelpIndex() = default;

HelpIndex::HelpIndex(Stream& s) {
    // Measured before the two counts are read, hence the 4 subtracted below.
    int32_t remaining = s.getSize() - s.getPos();
    uint16_t storedUsed = s.readUInt16();
    uint16_t storedSize = s.readUInt16();
    remaining -= 4;
    if (!s.ok()) return;
    // Example: 100 entries need 600 bytes after the counts; a shorter rest counts as damage, so a
    // corrupt size cannot allocate more than the file holds.
    if (storedUsed > storedSize || int32_t(storedSize) * entryBytes > remaining) {
        s.error(StreamStatus::ReadError, 0);
        return;
    }
    if (storedSize == 0) return;
    {
        SoftAllocation soft;
        contexts = static_cast<uint16_t*>(getMem(size_t(storedSize) * sizeof(uint16_t)));
        positions = static_cast<int32_t*>(getMem(size_t(storedSize) * sizeof(int32_t)));
    }
    if (contexts == nullptr || positions == nullptr) {
        freeTables();
        s.error(StreamStatus::Error, streamNoMemory);
        return;
    }
    for (uint16_t i = 0; i < storedSize; ++i) contexts[i] = s.readUInt16();
    for (uint16_t i = 0; i < storedSize; ++i) positions[i] = s.readInt32();
    if (!s.ok()) {
        freeTables();
        return;
    }
    // Set only once both tables are read, so each failure above leaves the index empty.
    size = storedSize;
    used = storedUsed;
}

HelpIndex::~HelpIndex() { freeTables(); }

void HelpIndex::freeTables() {
    freeMem(contexts);
    freeMem(positions);
    contexts = nullptr;
    positions = nullptr;
    size = 0;
    used = 0;
}

void HelpIndex::store(Stream& s) const {
    s.writeUInt16(used);
    s.writeUInt16(size);
    for (uint16_t i = 0; i < size; ++i) s.writeUInt16(contexts[i]);
    for (uint16_t i = 0; i < size; ++i) s.writeInt32(positions[i]);
}

// With contexts 3, 5, 9: context 5 hits index 1, context 6 ends with lo 2 and answers the position
// of 9, context 10 ends with lo 3 and answers 0.
int32_t HelpIndex::position(uint16_t context) const {
    int32_t lo = 0;
    int32_t hi = int32_t(used) - 1;
    while (hi >= lo) {
        int32_t mid = (lo + hi) / 2;
        if (contexts[mid] < context) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            // On a hit hi is already mid - 1, so setting lo to mid ends the loop at the match.
            if (contexts[mid] == context) lo = mid;
        }
    }
    return lo < used ? positions[lo] : 0;
}

bool HelpIndex::add(uint16_t context, int32_t pos) {
    uint16_t at = 0;
    while (at < used && contexts[at] < context) ++at;
    if (at < used && contexts[at] == context) {
        positions[at] = pos;
        return true;
    }
    if (used == UINT16_MAX) return false;
    uint16_t count = uint16_t(used + 1);
    uint16_t* freshContexts;
    int32_t* freshPositions;
    {
        SoftAllocation soft;
        freshContexts = static_cast<uint16_t*>(getMem(size_t(count) * sizeof(uint16_t)));
        freshPositions = static_cast<int32_t*>(getMem(size_t(count) * sizeof(int32_t)));
    }
    // On a failed allocation the current tables stay as they were.
    if (freshContexts == nullptr || freshPositions == nullptr) {
        freeMem(freshContexts);
        freeMem(freshPositions);
        return false;
    }
    // Entries stored beyond `used` carry nothing; only the used ones move over.
    for (uint16_t i = 0, j = 0; i < count; ++i) {
        if (i == at) {
            freshContexts[i] = context;
            freshPositions[i] = pos;
        } else {
            freshContexts[i] = contexts[j];
            freshPositions[i] = positions[j];
            ++j;
        }
    }
    // From here on size equals used, so no entries lie beyond `used`.
    freeTables();
    contexts = freshContexts;
    positions = freshPositions;
    size = count;
    used = count;
    return true;
}

}  // namespace ks
