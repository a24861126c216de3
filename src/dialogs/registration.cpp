/*
 * Lists the stream registrations of the five dialog view types and passes the whole table to
 * registerTypes in one call.
 */
#include "dialogs/registration.h"

#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/formatted_text.h"
#include "dialogs/label.h"
#include "dialogs/static_text.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

namespace {

StreamRegistration dialogTypes[] = {
    viewRegistration<Dialog>(TypeId::Dialog),
    viewRegistration<Button>(TypeId::Button),
    viewRegistration<StaticText>(TypeId::StaticText),
    viewRegistration<Label>(TypeId::Label),
    viewRegistration<FormattedText>(TypeId::FormattedText),
};

}  // namespace

void registerDialogTypes() { registerTypes(dialogTypes); }

}  // namespace ks
