// ListBox: a list pane over a collection of strings that it owns, exchanging the
// collection and the focused index with a dialog's data record.
#pragma once

#include <cstdint>
#include <string>

#include "views/list_pane.h"

namespace ks {

class Collection;

// The list box's data record: the collection (handed over to the list box by setData)
// and the focused index, packed: the reference takes the width of an address on this
// host (8 bytes), so the record is 10 bytes.
struct [[gnu::packed]] ListBoxRec {
    Collection* items = nullptr;
    uint16_t selection = 0;
};

class ListBox : public ListPane {
public:
    Collection* list = nullptr;  // items are owned strings unless a derived type says otherwise

    ListBox(const Rect& bounds, int16_t aNumCols, ScrollBar* aVScrollBar);
    explicit ListBox(Stream& s);
    // Destroys the collection with its items.
    ~ListBox() override;

    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(const void* rec) override;
    std::string getText(int16_t item, int16_t maxLength) override;

    // ---- new slot ----

    // Destroys the old collection, takes the new one (or none), focuses item 0 when
    // there are items, and redraws.
    virtual void newList(Collection* aList);

    void store(Stream& s) const;
};

}  // namespace ks
