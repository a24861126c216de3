/*
 * Keeps the registry of streamable types as a singly linked list of static records, newest first,
 * and builds Stream's portable encodings on the virtual read and write that subclasses supply.
 * Integers are assembled byte by byte, little-endian. Both string forms are allocated in a soft
 * scope, so running out of memory becomes a stream error. Objects travel as their registered id
 * followed by whatever the record's store writes; they are read back by looking up the id and
 * calling its load, with a nesting counter bounding recursion.
 */
#include "foundation/stream.h"

#include <cstring>

#include "foundation/globals.h"
#include "foundation/memory.h"
#include "foundation/run_error.h"

namespace ks {

namespace {

// Head of the registry list; the records are chained through their next fields.
StreamRegistration* streamTypes = nullptr;

// Objects nest (a window holds views, a collection holds objects). Hostile
// bytes could nest them deeper than the machine stack allows; real data
// stays far below this.
constexpr int maxGetDepth = 100;
// Kept in foundationState so that resetFoundationState clears it along with the rest.
int& getDepth = foundationState.getDepth;

// Matches the exact dynamic type, so a subclass that is not registered itself is not found.
const StreamRegistration* findType(const std::type_info& type) {
    for (StreamRegistration* r = streamTypes; r != nullptr; r = r->next)
        if (*r->type == type) return r;
    return nullptr;
}

}  // namespace

void registerType(StreamRegistration& record) {
    // Registering the same record twice also stops the program, because its own id is already
    // found.
    if (record.id == 0 || findRegistration(record.id) != nullptr) runError(RunError::StreamRegistration);
    record.next = streamTypes;
    streamTypes = &record;
}

void registerTypes(std::span<StreamRegistration> table) {
    // Compares by record identity: a record already present is skipped, while a different record
    // with a taken id reaches registerType and stops the program.
    for (StreamRegistration& record : table)
        if (findRegistration(record.id) != &record) registerType(record);
}

const StreamRegistration* findRegistration(uint16_t id) {
    for (StreamRegistration* r = streamTypes; r != nullptr; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The base stream has no storage: its transfers are abstract.

void Stream::error(StreamStatus code, int16_t info) {
    status = code;
    errorInfo = info;
}

void Stream::flush() {}
int32_t Stream::getPos() { abstractError(); }
int32_t Stream::getSize() { abstractError(); }
void Stream::read(void*, size_t) { abstractError(); }
void Stream::seek(int32_t) { abstractError(); }
void Stream::truncate() { abstractError(); }
void Stream::write(const void*, size_t) { abstractError(); }

uint8_t Stream::readUInt8() {
    uint8_t b = 0;
    read(&b, 1);
    return b;
}

uint16_t Stream::readUInt16() {
    uint8_t b[2];
    read(b, 2);
    // Depends on read zeroing the destination on error, so a failed read yields 0. Example: bytes
    // 0x34 0x12 give 0x1234.
    return uint16_t(b[0] | b[1] << 8);
}

uint32_t Stream::readUInt32() {
    uint8_t b[4];
    read(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void Stream::writeUInt16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    write(b, 2);
}

void Stream::writeUInt32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    write(b, 4);
}

OwnedString Stream::readStr() {
    uint8_t len = readUInt8();
    // A length of 0 gives none, the same form makeString uses for an empty string.
    if (len == 0) return nullptr;
    uint8_t* s;
    {
        // The scope closes before the check, so only this one allocation is soft.
        SoftAllocation soft;
        s = static_cast<uint8_t*>(getMem(size_t(len) + 1));
    }
    if (s == nullptr) {
        error(StreamStatus::Error, streamNoMemory);
        return nullptr;
    }
    s[0] = len;
    // After a short read the string is still returned with its characters zeroed; the stream's
    // status tells the caller.
    read(s + 1, len);
    return s;
}

void Stream::writeStr(const uint8_t* s) {
    if (s == nullptr) {
        writeUInt8(0);
        return;
    }
    write(s, size_t(s[0]) + 1);
}

char* Stream::strRead() {
    // Zero-terminated strings carry a 16-bit length, unlike the one-byte length of stream strings.
    uint16_t len = readUInt16();
    if (len == 0) return nullptr;
    char* s;
    {
        SoftAllocation soft;
        s = static_cast<char*>(getMem(size_t(len) + 1));
    }
    if (s == nullptr) {
        error(StreamStatus::Error, streamNoMemory);
        return nullptr;
    }
    read(s, len);
    // The terminator goes after len characters; any zero bytes read earlier in the string remain.
    s[len] = 0;
    return s;
}

void Stream::strWrite(const char* s) {
    size_t len = s == nullptr ? 0 : std::strlen(s);
    // Longer strings are cut to 65535 characters, so the length field and the bytes written agree.
    if (len > 0xFFFF) len = 0xFFFF;
    writeUInt16(uint16_t(len));
    if (len > 0) write(s, len);
}

BaseObject* Stream::get() {
    uint16_t id = readUInt16();
    // Set before load, which may run nested gets that overwrite it, and set again afterwards so
    // that get<T> reports this object's id.
    lastGetId_ = id;
    if (id == 0) return nullptr;
    const StreamRegistration* r = findRegistration(id);
    // An unknown id, or nesting 100 deep, ends in a GetError carrying the id; the 101st nested get
    // is refused.
    if (r == nullptr || getDepth >= maxGetDepth) {
        error(StreamStatus::GetError, int16_t(id));
        return nullptr;
    }
    ++getDepth;
    // load may yield none, for example when loadObject cannot get memory and has already recorded
    // the error.
    BaseObject* obj = r->load(*this);
    --getDepth;
    lastGetId_ = id;
    return obj;
}

void Stream::put(const BaseObject* obj) {
    if (obj == nullptr) {
        writeUInt16(0);
        return;
    }
    const StreamRegistration* r = findType(typeid(*obj));
    if (r == nullptr) {
        // Folds the type's hash into 15 bits so that errorInfo stays non-negative.
        error(StreamStatus::PutError, int16_t(typeid(*obj).hash_code() & 0x7FFF));
        return;
    }
    writeUInt16(r->id);
    r->store(*this, *obj);
}

}  // namespace ks
