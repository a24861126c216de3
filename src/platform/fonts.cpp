/*
 * Maps a glyph height to the matching font table.
 */
#include "platform/fonts.h"

namespace platform::fonts {

const uint8_t* fontForHeight(int height) {
    switch (height) {
        case 16: return font8x16;
        case 14: return font8x14;
        case 8: return font8x8;
        default: return nullptr;
    }
}

}  // namespace platform::fonts
