// Reads a screenshot (PNG, as ksdemo writes it) and counts the coloured pixels in a
// rectangle of it, for end-to-end cases that check what the graphics drew:
//
//     png_probe FILE.png X1 Y1 X2 Y2
//
// prints "COLOURED COLOURS": the number of pixels in [X1, X2] x [Y1, Y2] (inclusive) that
// are neither black nor white, and the number of different such colours.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FILE.png X1 Y1 X2 Y2\n", argv[0]);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 2;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 2;
    }
    const int w = int(image.width), h = int(image.height);
    const int x1 = std::atoi(argv[2]), y1 = std::atoi(argv[3]), x2 = std::atoi(argv[4]), y2 = std::atoi(argv[5]);
    if (x1 < 0 || y1 < 0 || x2 >= w || y2 >= h || x1 > x2 || y1 > y2) {
        std::fprintf(stderr, "%s: the rectangle lies outside the %d x %d picture\n", argv[1], w, h);
        return 2;
    }
    long coloured = 0;
    std::set<uint32_t> colours;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
            const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            if (rgb == 0 || rgb == 0xFFFFFF) continue;
            ++coloured;
            colours.insert(rgb);
        }
    std::printf("%ld %zu\n", coloured, colours.size());
    return 0;
}
