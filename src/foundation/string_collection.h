// Sorted collections of heap strings: StringCollection holds owned strings
// (length byte and characters), ZStringCollection zero-terminated ones.
// Equal strings are refused unless duplicates is set; none (nullptr) sorts
// as the empty string.
#pragma once

#include "foundation/collection.h"

namespace ks {

class StringCollection : public SortedCollection {
public:
    StringCollection(int16_t aLimit, int16_t aDelta) : SortedCollection(aLimit, aDelta) {}
    explicit StringCollection(Stream& s);
    ~StringCollection() override;

    // Byte-wise over the shorter length (bytes as unsigned values); a string
    // sorts directly before the longer strings that start with it.
    int compare(const void* key1, const void* key2) const override;
    void freeItem(void* item) override;
    // Items travel as stream strings (an empty one reads back as none).
    void* getItem(Stream& s) override;
    void putItem(Stream& s, void* item) const override;
};

class ZStringCollection : public SortedCollection {
public:
    ZStringCollection(int16_t aLimit, int16_t aDelta) : SortedCollection(aLimit, aDelta) {}
    explicit ZStringCollection(Stream& s);
    ~ZStringCollection() override;

    int compare(const void* key1, const void* key2) const override;
    void freeItem(void* item) override;
    // Items travel as a 16-bit length and the characters.
    void* getItem(Stream& s) override;
    void putItem(Stream& s, void* item) const override;
};

}  // namespace ks
