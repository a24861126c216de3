// Compares what the X server shows of ksdemo's picture with the screen the program
// wrote as a PNG (--screenshot), scaled as the window should scale it:
//
//     window_compare MODE SHOT.xwd SCREEN.png AX AY AW AH SKIPTOP SKIPBOTTOM
//
// AX AY AW AH is the picture's area in the screenshot (root coordinates). MODE is
// "blocks" (every screen pixel a plain block of window pixels: nearest pixel, exact) or
// "sharp" (each axis enlarged by the whole factor below the area's size with plain
// blocks, then bilinearly to the area's size; within a tolerance of 4 levels a channel
// for rounding). The first SKIPTOP and the last SKIPBOTTOM screen rows are left out
// (the running clock, the pointer). Prints the number of differing pixels and what a
// nearest-pixel scale would give; exits 0 when no compared pixel differs, 1 otherwise.
// MODE "black" (SCREEN.png given as "-") checks that the area is all black; MODE "same"
// (SCREEN.png the name of a second XWD screenshot) prints how many pixels of the area
// differ between the two and exits 0 when none does.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xwd_image.h"

namespace {

bool readPng(const char* path, Image& img) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return false;
    img.w = int(png.width);
    img.h = int(png.height);
    img.px.resize(size_t(img.w) * size_t(img.h));
    for (size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return true;
}

// One axis of the sharp scale: output pixel i reads screen pixels a and b, b's share f.
struct Sample {
    int a, b;
    double f;
};

Sample sharpSample(int i, int n, int length) {
    const int k = std::max(1, length / n);
    const int enlarged = n * k;
    double u = (i + 0.5) * enlarged / length - 0.5;
    u = std::clamp(u, 0.0, double(enlarged - 1));
    const int p = int(std::floor(u));
    const int q = std::min(p + 1, enlarged - 1);
    return {p / k, q / k, u - p};
}

uint32_t lerp(uint32_t c0, uint32_t c1, double f) {
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const double v = double((c0 >> s) & 255) * (1 - f) + double((c1 >> s) & 255) * f;
        out |= uint32_t(std::lround(v)) << s;
    }
    return out;
}

int channelDifference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int s = 0; s < 24; s += 8) most = std::max(most, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return most;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 10) {
        std::fprintf(stderr, "usage: %s blocks|sharp SHOT.xwd SCREEN.png AX AY AW AH SKIPTOP SKIPBOTTOM\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    Image shot, screen;
    if (const char* error = readXwd(argv[2], shot)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error);
        return 2;
    }
    if (mode == "same") {
        if (readXwd(argv[3], screen) != nullptr || screen.w != shot.w || screen.h != shot.h) {
            std::fprintf(stderr, "%s: not an XWD file of the same size\n", argv[3]);
            return 2;
        }
    } else if (mode == "black") {
        screen.w = screen.h = 1;
        screen.px.assign(1, 0);
    } else if (!readPng(argv[3], screen)) {
        std::fprintf(stderr, "%s: not a PNG file\n", argv[3]);
        return 2;
    }
    const int ax = std::atoi(argv[4]), ay = std::atoi(argv[5]), aw = std::atoi(argv[6]), ah = std::atoi(argv[7]);
    const int skipTop = std::atoi(argv[8]), skipBottom = std::atoi(argv[9]);
    if (aw <= 0 || ah <= 0 || ax < 0 || ay < 0 || ax + aw > shot.w || ay + ah > shot.h) {
        std::fprintf(stderr, "area outside the screenshot\n");
        return 2;
    }
    if (mode == "same") {
        long changed = 0;
        for (int y = ay; y < ay + ah; ++y)
            for (int x = ax; x < ax + aw; ++x) changed += shot.at(x, y) != screen.at(x, y);
        std::printf("same: %ld of %ld pixels differ\n", changed, long(aw) * ah);
        return changed == 0 ? 0 : 1;
    }
    if (mode == "black") {
        long lit = 0;
        for (int y = ay; y < ay + ah; ++y)
            for (int x = ax; x < ax + aw; ++x) lit += shot.at(x, y) != 0;
        std::printf("black: %ld of %ld pixels are not black\n", lit, long(aw) * ah);
        return lit == 0 ? 0 : 1;
    }
    long compared = 0, differing = 0, nearestDiffering = 0;
    int worst = 0;
    for (int oy = 0; oy < ah; ++oy) {
        const Sample sy = sharpSample(oy, screen.h, ah);
        const int nearestY = oy * screen.h / ah;
        if (std::min(sy.a, nearestY) < skipTop || std::max(sy.b, nearestY) >= screen.h - skipBottom) continue;
        for (int ox = 0; ox < aw; ++ox) {
            const Sample sx = sharpSample(ox, screen.w, aw);
            const uint32_t nearest = screen.at(ox * screen.w / aw, nearestY);
            uint32_t want = nearest;
            if (mode == "sharp")
                want = lerp(lerp(screen.at(sx.a, sy.a), screen.at(sx.b, sy.a), sx.f),
                            lerp(screen.at(sx.a, sy.b), screen.at(sx.b, sy.b), sx.f), sy.f);
            const uint32_t got = shot.at(ax + ox, ay + oy);
            const int d = channelDifference(got, want);
            ++compared;
            if (d > (mode == "sharp" ? 4 : 0)) ++differing;
            if (channelDifference(got, nearest) > 4) ++nearestDiffering;
            worst = std::max(worst, d);
        }
    }
    std::printf("%s: %ld of %ld pixels differ (largest difference %d); from a nearest-pixel scale %ld differ\n",
                mode.c_str(), differing, compared, worst, nearestDiffering);
    return differing == 0 && compared > 0 ? 0 : 1;
}
