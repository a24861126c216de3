// The standard dialogs' named globals.
#pragma once

namespace ks {

struct ColorIndexes;

// The colour dialog's remembered positions, shared by every run of the dialog and saved
// in the desktop file; none until the dialog first needs it.
extern ColorIndexes* colorIndexes;

}  // namespace ks
