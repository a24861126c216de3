// The recorder (--record FILE): what the user does in the window, written as a script
// that the script player reads back (docs/running.md, "The script language").
//
// It sees the host events the pump raised, in the machine's terms, at the tick count of
// their poll point, and writes:
//   key NAME          a key press that stores a key code, with its modifiers (Alt+X,
//                     Ctrl+Ins, Shift+Tab, F10 ...), named as the script reader names it
//   type TEXT         a run of typed characters (text keys without Ctrl or Alt, text
//                     typed through the layout, Alt with keypad digits); blanks at the
//                     end of a run, which a reader of the file cannot see, are key Space
//   click COL ROW [right|middle] [double]
//                     a press and release in one cell, held for less than ClickTicks;
//                     two such clicks in the same tick are one double click
//   press / move / release COL ROW [right|middle]
//                     the rest: a move for each cell the pointer entered while a button
//                     was held; a move without a button held is written only when the
//                     next command does not carry the place itself
//   wheel COL ROW up|down|left|right [N]
//   wait TICKS        the ticks between two commands (none for 0); the ticks while a run
//                     of text was typed count into the wait after it
// Pixel positions map to cells of 8 pixels by the font's height; a move within the cell
// the script already has the pointer in is not written. The close button of the window
// (the pump raises Alt+X for it) is written as key Alt+X.
//
// Lines are handed out one at a time as soon as they are known: a run of text when it
// ends, a press once it is known not to be part of a click.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host.h"

namespace platform::recorder {

// A press released within fewer ticks is a click: well below the first repeat of a
// held button, so the program cannot have told the two apart.
constexpr uint32_t ClickTicks = 4;
// A pause this long (a second) between two typed characters starts a new type line.
constexpr uint32_t TypePauseTicks = 18;

class Recorder {
public:
    using Sink = std::function<void(const std::string& line)>;
    explicit Recorder(Sink sink) : sink_(std::move(sink)) {}

    // The tick count when recording starts: the first wait counts from it.
    void begin(uint32_t tick) { lastTick_ = tick; }
    // The grid positions map to: columns x rows cells of 8 x cellHeight pixels.
    void setGrid(int columns, int rows, int cellHeight);
    // One host event as the pump raised it, at the tick count of its poll point.
    void event(const host::HostEvent& e, uint32_t tick);
    // Writes what is still held back (a run of text, a press or a click).
    void finish();

private:
    struct Cell {
        int col = -1, row = -1;
        bool operator==(const Cell&) const = default;
    };

    void key(const host::HostEvent& e, uint32_t tick);
    void typed(uint8_t character, uint32_t tick);
    void mouse(const host::HostEvent& e, uint32_t tick);
    void pressed(uint16_t button, uint32_t tick);
    void released(uint16_t button, uint32_t tick);
    void wheel(const host::HostEvent& e, uint32_t tick);
    // Writes a command after the wait since the last one.
    void write(uint32_t tick, const std::string& command);
    // Writes everything held back, in the order it happened.
    void flushHeld();
    void writeText();
    std::string place(const Cell& c) const;
    Cell cellAt(int x, int y) const;

    Sink sink_;
    uint32_t lastTick_ = 0;  // the tick of the last command written
    uint64_t seq_ = 0;       // counts events, to order what is held back
    int columns_ = 80, rows_ = 30, cellHeight_ = 16;
    int altNumber_ = -1;  // Alt with keypad digits: the number so far, -1 while none

    // A run of typed text (UTF-8), from its first character's tick and event on.
    std::string text_;
    uint32_t textTick_ = 0, textLastTick_ = 0;
    uint64_t textSeq_ = 0;

    Cell pointer_;          // the pointer's cell
    Cell written_;          // where the script has put the pointer
    uint16_t buttons_ = 0;  // buttons held
    struct Held {
        bool held = false;
        Cell cell;
        uint16_t button = 0;
        uint32_t tick = 0;
        uint64_t seq = 0;
    };
    Held move_;   // a move without a button held
    Held press_;  // a press that may become a click
    Held click_;  // a click that may become a double click
};

// ---- the recording of this run (the host's --record FILE) ----

// Creates FILE (emptied if it exists) and starts recording at the current tick count.
// False with the reason when the file cannot be written.
bool start(const std::string& path, std::string& error);
// The pump's hook: a host event it has just raised (nothing while not recording).
void record(const host::HostEvent& e);
// Writes what is held back and closes the file (at exit; safe to call again).
void finish();

}  // namespace platform::recorder
