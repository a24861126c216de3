// Graphic cells in views: showing part of the off-screen bitmap in a view, and
// repainting a view's graphic cells after the bitmap changed (their cell values stay
// the same, so the screen update would not notice).
#pragma once

namespace ks {

class View;

// Writes the bitmap's cells from column col, row row into the view, one view row at
// a time from its top-left corner, as far as both the bitmap and the view reach.
void writeBitmapCells(View& view, int col, int row);
// Repaints the graphic cells inside the view's area of the screen.
void refreshBitmapCells(const View& view);

}  // namespace ks
