/*
 * Puts graphic cells into a view, each one CellFlag::Graphic plus the bitmap cell's index counted
 * row by row. It also asks the screen to repaint such cells when only the bitmap changed.
 */
#include "views/bitmap_cells.h"

#include <algorithm>

#include "driver/globals.h"
#include "driver/screen.h"
#include "views/view.h"

namespace ks {

void writeBitmapCells(View& view, int col, int row) {
    const int w = std::min<int>(std::min<int>(bitmapWidth - col, view.size.x), maxViewWidth);
    const int h = std::min<int>(bitmapHeight - row, view.size.y);
    if (w <= 0 || h <= 0 || col < 0 || row < 0) return;
    DrawBuffer b;
    for (int k = 0; k < h; ++k) {
        // Example: in a bitmap 40 cells wide, reading from row 2, column 3 makes the view's first
        // cell Graphic + 83.
        for (int j = 0; j < w; ++j) b[j] = static_cast<Cell>(CellFlag::Graphic + (row + k) * bitmapWidth + col + j);
        view.writeLine(0, k, w, 1, b.data());
    }
}

void refreshBitmapCells(const View& view) {
    const Point a = view.toGlobal(Point(0, 0));
    refreshBitmapArea(Rect(a, a + view.size));
}

}  // namespace ks
