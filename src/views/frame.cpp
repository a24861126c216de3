/*
 * Draws a window's border and handles mouse presses on it. draw builds each row in a DrawBuffer
 * with frameLine. frameLine starts from a bit mask per cell, adds junction bits where framed views
 * placed before the frame in its owner reach that row, and maps each mask through frameChars. The
 * top row then gets the window number, title and icons, and the bottom row the resize corner.
 * handleEvent turns presses on the close or zoom icon into Close or Zoom commands for the window,
 * and presses elsewhere on the top row or on the corner into a drag through the window's dragView;
 * trackIcon sets iconState while an icon is held, and putIcons reads it.
 */
#include "views/frame.h"

#include <algorithm>
#include <string>

#include "driver/screen.h"
#include "foundation/stream.h"
#include "views/window.h"

namespace ks {

namespace {

// Start masks (first cell, middle cells, last cell) of the top, middle and bottom
// lines; bits 1 up, 2 right, 4 down, 8 left, 16 the double-line set.
constexpr uint8_t initFrame[2][3][3] = {
    {{6, 10, 12}, {5, 0, 5}, {3, 10, 9}},
    {{22, 26, 28}, {21, 0, 21}, {19, 26, 25}},
};

// Indexed by the five mask bits; a mask with one direction bit alone, or none, maps to a blank.
constexpr uint8_t frameChars[32] = {
    ' ', ' ', ' ', 0xC0, ' ', 0xB3, 0xDA, 0xC3, ' ', 0xD9, 0xC4, 0xC1, 0xBF, 0xB4, 0xC2, 0xC5,
    ' ', ' ', ' ', 0xC8, ' ', 0xBA, 0xC9, 0xC7, ' ', 0xBC, 0xCD, 0xCF, 0xBB, 0xB6, 0xD1, ' ',
};

constexpr uint8_t framePalette[] = {5, 1, 1, 2, 2, 3};

constexpr char closeIcon[] = "[~\xFE~]";
constexpr char zoomIcon[] = "[~\x18~]";
constexpr char resizeCorner[] = "~\xC4\xD9~";

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
    growMode = GrowMode::HiX | GrowMode::HiY;
    eventMask |= EventKind::BroadcastEvent;
}

Frame::Frame(Stream& s) : View(s) {}

Window* Frame::window() const { return dynamic_cast<Window*>(owner); }

Palette Frame::getPalette() const { return framePalette; }

void Frame::frameLine(DrawBuffer& b, int y, int kind, bool active, uint8_t color) const {
    // Example: a top line, inactive, five cells wide gets the masks 6, 10, 10, 10, 12.
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    if (width == 0) return;
    uint8_t mask[maxViewWidth];
    const uint8_t* init = initFrame[active ? 1 : 0][kind];
    mask[0] = init[0];
    for (int i = 1; i < width - 1; ++i) mask[i] = init[1];
    mask[width - 1] = init[2];

    if (owner != nullptr) {
        // Only the owner's views ahead of the frame are visited; the walk stops at the frame
        // itself.
        for (const View* v = owner->first(); v != this && v != nullptr; v = v->nextSibling) {
            if ((v->options & Option::Framed) == 0 || (v->state & StateFlag::Visible) == 0) continue;
            // d is this row's offset from the view's top: the row just above the view takes
            // down-and-right corners (6) with a horizontal run (10), rows inside it take vertical
            // bits (5) at its sides only, and the row just below takes up-and-right (3) with the
            // run.
            const int d = y - v->origin.y;
            uint8_t low, high;
            if (d == -1) {
                low = 6, high = 10;
            } else if (d >= 0 && d < v->size.y) {
                low = 5, high = 0;
            } else if (d == v->size.y) {
                low = 3, high = 10;
            } else {
                continue;
            }
            // Clamped so that the outline's ends land at most on the frame's own side columns,
            // where the bits join the border into a tee.
            const int x1 = std::max<int>(v->origin.x, 1);
            const int x2 = std::min<int>(v->origin.x + v->size.x, width - 1);
            if (x1 >= x2) continue;
            // Example: a view at x 3, width 4, seen from the row above it: mask[2] gains 6,
            // mask[7] gains 6 ^ 10 = 12 and masks 3 to 6 gain 10.
            mask[x1 - 1] |= low;
            mask[x2] |= static_cast<uint8_t>(low ^ high);
            for (int i = x1; i < x2; ++i) mask[i] |= high;
        }
    }
    // The mask is kept to 0x1F, within the 32-entry table.
    for (int i = 0; i < width; ++i) b[i] = makeCell(frameChars[mask[i] & 0x1F], color);
}

// The title centred in the top row, with a blank on either side.
void Frame::putTitle(DrawBuffer& b, const std::string& title, int width, uint8_t titleColor) {
    if (title.empty()) return;
    // Up to width - 10 characters of the title are shown. Example: width 40 and a 12-character
    // title give start 14, with blanks at 13 and 26 and the text in 14 to 25.
    const int len = std::max(0, std::min<int>(static_cast<int>(title.size()), width - 10));
    const int start = (width - len) / 2;
    if (start < 1 || start + len >= width) return;
    b[start - 1] = makeCell(' ', titleColor);
    putText(std::span<Cell>(b.data() + start, len), std::string_view(title).substr(0, len), titleColor);
    b[start + len] = makeCell(' ', titleColor);
}

// The close icon at the left and the zoom icon at the right of the top row; an icon
// being pressed shows so, and the zoom icon of a window at its largest shows the way
// back.
void Frame::putIcons(DrawBuffer& b, Window* w, int width, uint16_t cFrame) {
    const uint8_t flags = w != nullptr ? w->flags : 0;
    if (width < 5) return;
    if ((flags & WindowFlag::Close) != 0) {
        std::string icon(closeIcon);
        // iconState is set by trackIcon while the button is held on this icon.
        if (iconState == FrameIcon::Close) icon[2] = '\x0F';
        putHotText(std::span<Cell>(b.data() + 2, 3), icon, cFrame);
    }
    if ((flags & WindowFlag::Zoom) != 0) {
        std::string icon(zoomIcon);
        if (iconState == FrameIcon::Zoom) {
            icon[2] = '\x0F';
        } else if (w != nullptr) {
            Point min, max;
            w->sizeLimits(min, max);
            // A window already at the largest size sizeLimits allows gets the other zoom glyph.
            if (w->size == max) icon[2] = '\x12';
        }
        // Columns width - 5 to width - 3, the same range that handleEvent tests for the zoom icon.
        putHotText(std::span<Cell>(b.data() + width - 5, 3), icon, cFrame);
    }
}

void Frame::draw() {
    Window* w = window();
    const uint8_t flags = w != nullptr ? w->flags : 0;
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    if (width == 0 || size.y <= 0) return;

    uint16_t cFrame, cTitle;
    bool activeLines;
    // Dragging is tested before Active, so a frame being moved draws single lines and its own
    // colours even when it is active.
    if ((state & StateFlag::Dragging) != 0) {
        cFrame = getColor(0x0505), cTitle = getColor(0x0005), activeLines = false;
    } else if ((state & StateFlag::Active) != 0) {
        cFrame = getColor(0x0503), cTitle = getColor(0x0004), activeLines = true;
    } else {
        cFrame = getColor(0x0101), cTitle = getColor(0x0002), activeLines = false;
    }
    const uint8_t lineColor = static_cast<uint8_t>(cFrame & 0xFF);
    const uint8_t titleColor = static_cast<uint8_t>(cTitle & 0xFF);
    const bool active = (state & StateFlag::Active) != 0;

    lockScreenUpdate();
    DrawBuffer b;
    // l is the room left for the title: ten cells of margin, six fewer with either icon and four
    // fewer with a window number.
    int l = width - 10;
    if ((flags & (WindowFlag::Close | WindowFlag::Zoom)) != 0) l -= 6;
    frameLine(b, 0, 0, activeLines, lineColor);

    // Only the numbers 1 to 9 are shown, as one digit.
    if (w != nullptr && w->number != 0 && w->number < 10) {
        l -= 4;
        // The digit sits left of the zoom icon when there is one, otherwise three columns from the
        // right edge.
        const int col = (flags & WindowFlag::Zoom) != 0 ? width - 7 : width - 3;
        // The cell keeps its attribute, so the digit takes the frame's line colour.
        if (col >= 0) b[col] = makeCell(static_cast<uint8_t>('0' + w->number), cellAttr(b[col]));
    }

    if (w != nullptr) putTitle(b, w->getTitle(static_cast<int16_t>(l)), width, titleColor);
    // Icons appear only on the active frame, matching handleEvent, which ignores icon presses
    // otherwise.
    if (active) putIcons(b, w, width, cFrame);
    writeLine(0, 0, width, 1, b.data());

    // Middle rows use line kind 1; a frame one row high gets only its top row.
    for (int y = 1; y < size.y - 1; ++y) {
        frameLine(b, y, 1, activeLines, lineColor);
        writeLine(0, y, width, 1, b.data());
    }
    if (size.y > 1) {
        frameLine(b, size.y - 1, 2, activeLines, lineColor);
        if (active && (flags & WindowFlag::Grow) != 0 && width >= 2)
            putHotText(std::span<Cell>(b.data() + width - 2, 2), resizeCorner, cFrame);
        writeLine(0, size.y - 1, width, 1, b.data());
    }
    unlockScreenUpdate();
}

void Frame::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    // Both colours and line style depend on these two flags, so a change to either redraws.
    if ((bits & (StateFlag::Active | StateFlag::Dragging)) != 0) repaint();
}

bool Frame::trackIcon(Event& e, int x1, int x2, uint16_t pressed) {
    auto onIcon = [&](Point m) { return m.y == 0 && m.x >= x1 && m.x <= x2; };
    // The icon is redrawn pressed or released on each mouse move until the button comes up; the
    // caller repaints once more after iconState is cleared.
    do {
        iconState = onIcon(toLocal(e.mouse.where)) ? pressed : FrameIcon::None;
        repaint();
    } while (mouseEvent(e, EventKind::MouseMove | EventKind::MouseAuto));
    iconState = FrameIcon::None;
    // True only when the button was released over the icon, so dragging off it cancels the press.
    return onIcon(toLocal(e.mouse.where));
}

void Frame::dragWindow(Event& e, uint8_t mode) {
    Window* w = window();
    if (w != nullptr && w->owner != nullptr) {
        Point min, max;
        w->sizeLimits(min, max);
        // The mode is added to the window's own dragMode, and the window stays within its owner's
        // extent and its own size limits.
        w->dragView(e, w->dragMode | mode, w->owner->getExtent(), min, max);
    }
    // The press is consumed even when there is no owner to drag within.
    clearEvent(e);
}

void Frame::handleEvent(Event& e) {
    View::handleEvent(e);
    if (e.what != EventKind::MouseDown) return;
    Window* w = window();
    // A frame whose owner is not a Window ignores presses.
    if (w == nullptr) return;
    const Point m = toLocal(e.mouse.where);
    const bool active = (state & StateFlag::Active) != 0;
    if (m.y != 0) {
        // Below the top row, only the two bottom-right cells of an active, growable window
        // respond, by resizing it.
        if (active && m.x >= size.x - 2 && m.y >= size.y - 1 && (w->flags & WindowFlag::Grow) != 0)
            dragWindow(e, DragMode::Grow);
        return;
    }
    // Columns 2 to 4 are where putIcons draws the close icon.
    if ((w->flags & WindowFlag::Close) != 0 && active && m.x >= 2 && m.x <= 4) {
        if (trackIcon(e, 2, 4, FrameIcon::Close)) {
            Event close = Event::command(Command::Close, w);
            putEvent(close);
        }
        clearEvent(e);
        repaint();
    } else if ((w->flags & WindowFlag::Zoom) != 0 && active &&
               (e.mouse.doubleClick != 0 || (m.x >= size.x - 5 && m.x <= size.x - 3))) {
        // A double click anywhere on the top row zooms at once without tracking; a single press
        // zooms only when it is released on the icon.
        const bool doubleClick = e.mouse.doubleClick != 0;
        const bool released = doubleClick ? false : trackIcon(e, size.x - 5, size.x - 3, FrameIcon::Zoom);
        if (doubleClick || released) {
            Event zoom = Event::command(Command::Zoom, w);
            putEvent(zoom);
        }
        clearEvent(e);
        repaint();
    } else if ((w->flags & WindowFlag::Move) != 0) {
        dragWindow(e, DragMode::Move);
    }
}

}  // namespace ks
