// The ASCII chart accessory: all 256 characters of the screen font as a 32 x 8 grid with
// a block cursor, and below it a report line of the character under the cursor as
// character, decimal and hexadecimal code. The grid tells the report through a broadcast.
#pragma once

#include <cstdint>

#include "views/view.h"
#include "views/window.h"

namespace ks {

class Stream;

namespace Command {
// Broadcast by the grid to its owner whenever its cursor has been placed; the info is
// the character's code.
constexpr uint16_t AsciiCharFocused = 910;
}  // namespace Command

class AsciiGrid : public View {
public:
    explicit AsciiGrid(const Rect& bounds) : View(bounds) {}
    explicit AsciiGrid(Stream& s) : View(s) {}

    void draw() override;
    void handleEvent(Event& e) override;

    // Tells the owner which character the cursor is on.
    void charFocused();

    void store(Stream& s) const { View::store(s); }
};

class AsciiReport : public View {
public:
    int32_t asciiChar = 0;

    explicit AsciiReport(const Rect& bounds) : View(bounds) {}
    explicit AsciiReport(Stream& s);

    void draw() override;
    void handleEvent(Event& e) override;

    void store(Stream& s) const;
};

// A 34 x 12 window (gray): the grid above, the report below, each framed.
class AsciiChart : public Window {
public:
    AsciiChart();
    explicit AsciiChart(Stream& s) : Window(s) {}
};

}  // namespace ks
