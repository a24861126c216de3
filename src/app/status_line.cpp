/*
 * Builds status definitions and their key items as singly linked records in raw memory from
 * getMem, loads and stores them through a stream, and draws and handles the one-row line. Both
 * constructors end with findItems, which picks the item chain of the first definition whose
 * min..max covers helpContext; update repeats that choice when the modal view's active help
 * context changes. drawSelect and itemMouseIsIn lay the items out in the same way, so a click maps
 * to the item drawn under it. The destructor releases every chain with freeString and freeMem.
 */
#include "app/status_line.h"

#include <algorithm>
#include <new>

#include "driver/draw_buffer.h"
#include "driver/screen.h"
#include "foundation/memory.h"
#include "foundation/stream.h"

namespace ks {

namespace {

const uint8_t statusPalette[] = {6, 2, 3, 4, 5, 6, 7};

template <class T>
T* allocRecord() {
    // Placement new into getMem memory, so a record is released with freeMem, never delete, and
    // its destructor is never run; T() gives each field its default.
    return new (getMem(sizeof(T))) T();
}

// Reads next before the record is released; a null head frees nothing.
void freeItems(StatusItem* p) {
    while (p != nullptr) {
        StatusItem* next = p->next;
        freeString(p->text);
        freeMem(p);
        p = next;
    }
}

// The stream form keeps counts in 16 bits; a damaged stream is not believed beyond this.
constexpr uint16_t maxStreamedCount = 1024;

}  // namespace

// The item goes in front of `next`, so nested calls build the chain in reading order.
StatusItem* newStatusKey(std::string_view text, uint16_t keyCode, uint16_t command, StatusItem* next) {
    StatusItem* p = allocRecord<StatusItem>();
    p->next = next;
    // Kept whole (up to 255 characters): the demonstration's instruction for the graphics
    // demonstration is longer than a menu text may be, and the drawing cuts at the edge.
    p->text = makeString(text);
    p->keyCode = keyCode;
    p->command = command;
    return p;
}

StatusDef* newStatusDef(uint16_t min, uint16_t max, StatusItem* items, StatusDef* next) {
    StatusDef* d = allocRecord<StatusDef>();
    d->next = next;
    d->min = min;
    d->max = max;
    d->items = items;
    return d;
}

StatusLine::StatusLine(const Rect& bounds, StatusDef* aDefs) : View(bounds) {
    options |= Option::PreProcess;
    eventMask |= EventKind::BroadcastEvent;
    growMode = GrowMode::LoY | GrowMode::HiX | GrowMode::HiY;
    defs = aDefs;
    // Chooses the items for the current helpContext so the first draw has something to show before
    // update runs.
    findItems();
}

// link always points at the last next field, so records are appended in stream order without
// reversing. A count above maxStreamedCount flags a read error, and both loops stop at the first
// error, leaving a shorter chain that the destructor can still free.
StatusLine::StatusLine(Stream& s) : View(s) {
    StatusDef** link = &defs;
    uint16_t count = s.readUInt16();
    if (count > maxStreamedCount) s.error(StreamStatus::ReadError, 0);
    for (uint16_t i = 0; i < count && s.ok(); ++i) {
        const uint16_t min = s.readUInt16();
        const uint16_t max = s.readUInt16();
        StatusDef* d = newStatusDef(min, max, nullptr, nullptr);
        *link = d;
        link = &d->next;
        StatusItem** itemLink = &d->items;
        uint16_t n = s.readUInt16();
        if (n > maxStreamedCount) s.error(StreamStatus::ReadError, 0);
        for (uint16_t j = 0; j < n && s.ok(); ++j) {
            StatusItem* it = allocRecord<StatusItem>();
            it->text = s.readStr();
            it->keyCode = s.readUInt16();
            it->command = s.readUInt16();
            *itemLink = it;
            itemLink = &it->next;
        }
    }
    findItems();
}

StatusLine::~StatusLine() {
    while (defs != nullptr) {
        StatusDef* next = defs->next;
        freeItems(defs->items);
        freeMem(defs);
        defs = next;
    }
    items = nullptr;
}

// Each chain is counted before it is written because the count comes first in the stream; the
// layout matches the stream constructor field for field.
void StatusLine::store(Stream& s) const {
    View::store(s);
    uint16_t count = 0;
    for (StatusDef* d = defs; d != nullptr; d = d->next) ++count;
    s.writeUInt16(count);
    for (StatusDef* d = defs; d != nullptr; d = d->next) {
        s.writeUInt16(d->min);
        s.writeUInt16(d->max);
        uint16_t n = 0;
        for (StatusItem* it = d->items; it != nullptr; it = it->next) ++n;
        s.writeUInt16(n);
        for (StatusItem* it = d->items; it != nullptr; it = it->next) {
            s.writeStr(it->text);
            s.writeUInt16(it->keyCode);
            s.writeUInt16(it->command);
        }
    }
}

Palette StatusLine::getPalette() const { return statusPalette; }

void StatusLine::findItems() {
    StatusDef* d = defs;
    while (d != nullptr && (helpContext < d->min || helpContext > d->max)) d = d->next;
    items = d != nullptr ? d->items : nullptr;
}

std::string StatusLine::hint(uint16_t) { return std::string(); }

void StatusLine::update() {
    View* p = modalView();
    // Without a modal view the help context is taken as 0.
    const uint16_t h = p != nullptr ? p->activeHelpContext() : 0;
    if (h != helpContext) {
        helpContext = h;
        findItems();
        repaint();
    }
}

void StatusLine::draw() { drawSelect(pressed_); }

void StatusLine::drawSelect(StatusItem* selected) {
    // Called straight from the press loop as well as from draw: the lock makes the
    // display follow at once, while the button is still held.
    lockScreenUpdate();
    const int w = std::clamp<int>(size.x, 0, maxViewWidth);
    DrawBuffer b;
    std::span<Cell> row(b.data(), static_cast<size_t>(w));
    const uint16_t cNormal = getColor(0x0301);
    const uint16_t cSelect = getColor(0x0604);
    const uint16_t cNormDisabled = getColor(0x0202);
    const uint16_t cSelDisabled = getColor(0x0505);
    fillCells(row, ' ', static_cast<uint8_t>(cNormal), static_cast<size_t>(w));
    int x = 0;
    // With l the length hotTextLength gives, an item at x takes cells x to x+l+1: a space, the
    // text, a space. Items of lengths 7 and 4 start at 0 and 9, leaving x at 15.
    for (StatusItem* t = items; t != nullptr; t = t->next) {
        // An item without text takes no room and is not drawn, yet its key still works in
        // handleEvent.
        if (t->text == nullptr) continue;
        const std::string_view text = stringView(t->text);
        const int l = hotTextLength(text);
        // An item that would reach the right edge is not drawn, but x still advances so the
        // positions stay the same as in itemMouseIsIn.
        if (x + l < size.x) {
            const bool enabled = commandEnabled(t->command);
            const uint16_t color =
                enabled ? (t == selected ? cSelect : cNormal) : (t == selected ? cSelDisabled : cNormDisabled);
            const auto at = static_cast<size_t>(x);
            fillCells(row.subspan(at), ' ', static_cast<uint8_t>(color), 1);
            putHotText(row.subspan(at + 1), text, color);
            if (x + l + 1 < w)
                fillCells(row.subspan(at + static_cast<size_t>(l) + 1), ' ', static_cast<uint8_t>(color), 1);
        }
        x += l + 2;
    }
    // The hint needs at least three free cells; it follows a separator character and a space, and
    // is cut to the width that remains.
    if (x < size.x - 2) {
        std::string h = hint(helpContext);
        if (!h.empty()) {
            fillCells(row.subspan(static_cast<size_t>(x)), 0xB3, static_cast<uint8_t>(cNormal), 1);
            x += 2;
            if (static_cast<int>(h.size()) > size.x - x) h.resize(static_cast<size_t>(size.x - x));
            if (x < w) putText(row.subspan(static_cast<size_t>(x)), h, static_cast<uint8_t>(cNormal));
        }
    }
    writeBuf(0, 0, w, 1, b.data());
    unlockScreenUpdate();
}

StatusItem* StatusLine::itemMouseIsIn(Point mouse) {
    // Only row 0 holds items; the walk below repeats drawSelect's layout, including skipping items
    // without text.
    if (mouse.y != 0) return nullptr;
    int x = 0;
    for (StatusItem* t = items; t != nullptr; t = t->next) {
        if (t->text == nullptr) continue;
        const int k = x + hotTextLength(stringView(t->text)) + 2;
        if (mouse.x >= x && mouse.x < k) return t;
        x = k;
    }
    return nullptr;
}

void StatusLine::handleEvent(Event& e) {
    View::handleEvent(e);
    switch (e.what) {
        // While the button is held, the item under the mouse is redrawn as pressed only when it
        // changes. On release a command is posted only if the mouse is over an item whose command
        // is non-zero and enabled; pressed_ is cleared first so the final drawSelect(nullptr) and
        // any later repaint show nothing pressed.
        case EventKind::MouseDown: {
            StatusItem* t = nullptr;
            do {
                StatusItem* under = itemMouseIsIn(toLocal(e.mouse.where));
                if (under != t) {
                    t = under;
                    pressed_ = t;
                    drawSelect(t);
                }
            } while (mouseEvent(e, EventKind::MouseMove));
            pressed_ = nullptr;
            if (t != nullptr && t->command != 0 && commandEnabled(t->command)) {
                Event c = Event::command(t->command);
                putEvent(c);
            }
            clearEvent(e);
            drawSelect(nullptr);
            break;
        }
        case EventKind::KeyDown:
            // The first matching enabled item turns the key event into a command event in place,
            // so the event goes on as that command rather than being cleared.
            for (StatusItem* t = items; t != nullptr; t = t->next) {
                if (e.keyDown.keyCode == t->keyCode && commandEnabled(t->command)) {
                    e.what = EventKind::CommandEvent;
                    e.message.command = t->command;
                    e.message.infoPtr = nullptr;
                    return;
                }
            }
            break;
        case EventKind::BroadcastEvent:
            // Enabled state decides each item's colour, so a change in the command set needs a
            // repaint.
            if (e.message.command == Command::CommandSetChanged) repaint();
            break;
        default: break;
    }
}

}  // namespace ks
