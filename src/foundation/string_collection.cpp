/*
 * Two sorted collections of heap strings: StringCollection holds owned strings and
 * ZStringCollection zero-terminated ones. Each supplies the ordering, freeing and per-item stream
 * transfer that SortedCollection calls, and each loads itself from a stream in its constructor
 * after the base is built with CollectionLoad.
 */
#include "foundation/string_collection.h"

#include <cstring>

#include "foundation/owned_string.h"
#include "foundation/stream.h"

namespace ks {

// ---------------------------------------------------------------------------
// StringCollection

StringCollection::StringCollection(Stream& s) : SortedCollection(CollectionLoad{}) { load(s); }

// Freeing here rather than in the base means virtual calls in this destructor reach this class's
// freeItem.
StringCollection::~StringCollection() { freeAll(); }

// Compares bytes as unsigned values, then by length, so none equals an empty string. Example: "ab"
// against "abc" gives 2 - 3 = -1, and "b" sorts after "abc".
int StringCollection::compare(const void* key1, const void* key2) const {
    std::string_view a = stringView(static_cast<const uint8_t*>(key1));
    std::string_view b = stringView(static_cast<const uint8_t*>(key2));
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int d = int(uint8_t(a[i])) - int(uint8_t(b[i]));
        if (d != 0) return d;
    }
    return int(a.size()) - int(b.size());
}

void StringCollection::freeItem(void* item) { freeString(static_cast<OwnedString>(item)); }

// readStr gives none for length 0, the collection's form for an empty string.
void* StringCollection::getItem(Stream& s) { return s.readStr(); }

void StringCollection::putItem(Stream& s, void* item) const { s.writeStr(static_cast<const uint8_t*>(item)); }

// ---------------------------------------------------------------------------
// ZStringCollection

ZStringCollection::ZStringCollection(Stream& s) : SortedCollection(CollectionLoad{}) { load(s); }

// As with StringCollection, freeAll here reaches this class's freeItem.
ZStringCollection::~ZStringCollection() { freeAll(); }

int ZStringCollection::compare(const void* key1, const void* key2) const {
    // none is read as an empty string, so a null item and "" compare equal; strcmp compares the
    // characters as unsigned char.
    const char* a = key1 != nullptr ? static_cast<const char*>(key1) : "";
    const char* b = key2 != nullptr ? static_cast<const char*>(key2) : "";
    return std::strcmp(a, b);
}

void ZStringCollection::freeItem(void* item) { freeZString(static_cast<char*>(item)); }

void* ZStringCollection::getItem(Stream& s) { return s.strRead(); }

// strWrite writes none as length 0, and strRead reads that back as none.
void ZStringCollection::putItem(Stream& s, void* item) const { s.strWrite(static_cast<const char*>(item)); }

}  // namespace ks
