// Painting the screen into the window's pixels: the 4:3 area, plain pixel blocks at
// whole factors and the sharp scale between them.
#include "platform/host.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/display.h"
#include "platform/host_internal.h"
#include "platform/mouse.h"

namespace platform::host {

int frameWidth() { return display::isGraphicsMode() ? display::width() : 640; }
int frameHeight() { return display::isGraphicsMode() ? display::height() : 480; }

PixelRect screenArea(int outputWidth, int outputHeight) {
    PixelRect r;
    if (outputWidth * 3 > outputHeight * 4) {
        r.h = outputHeight;
        r.w = outputHeight * 4 / 3;
    } else {
        r.w = outputWidth;
        r.h = outputWidth * 3 / 4;
    }
    r.x = (outputWidth - r.w) / 2;
    r.y = (outputHeight - r.h) / 2;
    return r;
}

namespace {

// The first output pixel (of an area n long) that shows screen pixel s (of a screen
// length long): the smallest d with d * length / n >= s.
int firstOutputPixel(int s, int length, int n) { return int((int64_t(s) * n + length - 1) / length); }

}  // namespace

PixelRect clipped(PixelRect r, int w, int h) {
    int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    r.x = std::max(r.x, 0);
    r.y = std::max(r.y, 0);
    r.w = std::max(x1 - r.x, 0);
    r.h = std::max(y1 - r.y, 0);
    return r;
}

PixelRect scaledRect(const PixelRect& r, int screenWidth, int screenHeight, const PixelRect& area) {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    PixelRect d;
    d.x = area.x + firstOutputPixel(r.x, screenWidth, area.w);
    d.y = area.y + firstOutputPixel(r.y, screenHeight, area.h);
    d.w = area.x + firstOutputPixel(r.x + r.w, screenWidth, area.w) - d.x;
    d.h = area.y + firstOutputPixel(r.y + r.h, screenHeight, area.h) - d.y;
    return d;
}

void screenLine(int y, int x0, int n, bool graphics, const uint32_t colors[16], bool pointer, int pointerX,
                int pointerY, uint32_t* line) {
    if (!graphics) {
        std::fill_n(line, n, colors[0]);  // text mode shows black
        return;
    }
    const uint8_t* src = display::row(y) + x0;
    for (int x = 0; x < n; ++x) line[x] = colors[src[x] & 15];
    if (pointer && y >= pointerY && y < pointerY + 16) {
        const int row = y - pointerY;
        const int a = std::max(pointerX, x0), b = std::min(pointerX + 16, x0 + n);
        for (int x = a; x < b; ++x) {
            const uint16_t bit = uint16_t(0x8000 >> (x - pointerX));
            uint8_t v = src[x - x0] & 15;
            if (!(mouse::pointerAndMask[row] & bit)) v = 0;
            if (mouse::pointerOrMask[row] & bit) v = 15;
            line[x - x0] = colors[v];
        }
    }
}

namespace {

// One screen line of n pixels stretched across an output row: by a whole factor
// (repeat), or through columns (the screen pixel of each of the outWidth output pixels).
void stretchLine(const uint32_t* line, int n, int repeat, const std::vector<int>& columns, int outWidth,
                 uint32_t* out) {
    if (repeat == 1) {
        std::memcpy(out, line, size_t(n) * 4);
    } else if (repeat == 2) {  // the default scale: two pixels a word
        for (int x = 0; x < n; ++x) {
            const uint64_t pair = uint64_t(line[x]) * 0x0000000100000001ull;
            std::memcpy(out + 2 * size_t(x), &pair, sizeof pair);
        }
    } else if (repeat) {
        for (int x = 0; x < n; ++x) out = std::fill_n(out, repeat, line[x]);
    } else {
        for (int i = 0; i < outWidth; ++i) out[i] = line[size_t(columns[size_t(i)])];
    }
}

}  // namespace

void paintScaled(const PixelRect& rect, const uint32_t colors[16], bool pointer, int pointerX, int pointerY,
                 uint32_t* output, int pitch, const PixelRect& area) {
    const int w = frameWidth(), h = frameHeight();
    const PixelRect r = clipped(rect, w, h);
    if (r.empty() || area.empty()) return;
    const PixelRect d = scaledRect(r, w, h, area);
    if (d.w <= 0) return;
    const bool graphics = display::isGraphicsMode();
    // One screen row through the palette, then stretched across and repeated down.
    static std::vector<uint32_t> line;
    static std::vector<int> columns;
    line.resize(size_t(r.w));
    const int repeat = area.w % w == 0 ? area.w / w : 0;  // whole factor across, if any
    if (!repeat) {
        columns.resize(size_t(d.w));
        for (int i = 0; i < d.w; ++i) columns[size_t(i)] = int(int64_t(d.x - area.x + i) * w / area.w) - r.x;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        const int top = area.y + firstOutputPixel(y, h, area.h), bottom = area.y + firstOutputPixel(y + 1, h, area.h);
        if (top == bottom) continue;  // a row the reduction leaves out
        screenLine(y, r.x, r.w, graphics, colors, pointer, pointerX, pointerY, line.data());
        uint32_t* out = output + size_t(top) * size_t(pitch) + size_t(d.x);
        stretchLine(line.data(), r.w, repeat, columns, d.w, out);
        for (int oy = top + 1; oy < bottom; ++oy)
            std::memcpy(output + size_t(oy) * size_t(pitch) + size_t(d.x), out, size_t(d.w) * 4);
    }
}

namespace {

// Two pixels stored past the cache. The window's pixels are read next by the display
// server, not by us: an ordinary store first reads the whole line into the cache, which
// made these stores the largest cost of an animating window.
inline void streamPair(uint32_t* at, uint64_t pair) {
#if defined(__x86_64__)
    _mm_stream_si64(reinterpret_cast<long long*>(at), static_cast<long long>(pair));
#else
    std::memcpy(at, &pair, sizeof pair);
#endif
}

// Makes the streamed stores visible before the frame is handed to the server.
inline void streamDone() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

}  // namespace

void paintRuns(const std::vector<PixelRun>& runs, const uint32_t colors[16], bool pointer, int pointerX, int pointerY,
               uint32_t* output, int pitch, const PixelRect& area) {
    const int w = frameWidth(), h = frameHeight();
    if (area.empty() || area.w % w != 0 || area.h % h != 0) return;
    const int across = area.w / w, down = area.h / h;
    const bool graphics = display::isGraphicsMode();
    static std::vector<uint32_t> line;
    line.resize(size_t(w));
    const std::vector<int> noColumns;
    for (const PixelRun& run : runs) {
        const int x0 = std::max(run.x, 0), x1 = std::min(run.x + run.w, w);
        if (x0 >= x1 || run.y < 0 || run.y >= h) continue;
        screenLine(run.y, x0, x1 - x0, graphics, colors, pointer, pointerX, pointerY, line.data());
        const int outWidth = (x1 - x0) * across;
        uint32_t* out = output + size_t(area.y + run.y * down) * size_t(pitch) + size_t(area.x + x0 * across);
        if (across == 2 && down == 2) {  // the default scale: both output rows at once
            uint32_t* below = out + pitch;
            for (int x = 0; x < x1 - x0; ++x) {
                const uint64_t pair = uint64_t(line[size_t(x)]) * 0x0000000100000001ull;
                streamPair(out + 2 * size_t(x), pair);
                streamPair(below + 2 * size_t(x), pair);
            }
            continue;
        }
        stretchLine(line.data(), x1 - x0, across, noColumns, outWidth, out);
        for (int k = 1; k < down; ++k) std::memcpy(out + size_t(k) * size_t(pitch), out, size_t(outWidth) * 4);
    }
    streamDone();
}

namespace {

// a and b mixed byte by byte: b's share is weight / 256.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    if (weight == 0 || a == b) return a;
    const uint32_t keep = 256 - weight;
    const uint32_t evens = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const uint32_t odds = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return evens | odds;
}

}  // namespace

void SharpScaler::buildAxis(std::vector<Tap>& taps, int screenLength, int areaLength) {
    taps.assign(size_t(std::max(areaLength, 0)), Tap{});
    if (screenLength <= 0 || areaLength <= 0) return;
    const int64_t factor = std::max(1, areaLength / screenLength);
    const int64_t enlarged = int64_t(screenLength) * factor;
    for (int i = 0; i < areaLength; ++i) {
        // The centre of output pixel i in enlarged pixels, in 1/256: (i + 1/2) * enlarged
        // / areaLength - 1/2.
        const int64_t u = std::max<int64_t>((2 * i + 1) * enlarged * 256 / (2 * int64_t(areaLength)) - 128, 0);
        int64_t p = u >> 8;
        uint32_t weight = uint32_t(u & 255);
        if (p >= enlarged - 1) {
            p = enlarged - 1;
            weight = 0;
        }
        Tap& t = taps[size_t(i)];
        t.a = int(p / factor);
        t.b = int((p + (weight ? 1 : 0)) / factor);
        t.weight = t.a == t.b ? 0 : weight;  // both enlarged pixels show the same screen pixel
    }
}

void SharpScaler::prepare(int screenWidth, int screenHeight, const PixelRect& area) {
    if (screenWidth == screenWidth_ && screenHeight == screenHeight_ && area.x == area_.x && area.y == area_.y &&
        area.w == area_.w && area.h == area_.h)
        return;
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    area_ = area;
    buildAxis(columns_, screenWidth, area.w);
    buildAxis(rows_, screenHeight, area.h);
}

namespace {

// The output pixels [first, end) of an axis whose taps reach into screen pixels
// [from, to): the taps' pixels only grow along the axis.
std::pair<int, int> tapRange(const std::vector<SharpScaler::Tap>& taps, int from, int to) {
    const auto first = std::partition_point(taps.begin(), taps.end(),
                                            [&](const SharpScaler::Tap& t) { return (t.weight ? t.b : t.a) < from; });
    const auto end = std::partition_point(first, taps.end(), [&](const SharpScaler::Tap& t) { return t.a < to; });
    return {int(first - taps.begin()), int(end - taps.begin())};
}

}  // namespace

PixelRect SharpScaler::outputRect(const PixelRect& rect) const {
    const PixelRect r = clipped(rect, screenWidth_, screenHeight_);
    if (r.empty() || area_.empty()) return {};
    const auto [x0, x1] = tapRange(columns_, r.x, r.x + r.w);
    const auto [y0, y1] = tapRange(rows_, r.y, r.y + r.h);
    return PixelRect{area_.x + x0, area_.y + y0, x1 - x0, y1 - y0};
}

bool SharpScaler::screenPixel(const PixelRect& area, int outputX, int outputY, int& x, int& y) const {
    if (area.empty() || area.x != area_.x || area.y != area_.y || area.w != area_.w || area.h != area_.h) return false;
    const Tap& tx = columns_[size_t(std::clamp(outputX - area.x, 0, area.w - 1))];
    const Tap& ty = rows_[size_t(std::clamp(outputY - area.y, 0, area.h - 1))];
    x = tx.weight >= 128 ? tx.b : tx.a;
    y = ty.weight >= 128 ? ty.b : ty.a;
    return true;
}

void SharpScaler::paint(const PixelRect& rect, const uint32_t colors[16], bool pointer, int pointerX, int pointerY,
                        uint32_t* output, int pitch) const {
    const PixelRect d = outputRect(rect);
    if (d.empty()) return;
    const int x0 = d.x - area_.x, x1 = x0 + d.w;
    // The screen columns these output columns read.
    const int s0 = columns_[size_t(x0)].a, s1 = columns_[size_t(x1 - 1)].b + 1;
    const bool graphics = display::isGraphicsMode();
    // Screen rows through the palette, the last two kept: consecutive output rows mostly
    // read the same ones.
    static std::vector<uint32_t> lines[2];
    int held[2] = {-1, -1};
    int older = 0;
    auto lineOf = [&](int y) -> const uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == y) {
                older = k ^ 1;
                return lines[k].data();
            }
        const int k = older;
        older ^= 1;
        held[k] = y;
        lines[k].resize(size_t(s1 - s0));
        screenLine(y, s0, s1 - s0, graphics, colors, pointer, pointerX, pointerY, lines[k].data());
        return lines[k].data();
    };
    for (int oy = d.y - area_.y; oy < d.y - area_.y + d.h; ++oy) {
        const Tap& ty = rows_[size_t(oy)];
        const uint32_t* top = lineOf(ty.a);
        const uint32_t* bottom = ty.weight ? lineOf(ty.b) : top;
        uint32_t* out = output + size_t(area_.y + oy) * size_t(pitch) + size_t(area_.x);
        for (int ox = x0; ox < x1; ++ox) {
            const Tap& tx = columns_[size_t(ox)];
            const uint32_t upper = mix(top[tx.a - s0], top[tx.b - s0], tx.weight);
            const uint32_t lower = ty.weight ? mix(bottom[tx.a - s0], bottom[tx.b - s0], tx.weight) : upper;
            out[ox] = mix(upper, lower, ty.weight);
        }
    }
}

}  // namespace platform::host
