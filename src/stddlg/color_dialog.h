// ColorDialog: edits a copy of the application palette. The user picks a group of
// entries, an item of the group, and its foreground and background in two grids; a
// sample shows the attribute. The palette travels as the data record (256 bytes: a
// length byte and the entries); the last group and each group's last item are
// remembered in the shared ColorIndexes record.
#pragma once

#include <cstdint>

#include "dialogs/dialog.h"

namespace ks {

class ColorDisplay;
class ColorGroupList;
class ColorItemList;
class ColorSelector;
class Label;
struct ColorGroup;
struct ColorIndexes;

class ColorDialog : public Dialog {
public:
    uint8_t groupIndex = 0;
    ColorDisplay* display = nullptr;
    ColorGroupList* groups = nullptr;
    Label* forLabel = nullptr;
    ColorSelector* forSel = nullptr;
    Label* bakLabel = nullptr;
    ColorSelector* bakSel = nullptr;
    uint8_t pal[256] = {};  // the palette being edited: length byte and entries
    ColorItemList* itemList = nullptr;

    // The dialog takes the groups. palette may be none (an empty palette).
    ColorDialog(const uint8_t* palette, ColorGroup* aGroups);

    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(const void* rec) override;
    void handleEvent(Event& e) override;

    // Saves the groups' remembered items and the group into the shared record.
    void getIndexes(ColorIndexes*& indexes);
    // Restores them (a record for another number of groups starts afresh).
    void setIndexes(ColorIndexes*& indexes);
};

// The demonstration's colour dialog: groups Desktop, Menus, Dialogs/Calc,
// Editor/Puzzle, Ascii table and Calendar, an empty palette and help context 34. Run it
// with runDialog and the application's palette string (256 bytes) as data.
ColorDialog* makeColorDialog();

}  // namespace ks
