/*
 * Supplies the colour dialog's two list panes, which talk through broadcasts to their owner.
 * ColorGroupList shows the group names and owns the group chain, freeing it when it is destroyed.
 * Focusing a group broadcasts NewColorItem with the group, and a SaveColorIndex broadcast stores
 * an item number into the focused group. ColorItemList shows a chain of items it does not free;
 * focusing an item broadcasts SaveColorIndex with its position and NewColorIndex with its palette
 * index. On NewColorItem it switches to that group's items.
 */
#include "stddlg/color_lists.h"

#include "stddlg/color_items.h"
#include "stddlg/commands.h"
#include "views/group.h"

namespace ks {

namespace {

// This packs a 16-bit value into the pointer-sized info field, so -1 travels as 0xFFFF; receivers
// read it back with infoWord.
void* smallInfo(int v) { return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint16_t>(v))); }

// A negative maxLength means no limit.
std::string cut(std::string s, int16_t maxLength) {
    if (maxLength >= 0 && s.size() > static_cast<size_t>(maxLength)) s.resize(static_cast<size_t>(maxLength));
    return s;
}

}  // namespace

ColorGroupList::ColorGroupList(const Rect& bounds, ScrollBar* aScrollBar, ColorGroup* aGroups)
    : ListPane(bounds, 1, nullptr, aScrollBar), groups(aGroups) {
    setRange(static_cast<int16_t>(getNumGroups()));
}

ColorGroupList::~ColorGroupList() { freeColorGroups(groups); }

ColorGroup* ColorGroupList::getGroup(int i) const {
    ColorGroup* g = groups;
    while (g != nullptr && i-- > 0) g = g->next;
    return i < 0 ? g : nullptr;
}

uint8_t ColorGroupList::getGroupIndex(int i) const {
    const ColorGroup* g = i >= 0 ? getGroup(i) : nullptr;
    return g != nullptr ? g->index : 0;
}

void ColorGroupList::setGroupIndex(int i, uint8_t item) {
    if (ColorGroup* g = i >= 0 ? getGroup(i) : nullptr) g->index = item;
}

int ColorGroupList::getNumGroups() const {
    int n = 0;
    for (const ColorGroup* g = groups; g != nullptr; g = g->next) ++n;
    return n;
}

std::string ColorGroupList::getText(int16_t item, int16_t maxLength) {
    const ColorGroup* g = item >= 0 ? getGroup(item) : nullptr;
    return g != nullptr ? cut(toString(g->name), maxLength) : std::string();
}

void ColorGroupList::focusItem(int16_t item) {
    ListPane::focusItem(item);
    // Only an existing group is broadcast; focusing outside the range sends nothing.
    if (ColorGroup* g = item >= 0 ? getGroup(item) : nullptr)
        message(owner, EventKind::BroadcastEvent, Command::NewColorItem, g);
}

void ColorGroupList::handleEvent(Event& e) {
    ListPane::handleEvent(e);
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::SaveColorIndex)
        setGroupIndex(focused, static_cast<uint8_t>(e.message.infoWord()));
}

ColorItemList::ColorItemList(const Rect& bounds, ScrollBar* aScrollBar, ColorItem* aItems)
    : ListPane(bounds, 1, nullptr, aScrollBar), items(aItems) {
    // Broadcasts are added to the event mask so that NewColorItem reaches this pane.
    eventMask |= EventKind::BroadcastEvent;
    setRange(static_cast<int16_t>(countItems(items)));
}

std::string ColorItemList::getText(int16_t item, int16_t maxLength) {
    const ColorItem* p = items;
    for (int i = 0; p != nullptr && i < item; ++i) p = p->next;
    return p != nullptr && item >= 0 ? cut(toString(p->name), maxLength) : std::string();
}

void ColorItemList::focusItem(int16_t item) {
    ListPane::focusItem(item);
    // The position is saved first, even when it is past the last item.
    message(owner, EventKind::BroadcastEvent, Command::SaveColorIndex, smallInfo(item));
    const ColorItem* p = items;
    for (int i = 0; p != nullptr && i < item; ++i) p = p->next;
    if (p != nullptr && item >= 0)
        message(owner, EventKind::BroadcastEvent, Command::NewColorIndex, smallInfo(p->index));
}

void ColorItemList::handleEvent(Event& e) {
    ListPane::handleEvent(e);
    // A NewColorItem broadcast with no group attached is ignored.
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::NewColorItem &&
        e.message.infoPtr != nullptr) {
        const auto* g = static_cast<const ColorGroup*>(e.message.infoPtr);
        items = g->items;
        setRange(static_cast<int16_t>(countItems(items)));
        // The range is set before focusing, so the group's remembered item is counted against the
        // new items.
        focusItemNum(g->index);
        repaint();
    }
}

}  // namespace ks
