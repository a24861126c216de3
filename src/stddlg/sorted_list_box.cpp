/*
 * Adds type-to-search to a list box over a sorted collection. handleEvent tracks searchPos, the
 * number of characters typed so far. It builds the search text from the focused item's text cut to
 * that count plus the new key, then asks the collection to search for the key getKey makes from
 * it. A result whose first searchPos characters match ignoring case is focused; otherwise
 * searchPos is restored. Replacing the list, or any focus change made by the base list box,
 * restarts the count.
 */
#include "stddlg/sorted_list_box.h"

#include <algorithm>

#include "driver/key_map.h"
#include "foundation/collection.h"
#include "foundation/owned_string.h"

namespace ks {

namespace {

bool equalNoCase(const std::string& a, const std::string& b, size_t n) {
    if (a.size() < n || b.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<uint8_t>(a[i]), cb = static_cast<uint8_t>(b[i]);
        if (ca >= 'a' && ca <= 'z') ca = static_cast<uint8_t>(ca - 32);
        if (cb >= 'a' && cb <= 'z') cb = static_cast<uint8_t>(cb - 32);
        if (ca != cb) return false;
    }
    return true;
}

bool isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

SortedListBox::SortedListBox(const Rect& bounds, int16_t aNumCols, ScrollBar* aVScrollBar)
    : ListBox(bounds, aNumCols, aVScrollBar) {
    showCursor();
    setCursor(1, 0);
}

void SortedListBox::newList(Collection* aList) {
    ListBox::newList(aList);
    searchPos = 0;
}

const void* SortedListBox::getKey(const std::string& text) {
    // One static string serves every call: the previous key is freed before the next one is made,
    // so a returned key lasts only until the next call.
    static OwnedString key = nullptr;
    freeString(key);
    key = makeString(text);
    return key;
}

void SortedListBox::handleEvent(Event& e) {
    const int16_t oldValue = focused;
    ListBox::handleEvent(e);
    // A move made by the base class (arrow keys, mouse) starts a new search.
    if (oldValue != focused) searchPos = 0;
    if (e.what != EventKind::KeyDown || e.keyDown.charCode() == 0) return;

    // The already-typed characters are taken from the focused item's text, since the search only
    // ever rests on an item that matched them.
    std::string cur = focused < range ? getText(focused, 255) : std::string();
    const int16_t oldPos = searchPos;
    const uint8_t c = e.keyDown.charCode();
    if (e.keyDown.keyCode == Key::Backspace) {
        if (searchPos == 0) return;
        --searchPos;
        // Backing up to nothing records the shift state again, as a fresh start would.
        if (searchPos == 0) searchShiftState = shiftState();
        cur.resize(std::min<size_t>(cur.size(), static_cast<size_t>(searchPos)));
    } else if (c == '.') {
        const size_t dot = cur.find('.');
        // Example: with "README.TXT" focused, searchPos becomes 7 and the search text "README.",
        // so the next keys match the extension; without a dot the count drops to 0.
        searchPos = dot == std::string::npos ? int16_t{0} : static_cast<int16_t>(dot + 1);
        cur.resize(std::min<size_t>(cur.size(), static_cast<size_t>(searchPos)));
    } else {
        if (searchPos >= 255) return;
        ++searchPos;
        if (searchPos == 1) searchShiftState = shiftState();
        // Example: searchPos 2 becomes 3, focused "READ" is cut to "RE" and the key 'A' gives
        // "REA"; shorter text is padded with blanks.
        cur.resize(static_cast<size_t>(searchPos - 1), ' ');
        cur += static_cast<char>(c);
    }

    int16_t value = 0;
    auto* sorted = dynamic_cast<SortedCollection*>(list);
    if (sorted != nullptr) sorted->search(getKey(cur), value);
    if (sorted != nullptr && value < range) {
        const std::string found = getText(value, 255);
        if (equalNoCase(cur, found, static_cast<size_t>(searchPos))) {
            if (value != oldValue) {
                focusItem(value);
                repaint();
                setCursor(cursor.x + searchPos, cursor.y);
            } else {
                setCursor(cursor.x + (searchPos - oldPos), cursor.y);
            }
        } else {
            // No item starts with the typed text: the key is dropped and the focus stays where it
            // was.
            searchPos = oldPos;
        }
    } else {
        searchPos = oldPos;
    }
    // A key that extended the search, or any letter even if it matched nothing, is consumed; other
    // unmatched keys pass on to further handlers.
    if (searchPos != oldPos || isLetter(c)) clearEvent(e);
}

}  // namespace ks
