/*
 * Pairs each dialog control class with its stream type id, so that streams can construct these
 * controls when loading stored views.
 */
#include "dialogs/control_registration.h"

#include "dialogs/cluster.h"
#include "dialogs/history.h"
#include "dialogs/input_line.h"
#include "dialogs/list_box.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

namespace {

// Filled at static initialisation; registerControlTypes hands this whole array to registerTypes.
StreamRegistration controlTypes[] = {
    viewRegistration<InputLine>(TypeId::InputLine),
    viewRegistration<Cluster>(TypeId::Cluster),
    viewRegistration<RadioButtons>(TypeId::RadioButtons),
    viewRegistration<CheckBoxes>(TypeId::CheckBoxes),
    viewRegistration<ListBox>(TypeId::ListBox),
    viewRegistration<HistoryButton>(TypeId::HistoryButton),
    viewRegistration<MultiStateCheckBoxes>(TypeId::MultiStateCheckBoxes),
};

}  // namespace

void registerControlTypes() { registerTypes(controlTypes); }

}  // namespace ks
