/*
 * Keeps two stream registration tables, one for the background and desktop views and one for the
 * menu views and status line. Each table is handed whole to registerTypes by its own function, so
 * a program can register either group without the other.
 */
#include "app/registration.h"

#include "app/background.h"
#include "app/desktop.h"
#include "app/menu_view.h"
#include "app/status_line.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

namespace {

StreamRegistration appTypes[] = {
    viewRegistration<Background>(TypeId::Background),
    viewRegistration<Desktop>(TypeId::Desktop),
};

StreamRegistration menuTypes[] = {
    viewRegistration<MenuBar>(TypeId::MenuBar),
    viewRegistration<MenuBox>(TypeId::MenuBox),
    viewRegistration<StatusLine>(TypeId::StatusLine),
    viewRegistration<MenuPopup>(TypeId::MenuPopup),
};

}  // namespace

void registerAppTypes() { registerTypes(appTypes); }

void registerMenuTypes() { registerTypes(menuTypes); }

}  // namespace ks
