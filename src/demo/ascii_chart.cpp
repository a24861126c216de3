/*
 * Draws the character grid, where cell (x, y) shows code 32*y + x, moves its block cursor by mouse
 * or key, and after each move broadcasts the code to the owner. The report view takes that
 * broadcast, keeps the code and repaints its line. AsciiChart builds the window, places the report
 * on the last inner row and the grid above it, and selects the grid.
 */
#include "demo/ascii_chart.h"

#include <span>

#include "driver/format_text.h"
#include "foundation/stream.h"

namespace ks {

void AsciiGrid::draw() {
    const uint8_t color = static_cast<uint8_t>(getColor(6));
    const int width = size.x < maxViewWidth ? size.x : maxViewWidth;
    DrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        fillCells(b, ' ', color, static_cast<size_t>(width > 0 ? width : 0));
        // Cell (5, 2) shows code 69; the uint8_t cast makes codes repeat if the grid is larger
        // than 32 x 8.
        for (int x = 0; x < width; ++x) b[static_cast<size_t>(x)] = makeCell(static_cast<uint8_t>(32 * y + x), color);
        writeLine(0, y, width, 1, b.data());
    }
    showCursor();
}

void AsciiGrid::charFocused() {
    const int32_t code = 32 * cursor.y + cursor.x;
    // The code is carried in the pointer-sized info field itself; AsciiReport::handleEvent casts
    // it back the same way.
    message(owner, EventKind::BroadcastEvent, Command::AsciiCharFocused,
            reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(code))));
}

void AsciiGrid::handleEvent(Event& e) {
    View::handleEvent(e);
    if (e.what == EventKind::MouseDown) {
        do {
            // While dragging outside the grid, the cursor stays where it was.
            if (containsPoint(e.mouse.where)) {
                const Point p = toLocal(e.mouse.where);
                setCursor(p.x, p.y);
                charFocused();
            }
        } while (mouseEvent(e, EventKind::MouseMove));
        clearEvent(e);
    } else if (e.what == EventKind::KeyDown) {
        switch (e.keyDown.keyCode) {
            case Key::Home: setCursor(0, 0); break;
            case Key::End: setCursor(size.x - 1, size.y - 1); break;
            case Key::Up:
                if (cursor.y > 0) setCursor(cursor.x, cursor.y - 1);
                break;
            case Key::Down:
                if (cursor.y < size.y - 1) setCursor(cursor.x, cursor.y + 1);
                break;
            case Key::Left:
                if (cursor.x > 0) setCursor(cursor.x - 1, cursor.y);
                break;
            case Key::Right:
                if (cursor.x < size.x - 1) setCursor(cursor.x + 1, cursor.y);
                break;
            // Any other key jumps to its own character: code 65 goes to column 1, row 2.
            default: {
                const uint8_t code = e.keyDown.charCode();
                setCursor(code % 32, code / 32);
                break;
            }
        }
        // Broadcast after every key, even when the cursor did not move.
        charFocused();
        clearEvent(e);
    }
}

AsciiReport::AsciiReport(Stream& s) : View(s) { asciiChar = s.readInt32(); }

void AsciiReport::store(Stream& s) const {
    View::store(s);
    s.writeInt32(asciiChar);
}

void AsciiReport::draw() {
    const FormatParam params[] = {FormatParam(asciiChar)};
    const std::string text = formatText("  Char: %c Decimal: %0#%3d Hex: %0#%02x  ", params);
    writeStr(0, 0, text, 6);
}

void AsciiReport::handleEvent(Event& e) {
    View::handleEvent(e);
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::AsciiCharFocused) {
        asciiChar = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.message.infoPtr)));
        repaint();
    }
}

AsciiChart::AsciiChart() : Window(Rect(0, 0, 34, 12), "ASCII Chart", 0) {
    flags &= static_cast<uint8_t>(~(WindowFlag::Grow | WindowFlag::Zoom));
    palette = static_cast<uint16_t>(WindowPalette::Gray);

    // A 34 x 12 extent shrunk by one gives (1,1)-(33,11); the report gets row 10 and the grid
    // (1,1)-(33,9), which is 32 wide and 8 high.
    Rect r = getExtent();
    r.grow(-1, -1);
    r.a.y = static_cast<int16_t>(r.b.y - 1);
    AsciiReport* report = new AsciiReport(r);
    report->options |= Option::Framed;
    report->eventMask |= EventKind::BroadcastEvent;
    insert(report);

    r = getExtent();
    r.grow(-1, -1);
    r.b.y -= 2;
    AsciiGrid* grid = new AsciiGrid(r);
    grid->options |= Option::Framed | Option::Selectable;
    grid->blockCursor();
    insert(grid);
    // Selecting the grid gives it the keyboard focus, so keys move its cursor.
    grid->select();
}

}  // namespace ks
