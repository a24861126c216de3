/*
 * Opens a help file over a stream, reads its header and index, and answers topics by seeking to
 * the positions the index gives. A file is built by alternating recordPositionInIndex and
 * putTopic: each topic is written where the index would start, pushing that position on, and
 * saveIndex finally puts the index there and the header at 0.
 */
#include "help/help_file.h"

#include <cstring>

#include "foundation/stream.h"
#include "foundation/type_ids.h"

namespace ks {

namespace {

StreamRegistration helpTypes[] = {
    streamRegistration<HelpTopic>(TypeId::HelpTopic),
    streamRegistration<HelpIndex>(TypeId::HelpIndex),
};

constexpr int32_t headerSize = 12;
constexpr char fallbackText[] = "\r No help available in this context.";

}  // namespace

void registerHelpTypes() { registerTypes(helpTypes); }

HelpFile::HelpFile(Stream* s) : stream(s) {
    bool signature = false;
    if (stream != nullptr) {
        stream->seek(0);
        // A stream of four bytes or fewer has no signature and becomes a fresh file.
        if (stream->getSize() > 4) {
            char magic[4];
            stream->read(magic, 4);
            signature = stream->ok() && std::memcmp(magic, helpFileSignature, 4) == 0;
        }
    }
    if (signature) {
        stream->seek(8);
        indexPos = stream->readInt32();
        stream->seek(indexPos);
        index = stream->get<HelpIndex>();
        modified = false;
    } else {
        // A fresh file: the first topic goes right after the 12-byte header.
        indexPos = headerSize;
        if (stream != nullptr) stream->seek(indexPos);
        modified = true;
    }
    // Without a readable index every context has no topic.
    if (index == nullptr) index = new HelpIndex();
}

HelpFile::~HelpFile() {
    if (modified) saveIndex();
    destroy(stream);
    destroy(index);
}

HelpTopic* HelpFile::getTopic(uint16_t context) {
    // Position 0 means no topic, as the index answers for a context above its highest one.
    int32_t pos = index->position(context);
    if (pos > 0 && stream != nullptr) {
        stream->seek(pos);
        HelpTopic* topic = stream->get<HelpTopic>();
        if (topic != nullptr && stream->ok()) return topic;
        destroy(topic);
    }
    return invalidTopic();
}

HelpTopic* HelpFile::invalidTopic() {
    HelpTopic* topic = new HelpTopic();
    // sizeof counts the closing NUL, which the paragraph leaves out.
    topic->addParagraph(newParagraph(std::string_view(fallbackText, sizeof fallbackText - 1), false));
    return topic;
}

void HelpFile::putTopic(const HelpTopic& topic) {
    if (stream == nullptr) return;
    stream->seek(indexPos);
    stream->put(&topic);
    indexPos = stream->getPos();
    modified = true;
}

bool HelpFile::recordPositionInIndex(uint16_t context) {
    modified = true;
    // The position recorded is where the next putTopic writes, so this call comes before putTopic
    // for the same context.
    return index->add(context, indexPos);
}

void HelpFile::saveIndex() {
    modified = false;
    if (stream == nullptr) return;
    stream->seek(indexPos);
    stream->put(index);
    stream->seek(0);
    stream->write(helpFileSignature, 4);
    // Taken after the index is written, the size covers the whole file.
    stream->writeInt32(stream->getSize() - 8);
    stream->writeInt32(indexPos);
    stream->flush();
}

}  // namespace ks
