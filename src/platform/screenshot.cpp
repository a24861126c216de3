// The frame as presented, and PNG screenshots of the screen.
#include "platform/host.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/display.h"
#include "platform/mouse.h"

namespace platform::host {

// Fills pixels with one RGB value per screen pixel, row by row. When the display is not in
// graphics mode or has no last frame, the result is a 640 x 480 all-zero frame and width and
// height are set to match. Otherwise each frame byte keeps only its low 4 bits, which pick one of
// the 16 palette entries converted to RGB.
void renderFrame(std::vector<uint32_t>& pixels, int& width, int& height, bool withPointer) {
    const uint8_t* mem = nullptr;
    uint8_t pal[16];
    bool have = display::isGraphicsMode() && display::lastFrame(mem, width, height, pal);
    if (!have) {
        width = 640;
        height = 480;
        pixels.assign(size_t(width) * size_t(height), 0);
        return;
    }
    uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = display::egaColorToRgb(pal[i]);
    pixels.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgb[mem[i] & 15];
    // The pointer is a 16 x 16 block whose top-left corner is the mouse position, drawn over the
    // frame. Rows and columns that fall outside the frame are skipped, so a pointer near an edge
    // is clipped.
    if (withPointer && mouse::pointerVisible()) {
        int px = mouse::x(), py = mouse::y();
        for (int r = 0; r < 16; ++r) {
            int y = py + r;
            if (y < 0 || y >= height) continue;
            for (int c = 0; c < 16; ++c) {
                int x = px + c;
                if (x < 0 || x >= width) continue;
                // Column 0 is the highest bit of each mask row; for example, column 3 tests
                // 0x1000.
                uint16_t bit = uint16_t(0x8000 >> c);
                uint8_t v = mem[size_t(y) * size_t(width) + size_t(x)] & 15;
                // A clear AND bit turns the pixel into palette index 0, and a set OR bit then
                // forces index 15. With both bits set, the OR bit wins.
                if (!(mouse::pointerAndMask[r] & bit)) v = 0;
                if (mouse::pointerOrMask[r] & bit) v = 15;
                pixels[size_t(y) * size_t(width) + size_t(x)] = rgb[v];
            }
        }
    }
}

namespace {
// Optional callbacks run just before and just after a screenshot is written; null means none.
void (*beforeScreenshot)() = nullptr;
void (*afterScreenshot)() = nullptr;

bool writeScreenshotFile(const std::string& path);
}  // namespace

void setScreenshotHooks(void (*before)(), void (*after)()) {
    beforeScreenshot = before;
    afterScreenshot = after;
}

// The after hook runs even when writing fails, so any state the before hook changed is restored
// either way.
bool writeScreenshot(const std::string& path) {
    if (beforeScreenshot) beforeScreenshot();
    const bool ok = writeScreenshotFile(path);
    if (afterScreenshot) afterScreenshot();
    return ok;
}

namespace {

bool writeScreenshotFile(const std::string& path) {
    const uint8_t* mem = nullptr;
    int width = 640, height = 480;
    uint8_t pal[16];
    std::vector<uint8_t> black;
    // Unlike renderFrame, this does not check for graphics mode. Without a frame it writes a black
    // 640 x 480 image coloured by the standard palette.
    if (!display::lastFrame(mem, width, height, pal)) {
        width = 640, height = 480;
        black.assign(size_t(width) * size_t(height), 0);
        mem = black.data();
        std::memcpy(pal, display::standardPalette, sizeof pal);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> line(size_t(width) * 3);
    // libpng jumps back here on any error after this point: the struct is freed, the file closed
    // and the partial file deleted.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = display::egaColorToRgb(pal[i]);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = mem + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            // Each colour is packed as 0xRRGGBB and split into three bytes; for example, 0xAA5500
            // becomes AA, 55, 00.
            uint32_t c = rgb[src[x] & 15];
            line[size_t(x) * 3] = uint8_t(c >> 16);
            line[size_t(x) * 3 + 1] = uint8_t(c >> 8);
            line[size_t(x) * 3 + 2] = uint8_t(c);
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Success also requires that closing the file, which flushes its buffered data, worked.
    return std::fclose(f) == 0;
}

}  // namespace

}  // namespace platform::host
