// The graphics library: text in the 8 x 8 bitmap font and in the stroked fonts, with
// directions, justification and sizes.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/stroked_font.h"

namespace platform::graphics {

using detail::state;

namespace {

// Stroked sizes 1 to 10 as fractions of size 4, the fonts' own size.
constexpr int sizeMul[11] = {1, 3, 2, 3, 1, 4, 5, 2, 5, 3, 4};
// Index 0 is a placeholder, because size 0 takes the SetUserCharSize ratios instead. For example,
// size 2 is 2/3 of size 4, so one unit is 2/3 * 4/3 = 8/9 pixel.
constexpr int sizeDiv[11] = {1, 5, 3, 4, 1, 3, 3, 1, 2, 1, 1};
// At size 4 one font unit is 4/3 pixel: the capitals (21 units) stand 28 pixels high.
constexpr double unitPixels = 4.0 / 3.0;

// A null result makes every text function below use the 8 x 8 bitmap font.
const fonts::StrokedFont* currentStroked() { return fonts::strokedFont(state().font); }

// Size 0 (user size) draws the bitmap font at scale 1.
int bitmapScale() { return state().charSize < 1 ? 1 : state().charSize; }

void strokeScale(double& sx, double& sy) {
    const auto& s = state();
    // Size 0 scales each axis by its own SetUserCharSize ratio; multX 2 and divX 1 give 8/3 pixel
    // per unit across.
    if (s.charSize == 0) {
        sx = unitPixels * s.multX / s.divX;
        sy = unitPixels * s.multY / s.divY;
    } else {
        // SetTextStyle accepts only sizes 0 to 10, which matches the tables' 11 entries.
        sx = sy = unitPixels * sizeMul[s.charSize] / sizeDiv[s.charSize];
    }
}

int64_t roundPx(double v) { return int64_t(std::llround(v)); }

// The advance of the text in font units.
int64_t strokedAdvance(const fonts::StrokedFont& f, std::string_view text) {
    int64_t units = 0;
    // A character without a glyph adds no width.
    for (char ch : text)
        if (const fonts::StrokeGlyph* g = fonts::strokedGlyph(f, uint8_t(ch))) units += g->right - g->left;
    return units;
}

}  // namespace

void SetTextStyle(int font, int direction, int charSize) {
    // The font is checked first, so a bad font reports InvalidFontNum even when the other
    // arguments are also bad; on any failure nothing changes.
    if (font < Font::DefaultFont || font > Font::BoldFont) {
        state().result = GraphError::InvalidFontNum;
        return;
    }
    if ((direction != TextDirection::HorizDir && direction != TextDirection::VertDir) || charSize < 0 ||
        charSize > 10) {
        state().result = GraphError::Error;
        return;
    }
    state().font = font;
    state().direction = direction;
    state().charSize = charSize;
}

void SetTextJustify(int horiz, int vert) {
    if (horiz < TextJustify::LeftText || horiz > TextJustify::RightText || vert < TextJustify::BottomText ||
        vert > TextJustify::TopText) {
        state().result = GraphError::Error;
        return;
    }
    state().horiz = horiz;
    state().vert = vert;
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
    // Zero is refused because strokeScale divides by divX and divY.
    if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) {
        state().result = GraphError::Error;
        return;
    }
    state().multX = multX;
    state().divX = divX;
    state().multY = multY;
    state().divY = divY;
}

void GetTextSettings(TextSettingsType& settings) {
    const auto& s = state();
    settings = {s.font, s.direction, s.charSize, s.horiz, s.vert};
}

int TextWidth(std::string_view text) {
    if (const fonts::StrokedFont* f = currentStroked()) {
        double sx, sy;
        strokeScale(sx, sy);
        // The advance is rounded once for the whole text; 10 units at size 4 give 13.33, which
        // rounds to 13 pixels.
        return int(roundPx(double(strokedAdvance(*f, text)) * sx));
    }
    // Bitmap cells are 8 pixels a character; "Hi" at size 2 is 2 * 8 * 2 = 32.
    return int(text.size()) * 8 * bitmapScale();
}

// The height depends only on the font and the size, never on the text.
int TextHeight(std::string_view /*text*/) {
    if (const fonts::StrokedFont* f = currentStroked()) {
        double sx, sy;
        strokeScale(sx, sy);
        // Capital height plus 1 so that both end rows count; 21 units at size 4 give 28 + 1 = 29.
        return int(roundPx(double(f->baseline - f->capTop) * sy)) + 1;
    }
    return 8 * bitmapScale();
}

namespace {

// Where text goes: (u along the text from its start, v across it from the top) to the
// screen, for the box the justification placed.
struct TextPlace {
    bool vertical;
    int64_t bx, by, boxH;
    void at(int64_t u, int64_t v, int64_t& ax, int64_t& ay) const {
        // Vertical text reads bottom to top: u 0 lands on the box's bottom row (with boxH 40, at
        // by + 39), and v grows to the right.
        if (vertical) {
            ax = bx + v;
            ay = by + boxH - 1 - u;
        } else {
            ax = bx + u;
            ay = by + v;
        }
    }
};

void strokedText(const fonts::StrokedFont& f, const TextPlace& place, detail::Canvas& c, int color,
                 std::string_view text) {
    double sx, sy;
    strokeScale(sx, sy);
    // The advance stays in font units and each point is scaled from it, so rounding does not
    // accumulate from one character to the next.
    int64_t advance = 0;  // font units
    for (char ch : text) {
        const fonts::StrokeGlyph* g = fonts::strokedGlyph(f, uint8_t(ch));
        if (!g) continue;
        bool penDown = false;
        int64_t lastX = 0, lastY = 0;
        for (int i = 0; i < g->count; ++i) {
            const fonts::StrokePoint& p = f.points[g->first + i];
            // A pen-up point breaks the stroke, so the next point starts a new line instead of
            // joining the last one.
            if (p.x == fonts::PenUp) {
                penDown = false;
                continue;
            }
            int64_t ax, ay;
            // v counts from capTop, so the tops of capitals land on the box's top row.
            place.at(roundPx(double(advance + p.x - g->left) * sx), roundPx(double(p.y - f.capTop) * sy), ax, ay);
            if (penDown) {
                // Strokes are drawn solid in CopyPut, whatever the line style or write mode.
                detail::rasterLine(c, lastX, lastY, ax, ay,
                                   [&](int64_t px, int64_t py, int64_t) { c.put(px, py, color, WriteMode::CopyPut); });
            }
            lastX = ax;
            lastY = ay;
            penDown = true;
        }
        advance += g->right - g->left;
    }
}

// One 8x8 glyph, each dot a scale x scale block, at u0 along the text.
void bitmapGlyph(const uint8_t* glyph, int64_t u0, int64_t scale, const TextPlace& place, detail::Canvas& c,
                 int color) {
    for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            // Bit 7 is the glyph's leftmost column.
            if (!(glyph[gy] & (0x80 >> gx))) continue;
            for (int a = 0; a < scale; ++a) {
                for (int b = 0; b < scale; ++b) {
                    int64_t ax, ay;
                    place.at(u0 + gx * scale + a, gy * scale + b, ax, ay);
                    c.put(ax, ay, color, WriteMode::CopyPut);
                }
            }
        }
    }
}

void bitmapText(const TextPlace& place, detail::Canvas& c, int color, std::string_view text) {
    const int64_t scale = bitmapScale();
    const int64_t cell = 8 * scale;
    for (size_t i = 0; i < text.size(); ++i) {
        const int64_t u0 = int64_t(i) * cell;
        // Skip characters wholly off the canvas.
        int64_t ax0, ay0, ax1, ay1;
        place.at(u0, 0, ax0, ay0);
        place.at(u0 + cell - 1, cell - 1, ax1, ay1);
        // Both corners are compared through min and max because vertical text flips the u axis.
        if (std::max(ax0, ax1) < c.x1 || std::min(ax0, ax1) > c.x2 || std::max(ay0, ay1) < c.y1 ||
            std::min(ay0, ay1) > c.y2)
            continue;
        // The uint8_t cast makes codes 128 to 255 index the table's upper half instead of going
        // negative.
        bitmapGlyph(&fonts::font8x8[size_t(uint8_t(text[i])) * 8], u0, scale, place, c, color);
    }
}

}  // namespace

void OutTextXY(int x, int y, std::string_view text) {
    const auto& s = state();
    const bool vertical = s.direction == TextDirection::VertDir;
    const int64_t length = TextWidth(text), height = TextHeight(text);
    // The box on the screen: across the text it is the height, along it the length.
    const int64_t boxW = vertical ? height : length, boxH = vertical ? length : height;
    // The Canvas lives until the function returns, so its destructor reports the changed rows
    // after all drawing.
    detail::Canvas c;
    // Viewport coordinates become absolute through the canvas origin.
    int64_t bx = x + c.originX, by = y + c.originY;
    // Centring with boxW 29 moves bx back by 14; RightText moves it back by boxW - 1 so that the
    // last column lands on x.
    if (s.horiz == TextJustify::CenterText)
        bx -= boxW / 2;
    else if (s.horiz == TextJustify::RightText)
        bx -= boxW - 1;
    if (s.vert == TextJustify::CenterText)
        by -= boxH / 2;
    else if (s.vert == TextJustify::BottomText)
        by -= boxH - 1;
    const TextPlace place{vertical, bx, by, boxH};
    if (const fonts::StrokedFont* f = currentStroked())
        strokedText(*f, place, c, s.color, text);
    else
        bitmapText(place, c, s.color, text);
}

void OutText(std::string_view text) {
    OutTextXY(state().curX, state().curY, text);
    // Only horizontal, left-justified text moves the current position, and it moves by the same
    // width that OutTextXY used.
    if (state().direction == TextDirection::HorizDir && state().horiz == TextJustify::LeftText)
        state().curX += TextWidth(text);
}

}  // namespace platform::graphics
