// Menu views: the one-row MenuBar, the framed drop-down MenuBox a bar or box opens for a
// submenu, and the free-standing MenuPopup. Run modally (execute) a menu view tracks the
// mouse and the keyboard across the chain of open menus and returns the chosen command
// or 0; outside a modal run it watches keys for its shortcut letters and hot keys and
// greys the items whose commands are disabled.
#pragma once

#include <cstdint>

#include "app/menu.h"
#include "views/view.h"

namespace ks {

class MenuView : public View {
public:
    MenuView* parentMenu = nullptr;
    Menu* menu = nullptr;
    MenuItem* current = nullptr;

    explicit MenuView(const Rect& bounds);
    MenuView(const Rect& bounds, Menu* aMenu, MenuView* aParent);
    // The view record, then the menu tree.
    explicit MenuView(Stream& s);
    // A menu read from a stream belongs to its view and goes with it.
    ~MenuView() override;

    uint16_t execute() override;
    uint16_t activeHelpContext() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // ---- new slots ----

    // The item's rectangle in the view's own coordinates.
    virtual Rect getItemRect(MenuItem* item);
    // The view for a submenu: a MenuBox on those arguments.
    virtual MenuView* newSubView(const Rect& bounds, Menu* aMenu, MenuView* aParent);

    // The first named, enabled item of `menu` whose shortcut letter is ch (either case).
    MenuItem* findItem(uint8_t ch);
    // Depth-first search of the menu and its submenus for a named, enabled command item
    // with this hot key.
    MenuItem* hotKey(uint16_t keyCode);
    // Sets every command item's `disabled` from the command set (recursively); whether
    // anything changed.
    static bool updateMenu(Menu* m);

    void store(Stream& s) const;

protected:
    // The colour pairs: low byte text, high byte shortcut letter.
    uint16_t itemColor(const MenuItem* item, bool selected) const;

    // Set when the view disposes of its menu itself.
    bool ownsMenu = false;

private:
    // What an event asks of a running menu: nothing yet, choose the current item, or
    // leave the menu.
    enum class Action { Nothing, Select, Return };
    // What execute carries from one event to the next.
    struct Run {
        bool autoSelect = false;   // open or choose the current item without being asked
        bool mouseActive = false;  // the mouse has been over an item
        uint16_t result = 0;       // the command chosen
    };
    Action eventAction(Event& e, Run& run);
    Action mouseAction(const Event& e, Run& run);
    Action keyAction(Event& e, Run& run);
    Action shortcutAction(const Event& e, Run& run);
    void openSubMenu(Event& e, Run& run);

    void select(Event& e);
    bool mouseInOwner(const Event& e);
    bool mouseInMenus(const Event& e);
    void trackMouse(const Event& e, bool& mouseActive);
    void trackKey(bool findNext);
    MenuView* topMenu();
};

class MenuBar : public MenuView {
public:
    MenuBar(const Rect& bounds, Menu* aMenu);
    explicit MenuBar(Stream& s);
    // Disposes the whole menu tree.
    ~MenuBar() override;

    void draw() override;
    Rect getItemRect(MenuItem* item) override;
};

class MenuBox : public MenuView {
public:
    // Sized to the menu inside `bounds`: opens below and right of bounds.a unless it
    // would cross bounds.b, then moves left and up. Does not own the menu.
    MenuBox(const Rect& bounds, Menu* aMenu, MenuView* aParent);
    explicit MenuBox(Stream& s);

    void draw() override;
    Rect getItemRect(MenuItem* item) override;
};

// A menu box that stands alone: Ctrl+letter picks an item by its shortcut letter, and
// other Alt keys are swallowed. Its creator owns the menu.
class MenuPopup : public MenuBox {
public:
    MenuPopup(const Rect& bounds, Menu* aMenu);
    explicit MenuPopup(Stream& s);

    void handleEvent(Event& e) override;
};

}  // namespace ks
