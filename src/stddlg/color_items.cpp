/*
 * Builds and frees the colour dialog's singly linked items and groups with getMem and freeMem, and
 * supplies the standard item lists with their palette indexes. Each builder puts a new record in
 * front of the chain it is given, so nested calls read in display order. The file also allocates,
 * stores and loads the ColorIndexes record in its desktop-file form.
 */
#include "stddlg/color_items.h"

#include <cstring>

#include "foundation/memory.h"
#include "foundation/stream.h"
#include "stddlg/globals.h"

namespace ks {

ColorItem* colorItem(std::string_view name, uint8_t index, ColorItem* next) {
    auto* p = static_cast<ColorItem*>(getMem(sizeof(ColorItem)));
    p->name = makeString(name);
    p->index = index;
    p->next = next;
    return p;
}

ColorGroup* colorGroup(std::string_view name, ColorItem* items, ColorGroup* next) {
    auto* p = static_cast<ColorGroup*>(getMem(sizeof(ColorGroup)));
    p->name = makeString(name);
    // Index 0 makes the first item of the group the one focused until a position is saved.
    p->index = 0;
    p->items = items;
    p->next = next;
    return p;
}

void freeColorGroups(ColorGroup* g) {
    while (g != nullptr) {
        ColorGroup* nextGroup = g->next;
        // Items are freed together with their group, so an item chain must belong to exactly one
        // group.
        for (ColorItem* i = g->items; i != nullptr;) {
            ColorItem* nextItem = i->next;
            freeString(i->name);
            freeMem(i);
            i = nextItem;
        }
        freeString(g->name);
        freeMem(g);
        g = nextGroup;
    }
}

int countItems(const ColorItem* p) {
    int n = 0;
    for (; p != nullptr; p = p->next) ++n;
    return n;
}

namespace {

// Walking the pairs backwards leaves the first pair at the front; offset is added to every index,
// so windowColorItems(1) gives "Frame passive" index 16 and "Normal text" index 21.
ColorItem* chain(std::initializer_list<std::pair<const char*, int>> items, int offset, ColorItem* next) {
    ColorItem* first = next;
    for (auto it = std::rbegin(items); it != std::rend(items); ++it)
        first = colorItem(it->first, static_cast<uint8_t>(offset + it->second), first);
    return first;
}

}  // namespace

ColorItem* desktopColorItems(ColorItem* next) { return chain({{"Color", 1}}, 0, next); }

ColorItem* menuColorItems(ColorItem* next) {
    return chain({{"Normal", 2},
                  {"Disabled", 3},
                  {"Shortcut", 4},
                  {"Selected", 5},
                  {"Selected disabled", 6},
                  {"Shortcut selected", 7}},
                 0, next);
}

ColorItem* dialogColorItems(uint16_t dialogPalette, ColorItem* next) {
    static constexpr int offsets[] = {64, 96, 32};
    // A palette number above 2 is treated as gray (offset 32); palette 0 gives offset 64, so
    // "Frame/background" is index 65.
    const int o = offsets[dialogPalette < 3 ? dialogPalette : 2];
    return chain({{"Frame/background", 1},  {"Frame icons", 2},     {"Scroll bar page", 3},   {"Scroll bar icons", 4},
                  {"Static text", 5},       {"Label normal", 6},    {"Label selected", 7},    {"Label shortcut", 8},
                  {"Button normal", 9},     {"Button default", 10}, {"Button selected", 11},  {"Button disabled", 12},
                  {"Button shortcut", 13},  {"Button shadow", 14},  {"Cluster normal", 15},   {"Cluster selected", 16},
                  {"Cluster shortcut", 17}, {"Input normal", 18},   {"Input selected", 19},   {"Input arrow", 20},
                  {"History button", 21},   {"History sides", 22},  {"History bar page", 23}, {"History bar icons", 24},
                  {"List normal", 25},      {"List focused", 26},   {"List selected", 27},    {"List divider", 28},
                  {"Information pane", 29}},
                 o, next);
}

ColorItem* windowColorItems(uint16_t windowPalette, ColorItem* next) {
    static constexpr int offsets[] = {8, 16, 24};
    // A palette number above 2 is treated as blue (offset 8).
    const int o = offsets[windowPalette < 3 ? windowPalette : 0];
    return chain({{"Frame passive", 0},
                  {"Frame active", 1},
                  {"Frame icons", 2},
                  {"Scroll bar page", 3},
                  {"Scroll bar icons", 4},
                  {"Normal text", 5}},
                 o, next);
}

ColorIndexes* newColorIndexes(uint8_t n) {
    // Only n + 2 bytes are allocated, so only the first n entries of colorIndex exist.
    auto* p = static_cast<ColorIndexes*>(getMem(static_cast<size_t>(n) + 2));
    std::memset(p, 0, static_cast<size_t>(n) + 2);
    p->colorSize = n;
    return p;
}

void freeColorIndexes(ColorIndexes* p) { freeMem(p); }

void storeColorIndexes(Stream& s) {
    if (colorIndexes == nullptr) {
        s.writeUInt8(0);
        return;
    }
    const int n = colorIndexes->colorSize + 2;
    // The length must fit in one byte, so it is capped at 255, and for colorSize above 253 the
    // last entries are not written.
    s.writeUInt8(static_cast<uint8_t>(n > 255 ? 255 : n));
    s.write(colorIndexes, static_cast<size_t>(n > 255 ? 255 : n));
}

void loadColorIndexes(Stream& s) {
    const uint8_t n = s.readUInt8();
    // A length of 0 means nothing was stored, and the existing shared record is kept.
    if (n == 0) return;
    uint8_t bytes[256] = {};
    s.read(bytes, n);
    // A failed read, or a record shorter than its two header bytes, leaves the shared record
    // untouched.
    if (!s.ok() || n < 2) return;
    // The record's own count must agree with its length; a shorter one is trusted only
    // as far as it goes.
    const uint8_t groups = static_cast<uint8_t>(n - 2 < bytes[1] ? n - 2 : bytes[1]);
    // For example, n = 8 leaves room for 6 entries, so a count byte of 6 or 9 gives 6 groups and a
    // count byte of 4 gives 4.
    freeColorIndexes(colorIndexes);
    colorIndexes = newColorIndexes(groups);
    // The group index is taken as stored; setIndexes clamps it when it is used.
    colorIndexes->groupIndex = bytes[0];
    std::memcpy(colorIndexes->colorIndex, bytes + 2, groups);
}

}  // namespace ks
