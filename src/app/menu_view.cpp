/*
 * Shows menus and runs them modally. A MenuView in the view tree waits in handleEvent for a mouse
 * press, an Alt shortcut, a hot key or the Menu command. select pushes that event back and runs
 * the view with owner->runModal. execute reads events, turns each into an Action, and opens
 * submenu boxes, each run modally in turn with parentMenu pointing back at its opener. A chosen
 * command is passed back up and posted as a command event. MenuBar lays items out in one row,
 * MenuBox in a framed column, and MenuPopup is a parentless box that also looks up keys by
 * ctrlKeyChar.
 */
#include "app/menu_view.h"

#include <algorithm>

#include "driver/draw_buffer.h"
#include "driver/key_map.h"
#include "driver/screen.h"
#include "foundation/stream.h"
#include "views/group.h"

namespace ks {

namespace {

// Menu views map their six colours to the application's entries 2-7.
const uint8_t menuPalette[] = {6, 2, 3, 4, 5, 6, 7};

// The four colour pairs itemColor chooses from; getColor maps them through the palette chain.
constexpr uint16_t NormalPair = 0x0301;
constexpr uint16_t SelectedPair = 0x0604;
constexpr uint16_t DisabledPair = 0x0202;
constexpr uint16_t SelectedDisabledPair = 0x0505;

// Folds only a-z, so shortcut letters match in either case.
uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

}  // namespace

// ---- MenuView ----

MenuView::MenuView(const Rect& bounds) : View(bounds) { eventMask |= EventKind::BroadcastEvent; }

// parentMenu links a submenu box to the view that opened it. topMenu, activeHelpContext and the
// mouse tests walk this chain.
MenuView::MenuView(const Rect& bounds, Menu* aMenu, MenuView* aParent) : MenuView(bounds) {
    menu = aMenu;
    parentMenu = aParent;
}

// A menu read from a stream belongs to this view and is freed by the destructor. One passed to the
// other constructors stays with its owner.
MenuView::MenuView(Stream& s) : View(s) {
    menu = loadMenu(s);
    ownsMenu = true;
}

MenuView::~MenuView() {
    if (ownsMenu) disposeMenu(menu);
    menu = nullptr;
}

void MenuView::store(Stream& s) const {
    View::store(s);
    storeMenu(s, menu);
}

Palette MenuView::getPalette() const { return menuPalette; }

// Chooses one of four pairs by the item's disabled flag and whether it is highlighted.
uint16_t MenuView::itemColor(const MenuItem* item, bool selected) const {
    uint16_t pair;
    if (item->disabled)
        pair = selected ? SelectedDisabledPair : DisabledPair;
    else
        pair = selected ? SelectedPair : NormalPair;
    return getColor(pair);
}

// MenuBar and MenuBox replace this with their own layouts.
Rect MenuView::getItemRect(MenuItem*) { return Rect(0, 0, 0, 0); }

// openSubMenu calls this on topMenu(), so an override on the top menu decides the class of the
// boxes at every level.
MenuView* MenuView::newSubView(const Rect& bounds, Menu* aMenu, MenuView* aParent) {
    return new MenuBox(bounds, aMenu, aParent);
}

// The shortcut is the character after the first '~' in the name; for "~F~ile", both 'f' and 'F'
// match. Separators and disabled items never match.
MenuItem* MenuView::findItem(uint8_t ch) {
    if (menu == nullptr) return nullptr;
    ch = upper(ch);
    for (MenuItem* p = menu->items; p != nullptr; p = p->next) {
        if (p->name == nullptr || p->disabled) continue;
        const std::string_view name = stringView(p->name);
        const size_t t = name.find('~');
        if (t != std::string_view::npos && t + 1 < name.size() && upper(static_cast<uint8_t>(name[t + 1])) == ch)
            return p;
    }
    return nullptr;
}

namespace {

// Searches depth first through submenus. A disabled item's key is passed over, so a later enabled
// item with the same key can still match, and keyCode 0 never matches.
MenuItem* findHotKey(Menu* m, uint16_t keyCode) {
    if (m == nullptr) return nullptr;
    for (MenuItem* p = m->items; p != nullptr; p = p->next) {
        if (p->name == nullptr) continue;
        if (p->command == 0) {
            if (MenuItem* q = findHotKey(p->subMenu, keyCode)) return q;
        } else if (!p->disabled && p->keyCode != 0 && p->keyCode == keyCode) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

MenuItem* MenuView::hotKey(uint16_t keyCode) { return findHotKey(menu, keyCode); }

// Each submenu is always visited, because the recursive call stands alone before `changed` is set.
// The result tells the broadcast handler whether to repaint.
bool MenuView::updateMenu(Menu* m) {
    bool changed = false;
    if (m == nullptr) return false;
    for (MenuItem* p = m->items; p != nullptr; p = p->next) {
        if (p->name == nullptr) continue;
        if (p->command == 0) {
            if (updateMenu(p->subMenu)) changed = true;
        } else {
            const bool d = !commandEnabled(p->command);
            if (d != p->disabled) {
                p->disabled = d;
                changed = true;
            }
        }
    }
    return changed;
}

// Gives the nonzero help context of the nearest current named item, starting at this box and
// moving up. A current item without one falls back to its parent menu's current item.
uint16_t MenuView::activeHelpContext() {
    for (MenuView* v = this; v != nullptr; v = v->parentMenu)
        if (v->current != nullptr && v->current->name != nullptr && v->current->helpContext != 0)
            return v->current->helpContext;
    return 0;
}

MenuView* MenuView::topMenu() {
    MenuView* p = this;
    while (p->parentMenu != nullptr) p = p->parentMenu;
    return p;
}

// True only when the owner is a one-row bar and the mouse is over its current item, the title that
// opened this box. A press or release there does not close the box.
bool MenuView::mouseInOwner(const Event& e) {
    if (parentMenu == nullptr || parentMenu->size.y != 1 || parentMenu->current == nullptr) return false;
    const Point mouse = parentMenu->toLocal(e.mouse.where);
    return parentMenu->getItemRect(parentMenu->current).contains(mouse);
}

// Looks at the ancestors only, not this menu. mouseAction uses it to leave a box when a drag moves
// onto a menu above it.
bool MenuView::mouseInMenus(const Event& e) {
    for (MenuView* p = parentMenu; p != nullptr; p = p->parentMenu)
        if (p->containsPoint(e.mouse.where)) return true;
    return false;
}

// Leaves current null when no item is under the mouse. mouseActive is only ever set here, so it
// records that the mouse touched an item at some point during this run.
void MenuView::trackMouse(const Event& e, bool& mouseActive) {
    const Point mouse = toLocal(e.mouse.where);
    for (current = menu->items; current != nullptr; current = current->next) {
        if (getItemRect(current).contains(mouse)) {
            mouseActive = true;
            return;
        }
    }
}

// Steps forward or back, wrapping at both ends and skipping separators. The anyNamed check keeps
// the do loop from spinning on a menu made only of separators. Stepping back walks from the head,
// because items link forward only.
void MenuView::trackKey(bool findNext) {
    if (current == nullptr) return;
    bool anyNamed = false;
    for (MenuItem* p = menu->items; p != nullptr; p = p->next) anyNamed = anyNamed || p->name != nullptr;
    if (!anyNamed) return;
    do {
        if (findNext) {
            current = current->next != nullptr ? current->next : menu->items;
        } else {
            MenuItem* p = menu->items;
            if (p == current) {
                while (p->next != nullptr) p = p->next;  // wrap to the last item
            } else {
                while (p->next != current) p = p->next;
            }
            current = p;
        }
    } while (current->name == nullptr);
}

// A mouse press, release or drag while the menu runs: moves `current` to the item under
// the mouse and decides whether to choose it or to leave.
MenuView::Action MenuView::mouseAction(const Event& e, Run& run) {
    switch (e.what) {
        case EventKind::MouseDown:
            // A press outside this menu and its title ends this level. On a bar, a press inside
            // also sets autoSelect, so the title under the mouse opens at once.
            if (!(containsPoint(e.mouse.where) || mouseInOwner(e))) return Action::Return;
            trackMouse(e, run.mouseActive);
            if (size.y == 1) run.autoSelect = true;
            return Action::Nothing;
        case EventKind::MouseUp:
            trackMouse(e, run.mouseActive);
            // On release, over the opening title the box stays open on its default, and over a
            // named item that item is chosen. Over empty space inside, or after the mouse had
            // touched an item, the menu closes. Otherwise the highlight returns to the default and
            // the menu stays open.
            if (mouseInOwner(e)) {
                current = menu->defaultItem;
            } else if (current != nullptr && current->name != nullptr) {
                return Action::Select;
            } else if (run.mouseActive || containsPoint(e.mouse.where)) {
                return Action::Return;
            } else {
                current = menu->defaultItem != nullptr ? menu->defaultItem : menu->items;
            }
            return Action::Nothing;
        default:  // MouseMove
            // Moves with no button held are ignored. A drag out of this menu onto one above it
            // returns, so that the parent takes over.
            if (e.mouse.buttons == 0) return Action::Nothing;
            trackMouse(e, run.mouseActive);
            if (!(containsPoint(e.mouse.where) || mouseInOwner(e)) && mouseInMenus(e)) return Action::Return;
            return Action::Nothing;
    }
}

// The cursor keys, Enter and Esc while the menu runs; any other key goes to
// shortcutAction.
MenuView::Action MenuView::keyAction(Event& e, Run& run) {
    // The switch sees the key after ctrlToCursorKey. The bar's Down test checks the raw key code
    // instead.
    const uint16_t key = ctrlToCursorKey(e.keyDown.keyCode);
    switch (key) {
        case Key::Up:
        case Key::Down:
            // In a box, Up and Down move the highlight. On a bar, Down sets autoSelect so the
            // current title's submenu opens.
            if (size.y != 1)
                trackKey(key == Key::Down);
            else if (e.keyDown.keyCode == Key::Down)
                run.autoSelect = true;
            return Action::Nothing;
        case Key::Left:
        case Key::Right:
            // In a submenu, Left and Right return, and the key is put back after the loop so the
            // parent bar moves to its neighbour title. Only the top menu moves by itself.
            if (parentMenu != nullptr) return Action::Return;
            trackKey(key == Key::Right);
            return Action::Nothing;
        case Key::Home:
        case Key::End:
            if (size.y != 1) {
                current = menu->items;
                // End goes to the head and steps back once, which wraps to the last named item.
                if (key == Key::End) trackKey(false);
            }
            return Action::Nothing;
        case Key::Enter:
            if (size.y == 1) run.autoSelect = true;
            return Action::Select;
        case Key::Esc:
            // Esc is consumed unless the parent is a bar. Under a bar it is put back, so the bar
            // gets it too and both close; under a box only this box closes.
            if (parentMenu == nullptr || parentMenu->size.y != 1) clearEvent(e);
            return Action::Return;
        default: return shortcutAction(e, run);
    }
}

// A letter picks an item of this menu by its shortcut, an Alt+letter one of the top
// menu; a hot key anywhere in the tree gives its command at once.
MenuView::Action MenuView::shortcutAction(const Event& e, Run& run) {
    MenuView* target = this;
    // An Alt+letter searches the top menu's titles; otherwise the plain character searches this
    // menu.
    uint8_t ch = altKeyChar(e.keyDown.keyCode);
    if (ch == 0)
        ch = e.keyDown.charCode();
    else
        target = topMenu();
    MenuItem* p = target->findItem(ch);
    // With no letter match, a hot key found from the top ends this level with its command. execute
    // then returns it up the chain.
    if (p == nullptr) {
        p = topMenu()->hotKey(e.keyDown.keyCode);
        if (p == nullptr || !commandEnabled(p->command)) return Action::Nothing;
        run.result = p->command;
        return Action::Return;
    }
    // A match in this menu becomes current and is chosen. On a bar autoSelect is set as well.
    if (target == this) {
        if (size.y == 1) run.autoSelect = true;
        current = p;
        return Action::Select;
    }
    // An Alt letter for a different top title closes this box. The key is put back, so the menus
    // above act on it. The title already open leaves the box as it is.
    if (parentMenu != target || parentMenu->current != p) return Action::Return;
    return Action::Nothing;
}

MenuView::Action MenuView::eventAction(Event& e, Run& run) {
    switch (e.what) {
        case EventKind::MouseDown:
        case EventKind::MouseUp:
        case EventKind::MouseMove: return mouseAction(e, run);
        case EventKind::KeyDown: return keyAction(e, run);
        case EventKind::CommandEvent:
            // Any command other than Menu ends this level. The Menu command turns autoSelect off
            // and closes submenus, while the top menu keeps running.
            if (e.message.command != Command::Menu) return Action::Return;
            run.autoSelect = false;
            return parentMenu != nullptr ? Action::Return : Action::Nothing;
        default: return Action::Nothing;
    }
}

// Opens the submenu of the current item below it (beside it in a box) and runs it; a
// mouse press or drag that opened it goes on in the new box.
void MenuView::openSubMenu(Event& e, Run& run) {
    // A press or drag is pushed back so the new box handles it first.
    if ((e.what & (EventKind::MouseDown | EventKind::MouseMove)) != 0) putEvent(e);
    Rect r = getItemRect(current);
    r.a.x = static_cast<int16_t>(r.a.x + origin.x);
    // The box starts below the item's row in owner coordinates and may reach the owner's far
    // corner. boxBounds then shrinks it, or pulls it back when it does not fit. On a bar it starts
    // one column further left.
    r.a.y = static_cast<int16_t>(r.b.y + origin.y);
    r.b = owner->size;
    if (size.y == 1) r.a.x = static_cast<int16_t>(r.a.x - 1);
    MenuView* box = topMenu()->newSubView(r, current->subMenu, this);
    // The submenu's result becomes this run's result, and execute checks it right after. The box
    // is destroyed whatever it returned.
    run.result = owner->runModal(box);
    destroy(box);
}

uint16_t MenuView::execute() {
    if (menu == nullptr) return 0;
    Run run;
    Action action;
    Event e;

    // Opens on the item left current last time, because the end of the loop saves current as
    // defaultItem.
    current = menu->defaultItem;
    // Show the highlighted item at once, not only after the first event.
    MenuItem* itemShown = current;
    repaint();
    do {
        getEvent(e);
        action = eventAction(e, run);

        // Repaints only when the highlighted item changed.
        if (itemShown != current) {
            itemShown = current;
            repaint();
        }

        // A submenu opens on Select, or on Nothing while autoSelect is on. So once a bar is opened
        // by mouse, Down, Enter or a shortcut, moving along it opens each title's box. A command
        // item is taken only on Select.
        if ((action == Action::Select || (action == Action::Nothing && run.autoSelect)) && current != nullptr &&
            current->name != nullptr) {
            if (current->command == 0)
                openSubMenu(e, run);
            else if (action == Action::Select)
                run.result = current->command;
        }

        // A nonzero, enabled result ends the loop and consumes the event. A disabled one is
        // dropped and the menu keeps running.
        if (run.result != 0 && commandEnabled(run.result)) {
            action = Action::Return;
            clearEvent(e);
        } else {
            run.result = 0;
        }
        blinkCursor();
    } while (action != Action::Return);

    // A submenu puts its last unconsumed event back so its parent acts on it, for example
    // Left/Right, Esc or an Alt letter. The top menu does so only for a command event.
    if (e.what != EventKind::Nothing && (parentMenu != nullptr || e.what == EventKind::CommandEvent)) putEvent(e);
    // Clearing current removes the highlight in the closing repaint.
    if (current != nullptr) {
        menu->defaultItem = current;
        current = nullptr;
        repaint();
    }
    return run.result;
}

// Pushes the triggering event back so execute starts with it, then runs this menu modally. An
// enabled result is posted as a new command event for the program.
void MenuView::select(Event& e) {
    putEvent(e);
    const uint16_t c = owner->runModal(this);
    if (c != 0 && commandEnabled(c)) {
        Event ce;
        ce.what = EventKind::CommandEvent;
        ce.message.command = c;
        putEvent(ce);
    }
    clearEvent(e);
}

void MenuView::handleEvent(Event& e) {
    if (menu == nullptr) return;
    switch (e.what) {
        case EventKind::MouseDown: select(e); break;
        case EventKind::KeyDown:
            // An Alt letter that matches a title opens the menu with that key. Otherwise a hot key
            // turns this event into its command directly, without opening any menu.
            if (findItem(altKeyChar(e.keyDown.keyCode)) != nullptr) {
                select(e);
            } else if (MenuItem* p = hotKey(e.keyDown.keyCode); p != nullptr && commandEnabled(p->command)) {
                e.what = EventKind::CommandEvent;
                e.message.command = p->command;
                e.message.infoPtr = nullptr;
                putEvent(e);
                clearEvent(e);
            }
            break;
        case EventKind::CommandEvent:
            if (e.message.command == Command::Menu) select(e);
            break;
        case EventKind::BroadcastEvent:
            // Items are re-flagged, and the view is repainted only if a flag changed.
            if (e.message.command == Command::CommandSetChanged && updateMenu(menu)) repaint();
            break;
        default: break;
    }
}

// ---- MenuBar ----

MenuBar::MenuBar(const Rect& bounds, Menu* aMenu) : MenuView(bounds) {
    growMode = GrowMode::HiX;
    menu = aMenu;
    options |= Option::PreProcess;
    ownsMenu = true;
}

MenuBar::MenuBar(Stream& s) : MenuView(s) {}

// Frees the menu here and clears ownsMenu, so the MenuView destructor that runs next does not free
// it again.
MenuBar::~MenuBar() {
    disposeMenu(menu);
    menu = nullptr;
    ownsMenu = false;
}

// Each title takes its hot length plus one space on each side, starting at column 1. A title that
// would reach the right edge is not drawn, but its width is still counted, which matches
// getItemRect.
void MenuBar::draw() {
    DrawBuffer b;
    const int w = std::clamp<int>(size.x, 0, maxViewWidth);
    const uint16_t normal = getColor(NormalPair);
    fillCells(b, ' ', static_cast<uint8_t>(normal), static_cast<size_t>(w));
    if (menu != nullptr) {
        int x = 1;
        for (MenuItem* p = menu->items; p != nullptr; p = p->next) {
            if (p->name == nullptr) continue;
            const std::string_view name = stringView(p->name);
            const int l = hotTextLength(name);
            // Example: at x 1, a title of hot length 4 gets spaces at columns 1 and 6 and text in
            // columns 2-5. The next title starts at 7.
            if (x + l < size.x) {
                const uint16_t color = itemColor(p, p == current);
                std::span<Cell> row(b.data(), static_cast<size_t>(w));
                const auto at = static_cast<size_t>(x);
                fillCells(row.subspan(at), ' ', static_cast<uint8_t>(color), 1);
                putHotText(row.subspan(at + 1), name, color);
                if (x + l + 1 < w)
                    fillCells(row.subspan(at + static_cast<size_t>(l) + 1), ' ', static_cast<uint8_t>(color), 1);
            }
            x += l + 2;
        }
    }
    writeBuf(0, 0, w, 1, b.data());
}

// Accumulates title widths exactly as draw does, separators adding nothing. An item that is not
// found gets the last span.
Rect MenuBar::getItemRect(MenuItem* item) {
    Rect r(1, 0, 1, 1);
    if (menu == nullptr) return r;
    for (MenuItem* p = menu->items; p != nullptr; p = p->next) {
        r.a.x = r.b.x;
        if (p->name != nullptr) r.b.x = static_cast<int16_t>(r.b.x + hotTextLength(stringView(p->name)) + 2);
        if (p == item) return r;
    }
    return r;
}

// ---- MenuBox ----

namespace {

// The width is the widest named item's hot length plus 6, plus 3 for a submenu or the param length
// plus 2, with a minimum of 10. The height is one row per item, separators included, plus 2.
// Example: hot length 5 with a param of 6 gives width 19. The box starts at r.a when it fits
// strictly before r.b; otherwise it is pushed back from r.b.
Rect boxBounds(Rect r, const Menu* menu) {
    int w = 10, h = 2;
    if (menu != nullptr) {
        for (const MenuItem* p = menu->items; p != nullptr; p = p->next) {
            if (p->name != nullptr) {
                int l = hotTextLength(stringView(p->name)) + 6;
                if (p->command == 0)
                    l += 3;
                else if (p->param != nullptr)
                    l += static_cast<int>(stringView(p->param).size()) + 2;
                w = std::max(w, l);
            }
            ++h;
        }
    }
    if (r.a.x + w < r.b.x)
        r.b.x = static_cast<int16_t>(r.a.x + w);
    else
        r.a.x = static_cast<int16_t>(r.b.x - w);
    if (r.a.y + h < r.b.y)
        r.b.y = static_cast<int16_t>(r.a.y + h);
    else
        r.a.y = static_cast<int16_t>(r.b.y - h);
    return r;
}

// Top, bottom, item and separator rows, five characters each.
const uint8_t frameChars[20] = {0x20, 0xDA, 0xC4, 0xBF, 0x20, 0x20, 0xC0, 0xC4, 0xD9, 0x20,
                                0x20, 0xB3, 0x20, 0xB3, 0x20, 0x20, 0xC3, 0xC4, 0xB4, 0x20};

}  // namespace

// The bounds are recomputed from the menu by boxBounds before the view is built.
MenuBox::MenuBox(const Rect& bounds, Menu* aMenu, MenuView* aParent)
    : MenuView(boxBounds(bounds, aMenu), aMenu, aParent) {
    state |= StateFlag::Shadow;
    options |= Option::PreProcess;
}

MenuBox::MenuBox(Stream& s) : MenuView(s) {}

void MenuBox::draw() {
    // Every row reuses one buffer. frameLine writes a five-entry row of frameChars: two edge cells
    // at each side in the normal colour and the middle in the given colour. Text is then laid over
    // it. A row narrower than 4 is only blanks.
    const int w = std::clamp<int>(size.x, 0, maxViewWidth);
    const uint8_t normal = static_cast<uint8_t>(getColor(NormalPair));
    std::span<Cell> row;
    DrawBuffer b;
    row = std::span<Cell>(b.data(), static_cast<size_t>(w));
    auto frameLine = [&](int k, uint8_t middle) {
        if (w < 4) {
            fillCells(row, ' ', normal, static_cast<size_t>(w));
            return;
        }
        fillCells(row, frameChars[k], normal, 1);
        fillCells(row.subspan(1), frameChars[k + 1], normal, 1);
        fillCells(row.subspan(2), frameChars[k + 2], middle, static_cast<size_t>(w - 4));
        fillCells(row.subspan(static_cast<size_t>(w - 2)), frameChars[k + 3], normal, 1);
        fillCells(row.subspan(static_cast<size_t>(w - 1)), frameChars[k + 4], normal, 1);
    };
    int y = 0;
    // The row groups of frameChars start at 0 for the top, 5 for the bottom, 10 for items and 15
    // for separators.
    frameLine(0, normal);
    writeBuf(0, y++, w, 1, b.data());
    if (menu != nullptr) {
        for (MenuItem* p = menu->items; p != nullptr; p = p->next) {
            if (p->name == nullptr) {
                frameLine(15, normal);
            } else {
                const uint16_t color = itemColor(p, p == current);
                frameLine(10, static_cast<uint8_t>(color));
                // Names start at column 3. A submenu item gets a marker four cells from the right
                // edge. A param is right-aligned to end three cells before the edge and is dropped
                // when it does not fit.
                if (w > 3) putHotText(row.subspan(3), stringView(p->name), color);
                if (p->command == 0) {
                    if (w >= 4) fillCells(row.subspan(static_cast<size_t>(w - 4)), 0x10, 0, 1);
                } else if (p->param != nullptr) {
                    const std::string_view param = stringView(p->param);
                    const int at = w - 3 - static_cast<int>(param.size());
                    if (at >= 0) putText(row.subspan(static_cast<size_t>(at)), param, 0);
                }
            }
            writeBuf(0, y++, w, 1, b.data());
        }
    }
    frameLine(5, normal);
    writeBuf(0, y, w, 1, b.data());
}

// The row is 1 plus the item's position, separators counted, matching draw's row order. An item
// not in the list gets the row after the last item.
Rect MenuBox::getItemRect(MenuItem* item) {
    int y = 1;
    if (menu != nullptr) {
        for (MenuItem* p = menu->items; p != nullptr && p != item; p = p->next) ++y;
    }
    return Rect(2, static_cast<int16_t>(y), static_cast<int16_t>(size.x - 2), static_cast<int16_t>(y + 1));
}

// ---- MenuPopup ----

MenuPopup::MenuPopup(const Rect& bounds, Menu* aMenu) : MenuBox(bounds, aMenu, nullptr) {}

MenuPopup::MenuPopup(Stream& s) : MenuBox(s) {}

// A key that names an enabled command item by its ctrlKeyChar shortcut or its hot key becomes that
// command at once. Any other Alt key is swallowed. The base handler then still sees whatever is
// left.
void MenuPopup::handleEvent(Event& e) {
    if (e.what == EventKind::KeyDown && menu != nullptr) {
        MenuItem* p = findItem(ctrlKeyChar(e.keyDown.keyCode));
        if (p == nullptr) p = hotKey(e.keyDown.keyCode);
        if (p != nullptr && p->command != 0 && commandEnabled(p->command)) {
            e.what = EventKind::CommandEvent;
            e.message.command = p->command;
            e.message.infoPtr = nullptr;
            putEvent(e);
            clearEvent(e);
        } else if (altKeyChar(e.keyDown.keyCode) != 0) {
            clearEvent(e);
        }
    }
    MenuView::handleEvent(e);
}

}  // namespace ks
