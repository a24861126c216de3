// SortedListBox: a list box over a sorted collection that moves to the first item
// starting with what the user types (incremental search); Backspace takes the last
// typed character back and "." jumps to the extension.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/list_box.h"

namespace ks {

class SortedListBox : public ListBox {
public:
    int16_t searchPos = 0;         // characters typed for the search so far
    uint8_t searchShiftState = 0;  // the shift state when the search started

    SortedListBox(const Rect& bounds, int16_t aNumCols, ScrollBar* aVScrollBar);

    void handleEvent(Event& e) override;
    void newList(Collection* aList) override;

    // ---- new slot ----

    // The key the collection's search looks for, made from the text typed so far.
    virtual const void* getKey(const std::string& text);
};

}  // namespace ks
