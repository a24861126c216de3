// The graphics demonstration: "PXL DEMO", a modal dialog over most of the desktop in
// which each Enter runs the next of 25 steps drawn straight onto the screen with the
// graphics library (the user interface is already in graphics mode). Esc ends it at
// any time, Enter after the last step. Looping steps run until a key waits, leaving it
// for the dialog to read.
#pragma once

#include <cstdint>

#include "dialogs/dialog.h"
#include "platform/graphics.h"
#include "views/view.h"

namespace ks {

// Keeps the dialog's interior black whenever the framework redraws it (which also
// wipes whatever a step drew).
class GraphicsDemoView : public View {
public:
    explicit GraphicsDemoView(const Rect& bounds);
    // Every cell a blank in the literal attribute 1.
    void draw() override;
};

class GraphicsDemoWindow : public Dialog {
public:
    // From (1, 1) to (screenWidth - 3, screenHeight - 4), titled "PXL DEMO", not
    // movable; demoStep := 0; a GraphicsDemoView over the interior.
    GraphicsDemoWindow();
    // Enter runs the next step, or after the last one ends the dialog as Esc does.
    void handleEvent(Event& e) override;
};

// Runs step n (0 to 24) with the mouse pointer hidden, counts demoStep on and resets
// the graphics viewport to the whole screen without clipping.
void runStep(uint16_t n);

// The twelve user fill patterns of step 22.
extern const platform::graphics::FillPatternType FillPatterns[12];

}  // namespace ks
