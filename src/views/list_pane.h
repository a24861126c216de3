// ListPane: numbered items in one or more columns with a focused item kept in view;
// the text of each item comes from a derived type (list boxes, file and directory
// lists, history lists).
#pragma once

#include <cstdint>
#include <string>

#include "views/view.h"

namespace ks {

class ScrollBar;

class ListPane : public View {
public:
    ScrollBar* hScrollBar = nullptr;
    ScrollBar* vScrollBar = nullptr;
    int16_t numCols = 1;
    int16_t topItem = 0;  // the item shown first
    int16_t focused = 0;  // the focused item
    int16_t range = 0;    // the number of items

    ListPane(const Rect& bounds, int16_t aNumCols, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar);
    explicit ListPane(Stream& s);

    void applyBounds(const Rect& r) override;
    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void setState(uint16_t bits, bool enable) override;

    // ---- new slots ----

    // Makes item the focused one, moving topItem only as far as needed to show it.
    virtual void focusItem(int16_t item);
    // The text of an item, at most maxLength characters (a derived type must supply it).
    virtual std::string getText(int16_t item, int16_t maxLength);
    virtual bool isSelected(int16_t item);
    // Broadcasts Command::ListItemSelected to the owner.
    virtual void selectItem(int16_t item);
    // Clamps item into [0, range) and focuses it; nothing for an empty list.
    virtual void focusItemNum(int16_t item);

    void setRange(int16_t n);

    void store(Stream& s) const;

private:
    int columns() const { return numCols > 0 ? numCols : 1; }
    int rows() const { return size.y > 0 ? size.y : 1; }
    void showBar(ScrollBar* bar);
    // Scrolls by a turn of the wheel; false when the list cannot scroll that way.
    bool wheelScroll(Point wheel);
    int itemOutside(Point m, int item) const;
    void trackMouse(Event& e);
    bool keyItem(const Event& e, int& newItem);
    void scrollBarMessage(const Event& e);
};

}  // namespace ks
