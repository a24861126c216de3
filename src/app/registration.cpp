#include "app/registration.h"

#include "app/background.h"
#include "app/desktop.h"
#include "app/menu_view.h"
#include "app/status_line.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

void registerAppTypes() {
    static StreamRegistration background = viewRegistration<Background>(TypeId::Background);
    static StreamRegistration desktopType = viewRegistration<Desktop>(TypeId::Desktop);
    registerType(background);
    registerType(desktopType);
}

void registerMenuTypes() {
    static StreamRegistration bar = viewRegistration<MenuBar>(TypeId::MenuBar);
    static StreamRegistration box = viewRegistration<MenuBox>(TypeId::MenuBox);
    static StreamRegistration status = viewRegistration<StatusLine>(TypeId::StatusLine);
    static StreamRegistration popup = viewRegistration<MenuPopup>(TypeId::MenuPopup);
    registerType(bar);
    registerType(box);
    registerType(status);
    registerType(popup);
}

}  // namespace ks
