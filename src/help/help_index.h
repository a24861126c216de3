// HelpIndex: the help file's table from help context to the stream position
// of the context's topic.
#pragma once

#include <cstdint>

#include "foundation/base_object.h"

namespace ks {

class Stream;

class HelpIndex : public BaseObject {
public:
    uint16_t size = 0;  // entries stored
    uint16_t used = 0;  // entries in use; the first `used` contexts ascend
    uint16_t* contexts = nullptr;
    int32_t* positions = nullptr;

    // An empty index.
    HelpIndex();
    // Loads an index. A `used` above `size`, or tables longer than the rest
    // of the stream, put the stream into an error state and leave the index
    // empty; so does a heap too full for the tables.
    explicit HelpIndex(Stream& s);
    ~HelpIndex() override;
    void store(Stream& s) const;

    // The topic position for a context: its own entry, or else the entry of
    // the next higher indexed context; 0 (no topic) above every indexed
    // context.
    int32_t position(uint16_t context) const;

    // Records the topic position of a context, keeping the contexts in
    // ascending order (a context already present gets the new position).
    // False when the index is full or the heap cannot hold it.
    bool add(uint16_t context, int32_t pos);

private:
    void freeTables();
};

}  // namespace ks
