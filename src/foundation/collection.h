// Collection: a growable array of item addresses that owns its items, and
// SortedCollection, kept in key order and searched by halving.
#pragma once

#include <cstdint>

#include "foundation/base_object.h"

namespace ks {

class Stream;

// Largest number of slots a collection can hold.
constexpr int16_t maxCollectionSize = 16380;

// Tag for the stream constructors of derived collections (see below).
struct CollectionLoad {};

class Collection : public BaseObject {
public:
    void** items = nullptr;  // `limit` slots, or none
    int16_t count = 0;       // items in use
    int16_t limit = 0;       // allocated slots, at most maxCollectionSize
    int16_t delta = 0;       // slots added when full; 0 = fixed size

    Collection(int16_t aLimit, int16_t aDelta);
    // Loads count, limit, delta and the items (through getItem).
    explicit Collection(Stream& s);
    // Frees every item (freeItem) and the array.
    //
    // Note for derived classes: a destructor sees only its own class's
    // overrides, so a class that overrides freeItem must call freeAll() in
    // its own destructor; otherwise ~Collection would free its items as
    // objects.
    ~Collection() override;

    // Virtual operations, in slot order after the destructor.

    // Stops the program: code -1 is run-time error 213 (index out of
    // range), -2 is 214 (overflow).
    virtual void error(int16_t code, int16_t info) const;
    // Disposes an item: here, destroys it as an object.
    virtual void freeItem(void* item);
    // Reads one item: here, an object through the stream's get.
    virtual void* getItem(Stream& s);
    // Index of the item with this address, or -1.
    virtual int16_t indexOf(void* item) const;
    // Appends.
    virtual void insert(void* item);
    // Writes one item: here, an object through the stream's put.
    virtual void putItem(Stream& s, void* item) const;
    // Reallocates the array for n slots (at least count, at most
    // maxCollectionSize).
    virtual void setLimit(int16_t n);

    void* at(int16_t index) const;
    void atPut(int16_t index, void* item);
    void atInsert(int16_t index, void* item);
    // Frees every item, from index 0 up; count becomes 0.
    void freeAll();

    template <class Action>
    void forEach(Action&& action) const {
        for (int16_t i = 0; i < count; ++i) action(items[i]);
    }

    // Writes count, limit, delta and each item (putItem).
    void store(Stream& s) const;

protected:
    // For derived classes' stream constructors: constructs an empty
    // collection; the most derived constructor then calls load(s) from its
    // body, where getItem already reaches its own override.
    explicit Collection(CollectionLoad) {}
    void load(Stream& s);
};

class SortedCollection : public Collection {
public:
    bool duplicates = false;  // whether equal keys may coexist

    SortedCollection(int16_t aLimit, int16_t aDelta) : Collection(aLimit, aDelta) {}
    explicit SortedCollection(Stream& s);

    int16_t indexOf(void* item) const override;
    // Inserts in key order; an item whose key is present is not inserted
    // (the caller keeps it) unless duplicates is set.
    void insert(void* item) override;

    // Virtual operations added after the collection's, in slot order.

    // Negative, zero or positive. Abstract here: run-time error 211.
    virtual int compare(const void* key1, const void* key2) const;
    // The key of an item: the item itself.
    virtual const void* keyOf(const void* item) const;
    // Halving search: true when the key is present. `index` is where it is
    // (the first of equal keys when duplicates is set) or where it would go.
    virtual bool search(const void* key, int16_t& index) const;

    // The collection's form, then duplicates (8 bits).
    void store(Stream& s) const;

protected:
    explicit SortedCollection(CollectionLoad tag) : Collection(tag) {}
    void load(Stream& s);
};

}  // namespace ks
