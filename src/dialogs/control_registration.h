// Stream registration of the dialog controls built here: InputLine (11), Cluster (13),
// RadioButtons (14), CheckBoxes (15), ListBox (16), HistoryButton (19) and
// MultiStateCheckBoxes (27).
#pragma once

namespace ks {

// Registers the types above; called once at start-up after the view types. A second
// call does nothing.
void registerControlTypes();

}  // namespace ks
