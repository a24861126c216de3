// The graphics library's stroked fonts: glyphs drawn as line strokes, so that they
// scale to any size.
//
// The tables are generated at build time by tools/hershey from the Hershey fonts of
// the hershey-fonts-data package; no stroke data lives in the source tree. Each font
// covers the characters 32 to 126. Coordinates are font units, y growing downwards;
// a glyph's strokes are point runs separated by pen lifts.
#pragma once

#include <cstdint>

namespace platform::fonts {

// A point of a glyph's strokes; x == PenUp lifts the pen before the next point.
constexpr int8_t PenUp = -128;
struct StrokePoint {
    int8_t x, y;
};

// A glyph: its horizontal extent (the advance is right - left) and its points
// [first, first + count) of the font's point table.
struct StrokeGlyph {
    int8_t left, right;
    uint16_t first, count;
};

struct StrokedFont {
    const char* source;  // the Hershey file it came from ("rowmant")
    int firstChar;       // 32
    int glyphCount;      // 95
    const StrokeGlyph* glyphs;
    const StrokePoint* points;
    int8_t capTop;    // the top of the capitals
    int8_t baseline;  // the line the capitals stand on
    int8_t descent;   // the lowest point of descenders
};

// Font numbers 1 (triplex) to 10 (bold), as the graphics library numbers them.
constexpr int StrokedFontCount = 10;
extern const StrokedFont strokedFontTable[StrokedFontCount];

// The stroked font with the library's number 1..10; nullptr for any other number.
const StrokedFont* strokedFont(int number);
// The glyph of a character, or nullptr when the font has none for it.
const StrokeGlyph* strokedGlyph(const StrokedFont& font, uint8_t character);

}  // namespace platform::fonts
