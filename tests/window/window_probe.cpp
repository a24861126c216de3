// Reads a screenshot of the X server in XWD format (as `xwd -root` writes it) and prints
// the bounding box of the long runs of light gray pixels inside a region of it:
//
//     window_probe FILE.xwd X Y WIDTH HEIGHT MINRUN
//
// prints "X0 Y0 X1 Y1" (inclusive, in the screenshot's coordinates), or "none". On the
// demonstration's desktop the shade pattern never gives a light gray run longer than a
// few pixels, while a gray dialog's blank areas do, so the box is the dialog's.
#include <cstdio>
#include <string>

#include "xwd_image.h"

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s FILE.xwd X Y WIDTH HEIGHT MINRUN\n", argv[0]);
        return 2;
    }
    Image shot;
    if (const char* error = readXwd(argv[1], shot)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error);
        return 2;
    }
    auto lightGray = [&](long x, long y) {
        const uint32_t v = shot.at(int(x), int(y)), r = v >> 16, g = v >> 8 & 0xFF, bl = v & 0xFF;
        return r == g && g == bl && r >= 0xA0 && r <= 0xB0;
    };
    const long x0 = std::stol(argv[2]), y0 = std::stol(argv[3]), w = std::stol(argv[4]), h = std::stol(argv[5]);
    const long minRun = std::stol(argv[6]);
    long bx0 = -1, by0 = -1, bx1 = -1, by1 = -1;
    for (long y = y0; y < y0 + h && y < shot.h; ++y) {
        long run = 0;
        for (long x = x0; x < x0 + w && x < shot.w; ++x) {
            run = lightGray(x, y) ? run + 1 : 0;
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
