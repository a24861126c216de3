/*
 * Draws the desktop's backdrop: one pattern character in palette entry 1 across the whole view.
 * The same character is streamed after the View fields.
 */
#include "app/background.h"

#include <algorithm>

#include "foundation/stream.h"

namespace ks {

namespace {
const uint8_t backgroundPalette[] = {1, 1};
}

Background::Background(const Rect& bounds, uint8_t aPattern) : View(bounds) {
    growMode = GrowMode::HiX | GrowMode::HiY;
    pattern = aPattern;
}

Background::Background(Stream& s) : View(s) { pattern = s.readUInt8(); }

void Background::store(Stream& s) const {
    View::store(s);
    s.writeUInt8(pattern);
}

void Background::draw() {
    DrawBuffer b;
    // The width is kept within the draw buffer. One row is filled once and writeLine repeats it
    // for all size.y rows.
    const int w = std::clamp<int>(size.x, 0, maxViewWidth);
    fillCells(b, pattern, static_cast<uint8_t>(getColor(1)), static_cast<size_t>(w));
    writeLine(0, 0, w, size.y, b.data());
}

Palette Background::getPalette() const { return backgroundPalette; }

}  // namespace ks
