// HelpFile: an open help file and its index; hands out the topic of a help
// context.
//
// File layout (little-endian):
//   0   4  signature "KLPS"
//   4   4  size of the file minus 8
//   8   4  stream position of the index object
//   12  .. topic objects (HelpTopic, type id 10000), each a stream object
//   ..     the index object (HelpIndex, type id 10001)
#pragma once

#include <cstdint>

#include "foundation/base_object.h"
#include "help/help_index.h"
#include "help/help_topic.h"

namespace ks {

class Stream;

// Registers HelpTopic (10000) and HelpIndex (10001) with the stream type
// registry. Called once at start-up.
void registerHelpTypes();

// The four signature bytes at the start of a help file.
inline constexpr char helpFileSignature[4] = {'K', 'L', 'P', 'S'};

class HelpFile : public BaseObject {
public:
    Stream* stream = nullptr;  // owned
    bool modified = false;
    HelpIndex* index = nullptr;  // owned; never none after construction
    int32_t indexPos = 0;

    // Takes the stream over and reads the index. A stream of 4 bytes or
    // less, or one without the signature, counts as an empty help file
    // (every context gets the fallback topic) that is written out as a new
    // one when destroyed. An index that cannot be read leaves the index
    // empty and the stream in its error state. The caller checks the stream's
    // status afterwards.
    explicit HelpFile(Stream* s);
    // Writes the index and the header when the file was modified (on a
    // read-only stream these writes fail without effect), then destroys the
    // stream and the index.
    ~HelpFile() override;

    // A new topic owned by the caller: the topic of the context (or of the
    // next higher indexed one), else the fallback topic. The fallback topic
    // is also the answer whenever the topic object cannot be read - the
    // position leads outside the file, to another kind of object or to
    // damaged data - so the caller always has a topic to show. Such a failure
    // leaves the stream in its error state, and every later request answers
    // the fallback topic too.
    HelpTopic* getTopic(uint16_t context);
    // A new topic holding only the fallback paragraph: a CR, then
    // " No help available in this context." (36 bytes, not wrapped).
    HelpTopic* invalidTopic();

    // Building a help file: writes the topic where the index would start and
    // moves the index position behind it.
    void putTopic(const HelpTopic& topic);
    // Records the position of the next topic that putTopic writes as that of
    // the context. False when the index cannot take it.
    bool recordPositionInIndex(uint16_t context);
    // Writes the index at its position, then the header; the file counts as
    // saved again.
    void saveIndex();
};

}  // namespace ks
