#include "dialogs/control_registration.h"

#include "dialogs/cluster.h"
#include "dialogs/history.h"

#include "dialogs/input_line.h"
#include "dialogs/list_box.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

void registerControlTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    static StreamRegistration inputLine = viewRegistration<InputLine>(TypeId::InputLine);
    static StreamRegistration cluster = viewRegistration<Cluster>(TypeId::Cluster);
    static StreamRegistration radioButtons = viewRegistration<RadioButtons>(TypeId::RadioButtons);
    static StreamRegistration checkBoxes = viewRegistration<CheckBoxes>(TypeId::CheckBoxes);
    static StreamRegistration listBox = viewRegistration<ListBox>(TypeId::ListBox);
    static StreamRegistration historyButton = viewRegistration<HistoryButton>(TypeId::HistoryButton);

    static StreamRegistration multiState = viewRegistration<MultiStateCheckBoxes>(TypeId::MultiStateCheckBoxes);
    registerType(inputLine);
    registerType(cluster);
    registerType(radioButtons);
    registerType(checkBoxes);
    registerType(listBox);
    registerType(historyButton);

    registerType(multiState);
}

}  // namespace ks
