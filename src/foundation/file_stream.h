// FileStream: a stream on an operating-system file, through the platform's
// disk services. BufferedStream adds a memory buffer in front of the file.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/stream.h"

namespace ks {

// The mode word of the system's create/open call: high byte 0x3C create,
// 0x3D open; low byte the access (0 read, 1 write, 2 both).
namespace FileMode {
constexpr uint16_t Create = 0x3C00;  // create, or truncate an existing file
constexpr uint16_t OpenRead = 0x3D00;
constexpr uint16_t OpenWrite = 0x3D01;
constexpr uint16_t OpenReadWrite = 0x3D02;
}  // namespace FileMode

class FileStream : public Stream {
public:
    int16_t handle = -1;  // -1 while no file is open

    // Creates or opens the file (the name is cut to 255 characters; created
    // files get normal attributes). On failure the status is InitError with
    // the system's code and handle stays -1.
    FileStream(std::string_view name, uint16_t mode);
    ~FileStream() override;

    int32_t getPos() override;
    int32_t getSize() override;
    void read(void* buf, size_t n) override;
    void seek(int32_t pos) override;
    void truncate() override;
    void write(const void* buf, size_t n) override;

protected:
    // The system's transfers on the open file: the platform's error code, 0
    // for success. Nothing is recorded on the stream.
    uint16_t sysRead(void* buf, uint32_t n, uint32_t& done);
    uint16_t sysWrite(const void* buf, uint32_t n, uint32_t& done);
    uint16_t sysSeek(int32_t offset, uint8_t from, int32_t& position);
};

class BufferedStream : public FileStream {
public:
    uint8_t* buffer = nullptr;  // bufSize bytes on the heap
    uint16_t bufSize = 0;
    uint16_t bufPtr = 0;  // next byte in the buffer
    uint16_t bufEnd = 0;  // end of the read-ahead; 0 while writing

    // The file stream with a buffer of `size` bytes (the system uses 1024).
    // A size of 0, or no memory for the buffer, gives InitError (errorInfo 0,
    // or the system's "insufficient memory" code 8).
    BufferedStream(std::string_view name, uint16_t mode, uint16_t size);
    ~BufferedStream() override;

    void flush() override;
    int32_t getPos() override;
    int32_t getSize() override;
    void read(void* buf, size_t n) override;
    void seek(int32_t pos) override;
    void truncate() override;
    void write(const void* buf, size_t n) override;

private:
    enum class FlushFor { Reading, Writing, Both };
    bool flushBuffer(FlushFor mode);
};

}  // namespace ks
