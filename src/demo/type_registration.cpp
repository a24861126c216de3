/*
 * Calls each layer's registration function in a fixed order, from the foundation's collections to
 * the editors, so that reading the desktop file can construct any window the program makes.
 */
#include "demo/type_registration.h"

#include "app/registration.h"
#include "demo/accessories_registration.h"
#include "dialogs/control_registration.h"
#include "dialogs/registration.h"
#include "editor/registration.h"
#include "foundation/type_ids.h"
#include "help/help_file.h"
#include "views/registration.h"

namespace ks {

void registerAllStreamTypes() {
    // Each layer registers its table once; asking again does nothing.
    registerFoundationTypes();
    registerViewTypes();
    registerMenuTypes();
    registerDialogTypes();
    registerControlTypes();
    registerAppTypes();
    registerHelpTypes();
    registerAccessoryTypes();
    registerEditorTypes();
}

}  // namespace ks
