/*
 * Puts a stream on an operating-system file. Each public FileStream operation does nothing once
 * the status is bad, records a nonzero platform code as Error with that code, and records a short
 * transfer as ReadError or WriteError. BufferedStream keeps one buffer in one of two roles:
 * read-ahead, where bytes bufPtr..bufEnd are still unconsumed, or pending writes, where bufEnd is
 * 0 and bytes 0..bufPtr await output. flushBuffer settles that role with the file before the
 * direction changes, before a size query or truncation, and before the destructor lets the handle
 * close. getPos accounts for the buffered bytes.
 */
#include "foundation/file_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/memory.h"
#include "platform/dos.h"

namespace ks {

namespace dos = ::platform::dos;

// ---------------------------------------------------------------------------
// FileStream

FileStream::FileStream(std::string_view name, uint16_t mode) {
    // Names longer than the platform's path limit are cut, not rejected.
    std::string path(name.substr(0, dos::MaxPath));
    int h = -1;
    uint16_t code;
    // The high byte of the mode picks create or open; only the low byte, the access, goes to the
    // open call.
    if ((mode & 0xFF00) == FileMode::Create)
        code = dos::createFile(path, 0, h);
    else
        code = dos::openFile(path, uint8_t(mode & 0xFF), h);
    if (code != 0) {
        error(StreamStatus::InitError, int16_t(code));
        // Keeps handle at -1, so the sys* calls later return InvalidHandle without touching the
        // system.
        handle = -1;
        return;
    }
    handle = int16_t(h);
}

FileStream::~FileStream() {
    if (handle != -1) dos::closeFile(handle);
}

uint16_t FileStream::sysRead(void* buf, uint32_t n, uint32_t& done) {
    done = 0;
    if (handle == -1) return dos::DosError::InvalidHandle;
    return dos::readFile(handle, buf, n, done);
}

uint16_t FileStream::sysWrite(const void* buf, uint32_t n, uint32_t& done) {
    done = 0;
    if (handle == -1) return dos::DosError::InvalidHandle;
    return dos::writeFile(handle, buf, n, done);
}

uint16_t FileStream::sysSeek(int32_t offset, uint8_t from, int32_t& position) {
    position = -1;
    if (handle == -1) return dos::DosError::InvalidHandle;
    return dos::seekFile(handle, offset, from, position);
}

int32_t FileStream::getPos() {
    if (!ok()) return -1;
    int32_t pos;
    if (uint16_t code = sysSeek(0, dos::SeekFrom::Current, pos)) {
        error(StreamStatus::Error, int16_t(code));
        return -1;
    }
    return pos;
}

// Saves the position, seeks to the end to learn the size, then seeks back. The first failing seek
// skips the rest and records its code.
int32_t FileStream::getSize() {
    if (!ok()) return -1;
    int32_t pos, size, back;
    uint16_t code = sysSeek(0, dos::SeekFrom::Current, pos);
    if (code == 0) code = sysSeek(0, dos::SeekFrom::End, size);
    if (code == 0) code = sysSeek(pos, dos::SeekFrom::Start, back);
    if (code != 0) {
        error(StreamStatus::Error, int16_t(code));
        return -1;
    }
    return size;
}

void FileStream::read(void* buf, size_t n) {
    if (ok() && n > 0) {
        uint32_t done;
        if (uint16_t code = sysRead(buf, uint32_t(n), done))
            error(StreamStatus::Error, int16_t(code));
        else if (done < n)
            error(StreamStatus::ReadError, 0);
    }
    // Any failure, including a status that was already bad, hands the caller n zero bytes instead
    // of leftover or partial data.
    if (!ok() && n > 0) std::memset(buf, 0, n);
}

void FileStream::seek(int32_t pos) {
    if (!ok()) return;
    int32_t done;
    // Negative targets are clamped to the start of the file.
    if (uint16_t code = sysSeek(std::max(pos, 0), dos::SeekFrom::Start, done))
        error(StreamStatus::Error, int16_t(code));
}

void FileStream::truncate() {
    if (!ok()) return;
    uint32_t done;
    // A write of no bytes cuts the file at the current position.
    if (uint16_t code = sysWrite(nullptr, 0, done)) error(StreamStatus::Error, int16_t(code));
}

void FileStream::write(const void* buf, size_t n) {
    if (!ok() || n == 0) return;
    uint32_t done;
    if (uint16_t code = sysWrite(buf, uint32_t(n), done))
        error(StreamStatus::Error, int16_t(code));
    else if (done < n)
        error(StreamStatus::WriteError, 0);
}

// ---------------------------------------------------------------------------
// BufferedStream

BufferedStream::BufferedStream(std::string_view name, uint16_t mode, uint16_t size) : FileStream(name, mode) {
    bufSize = size;
    if (size == 0) {
        error(StreamStatus::InitError, 0);
        return;
    }
    {
        // While this guard lives, a failed getMem returns null instead of stopping the program, so
        // the check below can record InitError.
        SoftAllocation soft;
        buffer = static_cast<uint8_t*>(getMem(size));
    }
    if (buffer == nullptr) {
        bufSize = 0;
        error(StreamStatus::InitError, streamNoMemory);
    }
}

BufferedStream::~BufferedStream() {
    // Pending writes must reach the file here, because ~FileStream closes the handle afterwards.
    flush();
    freeMem(buffer);
}

// Settles the buffer with the file: pending writes go out (unless called
// for reading), unconsumed read-ahead is given back by moving the file
// position back (unless called for writing).
bool BufferedStream::flushBuffer(FlushFor mode) {
    if (bufPtr == bufEnd) {
        bufPtr = bufEnd = 0;
        return true;
    }
    if (bufPtr > bufEnd) {
        if (mode == FlushFor::Reading) return true;
        uint32_t n = uint32_t(bufPtr - bufEnd), done;
        if (uint16_t code = sysWrite(buffer, n, done))
            error(StreamStatus::Error, int16_t(code));
        else if (done < n)
            error(StreamStatus::WriteError, 0);
        bufPtr = bufEnd = 0;
        return ok();
    }
    if (mode == FlushFor::Writing) return true;
    int32_t pos;
    // Moves the file position back over the unconsumed read-ahead, so that the system position
    // matches the logical one again.
    sysSeek(-int32_t(bufEnd - bufPtr), dos::SeekFrom::Current, pos);
    bufPtr = bufEnd = 0;
    return ok();
}

void BufferedStream::flush() {
    if (ok()) flushBuffer(FlushFor::Both);
}

int32_t BufferedStream::getPos() {
    int32_t pos = FileStream::getPos();
    if (pos < 0) return pos;
    // For example, a 1024-byte read-ahead with 100 bytes consumed leaves the file at 1024 and
    // reports 100. With 50 bytes pending and the file at 200, it reports 250.
    return pos - bufEnd + bufPtr;
}

int32_t BufferedStream::getSize() {
    flush();
    return FileStream::getSize();
}

void BufferedStream::truncate() {
    flush();
    FileStream::truncate();
}

void BufferedStream::read(void* buf, size_t n) {
    auto* out = static_cast<uint8_t*>(buf);
    // Bytes still waiting to be written go out before the buffer is reused
    // for read-ahead (a read straight after a write would lose them
    // otherwise); read-ahead not yet consumed stays.
    if (ok() && flushBuffer(FlushFor::Writing)) {
        size_t remaining = n;
        while (remaining > 0) {
            if (bufPtr >= bufEnd) {
                uint32_t done;
                if (uint16_t code = sysRead(buffer, bufSize, done)) {
                    error(StreamStatus::Error, int16_t(code));
                    break;
                }
                // End of file before n bytes arrive. The bytes copied so far are then overwritten
                // by the zero fill below.
                if (done == 0) {
                    error(StreamStatus::ReadError, 0);
                    break;
                }
                bufPtr = 0;
                bufEnd = uint16_t(done);
            }
            size_t k = std::min<size_t>(remaining, bufEnd - bufPtr);
            std::memcpy(out, buffer + bufPtr, k);
            bufPtr = uint16_t(bufPtr + k);
            out += k;
            remaining -= k;
        }
    }
    if (!ok() && n > 0) std::memset(buf, 0, n);
}

void BufferedStream::seek(int32_t pos) {
    if (!ok()) return;
    int32_t f = FileStream::getPos();
    if (f < 0) return;
    int64_t d = int64_t(f) - pos;
    // The target lies inside the read-ahead. For example, with the file at 1024 and bufEnd 1024,
    // seek(100) gives d 924 and bufPtr 100. In write mode bufEnd is 0, so this never matches.
    if (d > 0 && d < 65536 && d <= bufEnd) {
        // Inside the read-ahead: no system call.
        bufPtr = uint16_t(bufEnd - d);
        return;
    }
    flush();
    FileStream::seek(pos);
}

void BufferedStream::write(const void* buf, size_t n) {
    // Unconsumed read-ahead is given back first, and writes still pending are kept, so new bytes
    // extend them.
    if (!ok() || !flushBuffer(FlushFor::Reading)) return;
    auto* in = static_cast<const uint8_t*>(buf);
    size_t remaining = n;
    while (remaining > 0) {
        // A full buffer is written out before more bytes are copied, and flushBuffer resets bufPtr
        // to 0.
        if (bufPtr >= bufSize && !flushBuffer(FlushFor::Writing)) return;
        size_t k = std::min<size_t>(remaining, bufSize - bufPtr);
        std::memcpy(buffer + bufPtr, in, k);
        bufPtr = uint16_t(bufPtr + k);
        in += k;
        remaining -= k;
    }
}

}  // namespace ks
