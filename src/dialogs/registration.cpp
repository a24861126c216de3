#include "dialogs/registration.h"

#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/formatted_text.h"
#include "dialogs/label.h"
#include "dialogs/static_text.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

void registerDialogTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    static StreamRegistration dialog = viewRegistration<Dialog>(TypeId::Dialog);
    static StreamRegistration button = viewRegistration<Button>(TypeId::Button);
    static StreamRegistration staticText = viewRegistration<StaticText>(TypeId::StaticText);
    static StreamRegistration label = viewRegistration<Label>(TypeId::Label);
    static StreamRegistration formattedText = viewRegistration<FormattedText>(TypeId::FormattedText);
    registerType(dialog);
    registerType(button);
    registerType(staticText);
    registerType(label);
    registerType(formattedText);
}

}  // namespace ks
