// Menu records: linked lists of items, built once with the builder functions and owned
// by the menu bar that shows them. Texts carry one "~" pair around the shortcut letter.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/owned_string.h"

namespace ks {

struct Menu;

// Longest menu or status text kept.
constexpr size_t maxMenuTextLength = 31;

struct MenuItem {
    MenuItem* next = nullptr;
    OwnedString name = nullptr;  // none for a separator line
    uint16_t command = 0;        // 0: the item opens a submenu
    bool disabled = false;       // command not enabled in the command set
    uint16_t keyCode = 0;        // hot key, 0 for none
    uint16_t helpContext = 0;
    union {
        OwnedString param;  // command item: the key hint shown at the right (may be none)
        Menu* subMenu;      // submenu item
    };
    MenuItem() : param(nullptr) {}
};

struct Menu {
    MenuItem* items = nullptr;
    MenuItem* defaultItem = nullptr;  // current when the menu opens
};

// A command item. An empty name or command 0 builds nothing and returns next.
// `disabled` follows the command set at this moment.
MenuItem* newItem(std::string_view name, std::string_view param, uint16_t keyCode, uint16_t command,
                  uint16_t helpContext, MenuItem* next);
// A separator line.
MenuItem* newLine(MenuItem* next);
// A submenu item; an empty name or no menu builds nothing and returns next.
MenuItem* newSubMenu(std::string_view name, uint16_t helpContext, Menu* menu, MenuItem* next);
// A menu over a chain of items; the first item is its default.
Menu* newMenu(MenuItem* items);
// Frees the menu, every item, its texts and, recursively, its submenus. Accepts none.
void disposeMenu(Menu* menu);

// Appends the chain `tail` after the last item of `head` and returns the whole chain
// (tail when head is none).
MenuItem* appendItems(MenuItem* head, MenuItem* tail);

// The menu records in their stream form: for each item a byte 0xFF, the name as a stream
// string, command (2), disabled (1), keyCode (2), helpContext (2) and, for a named item,
// the param (command item) or the submenu written the same way; a byte 0 ends each list.
class Stream;
void storeMenu(Stream& s, const Menu* menu);
// Rebuilds a menu written by storeMenu; each menu's default is its first item. None
// for an empty list.
Menu* loadMenu(Stream& s);

}  // namespace ks
