// The colour dialog's two lists: the groups (owning them) and the items of the group
// focused in the other list.
#pragma once

#include <cstdint>
#include <string>

#include "views/list_pane.h"

namespace ks {

struct ColorGroup;
struct ColorItem;

class ColorGroupList : public ListPane {
public:
    ColorGroup* groups = nullptr;  // owned

    ColorGroupList(const Rect& bounds, ScrollBar* aScrollBar, ColorGroup* aGroups);
    // Frees the groups with their items.
    ~ColorGroupList() override;

    std::string getText(int16_t item, int16_t maxLength) override;
    // Focuses the group and tells the dialog (NewColorItem with the group).
    void focusItem(int16_t item) override;
    // SaveColorIndex stores the item number in the focused group.
    void handleEvent(Event& e) override;

    ColorGroup* getGroup(int i) const;
    uint8_t getGroupIndex(int i) const;
    void setGroupIndex(int i, uint8_t item);
    int getNumGroups() const;
};

class ColorItemList : public ListPane {
public:
    ColorItem* items = nullptr;  // of the group shown; not owned

    ColorItemList(const Rect& bounds, ScrollBar* aScrollBar, ColorItem* aItems);

    std::string getText(int16_t item, int16_t maxLength) override;
    // Focuses the item; the group remembers it (SaveColorIndex) and the dialog edits
    // its palette entry (NewColorIndex).
    void focusItem(int16_t item) override;
    // NewColorItem shows the group's items at its remembered item.
    void handleEvent(Event& e) override;
};

}  // namespace ks
