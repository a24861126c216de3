/*
 * Builds the Colors dialog and keeps its palette copy pal in step with the lists. Focusing a group
 * broadcasts NewColorItem: the dialog records the group's position and the item list switches to
 * that group's items. Focusing an item broadcasts SaveColorIndex, which the group list stores, and
 * NewColorIndex, which points the sample at that entry of pal. setData loads a palette and
 * restores the remembered positions from the shared colorIndexes record; getData writes the
 * positions back and copies out all 256 bytes.
 */
#include "stddlg/color_dialog.h"

#include <cstring>

#include "dialogs/button.h"
#include "dialogs/label.h"
#include "stddlg/color_items.h"
#include "stddlg/color_lists.h"
#include "stddlg/color_selector.h"
#include "stddlg/commands.h"
#include "stddlg/globals.h"
#include "views/scroll_bar.h"

namespace ks {

ColorDialog::ColorDialog(const uint8_t* palette, ColorGroup* aGroups) : Dialog(Rect(0, 0, 61, 18), "Colors") {
    options |= Option::Centered;
    // This copies the length byte plus that many entries, at most 256 bytes, which fits pal; with
    // no palette, pal stays all zero and its length is 0.
    if (palette != nullptr) std::memcpy(pal, palette, static_cast<size_t>(palette[0]) + 1);

    auto* bar = new ScrollBar(Rect(18, 3, 19, 14));
    insert(bar);
    groups = new ColorGroupList(Rect(3, 3, 18, 14), bar, aGroups);
    insert(groups);
    insert(new Label(Rect(2, 2, 8, 3), "~G~roup", groups));

    bar = new ScrollBar(Rect(41, 3, 42, 14));
    insert(bar);
    // The item list starts on the first group's items.
    itemList = new ColorItemList(Rect(21, 3, 41, 14), bar, aGroups != nullptr ? aGroups->items : nullptr);
    insert(itemList);
    insert(new Label(Rect(20, 2, 25, 3), "~I~tem", itemList));

    forSel = new ColorSelector(Rect(45, 3, 57, 7), ColorSelectorKind::Foreground);
    insert(forSel);
    forLabel = new Label(Rect(45, 2, 57, 3), "~F~oreground", forSel);
    insert(forLabel);
    bakSel = new ColorSelector(Rect(45, 9, 57, 11), ColorSelectorKind::Background);
    insert(bakSel);
    bakLabel = new Label(Rect(45, 8, 57, 9), "~B~ackground", bakSel);
    insert(bakLabel);

    display = new ColorDisplay(Rect(44, 12, 58, 14), "Text ");
    insert(display);
    // The sample gets a pointer into pal itself, here the first item's entry.
    if (aGroups != nullptr && aGroups->items != nullptr) display->setColor(&pal[aGroups->items->index]);

    insert(new Button(Rect(36, 15, 46, 17), "O~K~", Command::OK, ButtonFlag::Default));
    insert(new Button(Rect(48, 15, 58, 17), "Cancel", Command::Cancel, ButtonFlag::Normal));
    selectNext(false);
}

uint16_t ColorDialog::dataSize() { return sizeof pal; }

void ColorDialog::getData(void* rec) {
    // The positions go to the shared record before the palette is copied out.
    getIndexes(colorIndexes);
    std::memcpy(rec, pal, sizeof pal);
}

void ColorDialog::setData(const void* rec) {
    const auto* r = static_cast<const uint8_t*>(rec);
    // Zeroing first leaves every entry past the new length at 0.
    std::memset(pal, 0, sizeof pal);
    std::memcpy(pal, r, static_cast<size_t>(r[0]) + 1);
    setIndexes(colorIndexes);
    // focusItem broadcasts NewColorItem, so the item list moves to the remembered group and its
    // remembered item.
    groups->focusItem(groupIndex);
    groups->select();
}

void ColorDialog::handleEvent(Event& e) {
    // The focused group is recorded before the base handling passes the broadcast on to the item
    // list.
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::NewColorItem)
        groupIndex = static_cast<uint8_t>(groups->focused);
    Dialog::handleEvent(e);
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::NewColorIndex)
        display->setColor(&pal[e.message.infoWord() & 0xFF]);
}

void ColorDialog::getIndexes(ColorIndexes*& indexes) {
    const int n = groups->getNumGroups();
    // A record sized for another number of groups, such as one loaded from a desktop file, is
    // freed and made afresh.
    if (indexes != nullptr && indexes->colorSize != n) {
        freeColorIndexes(indexes);
        indexes = nullptr;
    }
    if (indexes == nullptr) indexes = newColorIndexes(static_cast<uint8_t>(n));
    indexes->groupIndex = groupIndex;
    for (int i = 0; i < n; ++i) indexes->colorIndex[i] = groups->getGroupIndex(i);
}

void ColorDialog::setIndexes(ColorIndexes*& indexes) {
    const int n = groups->getNumGroups();
    if (indexes != nullptr && indexes->colorSize != n) {
        freeColorIndexes(indexes);
        indexes = nullptr;
    }
    if (indexes == nullptr) indexes = newColorIndexes(static_cast<uint8_t>(n));
    for (int i = 0; i < n; ++i) groups->setGroupIndex(i, indexes->colorIndex[i]);
    // An out-of-range group is clamped to 0: a record saying 7 with 6 groups gives 0, as does any
    // value when there are no groups.
    groupIndex = n > 0 && indexes->groupIndex < n ? indexes->groupIndex : 0;
}

ColorDialog* makeColorDialog() {
    // Nested builders put each group in front of the next, so the order is Desktop first and
    // Calendar last; Calendar has the window palette 1 items followed by "Current day" at palette
    // index 22.
    ColorGroup* g = colorGroup(
        "Desktop", desktopColorItems(),
        colorGroup("Menus", menuColorItems(),
                   colorGroup("Dialogs/Calc", dialogColorItems(2),
                              colorGroup("Editor/Puzzle", windowColorItems(0),
                                         colorGroup("Ascii table", windowColorItems(2),
                                                    colorGroup("Calendar",
                                                               windowColorItems(1, colorItem("Current day", 22))))))));
    auto* d = new ColorDialog(nullptr, g);
    d->helpContext = 34;
    return d;
}

}  // namespace ks
