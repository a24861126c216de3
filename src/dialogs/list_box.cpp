#include "dialogs/list_box.h"

#include <cstring>

#include "foundation/collection.h"
#include "foundation/owned_string.h"
#include "foundation/stream.h"
#include "foundation/string_collection.h"
#include "views/globals.h"

namespace ks {

ListBox::ListBox(const Rect& bounds, int16_t aNumCols, ScrollBar* aVScrollBar)
    : ListPane(bounds, aNumCols, nullptr, aVScrollBar) {
    setRange(0);
}

ListBox::ListBox(Stream& s) : ListPane(s) {
    // The items are shown as strings: only a string collection can be the list (a
    // damaged stream could give objects or zero-terminated strings, which would be read
    // as strings beyond their ends). The list's items refer to no sibling; anything read
    // that is not kept is destroyed at once, so it must not leave references for the
    // group being loaded to fill in.
    Group* const group = loadingGroup;
    PendingPeers* const peers = pendingPeers;
    loadingGroup = nullptr;
    pendingPeers = nullptr;
    list = s.get<StringCollection>();
    loadingGroup = group;
    pendingPeers = peers;
    // The stored range must not reach past the collection read back.
    const int16_t n = list != nullptr ? list->count : int16_t{0};
    if (range > n) range = n;
    if (focused >= range) focused = 0;
}

ListBox::~ListBox() { destroy(list); }

void ListBox::store(Stream& s) const {
    ListPane::store(s);
    s.put(list);
}

std::string ListBox::getText(int16_t item, int16_t maxLength) {
    if (list == nullptr || item < 0 || item >= list->count) return {};
    std::string s(stringView(static_cast<const uint8_t*>(list->at(item))));
    if (maxLength >= 0 && s.size() > static_cast<size_t>(maxLength)) s.resize(static_cast<size_t>(maxLength));
    return s;
}

void ListBox::newList(Collection* aList) {
    if (aList != list) destroy(list);
    list = aList;
    setRange(aList != nullptr ? aList->count : int16_t{0});
    if (range > 0) focusItem(0);
    repaint();
}

uint16_t ListBox::dataSize() { return sizeof(ListBoxRec); }

void ListBox::getData(void* rec) {
    ListBoxRec r;
    r.items = list;
    r.selection = static_cast<uint16_t>(focused);
    std::memcpy(rec, &r, sizeof r);
}

void ListBox::setData(const void* rec) {
    ListBoxRec r;
    std::memcpy(&r, rec, sizeof r);
    newList(r.items);
    focusItemNum(static_cast<int16_t>(r.selection));
    repaint();
}

}  // namespace ks
