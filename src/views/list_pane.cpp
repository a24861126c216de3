#include "views/list_pane.h"

#include <algorithm>

#include "driver/key_map.h"
#include "driver/screen.h"
#include "foundation/run_error.h"
#include "foundation/stream.h"
#include "views/group.h"
#include "views/scroll_bar.h"

namespace ks {

namespace {

// 1 normal (active), 2 normal (inactive), 3 focused, 4 selected, 5 column divider.
constexpr uint8_t listPanePalette[] = {5, 26, 26, 27, 28, 29};

// Outside the list, every fourth auto-repeat scrolls.
constexpr int mouseAutosToSkip = 4;

int16_t toInt16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

ListPane::ListPane(const Rect& bounds, int16_t aNumCols, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar)
    : View(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= Option::Selectable | Option::FirstClick;
    eventMask |= EventKind::BroadcastEvent | EventKind::MouseWheel;
    range = 0;
    focused = 0;
    topItem = 0;
    // No column count below one: it divides the width.
    numCols = aNumCols > 0 ? aNumCols : int16_t{1};
    if (vScrollBar != nullptr) {
        if (numCols == 1)
            vScrollBar->setStep(size.y - 1, 1);
        else
            vScrollBar->setStep(size.y * numCols, size.y);
    }
    if (hScrollBar != nullptr) hScrollBar->setStep(size.x / numCols, 1);
}

ListPane::ListPane(Stream& s) : View(s) {
    // Desktop files written before the wheel existed store masks without it.
    eventMask |= EventKind::MouseWheel;
    getPeerViewPtr(s, hScrollBar);
    getPeerViewPtr(s, vScrollBar);
    numCols = s.readInt16();
    topItem = s.readInt16();
    focused = s.readInt16();
    range = s.readInt16();
    if (numCols < 1) numCols = 1;
}

void ListPane::store(Stream& s) const {
    View::store(s);
    putPeerViewPtr(s, hScrollBar);
    putPeerViewPtr(s, vScrollBar);
    s.writeInt16(numCols);
    s.writeInt16(topItem);
    s.writeInt16(focused);
    s.writeInt16(range);
}

Palette ListPane::getPalette() const { return listPanePalette; }

std::string ListPane::getText(int16_t, int16_t) { abstractError(); }

bool ListPane::isSelected(int16_t item) { return item == focused; }

void ListPane::selectItem(int16_t) { message(owner, EventKind::BroadcastEvent, Command::ListItemSelected, this); }

void ListPane::focusItem(int16_t item) {
    focused = item;
    if (vScrollBar != nullptr) vScrollBar->setValue(item);
    const int cols = columns();
    const int h = rows();
    if (item < topItem) {
        topItem = cols == 1 ? item : toInt16(item - item % h);
    } else if (item >= topItem + h * cols) {
        topItem = cols == 1 ? toInt16(item - h + 1) : toInt16(item - item % h - (cols - 1) * h);
    }
}

void ListPane::focusItemNum(int16_t item) {
    if (item < 0)
        item = 0;
    else if (range > 0 && item >= range)
        item = static_cast<int16_t>(range - 1);
    if (range != 0) focusItem(item);
}

void ListPane::setRange(int16_t n) {
    range = n;
    if (vScrollBar != nullptr) {
        if (n < focused) focused = 0;
        vScrollBar->setParams(focused, 0, n - 1, vScrollBar->pgStep, vScrollBar->arStep);
    }
}

void ListPane::applyBounds(const Rect& r) {
    View::applyBounds(r);
    if (hScrollBar != nullptr) hScrollBar->setStep(size.x / columns(), hScrollBar->arStep);
    if (vScrollBar != nullptr) vScrollBar->setStep(size.y, vScrollBar->arStep);
}

void ListPane::draw() {
    const bool activeList = hasState(StateFlag::Selected | StateFlag::Active);
    uint8_t normalColor, focusedColor = 0;
    if (activeList) {
        normalColor = static_cast<uint8_t>(getColor(1));
        focusedColor = static_cast<uint8_t>(getColor(3));
    } else {
        normalColor = static_cast<uint8_t>(getColor(2));
    }
    const uint8_t selectedColor = static_cast<uint8_t>(getColor(4));
    const uint8_t dividerColor = static_cast<uint8_t>(getColor(5));
    const int indent = hScrollBar != nullptr ? hScrollBar->value : 0;
    const int cols = columns();
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    const int colWidth = width / cols + 1;
    // Cells past the buffer would never be shown: the row is written size.x wide.
    auto fill = [](DrawBuffer& b, int x, Cell c, int n) {
        for (int i = std::max(x, 0); i < x + n && i < maxViewWidth; ++i) b[i] = c;
    };

    lockScreenUpdate();
    DrawBuffer b;
    for (int i = 0; i < size.y; ++i) {
        for (int j = 0; j < cols; ++j) {
            const int item = j * size.y + i + topItem;
            const int x = j * colWidth;
            if (x >= maxViewWidth) break;
            uint8_t color;
            if (activeList && item == focused && range > 0) {
                color = focusedColor;
                setCursor(x + 1, i);
            } else if (item < range && isSelected(static_cast<int16_t>(item))) {
                color = selectedColor;
            } else {
                color = normalColor;
            }
            fill(b, x, makeCell(' ', color), colWidth);
            if (item < range && item >= 0) {
                const std::string text = getText(static_cast<int16_t>(item), toInt16(colWidth + indent));
                const size_t from = static_cast<size_t>(std::max(indent - 1, 0));
                if (from < text.size()) {
                    const std::string_view part = std::string_view(text).substr(from, static_cast<size_t>(colWidth));
                    for (size_t k = 0; k < part.size() && x + 1 + static_cast<int>(k) < maxViewWidth; ++k)
                        b[x + 1 + k] = makeCell(static_cast<uint8_t>(part[k]), color);
                }
            }
            fill(b, x + colWidth - 1, makeCell(0xB3, dividerColor), 1);
        }
        writeLine(0, i, width, 1, b.data());
    }
    unlockScreenUpdate();
}

bool ListPane::wheelScroll(Point wheel) {
    bool scrolled = false;
    // The sideways wheel moves the text through a horizontal bar; without one it goes
    // through the columns of a list of several.
    if (hScrollBar != nullptr) scrolled = hScrollBar->wheelScroll(wheel.x);
    const int cols = columns();
    const int h = rows();
    const int notches = wheel.y + (hScrollBar == nullptr && cols > 1 ? wheel.x : 0);
    if (notches == 0 || range <= h * cols) return scrolled;  // everything is in view
    // The items move up or down by three lines (a whole column in a list of several),
    // never more than a page, and the focus moves with them so that it stays where it
    // stood in the view (and the vertical bar, which shows the focus, follows).
    const int step = cols == 1 ? std::min(ScrollBar::wheelLines, std::max(h - 1, 1)) : h;
    const int lastTop = cols == 1 ? range - h : std::max(0, ((range - 1) / h - (cols - 1)) * h);
    topItem = toInt16(std::clamp(topItem + notches * step, 0, lastTop));
    focusItemNum(toInt16(focused + notches * step));
    repaint();
    return true;
}

// The item a held button reaches with the mouse outside the view (every
// mouseAutosToSkip-th MouseAuto): the neighbour above or below, or in a list of several
// columns the neighbouring column, the column's top or its bottom; `item` where none
// of these applies.
int ListPane::itemOutside(Point m, int item) const {
    const int cols = columns();
    if (cols == 1) {
        if (m.y < 0) return focused - 1;
        if (m.y >= size.y) return focused + 1;
        return item;
    }
    const int h = rows();
    if (m.x < 0) return focused - size.y;
    if (m.x >= size.x) return focused + size.y;
    if (m.y < 0) return focused - focused % h;
    if (m.y > size.y) return focused - focused % h + size.y - 1;
    return item;
}

// The focus follows the mouse while the button is held, and runs on past the edges;
// a double click selects the item.
void ListPane::trackMouse(Event& e) {
    const int colWidth = std::max<int>(size.x, 0) / columns() + 1;
    auto itemAt = [&](Point m) { return (m.x / colWidth) * size.y + m.y + topItem; };
    int oldItem = focused;
    int newItem = containsPoint(e.mouse.where) ? itemAt(toLocal(e.mouse.where)) : focused;
    int count = 0;
    do {
        if (newItem != oldItem) {
            focusItemNum(toInt16(newItem));
            repaint();
        }
        oldItem = newItem;
        const Point m = toLocal(e.mouse.where);
        if (containsPoint(e.mouse.where)) {
            newItem = itemAt(m);
            continue;
        }
        if (e.what == EventKind::MouseAuto) ++count;
        if (count == mouseAutosToSkip) {
            count = 0;
            newItem = itemOutside(m, newItem);
        }
    } while (mouseEvent(e, EventKind::MouseMove | EventKind::MouseAuto));
    focusItemNum(toInt16(newItem));
    repaint();
    if (e.mouse.doubleClick != 0 && range > focused) selectItem(focused);
    clearEvent(e);
}

// The item a key moves the focus to; false for a key the list does not use. Space
// selects the focused item.
bool ListPane::keyItem(const Event& e, int& newItem) {
    const int cols = columns();
    if (e.keyDown.charCode() == ' ' && focused < range) {
        selectItem(focused);
        newItem = focused;
        return true;
    }
    switch (ctrlToCursorKey(e.keyDown.keyCode)) {
        case Key::Up: newItem = focused - 1; return true;
        case Key::Down: newItem = focused + 1; return true;
        case Key::Right: newItem = focused + size.y; return cols != 1;
        case Key::Left: newItem = focused - size.y; return cols != 1;
        case Key::PgDn: newItem = focused + size.y * cols; return true;
        case Key::PgUp: newItem = focused - size.y * cols; return true;
        case Key::Home: newItem = topItem; return true;
        case Key::End: newItem = topItem + size.y * cols - 1; return true;
        case Key::CtrlPgDn: newItem = range - 1; return true;
        case Key::CtrlPgUp: newItem = 0; return true;
        default: return false;
    }
}

// A click on one of the list's bars selects the list; a bar's new value moves the
// focus (vertical) or the text (horizontal).
void ListPane::scrollBarMessage(const Event& e) {
    if (e.message.command == Command::ScrollBarClicked &&
        (e.message.infoPtr == hScrollBar || e.message.infoPtr == vScrollBar)) {
        select();
    } else if (e.message.command == Command::ScrollBarChanged) {
        if (e.message.infoPtr == vScrollBar) {
            focusItemNum(toInt16(vScrollBar->value));
            repaint();
        } else if (e.message.infoPtr == hScrollBar) {
            repaint();
        }
    }
}

void ListPane::handleEvent(Event& e) {
    View::handleEvent(e);
    if (e.what == EventKind::MouseWheel) {
        if (wheelScroll(e.mouse.wheel)) clearEvent(e);
    } else if (e.what == EventKind::MouseDown) {
        trackMouse(e);
    } else if (e.what == EventKind::KeyDown) {
        int newItem = focused;
        if (!keyItem(e, newItem)) return;
        focusItemNum(toInt16(newItem));
        repaint();
        clearEvent(e);
    } else if (e.what == EventKind::BroadcastEvent && (options & Option::Selectable) != 0 &&
               e.message.infoPtr != nullptr) {
        scrollBarMessage(e);
    }
}

void ListPane::showBar(ScrollBar* bar) {
    if (bar == nullptr) return;
    if (hasState(StateFlag::Active | StateFlag::Visible))
        bar->show();
    else
        bar->hide();
}

void ListPane::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    if ((bits & (StateFlag::Selected | StateFlag::Active | StateFlag::Visible)) != 0) {
        showBar(hScrollBar);
        showBar(vScrollBar);
        repaint();
    }
}

}  // namespace ks
