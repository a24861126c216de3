// The colour dialog's data: items (one palette entry each, with a name), groups of
// items, the standard item lists, and ColorIndexes, the positions the dialog remembers
// between runs (the last group, and the last item of every group).
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/owned_string.h"

namespace ks {

class Stream;

struct ColorItem {
    OwnedString name = nullptr;
    uint8_t index = 0;  // 1-based position in the application palette
    ColorItem* next = nullptr;
};

struct ColorGroup {
    OwnedString name = nullptr;
    uint8_t index = 0;  // the item of the group focused last
    ColorItem* items = nullptr;
    ColorGroup* next = nullptr;
};

// Builders: a new record on the ordinary heap in front of next.
ColorItem* colorItem(std::string_view name, uint8_t index, ColorItem* next = nullptr);
ColorGroup* colorGroup(std::string_view name, ColorItem* items, ColorGroup* next = nullptr);
// Frees a chain of groups with their items and names; accepts none.
void freeColorGroups(ColorGroup* first);
int countItems(const ColorItem* first);

// The standard lists; each returns its items chained in front of next.
ColorItem* desktopColorItems(ColorItem* next = nullptr);
ColorItem* menuColorItems(ColorItem* next = nullptr);
// For DialogPalette Blue (0), Cyan (1) or Gray (2).
ColorItem* dialogColorItems(uint16_t dialogPalette, ColorItem* next = nullptr);
// For the blue (0), cyan (1) and gray (2) window palettes.
ColorItem* windowColorItems(uint16_t windowPalette, ColorItem* next = nullptr);

// The remembered positions: colorSize + 2 bytes are allocated.
struct ColorIndexes {
    uint8_t groupIndex;
    uint8_t colorSize;        // number of groups
    uint8_t colorIndex[256];  // the remembered item of each group (colorSize of them)
};

// A zero-filled record for n groups.
ColorIndexes* newColorIndexes(uint8_t n);
void freeColorIndexes(ColorIndexes* p);

// The desktop file's form of the shared record: one byte n (colorSize + 2, 0 when
// there is none), then the n bytes. Loading a non-zero n replaces the shared record.
void storeColorIndexes(Stream& s);
void loadColorIndexes(Stream& s);

}  // namespace ks
