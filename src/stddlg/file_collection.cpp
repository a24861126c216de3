/*
 * Creates, orders and stores the file dialog's directory records. newSearchRecord allocates each
 * record just large enough for its name through memAlloc, which yields null when memory is short,
 * and FileCollection frees records with freeMem. copyRecord copies only a record's used bytes into
 * a full-sized one. The collection's compare orders records, and getItem and putItem move them
 * through a stream field by field.
 */
#include "stddlg/file_collection.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory.h"
#include "foundation/stream.h"
#include "platform/dos.h"

namespace ks {

namespace {

// Only ASCII letters are upper-cased; other bytes compare as they are. A name that is a prefix of
// another sorts first, so AB comes before abc.
int compareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<uint8_t>(a[i]), cb = static_cast<uint8_t>(b[i]);
        if (ca >= 'a' && ca <= 'z') ca = static_cast<uint8_t>(ca - 32);
        if (cb >= 'a' && cb <= 'z') cb = static_cast<uint8_t>(cb - 32);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

}  // namespace

void SearchRecord::setName(std::string_view s) {
    // Names over 255 characters are cut so the length fits the length byte.
    const size_t n = std::min<size_t>(s.size(), 255);
    name[0] = static_cast<uint8_t>(n);
    std::memcpy(name + 1, s.data(), n);
}

void copyRecord(SearchRecord& to, const SearchRecord& from) { std::memcpy(&to, &from, recordSize(from)); }

SearchRecord* newSearchRecord(uint8_t attr, uint32_t time, uint64_t size, std::string_view name) {
    const size_t n = std::min<size_t>(name.size(), 255);
    // The size is the header, the length byte and n characters; an 8-character name takes
    // searchRecordHeader + 9 bytes.
    auto* r = static_cast<SearchRecord*>(memAlloc(searchRecordHeader + 1 + n));
    if (r == nullptr) return nullptr;
    r->attr = attr;
    r->time = time;
    r->size = size;
    r->name[0] = static_cast<uint8_t>(n);
    std::memcpy(r->name + 1, name.data(), n);
    return r;
}

SearchRecord* newSearchRecord(const platform::dos::SearchRec& found) {
    return newSearchRecord(found.attr, found.time, found.size, found.name);
}

FileCollection::~FileCollection() { freeAll(); }

int FileCollection::compare(const void* key1, const void* key2) const {
    const auto* r1 = static_cast<const SearchRecord*>(key1);
    const auto* r2 = static_cast<const SearchRecord*>(key2);
    const std::string_view n1 = r1->nameView(), n2 = r2->nameView();
    if (n1 == n2) return 0;
    if (n1 == "..") return 1;
    if (n2 == "..") return -1;
    if (r1->isDirectory() && !r2->isDirectory()) return 1;
    if (r2->isDirectory() && !r1->isDirectory()) return -1;
    const int c = compareNoCase(n1, n2);
    if (c != 0) return c;
    // Names that differ only in case fall back to byte order, so A comes before a. Distinct names
    // therefore never compare equal or count as duplicates.
    return n1 < n2 ? -1 : 1;
}

void FileCollection::freeItem(void* item) { freeMem(item); }

void* FileCollection::getItem(Stream& s) {
    const uint8_t attr = s.readUInt8();
    const uint32_t time = s.readUInt32();
    const uint64_t low = s.readUInt32();
    // The high 32 bits are read after the low ones, matching putItem.
    const uint64_t size = low | (static_cast<uint64_t>(s.readUInt32()) << 32);
    char name[256];
    // n is a single byte, so at most 255 characters are read and name[256] holds them.
    const uint8_t n = s.readUInt8();
    s.read(name, n);
    return newSearchRecord(attr, time, size, std::string_view(name, n));
}

void FileCollection::putItem(Stream& s, void* item) const {
    const auto* r = static_cast<const SearchRecord*>(item);
    s.writeUInt8(r->attr);
    s.writeUInt32(r->time);
    s.writeUInt32(static_cast<uint32_t>(r->size));
    s.writeUInt32(static_cast<uint32_t>(r->size >> 32));
    s.writeUInt8(r->name[0]);
    s.write(r->name + 1, r->name[0]);
}

}  // namespace ks
