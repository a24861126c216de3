/*
 * Builds, frees and streams menu record trees. Records come from getMem through placement new and
 * go back through an explicit destructor call and freeMem, so records made here are released only
 * by disposeMenu. Texts are cut to maxMenuTextLength. Every walker reads the MenuItem union by one
 * rule: a named item with command 0 holds subMenu, any other named item holds param, and a
 * nameless item is a separator.
 */
#include "app/menu.h"

#include <new>

#include "foundation/memory.h"
#include "foundation/stream.h"
#include "views/view.h"

namespace ks {

namespace {

// Menu records live on the ordinary heap like every framework object.
template <class T>
T* allocRecord() {
    return new (getMem(sizeof(T))) T();
}
template <class T>
void freeRecord(T* p) {
    if (p == nullptr) return;
    p->~T();
    freeMem(p);
}

OwnedString menuText(std::string_view s) { return makeString(s.substr(0, maxMenuTextLength)); }

}  // namespace

MenuItem* newItem(std::string_view name, std::string_view param, uint16_t keyCode, uint16_t command,
                  uint16_t helpContext, MenuItem* next) {
    // Returning next unchanged lets nested builder calls skip an item without breaking the chain.
    if (name.empty() || command == 0) return next;
    MenuItem* p = allocRecord<MenuItem>();
    p->next = next;
    p->name = menuText(name);
    p->command = command;
    // The flag reflects the command set at build time. MenuView::updateMenu refreshes it when the
    // command set changes.
    p->disabled = !View::commandEnabled(command);
    p->keyCode = keyCode;
    p->helpContext = helpContext;
    p->param = menuText(param);
    return p;
}

// A separator is just an item with no name. Walkers skip it by that test, and its param stays
// null.
MenuItem* newLine(MenuItem* next) {
    MenuItem* p = allocRecord<MenuItem>();
    p->next = next;
    return p;
}

MenuItem* newSubMenu(std::string_view name, uint16_t helpContext, Menu* menu, MenuItem* next) {
    if (name.empty() || menu == nullptr) return next;
    MenuItem* p = allocRecord<MenuItem>();
    p->next = next;
    p->name = menuText(name);
    p->helpContext = helpContext;
    p->subMenu = menu;
    return p;
}

Menu* newMenu(MenuItem* items) {
    Menu* m = allocRecord<Menu>();
    m->items = items;
    m->defaultItem = items;
    return m;
}

void disposeMenu(Menu* menu) {
    if (menu == nullptr) return;
    MenuItem* p = menu->items;
    while (p != nullptr) {
        MenuItem* next = p->next;
        // Only named items use the union, so a separator's null param is never touched. For a
        // named item, command 0 selects the subMenu reading.
        if (p->name != nullptr) {
            if (p->command == 0)
                disposeMenu(p->subMenu);
            else
                freeString(p->param);
        }
        freeString(p->name);
        freeRecord(p);
        p = next;
    }
    freeRecord(menu);
}

MenuItem* appendItems(MenuItem* head, MenuItem* tail) {
    if (head == nullptr) return tail;
    MenuItem* p = head;
    while (p->next != nullptr) p = p->next;
    p->next = tail;
    return head;
}

void storeMenu(Stream& s, const Menu* menu) {
    for (const MenuItem* p = menu != nullptr ? menu->items : nullptr; p != nullptr; p = p->next) {
        // 0xFF marks another item, and the trailing 0 lets loadMenuAt stop at the end of each
        // list, nested lists included.
        s.writeUInt8(0xFF);
        s.writeStr(p->name);
        s.writeUInt16(p->command);
        s.writeBool(p->disabled);
        s.writeUInt16(p->keyCode);
        s.writeUInt16(p->helpContext);
        if (p->name != nullptr) {
            if (p->command == 0)
                storeMenu(s, p->subMenu);
            else
                s.writeStr(p->param);
        }
    }
    s.writeUInt8(0);
}

namespace {

// Nesting deeper than this is taken for a damaged stream.
constexpr int maxMenuDepth = 16;

Menu* loadMenuAt(Stream& s, int depth) {
    MenuItem* first = nullptr;
    MenuItem** link = &first;
    // Reads items until a byte other than 0xFF or a stream failure. link always addresses the next
    // pointer to fill, so items keep their written order.
    while (s.ok() && s.readUInt8() == 0xFF) {
        MenuItem* p = allocRecord<MenuItem>();
        p->name = s.readStr();
        p->command = s.readUInt16();
        p->disabled = s.readBool();
        p->keyCode = s.readUInt16();
        p->helpContext = s.readUInt16();
        if (p->name != nullptr) {
            if (p->command == 0) {
                // Past maxMenuDepth the stream is marked failed instead of recursing deeper. A
                // failed read is replaced by an empty Menu, so a submenu item never holds a null
                // subMenu.
                if (depth >= maxMenuDepth) s.error(StreamStatus::ReadError, 0);
                p->subMenu = s.ok() ? loadMenuAt(s, depth + 1) : nullptr;
                if (p->subMenu == nullptr) p->subMenu = newMenu(nullptr);
            } else {
                p->param = s.readStr();
            }
        }
        *link = p;
        link = &p->next;
    }
    // Always returns a Menu; an empty list gives one with no items and no default.
    return newMenu(first);
}

}  // namespace

Menu* loadMenu(Stream& s) { return loadMenuAt(s, 0); }

}  // namespace ks
