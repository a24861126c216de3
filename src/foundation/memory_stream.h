// MemoryStream: a stream over bytes in host memory, with the same rules as
// a file stream (sticky status, zeros after an error, a short read is a
// ReadError). For tests, the fuzzer and in-memory round trips.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/stream.h"

namespace ks {

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    MemoryStream(const void* data, size_t size)
        : bytes_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

    const std::vector<uint8_t>& bytes() const { return bytes_; }

    int32_t getPos() override;
    int32_t getSize() override;
    void read(void* buf, size_t n) override;
    void seek(int32_t pos) override;
    void truncate() override;
    void write(const void* buf, size_t n) override;

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace ks
