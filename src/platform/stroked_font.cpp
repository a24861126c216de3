/*
 * Looks up a stroked font by its 1-based number in the table, and a glyph by the character's
 * offset from the font's first character.
 */
#include "platform/stroked_font.h"

namespace platform::fonts {

const StrokedFont* strokedFont(int number) {
    if (number < 1 || number > StrokedFontCount) return nullptr;
    return &strokedFontTable[number - 1];
}

const StrokeGlyph* strokedGlyph(const StrokedFont& font, uint8_t character) {
    // For example, 'A' (65) in a font whose firstChar is 32 gives index 33.
    int i = int(character) - font.firstChar;
    if (i < 0 || i >= font.glyphCount) return nullptr;
    return &font.glyphs[i];
}

}  // namespace platform::fonts
