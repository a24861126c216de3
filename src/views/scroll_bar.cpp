/*
 * Implements the scroll bar, which keeps value within [min, max] in 32 bits and draws two arrows,
 * a page area and an indicator whose cell is scaled from value. Mouse presses, indicator drags,
 * wheel notches and keys all become new values through setValue, which goes through setParams.
 * setParams repaints on any change and broadcasts ScrollBarChanged to the owner only when value
 * moved; presses and keys broadcast ScrollBarClicked first. Storing narrows the five numbers to 16
 * bits, unsigned or signed according to min, and loading makes the same choice from the stored
 * min.
 */
#include "views/scroll_bar.h"

#include <algorithm>
#include <cstring>

#include "driver/key_map.h"
#include "driver/screen.h"
#include "foundation/stream.h"
#include "views/group.h"

namespace ks {

namespace {

// Five bytes each, in the order chars uses: back arrow, forward arrow, page area, indicator, and
// the fill for an empty range; the bounds constructor copies one of them into chars.
constexpr uint8_t verticalChars[5] = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};
constexpr uint8_t horizontalChars[5] = {0x11, 0x10, 0xB1, 0xFE, 0xB2};

// Into the window's palette: 1 page area, 2 arrows, 3 indicator.
constexpr uint8_t scrollBarPalette[] = {3, 4, 5, 5};

// These saturate instead of wrapping when narrowing for the stream: a value of 70000 stored
// unsigned becomes 65535, and -40000 stored signed becomes -32768.
int16_t toInt16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }
uint16_t toUInt16(int32_t v) { return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, 65535)); }

}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
    value = min = max = 0;
    pgStep = arStep = 1;
    eventMask |= EventKind::MouseWheel;
    // One column wide means vertical, the same test as vertical(). With the grow mode chosen here
    // a vertical bar keeps its distance from the owner's right edge and stretches with the owner's
    // height, and a horizontal bar keeps its distance from the bottom and stretches with the
    // width.
    if (size.x == 1) {
        growMode = GrowMode::LoX | GrowMode::HiX | GrowMode::HiY;
        std::memcpy(chars, verticalChars, sizeof chars);
    } else {
        growMode = GrowMode::LoY | GrowMode::HiX | GrowMode::HiY;
        std::memcpy(chars, horizontalChars, sizeof chars);
    }
}

ScrollBar::ScrollBar(Stream& s) : View(s) {
    // Desktop files written before the wheel existed store masks without it.
    eventMask |= EventKind::MouseWheel;
    const uint16_t storedValue = s.readUInt16();
    const uint16_t storedMin = s.readUInt16();
    const uint16_t storedMax = s.readUInt16();
    pgStep = s.readInt16();
    arStep = s.readInt16();
    s.read(chars, sizeof chars);
    // A range that starts at 0 or above lies wholly there: its values are unsigned.
    min = static_cast<int16_t>(storedMin);
    // For example, a stored min of 0 with a stored max of 0xFFF0 reads as 0 .. 65520. A stored min
    // of 0xFFFF reads as -1, so value and max are taken as signed as well.
    const bool isUnsigned = min >= 0;
    value = isUnsigned ? int32_t(storedValue) : int32_t(static_cast<int16_t>(storedValue));
    max = isUnsigned ? int32_t(storedMax) : int32_t(static_cast<int16_t>(storedMax));
}

void ScrollBar::store(Stream& s) const {
    View::store(s);
    if (min >= 0) {
        s.writeUInt16(toUInt16(value));
        s.writeUInt16(toUInt16(min));
        s.writeUInt16(toUInt16(max));
    } else {
        s.writeInt16(toInt16(value));
        s.writeInt16(toInt16(min));
        s.writeInt16(toInt16(max));
    }
    s.writeInt16(toInt16(pgStep));
    s.writeInt16(toInt16(arStep));
    s.write(chars, sizeof chars);
}

Palette ScrollBar::getPalette() const { return scrollBarPalette; }

// Short or empty bars count as three cells, two arrows and one cell between them, so indicatorPos
// and partAt always have at least one inner cell to work with.
int ScrollBar::barSize() const { return std::max<int>(vertical() ? size.y : size.x, 3); }

int ScrollBar::indicatorPos() const {
    const int64_t range = int64_t(max) - min;
    if (range == 0) return 1;
    // Scales value - min onto the inner cells 1 .. barSize()-2, rounding to the nearest cell;
    // int64 keeps the product from overflowing for 32-bit ranges. Example: min 0, max 100, value
    // 50 on a 12-cell bar gives (50*9 + 50)/100 + 1 = 6. An empty range puts the indicator on cell
    // 1.
    return static_cast<int>(((int64_t(value) - min) * (barSize() - 3) + range / 2) / range + 1);
}

void ScrollBar::drawPos(int pos) {
    DrawBuffer b;
    // s is the index of the last cell, capped by the draw buffer width. Cell 0 is the back arrow,
    // cell s is the forward arrow, and cells 1 .. s-1 form the page area.
    const int s = std::min(barSize(), maxViewWidth) - 1;
    lockScreenUpdate();
    b[0] = makeCell(chars[0], static_cast<uint8_t>(getColor(2)));
    // With an empty range the inner cells show the fifth character and no indicator is placed at
    // all.
    if (max == min) {
        fillCells(std::span<Cell>(b.data() + 1, s - 1), chars[4], static_cast<uint8_t>(getColor(1)), s - 1);
    } else {
        fillCells(std::span<Cell>(b.data() + 1, s - 1), chars[2], static_cast<uint8_t>(getColor(1)), s - 1);
        // The bounds check keeps a position that lies outside the inner cells from overwriting
        // either arrow.
        if (pos >= 1 && pos < s) b[pos] = makeCell(chars[3], static_cast<uint8_t>(getColor(3)));
    }
    b[s] = makeCell(chars[1], static_cast<uint8_t>(getColor(2)));
    // A vertical bar is one column wide, so its cells go one per row.
    if (vertical())
        writeBuf(0, 0, 1, std::min<int>(size.y, s + 1), b.data());
    else
        writeBuf(0, 0, std::min<int>(size.x, s + 1), size.y > 0 ? 1 : 0, b.data());
    unlockScreenUpdate();
}

void ScrollBar::draw() { drawPos(indicatorPos()); }

void ScrollBar::scrollDraw() { message(owner, EventKind::BroadcastEvent, Command::ScrollBarChanged, this); }

void ScrollBar::clicked() { message(owner, EventKind::BroadcastEvent, Command::ScrollBarClicked, this); }

int ScrollBar::scrollStep(int part) {
    // Bit 1 of the part selects the page step and bit 0 the forward direction. So PageUp (6) gives
    // -pgStep, and DownArrow (5) gives +arStep.
    const int step = (part & 2) != 0 ? pgStep : arStep;
    return (part & 1) != 0 ? step : -step;
}

void ScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    const int32_t newMin = aMin;
    // A max below min is raised to min, and value is then clamped into the range. For example,
    // setParams(50, 10, 5, ...) leaves min, max and value all at 10.
    const int32_t newMax = std::max<int32_t>(aMax, newMin);
    const int32_t newValue = std::clamp<int32_t>(aValue, newMin, newMax);
    const int32_t oldValue = value;
    // When value and range are unchanged there is no repaint and no broadcast. The steps are
    // assigned in any case, since drawing does not use them.
    if (oldValue != newValue || min != newMin || max != newMax) {
        value = newValue;
        min = newMin;
        max = newMax;
        repaint();
        // The owner hears only of value changes; a change of range alone just repaints the bar.
        if (oldValue != newValue) scrollDraw();
    }
    pgStep = aPgStep;
    arStep = aArStep;
}

void ScrollBar::setValue(int aValue) { setParams(aValue, min, max, pgStep, arStep); }
void ScrollBar::setRange(int aMin, int aMax) { setParams(value, aMin, aMax, pgStep, arStep); }
void ScrollBar::setStep(int aPgStep, int aArStep) { setParams(value, min, max, aPgStep, aArStep); }

// Hit-tests a local point against the bar grown by one cell on each side and returns -1 outside
// it. Along the bar, cell 0 is the back arrow, cells before the indicator page back, cells up to
// barSize()-2 page forward, and the last cell is the forward arrow. Adding 4 turns each horizontal
// code into its vertical counterpart.
int ScrollBar::partAt(Point mouse, int pos) const {
    Rect area = getExtent();
    area.grow(1, 1);
    if (!area.contains(mouse)) return -1;
    const int mark = vertical() ? mouse.y : mouse.x;
    if (mark == pos) return ScrollBarPart::Indicator;
    int part;
    if (mark < 1)
        part = ScrollBarPart::LeftArrow;
    else if (mark < pos)
        part = ScrollBarPart::PageLeft;
    else if (mark < barSize() - 1)
        part = ScrollBarPart::PageRight;
    else
        part = ScrollBarPart::RightArrow;
    if (vertical()) part += 4;
    return part;
}

int ScrollBar::wheelStep() const {
    // Example: arStep 1 and pgStep 10 give min(3, 10) = 3 per notch. arStep 5 and pgStep 8 give
    // min(15, 8) = 8. A step below 1 counts as 1.
    const int step = std::max<int>(arStep, 1);
    return std::min(wheelLines * step, std::max<int>(pgStep, step));
}

bool ScrollBar::wheelScroll(int notches) {
    if (notches == 0 || max <= min) return false;
    // Positive notches move toward max. The target is clamped here as well as in setParams, so a
    // large turn stops at the end of the range.
    setValue(std::clamp(value + notches * wheelStep(), int(min), int(max)));
    return true;
}

// Dragging the indicator: it follows the mouse while the mouse stays near the bar, and
// the release sets the value for where it stands.
void ScrollBar::dragIndicator(Event& e, int pos) {
    Rect area = getExtent();
    // Uses the same grown rectangle as partAt, so the mouse may stray one cell off the bar without
    // losing the drag.
    area.grow(1, 1);
    const int s = barSize() - 1;
    bool tracking = false;
    do {
        const Point m = toLocal(e.mouse.where);
        tracking = area.contains(m);
        // While the mouse is inside, the indicator is clamped to the inner cells 1 .. s-1. Once it
        // leaves, the indicator goes back to the cell of the current value.
        const int i = tracking ? std::clamp<int>(vertical() ? m.y : m.x, 1, s - 1) : indicatorPos();
        if (i != pos) {
            drawPos(i);
            pos = i;
        }
    } while (mouseEvent(e, EventKind::MouseMove));
    // The release counts where it happens.
    const Point m = toLocal(e.mouse.where);
    tracking = area.contains(m);
    if (tracking) pos = std::clamp<int>(vertical() ? m.y : m.x, 1, s - 1);
    // This is the inverse of indicatorPos, with rounding. On a 12-cell bar s is 11 and span is 9;
    // a release on cell 6 with range 0..100 gives (5*100 + 4)/9 + 0 = 56. The s > 2 test keeps a
    // three-cell bar from dividing by a zero span.
    if (tracking && s > 2) {
        const int span = s - 2;
        const int64_t range = int64_t(max) - min;
        setValue(static_cast<int>((int64_t(pos - 1) * range + span / 2) / span + min));
    }
    // Where the value did not move, the indicator goes back to it.
    if (pos != indicatorPos()) drawPos(indicatorPos());
}

// A press on an arrow or a page area steps while the button is held over that part; a
// press on the indicator drags it.
void ScrollBar::trackMouse(Event& e) {
    // The click is broadcast before any step, so the owner hears ScrollBarClicked ahead of any
    // ScrollBarChanged.
    clicked();
    const int pos = indicatorPos();
    const int pressed = partAt(toLocal(e.mouse.where), pos);
    if (pressed != ScrollBarPart::Indicator) {
        do {
            // Each auto-repeat tick checks the part under the mouse again against the moving
            // indicator. Paging therefore stops once the indicator reaches the mouse and resumes
            // if the mouse goes back over the pressed part. A press outside the bar (-1) never
            // steps, but the loop still waits for the release.
            if (pressed >= 0 && partAt(toLocal(e.mouse.where), indicatorPos()) == pressed)
                setValue(value + scrollStep(pressed));
        } while (mouseEvent(e, EventKind::MouseAuto));
    } else {
        dragIndicator(e, pos);
    }
    clearEvent(e);
}

// The part a key stands for, or for the keys to the ends the value they give; false for
// a key the bar does not use.
bool ScrollBar::keyPart(uint16_t key, int& part, int& newValue) const {
    // A horizontal bar answers only to left and right keys, and to Home and End for the ends. A
    // vertical bar answers only to up and down keys, and to the Ctrl page keys for the ends.
    if (!vertical()) {
        switch (key) {
            case Key::Left: part = ScrollBarPart::LeftArrow; return true;
            case Key::Right: part = ScrollBarPart::RightArrow; return true;
            case Key::CtrlLeft: part = ScrollBarPart::PageLeft; return true;
            case Key::CtrlRight: part = ScrollBarPart::PageRight; return true;
            case Key::Home: newValue = min; return true;
            case Key::End: newValue = max; return true;
            default: return false;
        }
    }
    switch (key) {
        case Key::Up: part = ScrollBarPart::UpArrow; return true;
        case Key::Down: part = ScrollBarPart::DownArrow; return true;
        case Key::PgUp: part = ScrollBarPart::PageUp; return true;
        case Key::PgDn: part = ScrollBarPart::PageDown; return true;
        case Key::CtrlPgUp: newValue = min; return true;
        case Key::CtrlPgDn: newValue = max; return true;
        default: return false;
    }
}

void ScrollBar::handleEvent(Event& e) {
    // View::handleEvent may clear a mouse press that only focused the view, so the tests below
    // then see no event.
    View::handleEvent(e);
    if (e.what == EventKind::MouseWheel) {
        // Along the bar: the wheel for a vertical bar; for a horizontal one the sideways
        // wheel, or the wheel when it is not turned sideways.
        const int notches = vertical() ? e.mouse.wheel.y : (e.mouse.wheel.x != 0 ? e.mouse.wheel.x : e.mouse.wheel.y);
        // When the bar cannot move (zero notches or no range), the event is left uncleared so that
        // other views can take it.
        if (wheelScroll(notches)) clearEvent(e);
        return;
    }
    if (e.what == EventKind::MouseDown) {
        trackMouse(e);
    } else if (e.what == EventKind::KeyDown && (state & StateFlag::Visible) != 0) {
        // part starts as Indicator, so keys that set newValue directly skip the step below.
        int part = ScrollBarPart::Indicator;
        int newValue = value;
        // Keys the bar does not use return early, without a click broadcast and without clearing
        // the event.
        if (!keyPart(ctrlToCursorKey(e.keyDown.keyCode), part, newValue)) return;
        clicked();
        if (part != ScrollBarPart::Indicator) newValue = value + scrollStep(part);
        setValue(newValue);
        clearEvent(e);
    }
}

}  // namespace ks
