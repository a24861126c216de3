/*
 * Animates boxes drawn in the shared mono bitmap, one band of cell rows per view. Each LinesWindow
 * clears the bitmap and pushes its new LinesView onto the linesViews list, the view's constructor
 * claims the next band, and its destructor unlinks it. linesIdle walks the list and calls animate,
 * which erases, moves and redraws each box in bitmap pixels and then repaints the view's cells. A
 * view's four boxes share one set of steps, so a bounce by any of them turns that direction round
 * for all four.
 */
#include "gfxdemo/lines_window.h"

#include <cstring>

#include "driver/globals.h"
#include "foundation/memory.h"
#include "foundation/random.h"
#include "gfxdemo/globals.h"
#include "gfxdemo/mono_bitmap.h"
#include "platform/host.h"
#include "views/bitmap_cells.h"

namespace ks {

namespace {

constexpr int16_t BandWidth = 256;   // pixels
constexpr int16_t BandHeight = 160;  // pixel rows the boxes use
constexpr uint16_t PauseIdleCalls = 500;
constexpr uint16_t BandRows = 10;    // cell rows of a view's band
constexpr uint16_t BitmapRows = 60;  // cell rows of the bitmap

// A multiple of 4 less 16; a result of 0 is replaced by the constructor.
int16_t randomStep() { return int16_t(randomNumber(9) * 4 - 16); }

// The six segments of a box: its four sides and its two diagonals.
void drawBox(const int16_t b[4], int yo, int16_t op) {
    const int x1 = b[0], y1 = b[1] + yo, x2 = b[2], y2 = b[3] + yo;
    drawBitmapLine(x1, y1, x2, y1, op);
    drawBitmapLine(x2, y1, x2, y2, op);
    drawBitmapLine(x2, y2, x1, y2, op);
    drawBitmapLine(x1, y2, x1, y1, op);
    drawBitmapLine(x1, y1, x2, y2, op);
    drawBitmapLine(x1, y2, x2, y1, op);
}

}  // namespace

void bounce(int16_t& v, int16_t& d, int16_t limit) {
    v = int16_t(v + d);
    if (v > 0 && v < limit) return;
    // Example: limit 256, v 250, d 8 gives 258, so v becomes 254 and d -8; v 4, d -8 gives -4, so
    // v becomes 1 and d 8. Landing exactly on 0 also gives 1.
    v = v > 0 ? int16_t(limit - 2) : int16_t(1);
    d = int16_t(-d);
}

LinesView::LinesView(const Rect& bounds) : View(bounds) {
    int16_t& dx1 = deltas[0];
    int16_t& dy1 = deltas[1];
    int16_t& dx2 = deltas[2];
    int16_t& dy2 = deltas[3];
    dx1 = randomStep();
    dx2 = randomStep();
    dy1 = randomStep();
    dy2 = randomStep();
    // A zero step would freeze that coordinate of every box, since the four boxes share these
    // steps.
    if (dx1 == 0) dx1 = 4;
    if (dx2 == 0) dx2 = -4;
    if (dy1 == 0) dy1 = 4;
    if (dy2 == 0) dy2 = 4;
    for (auto& box : lines) {
        box[0] = int16_t(randomNumber(BandWidth));
        box[1] = int16_t(randomNumber(BandHeight));
        box[2] = int16_t(randomNumber(BandWidth));
        box[3] = int16_t(randomNumber(BandHeight));
        // One bounce brings the random start into 1 to limit - 1 and may already turn a shared
        // step round.
        bounce(box[0], dx1, BandWidth);
        bounce(box[1], dy1, BandHeight);
        bounce(box[2], dx2, BandWidth);
        bounce(box[3], dy2, BandHeight);
    }
    // Views take successive bands: with 10 and 60 they get rows 0, 10, up to 50; the view after
    // that gets 0 and the count starts again from 0.
    band = nextBand;
    if (nextBand < bitmapRows) {
        nextBand = uint16_t(nextBand + bandRows);
    } else {
        nextBand = 0;
        band = 0;
    }
    animate();
}

LinesView::~LinesView() {
    if (linesViews == this) {
        linesViews = nextLinesView;
        return;
    }
    for (LinesView* v = linesViews; v != nullptr; v = v->nextLinesView) {
        if (v->nextLinesView == this) {
            v->nextLinesView = nextLinesView;
            return;
        }
    }
}

void LinesView::draw() { writeBitmapCells(*this, 0, band); }

void LinesView::animate() {
    // The pixel row of the band's top; every box y and stamp is offset by it.
    const int yo = band * fontHeight;
    int16_t& dx1 = deltas[0];
    int16_t& dy1 = deltas[1];
    int16_t& dx2 = deltas[2];
    int16_t& dy2 = deltas[3];
    for (auto& box : lines) {
        // Clearing at the old coordinates before bounce removes the previous frame's lines; letter
        // or dot pixels they crossed go too, which is why the letters are stamped again every
        // step.
        drawBox(box, yo, BitmapOp::Clear);
        bounce(box[0], dx1, BandWidth);
        bounce(box[1], dy1, BandHeight);
        bounce(box[2], dx2, BandWidth);
        bounce(box[3], dy2, BandHeight);
        drawBox(box, yo, BitmapOp::Set);
    }
    stampGlyph(10, yo + 10, 'D');
    stampGlyph(10, yo + 25, 'E');
    stampGlyph(10, yo + 40, 'M');
    stampGlyph(10, yo + 55, 'O');
    for (int i = 0; i < 50; ++i) {
        const int x = randomNumber(BandWidth);
        pixelOp(x, yo + randomNumber(BandHeight), BitmapOp::Set);
    }
    refreshBitmapCells(*this);
}

LinesWindow::LinesWindow() : Window(Rect(0, 0, 34, BandRows + 2), "L I N E S", 0) {
    bandRows = BandRows;
    bitmapRows = BitmapRows;
    flags &= uint8_t(~(WindowFlag::Grow | WindowFlag::Zoom));
    createBitmap(32, bitmapRows, 0x3F);
    // Every new window clears the whole bitmap, other windows' bands included; their next animate
    // step redraws boxes and letters.
    if (bitmapCreated) std::memset(bitmapMemory, 0, size_t(32) * bitmapRows * fontHeight);
    // Shrunk by the frame, the interior is 32 x 10 cells: the bitmap's width and one band's
    // height.
    Rect r = getExtent();
    r.grow(-1, -1);
    LinesView* view;
    {
        // Without memory for the view the window simply stays empty.
        SoftAllocation soft;
        view = new LinesView(r);
    }
    if (view == nullptr) return;
    view->options |= Option::Selectable;
    insert(view);
    view->select();
    view->nextLinesView = linesViews;
    linesViews = view;
}

void linesIdle() {
    // The animation and its pause after a mouse move count idle calls: the host keeps
    // them coming at its pacing rate while a Lines window is open.
    if (linesViews != nullptr) platform::host::requestPacedIdle();
    // A move restarts the 500-call pause without animating: the next 499 calls only count down,
    // and the 500th reaches 0 and animates.
    if (mouseMoved) {
        mouseMoved = false;
        idleCountdown = PauseIdleCalls;
        return;
    }
    if (idleCountdown > 0) {
        --idleCountdown;
        if (idleCountdown != 0) return;
    }
    for (LinesView* v = linesViews; v != nullptr; v = v->nextLinesView) v->animate();
}

}  // namespace ks
