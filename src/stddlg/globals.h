// The standard dialogs' named globals: references into the one StdDlgState.
#pragma once

namespace ks {

struct ColorIndexes;

// The colour dialog's remembered positions, shared by every run of the dialog and saved
// in the desktop file; none until the dialog first needs it.
extern ColorIndexes*& colorIndexes;

// ---- the state behind the globals ----

struct StdDlgState {
    ColorIndexes* colorIndexes = nullptr;
};
extern StdDlgState stdDlgState;

// Gives the colour dialog's positions back and puts the standard dialogs' globals back
// to their start-up values.
void resetStdDlgState();

}  // namespace ks
