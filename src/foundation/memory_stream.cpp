/*
 * Implements MemoryStream's transfers over a growable byte vector with one cursor. Every operation
 * checks the sticky status first, so once an error is recorded, writes, seeks and truncation do
 * nothing and reads deliver zeros.
 */
#include "foundation/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace ks {

namespace {
// Positions are 32-bit signed, as a file's are.
constexpr size_t maxSize = 0x7FFFFFFF;
}  // namespace

int32_t MemoryStream::getPos() { return ok() ? int32_t(pos_) : -1; }

int32_t MemoryStream::getSize() { return ok() ? int32_t(bytes_.size()) : -1; }

void MemoryStream::read(void* buf, size_t n) {
    if (ok() && n > 0) {
        // The cursor may lie past the end after a seek, which leaves nothing to read. Example:
        // size 10, position 8, n 5 copies 2 bytes, moves to 10 and records a ReadError.
        size_t avail = pos_ < bytes_.size() ? bytes_.size() - pos_ : 0;
        size_t k = std::min(n, avail);
        if (k > 0) std::memcpy(buf, bytes_.data() + pos_, k);
        pos_ += k;
        if (k < n) error(StreamStatus::ReadError, 0);
    }
    // Zeros the whole destination, including bytes already copied before a short read.
    if (!ok() && n > 0) std::memset(buf, 0, n);
}

void MemoryStream::seek(int32_t pos) {
    // Negative positions clamp to 0. A position past the end is kept, and a later write zero-fills
    // the gap through resize.
    if (ok()) pos_ = size_t(std::max(pos, 0));
}

void MemoryStream::truncate() {
    // A cursor past the end leaves the size unchanged.
    if (ok()) bytes_.resize(std::min(pos_, bytes_.size()));
}

void MemoryStream::write(const void* buf, size_t n) {
    if (!ok() || n == 0) return;
    // The test is written as a subtraction so that pos_ + n cannot wrap before the comparison.
    if (n > maxSize || pos_ > maxSize - n) {
        error(StreamStatus::WriteError, 0);
        return;
    }
    if (bytes_.size() < pos_ + n) bytes_.resize(pos_ + n);
    std::memcpy(bytes_.data() + pos_, buf, n);
    pos_ += n;
}

}  // namespace ks
