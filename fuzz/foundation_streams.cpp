// Arbitrary bytes read through `get` of every registered foundation type.
// Each object read is written back and read again: the second writing must
// give the same bytes. Everything read is destroyed again, so the memory
// reserve must be back where it was after each input.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void roundTrip(const ks::BaseObject* obj) {
    if (obj == nullptr) return;
    ks::MemoryStream first;
    first.put(obj);
    check(first.ok());
    first.seek(0);
    ks::BaseObject* again = first.get();
    // Two copies of large collections may not fit in the reserve; that is a
    // stream error, not a fault.
    if (first.status == ks::StreamStatus::Error && first.errorInfo == ks::streamNoMemory) {
        ks::destroy(again);
        return;
    }
    check(first.ok() && again != nullptr);
    ks::MemoryStream second;
    second.put(again);
    check(second.bytes() == first.bytes());
    ks::destroy(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (ks::registerFoundationTypes(), true);
    (void)registered;
    const uint32_t top = ks::systemMemory().heapTop();
    const uint32_t avail = ks::memAvail();

    // The input as the fields of each foundation type.
    for (uint16_t id : {ks::TypeId::Collection, ks::TypeId::StringCollection, ks::TypeId::ZStringCollection}) {
        std::vector<uint8_t> bytes{uint8_t(id), uint8_t(id >> 8)};
        bytes.insert(bytes.end(), data, data + size);
        ks::MemoryStream s(std::move(bytes));
        ks::BaseObject* obj = s.get();
        roundTrip(obj);
        ks::destroy(obj);
    }

    // The input as objects with their own ids, and as strings.
    {
        ks::MemoryStream s(data, size);
        while (s.ok() && s.getPos() < int32_t(size)) {
            ks::BaseObject* obj = s.get();
            roundTrip(obj);
            ks::destroy(obj);
        }
    }
    {
        ks::MemoryStream s(data, size);
        ks::freeString(s.readStr());
        ks::freeZString(s.strRead());
    }

    check(ks::systemMemory().heapTop() == top && ks::memAvail() == avail);
    return 0;
}
