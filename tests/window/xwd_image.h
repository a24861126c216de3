// Reads a screenshot of the X server in XWD format (version 7, 24 or 32 bits a pixel), as
// `xwd -root` writes it, for the real-window tests' probes.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0x00RRGGBB
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

namespace xwd {

inline uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

inline int shift(uint32_t mask) {
    int s = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++s;
    }
    return s;
}

}  // namespace xwd

// Fills img from the file at path; returns nullptr, or what is wrong with the file.
inline const char* readXwd(const char* path, Image& img) {
    using xwd::be32;
    using xwd::shift;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return "not an XWD file";
    const uint32_t headerSize = be32(b, 0), version = be32(b, 4), width = be32(b, 16), height = be32(b, 20);
    const uint32_t byteOrder = be32(b, 28), bits = be32(b, 44), bytesPerLine = be32(b, 48);
    const uint32_t redMask = be32(b, 56), greenMask = be32(b, 60), blueMask = be32(b, 64), ncolors = be32(b, 76);
    if (version != 7 || (bits != 32 && bits != 24)) return "only 24- and 32-bit XWD version 7 is read";
    const size_t data = size_t(headerSize) + size_t(ncolors) * 12;
    if (b.size() < data + size_t(bytesPerLine) * height) return "short XWD file";
    img.w = int(width);
    img.h = int(height);
    img.px.resize(size_t(width) * height);
    const size_t bytes = bits / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &b[data + size_t(y) * bytesPerLine + size_t(x) * bytes];
            uint32_t v = 0;
            // Byte order 0: the least significant byte first.
            for (size_t i = 0; i < bytes; ++i) v |= uint32_t(byteOrder == 0 ? p[i] : p[bytes - 1 - i]) << (8 * i);
            const uint32_t r = (v & redMask) >> shift(redMask), g = (v & greenMask) >> shift(greenMask),
                           bl = (v & blueMask) >> shift(blueMask);
            img.px[size_t(y) * width + x] = r << 16 | g << 8 | bl;
        }
    return nullptr;
}
