// Stream: a sequential, seekable byte stream with a sticky error state, on
// which objects of registered types are written and read back by their
// 16-bit type id. All integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <typeinfo>

#include "foundation/base_object.h"
#include "foundation/owned_string.h"

namespace ks {

enum class StreamStatus : int16_t {
    Ok = 0,
    Error = -1,       // the system refused a request; errorInfo = its error code
    InitError = -2,   // the file could not be opened or created; errorInfo = the code
    ReadError = -3,   // fewer bytes were available than asked for
    WriteError = -4,  // the system wrote fewer bytes than asked for
    GetError = -5,    // get met an unregistered id (errorInfo = the id)
    PutError = -6,    // put met an unregistered type (errorInfo identifies the type)
};

// Error code placed in errorInfo (with StreamStatus::Error) when memory for
// something read from a stream could not be had: the system's "insufficient
// memory" code.
constexpr int16_t streamNoMemory = 8;

class Stream;

// One record per streamable type: the id written before each object, the
// type it stands for, and how to build one from a stream and write one.
// Records are static and live as long as the program.
struct StreamRegistration {
    uint16_t id = 0;
    const std::type_info* type = nullptr;
    BaseObject* (*load)(Stream&) = nullptr;
    void (*store)(Stream&, const BaseObject&) = nullptr;
    StreamRegistration* next = nullptr;
};

// Puts the record at the head of the registry. An id of 0 or one already
// registered stops the program with run-time error 212.
void registerType(StreamRegistration& record);
// The record registered for an id, or none.
const StreamRegistration* findRegistration(uint16_t id);
// Registers a layer's table of records. A record already in the registry is left
// there, so a layer may be asked for its types as often as anyone likes; an id taken
// by another record still stops the program.
void registerTypes(std::span<StreamRegistration> table);

class Stream : public BaseObject {
public:
    StreamStatus status = StreamStatus::Ok;
    int16_t errorInfo = 0;

    Stream() = default;

    // Records an error; every later read delivers zeros and every write,
    // seek and truncation does nothing until the stream is gone.
    virtual void error(StreamStatus code, int16_t info);
    // Writes out pending data.
    virtual void flush();
    virtual int32_t getPos();
    virtual int32_t getSize();
    // Reads n bytes; on any error the whole destination is zeros.
    virtual void read(void* buf, size_t n);
    virtual void seek(int32_t pos);
    // Cuts the stream at the current position.
    virtual void truncate();
    virtual void write(const void* buf, size_t n);

    bool ok() const { return status == StreamStatus::Ok; }

    // Integers, little-endian.
    uint8_t readUInt8();
    int8_t readInt8() { return int8_t(readUInt8()); }
    uint16_t readUInt16();
    int16_t readInt16() { return int16_t(readUInt16()); }
    uint32_t readUInt32();
    int32_t readInt32() { return int32_t(readUInt32()); }
    bool readBool() { return readUInt8() != 0; }
    void writeUInt8(uint8_t v) { write(&v, 1); }
    void writeInt8(int8_t v) { writeUInt8(uint8_t(v)); }
    void writeUInt16(uint16_t v);
    void writeInt16(int16_t v) { writeUInt16(uint16_t(v)); }
    void writeUInt32(uint32_t v);
    void writeInt32(int32_t v) { writeUInt32(uint32_t(v)); }
    void writeBool(bool v) { writeUInt8(v ? 1 : 0); }

    // Stream strings: a length byte and the characters; none for length 0.
    OwnedString readStr();
    void writeStr(const uint8_t* s);
    // Zero-terminated strings: a 16-bit length and the characters.
    char* strRead();
    void strWrite(const char* s);

    // Objects: the type's 16-bit id (0 for none), then what its store writes.
    BaseObject* get();
    void put(const BaseObject* obj);

    // get, expecting an object of type T: anything else read is destroyed,
    // the stream gets StreamStatus::GetError (errorInfo = the id read) and
    // the result is none.
    template <class T>
    T* get() {
        BaseObject* obj = get();
        if (obj == nullptr) return nullptr;
        if (T* typed = dynamic_cast<T*>(obj)) return typed;
        destroy(obj);
        error(StreamStatus::GetError, int16_t(lastGetId_));
        return nullptr;
    }

private:
    uint16_t lastGetId_ = 0;
};

// Builds T from a stream for the registry: the object's memory is asked for
// without stopping the program, so a stream that describes more than fits
// ends in a stream error instead.
template <class T>
BaseObject* loadObject(Stream& s) {
    T* obj = new (softNew) T(s);
    if (obj == nullptr) s.error(StreamStatus::Error, streamNoMemory);
    return obj;
}

template <class T>
void storeObject(Stream& s, const BaseObject& obj) {
    static_cast<const T&>(obj).store(s);
}

// The usual record for T: load = T's stream constructor T(Stream&), store =
// T's `void store(Stream&) const`.
template <class T>
StreamRegistration streamRegistration(uint16_t id) {
    return StreamRegistration{id, &typeid(T), &loadObject<T>, &storeObject<T>, nullptr};
}

}  // namespace ks
