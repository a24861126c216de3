/*
 * Shows a list of item strings as rows of marked items, height() items per column, and places a
 * column to the right of the previous one by its widest text. value holds the marks, which each
 * subclass reads its own way: a single index for radio buttons, one bit per item for check boxes,
 * and a field of bits per item for multi-state boxes. The subclasses fill in mark, multiMark,
 * press and movedTo, which drawMultiBox, mouse tracking, arrow keys, hot keys and Space all call.
 * sel is the cursor item. enableMask disables items bit by bit, and also decides whether the
 * cluster is selectable. Older stream records have a 16-bit value and no mask.
 */
#include "dialogs/cluster.h"

#include <algorithm>
#include <cstring>

#include "dialogs/hot_key.h"
#include "dialogs/string_item.h"
#include "driver/key_map.h"
#include "foundation/stream.h"
#include "views/group.h"

namespace ks {

namespace {

// 1 normal text, 2 selected text, 3 normal hot key, 4 selected hot key, 5 disabled item.
constexpr uint8_t clusterPalette[] = {5, 0x10, 0x11, 0x12, 0x12, 0x1F};

uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

int countItems(const StringItem* p) {
    int n = 0;
    for (; p != nullptr; p = p->next) ++n;
    return n;
}

// The value is 32 bits when the options that View(s) has just read have a StreamLayoutMask bit,
// otherwise 16.
uint32_t readValue(Stream& s, uint16_t options) {
    return (options & Option::StreamLayoutMask) != 0 ? s.readUInt32() : s.readUInt16();
}

// An older record has no mask, so every item is enabled.
uint32_t readMask(Stream& s, uint16_t options) {
    return (options & Option::StreamLayoutMask) != 0 ? s.readUInt32() : 0xFFFFFFFFu;
}

}  // namespace

Cluster::Cluster(const Rect& bounds, StringItem* first)
    : View(bounds), strings(static_cast<int16_t>(std::min(countItems(first), int{maxCollectionSize})), 0) {
    options |=
        Option::Selectable | Option::FirstClick | Option::PreProcess | Option::PostProcess | Option::NewStreamLayout;
    // The cluster takes the strings, frees those beyond the collection's limit, and frees every
    // list node.
    for (StringItem* p = first; p != nullptr;) {
        StringItem* next = p->next;
        if (strings.count < strings.limit)
            strings.atInsert(strings.count, p->value);
        else
            freeString(p->value);
        freeStringItem(p);
        p = next;
    }
    value = 0;
    sel = 0;
    // Column 2 is the marker position inside the icon.
    setCursor(2, 0);
    showCursor();
    enableMask = 0xFFFFFFFFu;
}

Cluster::Cluster(Stream& s)
    : View(s), value(readValue(s, options)), sel(s.readInt16()), enableMask(readMask(s, options)), strings(s) {
    // store() always writes the 32-bit value and the mask, so the object counts as the new layout
    // whatever it was read from.
    options |= Option::NewStreamLayout;
    // A mask of 0 changes no bit, but this recomputes Selectable from the stored mask.
    setButtonState(0, true);
}

Cluster::~Cluster() = default;

void Cluster::store(Stream& s) const {
    View::store(s);
    s.writeUInt32(value);
    s.writeInt16(sel);
    s.writeUInt32(enableMask);
    strings.store(s);
}

Palette Cluster::getPalette() const { return clusterPalette; }

std::string_view Cluster::itemText(int item) const {
    if (item < 0 || item >= strings.count) return {};
    return stringView(static_cast<const uint8_t*>(strings.at(static_cast<int16_t>(item))));
}

uint16_t Cluster::dataSize() { return 2; }

void Cluster::getData(void* rec) {
    // Only the low 16 bits are exchanged with the data record.
    const auto v = static_cast<uint16_t>(value & 0xFFFF);
    std::memcpy(rec, &v, 2);
}

void Cluster::setData(const void* rec) {
    uint16_t v;
    std::memcpy(&v, rec, 2);
    value = v;
    repaint();
}

// Each item gets its own help context: helpContext 100 with sel 2 gives 102. A zero context stays
// zero.
uint16_t Cluster::activeHelpContext() { return helpContext == 0 ? 0 : static_cast<uint16_t>(helpContext + sel); }

void Cluster::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    // Only a change of the Focused bit alone repaints.
    if (bits == StateFlag::Focused) repaint();
}

// By default nothing is marked, and pressing or moving changes nothing.
bool Cluster::mark(int) { return false; }
uint8_t Cluster::multiMark(int item) { return mark(item) ? 1 : 0; }
void Cluster::press(int) {}
void Cluster::movedTo(int) {}

bool Cluster::buttonState(int item) const {
    // Only items 0 to 31 have mask bits; any other item reads as disabled.
    if (item < 0 || item > 31) return false;
    return (enableMask & (1u << item)) != 0;
}

void Cluster::setButtonState(uint32_t mask, bool enable) {
    if (enable)
        enableMask |= mask;
    else
        enableMask &= ~mask;
    const int n = strings.count;
    // Selectable is set only while some existing item is enabled. For n = 3 the items mask is
    // 0b111. With more than 32 items the option is left as it is.
    if (n <= 32) {
        const uint32_t items = n == 32 ? 0xFFFFFFFFu : ((1u << n) - 1);
        if ((enableMask & items) != 0)
            options |= Option::Selectable;
        else
            options &= static_cast<uint16_t>(~Option::Selectable);
    }
}

int Cluster::column(int item) const {
    const int h = height();
    // Each later column starts 6 cells past the widest text of the column before it. With h = 2
    // and text widths 3, 5, 4, item 2 is at column 0 + 5 + 6 = 11.
    if (item < h) return 0;
    int width = 0, col = -6, l = 0;
    for (int i = 0; i <= item; ++i) {
        if (i % h == 0) {
            col += width + 6;
            width = 0;
        }
        // Indexes beyond the list keep the last width seen.
        if (i < strings.count) l = hotTextLength(itemText(i));
        if (l > width) width = l;
    }
    return col;
}

int Cluster::findSel(Point p) const {
    if (!getExtent().contains(p)) return -1;
    const int h = height();
    int i = 0;
    while (i < strings.count && p.x >= column(i + h)) i += h;
    const int s = i + p.y;
    return s < strings.count ? s : -1;
}

void Cluster::drawMultiBox(std::string_view icon, std::string_view markers) {
    const uint16_t normal = getColor(0x0301);
    const uint16_t selected = getColor(0x0402);
    const uint16_t disabled = getColor(0x0505);
    const int h = height();
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    const int n = strings.count;
    DrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        fillCells(b, ' ', static_cast<uint8_t>(normal), static_cast<size_t>(width));
        // Each pass handles one column. The bound goes one column past the last, and items past
        // the end are skipped.
        for (int j = 0; j <= (n - 1) / h + 1; ++j) {
            const int item = j * h + row;
            if (item >= n) continue;
            const int c = column(item);
            const std::string_view text = itemText(item);
            // Items whose text would not fit maxViewWidth, or whose column starts beyond the view,
            // are left out.
            if (c + hotTextLength(text) + 5 >= maxViewWidth || c >= width) continue;
            uint16_t color;
            if (!buttonState(item))
                color = disabled;
            else if (item == sel && (state & StateFlag::Focused) != 0)
                color = selected;
            else
                color = normal;
            auto from = std::span(b).subspan(static_cast<size_t>(c));
            fillCells(from, ' ', static_cast<uint8_t>(color), static_cast<size_t>(width - c));
            putText(from, icon, 0);
            const uint8_t m = multiMark(item);
            // The marker character sits at offset 2 inside the icon and is chosen by multiMark as
            // an index into markers; an index past the end shows a blank. The text starts at
            // offset 5.
            from[2] = makeCell(m < markers.size() ? static_cast<uint8_t>(markers[m]) : ' ', cellAttr(from[2]));
            putHotText(from.subspan(5), text, color);
        }
        writeBuf(0, row, width, 1, b.data());
    }
    // The cursor goes on the selected item's marker.
    setCursor(column(sel) + 2, sel % h);
}

void Cluster::moveSel(int steps, int s) {
    // steps above the item count means a full cycle found no enabled item, so the selection stays
    // where it is.
    if (steps <= strings.count) {
        sel = static_cast<int16_t>(s);
        movedTo(sel);
        repaint();
    }
}

// A press chooses the item under it when the button goes up over the same item; the
// cursor shows while the mouse is over it.
void Cluster::trackMouse(Event& e) {
    const int i = findSel(toLocal(e.mouse.where));
    if (i != -1 && buttonState(i)) sel = static_cast<int16_t>(i);
    repaint();
    do {
        if (findSel(toLocal(e.mouse.where)) == sel)
            showCursor();
        else
            hideCursor();
    } while (mouseEvent(e, EventKind::MouseMove));
    showCursor();
    if (findSel(toLocal(e.mouse.where)) == sel && buttonState(sel)) {
        press(sel);
        repaint();
    }
    clearEvent(e);
}

// One step of an arrow key from item s: up and down through the list, left and right
// by columns, wrapping at the ends.
int Cluster::arrowStep(uint16_t key, int s) const {
    const int n = strings.count;
    const int h = height();
    switch (key) {
        case Key::Up: return s - 1 < 0 ? n - 1 : s - 1;
        case Key::Down: return s + 1 >= n ? 0 : s + 1;
        case Key::Right:
            s += h;
            if (s >= n) {
                // Right from the last column goes to the next row of the first column. With n = 5
                // and h = 2: from 3 it goes to (5 + 1) % 2 = 0, and from 4 it goes to 1.
                s = (s + 1) % h;
                if (s >= n) s = 0;
            }
            return s;
        default:  // Left
            if (s <= 0) return n - 1;
            s -= h;
            if (s < 0) {
                // Left from the first column goes to the last column, one row up. With n = 5 and h
                // = 2, from 1 it goes to 6 - 1 - 1 = 4.
                s = ((n + h - 1) / h) * h + s - 1;
                if (s >= n) s = n - 1;
            }
            return s;
    }
}

// Moves the selection to the next enabled item in the arrow's direction.
void Cluster::moveByArrow(Event& e, uint16_t key) {
    const int n = strings.count;
    int i = 0;
    int s = sel;
    do {
        ++i;
        s = arrowStep(key, s);
    } while (!(buttonState(s) || i > n));
    moveSel(i, s);
    clearEvent(e);
}

// An item's hot key: Alt+letter always, the plain letter when the cluster is focused
// or the key comes in the owner's post-process phase. Whether the key was one.
bool Cluster::pressHotKey(Event& e) {
    const bool post = owner != nullptr && owner->phase == GroupPhase::PostProcess;
    const bool focusedView = (state & StateFlag::Focused) != 0;
    for (int i = 0; i < strings.count; ++i) {
        const uint8_t c = hotKey(itemText(i));
        if ((c != 0 && altKeyCode(c) == e.keyDown.keyCode) ||
            ((post || focusedView) && c != 0 && upper(e.keyDown.charCode()) == c)) {
            // A hot key that matches a disabled item still counts as handled but leaves the event
            // alone. If focus() fails, the event is cleared without a press.
            if (buttonState(i)) {
                if (focus()) {
                    sel = static_cast<int16_t>(i);
                    movedTo(sel);
                    press(sel);
                    repaint();
                }
                clearEvent(e);
            }
            return true;
        }
    }
    return false;
}

void Cluster::handleEvent(Event& e) {
    View::handleEvent(e);
    // With no enabled item, the cluster ignores mouse and keys.
    if ((options & Option::Selectable) == 0) return;
    if (e.what == EventKind::MouseDown) {
        trackMouse(e);
        return;
    }
    if (e.what != EventKind::KeyDown) return;

    const bool focusedView = (state & StateFlag::Focused) != 0;
    const uint16_t key = ctrlToCursorKey(e.keyDown.keyCode);
    if (key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right) {
        // Arrows are only acted on while focused, but they are never tried as hot keys.
        if (focusedView) moveByArrow(e, key);
        return;
    }
    if (pressHotKey(e)) return;
    if (e.keyDown.charCode() == ' ' && focusedView && buttonState(sel)) {
        press(sel);
        repaint();
        clearEvent(e);
    }
}

// ---- RadioButtons ----

void RadioButtons::draw() { drawMultiBox(" ( ) ", std::string_view(" \x07", 2)); }

void RadioButtons::setData(const void* rec) {
    Cluster::setData(rec);
    // The cursor follows the chosen item.
    sel = static_cast<int16_t>(value);
}

// value is the chosen index, and moving the cursor also chooses that item.
bool RadioButtons::mark(int item) { return static_cast<int64_t>(value) == item; }
void RadioButtons::press(int item) { value = static_cast<uint32_t>(item); }
void RadioButtons::movedTo(int item) { value = static_cast<uint32_t>(item); }

// ---- CheckBoxes ----

void CheckBoxes::draw() { drawMultiBox(" [ ] ", " X"); }

// Each of the first 32 items owns one bit of value.
bool CheckBoxes::mark(int item) { return item >= 0 && item < 32 && (value & (1u << item)) != 0; }

void CheckBoxes::press(int item) {
    if (item >= 0 && item < 32) value ^= 1u << item;
}

// ---- MultiStateCheckBoxes ----

MultiStateCheckBoxes::MultiStateCheckBoxes(const Rect& bounds, StringItem* first, uint8_t aSelRange,
                                           uint16_t aStateFlags, std::string_view aStates)
    : Cluster(bounds, first), selRange(aSelRange), stateFlags(aStateFlags), states(makeString(aStates)) {}

MultiStateCheckBoxes::MultiStateCheckBoxes(Stream& s) : Cluster(s) {
    selRange = s.readUInt8();
    stateFlags = s.readUInt16();
    states = s.readStr();
}

MultiStateCheckBoxes::~MultiStateCheckBoxes() { freeString(states); }

void MultiStateCheckBoxes::store(Stream& s) const {
    Cluster::store(s);
    s.writeUInt8(selRange);
    s.writeUInt16(stateFlags);
    s.writeStr(states);
}

uint16_t MultiStateCheckBoxes::dataSize() { return 4; }

// All 32 bits are exchanged, since the fields of items past the first 16 bits would otherwise be
// lost.
void MultiStateCheckBoxes::getData(void* rec) { std::memcpy(rec, &value, 4); }

void MultiStateCheckBoxes::setData(const void* rec) {
    std::memcpy(&value, rec, 4);
    repaint();
}

void MultiStateCheckBoxes::draw() { drawMultiBox(" [ ] ", stringView(states)); }

// The high byte of stateFlags is the number of bits per item and the low byte is the field mask.
// With stateFlags 0x0203, item 3 sits at shift 6 with mask 3.
int MultiStateCheckBoxes::shiftOf(int item) const { return item * (stateFlags >> 8); }

uint8_t MultiStateCheckBoxes::multiMark(int item) {
    const int sh = shiftOf(item);
    // Items whose field would start at bit 32 or beyond always read as state 0.
    if (item < 0 || sh >= 32) return 0;
    return static_cast<uint8_t>((value >> sh) & (stateFlags & 0xFF));
}

void MultiStateCheckBoxes::press(int item) {
    const int sh = shiftOf(item);
    if (item < 0 || sh >= 32) return;
    const uint32_t mask = stateFlags & 0xFF;
    // Each press counts the state down by one and wraps from 0, or from any value out of range, to
    // selRange - 1. With selRange 3 the states go 2, 1, 0, 2.
    int st = static_cast<int>((value >> sh) & mask) - 1;
    if (st < 0 || st >= selRange) st = selRange - 1;
    value = (value & ~(mask << sh)) | ((static_cast<uint32_t>(st) & mask) << sh);
}

}  // namespace ks
