/*
 * Holds the standard dialogs' state and binds their named references to it.
 */
#include "stddlg/globals.h"

#include "stddlg/color_items.h"

namespace ks {

StdDlgState stdDlgState;

void resetStdDlgState() {
    // Freed first, since the assignment below sets the pointer back to null.
    freeColorIndexes(stdDlgState.colorIndexes);
    stdDlgState = StdDlgState{};
}

ColorIndexes*& colorIndexes = stdDlgState.colorIndexes;

}  // namespace ks
