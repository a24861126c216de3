/*
 * Draws the editor's line:column as a strip of frame line, in the window frame's colours.
 */
#include "editor/position_indicator.h"

#include "driver/format_text.h"

namespace ks {

namespace {

// Colour 1: the active frame (window entry 2); colour 2: the frame icons (entry 3).
constexpr uint8_t indicatorPalette[] = {2, 2, 3};

constexpr uint8_t doubleLine = 205;
constexpr uint8_t singleLine = 196;
constexpr uint8_t modifiedMark = 15;
// The colon stands in this column.
constexpr int colonColumn = 7;

}  // namespace

PositionIndicator::PositionIndicator(const Rect& bounds) : View(bounds) { growMode = GrowMode::LoY | GrowMode::HiY; }

PositionIndicator::PositionIndicator(Stream& s) : View(s) {}

Palette PositionIndicator::getPalette() const { return indicatorPalette; }

// The width is filled with the frame character and the modified mark takes cell 0. The text "
// line:col " is then placed so its colon lands in cell 7. For location (4,9) the text is " 10:5 ";
// its colon is 1-based position 4, so start = 7 + 1 - 4 = 4. When start falls outside the width,
// the text is left off.
void PositionIndicator::draw() {
    const bool dragging = (state & StateFlag::Dragging) != 0;
    const uint8_t color = static_cast<uint8_t>(getColor(dragging ? 2 : 1));
    const uint8_t frameChar = dragging ? singleLine : doubleLine;
    DrawBuffer b;
    const int width = std::min<int>(size.x, maxViewWidth);
    if (width <= 0) return;
    fillCells(b, frameChar, color, static_cast<size_t>(width));
    if (modified) b[0] = makeCell(modifiedMark, color);
    const FormatParam params[] = {location.y + 1, location.x + 1};
    const std::string s = formatText(" %d:%d ", params);
    const int colon = static_cast<int>(s.find(':')) + 1;  // 1-based
    const int start = colonColumn + 1 - colon;
    if (start >= 0 && start < width) putText(std::span<Cell>(b).subspan(start, width - start), s, color);
    writeBuf(0, 0, width, 1, b.data());
}

// Only a change of the Dragging bit alone repaints, because draw switches the line and colour on
// it.
void PositionIndicator::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    if (bits == StateFlag::Dragging) repaint();
}

// Nothing is repainted when neither value changed, which spares a redraw on every cursor update
// that keeps the same position.
void PositionIndicator::setLocation(TextPoint aLocation, bool aModified) {
    if (location != aLocation || modified != aModified) {
        location = aLocation;
        modified = aModified;
        repaint();
    }
}

}  // namespace ks
