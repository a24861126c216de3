#include "demo/type_registration.h"

#include "app/registration.h"
#include "demo/accessories_registration.h"
#include "dialogs/control_registration.h"
#include "dialogs/registration.h"
#include "editor/registration.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "help/help_file.h"
#include "views/registration.h"

namespace ks {

void registerAllStreamTypes() {
    // Some layers' registrations may run only once: a second registration of an id
    // stops the program. Each layer is asked for by one of its ids.
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
    if (findRegistration(TypeId::MenuBar) == nullptr) registerMenuTypes();
    registerDialogTypes();
    registerControlTypes();
    if (findRegistration(TypeId::Background) == nullptr) registerAppTypes();
    if (findRegistration(TypeId::HelpTopic) == nullptr) registerHelpTypes();
    registerAccessoryTypes();
    if (findRegistration(TypeId::Editor) == nullptr) registerEditorTypes();
}

}  // namespace ks
