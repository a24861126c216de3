// Reads a screenshot of the X server in XWD format (24 or 32 bits a pixel) (as `xwd -root` writes it) and prints
// the bounding box of the long runs of light gray pixels inside a region of it:
//
//     window_probe FILE.xwd X Y WIDTH HEIGHT MINRUN
//
// prints "X0 Y0 X1 Y1" (inclusive, in the screenshot's coordinates), or "none". On the
// demonstration's desktop the shade pattern never gives a light gray run longer than a
// few pixels, while a gray dialog's blank areas do, so the box is the dialog's.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

int shift(uint32_t mask) {
    int s = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++s;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s FILE.xwd X Y WIDTH HEIGHT MINRUN\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) {
        std::fprintf(stderr, "%s: not an XWD file\n", argv[1]);
        return 2;
    }
    const uint32_t headerSize = be32(b, 0), version = be32(b, 4), width = be32(b, 16), height = be32(b, 20);
    const uint32_t byteOrder = be32(b, 28), bitsPerPixel = be32(b, 44), bytesPerLine = be32(b, 48);
    const uint32_t redMask = be32(b, 56), greenMask = be32(b, 60), blueMask = be32(b, 64);
    const uint32_t ncolors = be32(b, 76);
    if (version != 7 || (bitsPerPixel != 32 && bitsPerPixel != 24)) {
        std::fprintf(stderr, "%s: only 24- and 32-bit XWD version 7 is read (version %u, %u bits)\n", argv[1], version,
                     bitsPerPixel);
        return 2;
    }
    const size_t data = size_t(headerSize) + size_t(ncolors) * 12;
    if (b.size() < data + size_t(bytesPerLine) * height) {
        std::fprintf(stderr, "%s: short file\n", argv[1]);
        return 2;
    }
    auto pixel = [&](uint32_t x, uint32_t y) {
        const size_t bytes = bitsPerPixel / 8;
        const uint8_t* p = &b[data + size_t(y) * bytesPerLine + size_t(x) * bytes];
        uint32_t v = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const uint32_t byte = byteOrder == 0 ? p[i] : p[bytes - 1 - i];  // 0: least significant first
            v |= byte << (8 * i);
        }
        const uint32_t r = (v & redMask) >> shift(redMask), g = (v & greenMask) >> shift(greenMask),
                       bl = (v & blueMask) >> shift(blueMask);
        return r == g && g == bl && r >= 0xA0 && r <= 0xB0;  // light gray
    };
    const long x0 = std::stol(argv[2]), y0 = std::stol(argv[3]), w = std::stol(argv[4]), h = std::stol(argv[5]);
    const long minRun = std::stol(argv[6]);
    long bx0 = -1, by0 = -1, bx1 = -1, by1 = -1;
    for (long y = y0; y < y0 + h && y < long(height); ++y) {
        long run = 0;
        for (long x = x0; x < x0 + w && x < long(width); ++x) {
            run = pixel(uint32_t(x), uint32_t(y)) ? run + 1 : 0;
            if (run == minRun) {
                const long start = x - minRun + 1;
                if (bx0 < 0 || start < bx0) bx0 = start;
                if (by0 < 0) by0 = y;
                by1 = y;
            }
            if (run >= minRun && x > bx1) bx1 = x;
        }
    }
    if (bx0 < 0)
        std::printf("none\n");
    else
        std::printf("%ld %ld %ld %ld\n", bx0, by0, bx1, by1);
    return 0;
}
