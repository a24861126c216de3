/*
 * Implements a growable array of item pointers, plus a sorted form kept in order by binary search.
 * Items enter through atInsert, which grows the array by delta slots through setLimit. The
 * collection destroys its items through freeItem. Loading and storing use count, limit and delta,
 * then each item through the stream's object get and put. The sorted form adds its duplicates
 * switch after these.
 */
#include "foundation/collection.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory.h"
#include "foundation/run_error.h"
#include "foundation/stream.h"

namespace ks {

// ---------------------------------------------------------------------------
// Collection

Collection::Collection(int16_t aLimit, int16_t aDelta) : delta(aDelta) { setLimit(aLimit); }

Collection::Collection(Stream& s) { load(s); }

// Items are destroyed first, then the array itself is released.
Collection::~Collection() {
    freeAll();
    setLimit(0);
}

// An index error (-1) becomes run-time error 213 and an overflow (-2) becomes 214.
void Collection::error(int16_t code, int16_t) const { runError(212 - code); }

void Collection::freeItem(void* item) {
    if (item != nullptr) destroy(static_cast<BaseObject*>(item));
}

void* Collection::getItem(Stream& s) { return s.get(); }

void Collection::putItem(Stream& s, void* item) const { s.put(static_cast<const BaseObject*>(item)); }

int16_t Collection::indexOf(void* item) const {
    for (int16_t i = 0; i < count; ++i)
        if (items[i] == item) return i;
    return -1;
}

void Collection::insert(void* item) { atInsert(count, item); }

void Collection::setLimit(int16_t n) {
    // The clamp keeps n at least count, so shrinking never drops items, and n 0 frees the array.
    n = std::clamp<int16_t>(n, count, maxCollectionSize);
    if (n == limit) return;
    void** fresh = nullptr;
    if (n > 0) {
        fresh = static_cast<void**>(getMem(size_t(n) * sizeof(void*)));
        // Only inside a soft allocation can this fail; the collection then
        // keeps its array.
        if (fresh == nullptr) return;
        if (count > 0) std::memcpy(fresh, items, size_t(count) * sizeof(void*));
    }
    freeMem(items);
    items = fresh;
    limit = n;
}

void* Collection::at(int16_t index) const {
    if (index < 0 || index >= count) {
        error(-1, index);
        return nullptr;
    }
    return items[index];
}

void Collection::atPut(int16_t index, void* item) {
    if (index < 0 || index >= count) {
        error(-1, index);
        return;
    }
    items[index] = item;
}

void Collection::atInsert(int16_t index, void* item) {
    if (index < 0 || index > count) {
        error(-1, index);
        return;
    }
    // The array grows by delta up to maxCollectionSize. With delta 0 or the cap reached, the limit
    // stays where it is and the insert fails with -2.
    if (count == limit) setLimit(int16_t(std::min<int>(count + delta, maxCollectionSize)));
    if (count == limit) {
        error(-2, count);
        return;
    }
    // Items from index onward shift up one slot to open the gap.
    std::memmove(items + index + 1, items + index, size_t(count - index) * sizeof(void*));
    items[index] = item;
    ++count;
}

void Collection::freeAll() {
    for (int16_t i = 0; i < count; ++i) freeItem(items[i]);
    count = 0;
}

void Collection::load(Stream& s) {
    int16_t storedCount = s.readInt16();
    int16_t storedLimit = s.readInt16();
    delta = s.readInt16();
    // Fields are cleared before any check, so a failed load leaves an empty collection that the
    // destructor can handle.
    items = nullptr;
    count = 0;
    limit = 0;
    if (!s.ok()) return;
    // A count beyond the slots would write past the array: such bytes are
    // not a collection.
    if (storedCount < 0 || storedLimit < 0 || storedCount > std::min(storedLimit, maxCollectionSize)) {
        s.error(StreamStatus::ReadError, 0);
        return;
    }
    {
        // A soft allocation lets a huge stored limit fail the stream instead of stopping the
        // program.
        SoftAllocation soft;
        setLimit(storedLimit);
    }
    // The comparison uses the clamped value, because setLimit clamps too.
    if (limit != std::min(storedLimit, maxCollectionSize)) {
        s.error(StreamStatus::Error, streamNoMemory);
        return;
    }
    // count is set before reading so that atPut accepts each index.
    count = storedCount;
    for (int16_t i = 0; i < storedCount; ++i) {
        void* item = getItem(s);
        if (!s.ok()) {
            // Keep what was read; the rest of the stream is lost.
            freeItem(item);
            count = i;
            return;
        }
        atPut(i, item);
    }
}

void Collection::store(Stream& s) const {
    s.writeInt16(count);
    s.writeInt16(limit);
    s.writeInt16(delta);
    for (int16_t i = 0; i < count; ++i) putItem(s, items[i]);
}

// ---------------------------------------------------------------------------
// SortedCollection

SortedCollection::SortedCollection(Stream& s) : Collection(CollectionLoad{}) { load(s); }

void SortedCollection::load(Stream& s) {
    Collection::load(s);
    duplicates = s.readBool();
}

void SortedCollection::store(Stream& s) const {
    Collection::store(s);
    s.writeBool(duplicates);
}

int SortedCollection::compare(const void*, const void*) const { abstractError(); }

const void* SortedCollection::keyOf(const void* item) const { return item; }

// The loop ends with lo at the first item whose key is not below key. For keys 1,3,3,5, a search
// for 4 gives 3 and not found. Without duplicates, a match stops the loop at once; with duplicates
// it goes on leftward to the first equal key.
bool SortedCollection::search(const void* key, int16_t& index) const {
    bool found = false;
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int i = int(unsigned(lo + hi) >> 1);
        int c = compare(keyOf(items[i]), key);
        if (c < 0) {
            lo = i + 1;
        } else {
            hi = i - 1;
            if (c == 0) {
                found = true;
                if (!duplicates) lo = i;
            }
        }
    }
    index = int16_t(lo);
    return found;
}

void SortedCollection::insert(void* item) {
    int16_t i;
    // Without duplicates an equal key means the item is not added, and it stays with the caller.
    if (!search(keyOf(item), i) || duplicates) atInsert(i, item);
}

int16_t SortedCollection::indexOf(void* item) const {
    int16_t i;
    if (!search(keyOf(item), i)) return -1;
    // search yields the first equal key, and this walks forward to the very same pointer.
    if (duplicates)
        while (i < count && items[i] != item) ++i;
    return i < count ? i : int16_t{-1};
}

}  // namespace ks
