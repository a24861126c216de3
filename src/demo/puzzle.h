// The fifteen-puzzle accessory: fifteen lettered tiles and a gap on a 4 x 4 board.
// Arrow keys slide the tile next to the gap into it, a click slides the clicked tile;
// a counter shows the moves since the last scramble. Once the letters are in order the
// tiles turn one colour and the next key or click scrambles the board again.
#pragma once

#include <cstdint>

#include "views/view.h"
#include "views/window.h"

namespace ks {

class Stream;

class PuzzleView : public View {
public:
    // Rows and columns 0 and 5 hold '?' as a border; the inner 4 x 4 cells hold 'A' to
    // 'O' and one blank, the gap.
    char board[6][6] = {};
    uint16_t moves = 0;  // since the last scramble, at most 1000
    bool solved = false;

    // A scrambled board; the random generator is seeded from the time of day.
    explicit PuzzleView(const Rect& bounds);
    // The view fields and the board as stored; not scrambled.
    explicit PuzzleView(Stream& s);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // Slides a tile into the gap for an arrow key code; other keys move nothing.
    void moveKey(uint16_t keyCode);
    // Slides the tile at a screen position into the gap if it is next to it.
    void moveTile(Point where);
    // 500 random moves, then moves := 0.
    void scramble();
    // solved := the board is in order.
    void winCheck();

    void store(Stream& s) const;

private:
    void countMove();
};

// A 20 x 6 window (blue) around a PuzzleView; it moves and closes but does not resize
// or zoom.
class PuzzleWindow : public Window {
public:
    PuzzleWindow();
    explicit PuzzleWindow(Stream& s) : Window(s) {}
};

}  // namespace ks
