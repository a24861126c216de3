// The file dialog's directory entries: SearchRecord, a copy of what the platform's
// find delivers, and FileCollection, the sorted list of them: files first, then
// subdirectories, then "..", each group in name order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/collection.h"

namespace platform::dos {
struct SearchRec;
}

namespace ks {

// Names are kept whole (up to 255 characters). A record in a FileCollection is
// allocated only as long as its name needs (recordSize); a full-sized one can hold any.
struct [[gnu::packed]] SearchRecord {
    uint8_t attr = 0;        // 0x01 read-only, 0x10 directory, 0x20 archive
    uint32_t time = 0;       // packed date (high half) and time (low half)
    uint64_t size = 0;       // file size in bytes (4 GB and more too)
    uint8_t name[256] = {};  // length byte and characters

    std::string_view nameView() const { return std::string_view(reinterpret_cast<const char*>(name + 1), name[0]); }
    void setName(std::string_view s);
    bool isDirectory() const { return (attr & 0x10) != 0; }
};

constexpr size_t searchRecordHeader = offsetof(SearchRecord, name);
// The bytes a record with this name takes.
inline size_t recordSize(const SearchRecord& r) { return searchRecordHeader + 1 + r.name[0]; }
// Copies a record (only the bytes it has) into a full-sized one.
void copyRecord(SearchRecord& to, const SearchRecord& from);

// A record for a found entry, allocated from the ordinary heap without touching the
// memory reserve's safety margin; none when memory is short.
SearchRecord* newSearchRecord(const platform::dos::SearchRec& found);
// The same for given fields.
SearchRecord* newSearchRecord(uint8_t attr, uint32_t time, uint64_t size, std::string_view name);

class FileCollection : public SortedCollection {
public:
    FileCollection(int16_t aLimit, int16_t aDelta) : SortedCollection(aLimit, aDelta) {}
    ~FileCollection() override;

    SearchRecord* record(int16_t i) const { return static_cast<SearchRecord*>(at(i)); }

    // Equal names 0; ".." after everything; directories after files; then by name,
    // without regard to case first and byte-wise for names that differ only in case.
    int compare(const void* key1, const void* key2) const override;
    void freeItem(void* item) override;
    // Items travel as attr, time, size (64 bits, the low 32 first) and the name as a
    // stream string.
    void* getItem(Stream& s) override;
    void putItem(Stream& s, void* item) const override;
};

}  // namespace ks
