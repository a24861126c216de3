/*
 * Implements the colour dialog's two editing views and the broadcasts that link them. A
 * ColorSelector draws its colours four to a row and changes its colour by mouse or cursor keys,
 * sending ColorForegroundChanged or ColorBackgroundChanged to its owner with the colour as info. A
 * ColorDisplay points at the palette byte being edited and, on those broadcasts, rewrites the
 * matching nibble of that byte. When setColor points it at another byte, it broadcasts ColorSet so
 * that both selectors take that byte's colours. Until a byte is set, the display ignores colour
 * changes.
 */
#include "stddlg/color_selector.h"

#include <algorithm>

#include "driver/key_map.h"
#include "stddlg/commands.h"
#include "views/group.h"

namespace ks {

namespace {

constexpr uint8_t gridBackground = 0x70;
constexpr uint8_t fullBlock = 219;
constexpr uint8_t marker = 8;

// Packs a small number into the info pointer after cutting it to 16 bits, so colour 15 travels as
// pointer value 15 and the receiver reads it back with infoWord.
void* smallInfo(int v) { return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint16_t>(v))); }

}  // namespace

ColorSelector::ColorSelector(const Rect& bounds, ColorSelectorKind kind) : View(bounds), selType(kind) {
    // FirstClick lets the click that selects the grid also pick a colour.
    options |= Option::Selectable | Option::FirstClick | Option::Framed;
    // Without the broadcast mask, ColorSet from the display would never reach handleEvent.
    eventMask |= EventKind::BroadcastEvent;
    color = 0;
}

void ColorSelector::draw() {
    // The clamp keeps a wide view from writing past the draw buffer, and a negative width draws
    // nothing.
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    DrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        fillCells(b, ' ', gridBackground, static_cast<size_t>(width));
        // Only the first four rows hold colours (4 × 4 = 16), and a background grid uses the first
        // two of them; any further rows stay plain background.
        if (y < 4) {
            for (int j = 0; j < 4; ++j) {
                const int c = y * 4 + j;
                if (j * 3 >= width) break;
                // Colour 0 is an attribute too (black on black): cells are set whole.
                const auto first = static_cast<size_t>(j) * 3;
                for (int k = 0; k < 3 && j * 3 + k < width; ++k)
                    b[first + static_cast<size_t>(k)] = makeCell(fullBlock, static_cast<uint8_t>(c));
                // The marker sits in the middle cell. For colour 0 it takes the grid attribute,
                // because a marker in attribute 0 would be as dark as its cell.
                if (c == color && j * 3 + 1 < width)
                    b[first + 1] = makeCell(marker, c == 0 ? gridBackground : static_cast<uint8_t>(c));
            }
        }
        writeLine(0, y, width, 1, b.data());
    }
}

void ColorSelector::colorChanged() {
    message(
        owner, EventKind::BroadcastEvent,
        selType == ColorSelectorKind::Foreground ? Command::ColorForegroundChanged : Command::ColorBackgroundChanged,
        smallInfo(color));
}

void ColorSelector::handleEvent(Event& e) {
    View::handleEvent(e);
    const int m = maxColor();
    if (e.what == EventKind::MouseDown) {
        const uint8_t oldColor = color;
        // The colour follows the mouse until the button is released. Each step inside picks the
        // colour under the pointer, each step outside restores the colour from before the press,
        // and each step broadcasts so the display follows live.
        do {
            if (containsPoint(e.mouse.where)) {
                const Point p = toLocal(e.mouse.where);
                // Each colour is three cells wide, so a click at local (7,2) picks 2*4 + 7/3 = 10.
                // The clamp keeps a background grid at 7 or below even for clicks on its lower
                // rows.
                color = static_cast<uint8_t>(std::clamp(p.y * 4 + p.x / 3, 0, m));
            } else {
                color = oldColor;
            }
            colorChanged();
            repaint();
        } while (mouseEvent(e, EventKind::MouseMove));
        repaint();
        colorChanged();
        clearEvent(e);
    } else if (e.what == EventKind::KeyDown) {
        int c = color;
        switch (ctrlToCursorKey(e.keyDown.keyCode)) {
            case Key::Left: c = c > 0 ? c - 1 : m; break;
            case Key::Right: c = c < m ? c + 1 : 0; break;
            // Up moves one row back. From the top row it goes to the bottom row one column to the
            // left, and from 0 it goes to m; with m = 15, Up from 2 gives 2 + 15 - 4 = 13.
            case Key::Up:
                if (c >= 4)
                    c -= 4;
                else if (c == 0)
                    c = m;
                else
                    c = c + m - 4;
                break;
            // Down mirrors Up. From the bottom row it goes to the top row one column to the right,
            // so with m = 15, Down from 12 gives 12 + 4 - 15 = 1, and 15 gives 0.
            case Key::Down:
                if (c < m - 3)
                    c += 4;
                else if (c == m)
                    c = 0;
                else
                    c = c + 4 - m;
                break;
            // Other keys are left uneaten for other views.
            default: return;
        }
        color = static_cast<uint8_t>(c);
        repaint();
        colorChanged();
        clearEvent(e);
    } else if (e.what == EventKind::BroadcastEvent && e.message.command == Command::ColorSet) {
        // ColorSet carries a whole attribute: the background grid takes the high nibble and the
        // foreground grid the low one, so 0x1E gives 1 and 14. Nothing is broadcast back, so the
        // display does not hear its own value again.
        const uint8_t attr = static_cast<uint8_t>(e.message.infoWord());
        color = selType == ColorSelectorKind::Background ? static_cast<uint8_t>(attr >> 4)
                                                         : static_cast<uint8_t>(attr & 0x0F);
        repaint();
    }
}

ColorDisplay::ColorDisplay(const Rect& bounds, std::string_view aText) : View(bounds) {
    eventMask |= EventKind::BroadcastEvent;
    // An empty text becomes one space, so draw always has something to repeat.
    text = makeString(aText.empty() ? std::string_view(" ") : aText);
}

ColorDisplay::~ColorDisplay() { freeString(text); }

void ColorDisplay::setColor(uint8_t* aColor) {
    color = aColor;
    // With no byte to edit, the selectors are told colour 0.
    message(owner, EventKind::BroadcastEvent, Command::ColorSet, smallInfo(color != nullptr ? *color : 0));
    repaint();
}

void ColorDisplay::draw() {
    const uint8_t attr = (color == nullptr || *color == 0) ? errorAttr : *color;
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    const std::string_view t = stringView(text);
    DrawBuffer b;
    fillCells(b, ' ', attr, static_cast<size_t>(width));
    if (!t.empty())
        for (int x = 0; x < width; x += static_cast<int>(t.size()))
            putText(std::span(b).subspan(static_cast<size_t>(x)), t, attr);
    writeLine(0, 0, width, size.y, b.data());
}

void ColorDisplay::handleEvent(Event& e) {
    View::handleEvent(e);
    // Colour broadcasts are dropped while no byte is being edited.
    if (e.what != EventKind::BroadcastEvent || color == nullptr) return;
    const uint8_t v = static_cast<uint8_t>(e.message.infoWord());
    if (e.message.command == Command::ColorBackgroundChanged) {
        *color = static_cast<uint8_t>((*color & 0x0F) | ((v << 4) & 0xF0));
        repaint();
    } else if (e.message.command == Command::ColorForegroundChanged) {
        *color = static_cast<uint8_t>((*color & 0xF0) | (v & 0x0F));
        repaint();
    }
}

}  // namespace ks
