// The "L I N E S" window: four boxes with their diagonals bouncing around a 256 x 160
// pixel band of the mono bitmap, with the letters D, E, M, O and a sprinkling of dots,
// shown through graphic cells so that the picture is clipped, overlapped and shadowed
// like text. The animation advances from the application's idle step (linesIdle) and
// pauses while the mouse is in use.
#pragma once

#include <cstdint>

#include "views/view.h"
#include "views/window.h"

namespace ks {

class LinesView : public View {
public:
    int16_t lines[4][4] = {};  // each box (x1, y1, x2, y2), relative to the band's top-left pixel
    int16_t deltas[4] = {};    // the steps of x1, y1, x2, y2, shared by the four boxes
    uint16_t band = 0;         // the band's first bitmap cell row
    LinesView* nextLinesView = nullptr;

    // Draws the steps and the boxes at random, takes the next band and draws the first
    // picture.
    explicit LinesView(const Rect& bounds);
    // Leaves linesViews.
    ~LinesView() override;

    // Shows the band through graphic cells.
    void draw() override;

    // ---- new slot ----

    // One step of the animation: every box erased, moved and drawn again, the letters
    // and 50 dots stamped, the view's cells repainted.
    virtual void animate();
};

class LinesWindow : public Window {
public:
    // A 34 x 12 window titled "L I N E S" that cannot grow or zoom; makes the bitmap
    // the first time, clears all of it, and puts a new LinesView inside.
    LinesWindow();
};

// v := v + d; on reaching 0 or limit, v := limit - 2 (from above) or 1 (from below) and
// the step turns round.
void bounce(int16_t& v, int16_t& d, int16_t limit);

// Called at the end of the application's idle step: a mouse movement pauses every
// Lines animation for 500 idle calls; otherwise every LinesView animates.
void linesIdle();

}  // namespace ks
