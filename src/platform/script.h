// The script player and the screen dumps.
//
// A script (--script FILE) is input to play, one command a line; "#" starts a comment
// (to the end of the line, except inside the text of `type`), blank lines are skipped:
//   key NAME          a key as a user presses it: modifiers joined with "+" (Shift, Ctrl,
//                     Alt) and a key: F1-F12, Enter, Esc, Tab, Backspace, Space, Up, Down,
//                     Left, Right, Home, End, PgUp, PgDn, Ins, Del, a letter, a digit or a
//                     punctuation character ("key Alt+X", "key Shift+Tab", "key Ctrl+Ins")
//   type TEXT         the rest of the line (after one blank), character by character
//   click COL ROW [right|middle] [double]
//   press COL ROW [right|middle]      (the mouse at the centre pixel of the cell)
//   move COL ROW
//   release COL ROW [right|middle]
//   wheel COL ROW up|down|left|right [N]
//                     the pointer to the cell, then N notches of the wheel (default 1)
//                     that way (left and right: the sideways wheel)
//                     "pixel X Y" may stand for "COL ROW" in the mouse commands
//   wait TICKS        let that many timer ticks pass while idling
//   snap NAME         write NAME.png and NAME.txt into the snap directory
//   clip TEXT         put the rest of the line on the host clipboard, as another program
//                     would ("\n" stands for LF, "\r" for CR, "\\" for a backslash)
//   clipsave NAME     write the host clipboard's text into NAME in the snap directory
// Each command is delivered when the program has consumed the previous input: keys when
// the keyboard ring has been found empty, mouse changes when the program comes back to
// wait for input after they were delivered. Modifier keys of a `key` command stay held
// until its key has been read.
//
// Text dumps: one line per screen row with exactly one character per cell, each cell's
// character in UTF-8 through code page 437 (0x01-0x1F and 0x7F as their glyphs, 0x00 as
// a blank; a graphic cell, bit 15 set, as the character in its low byte); then one empty
// line; then the rows again as attributes, two upper-case hex digits per cell: the cell's
// high byte exactly as the screen driver gives it (so a graphic cell shows 80-FF).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::script {

// A key with its modifiers, as a script names it.
struct KeyName {
    uint8_t scan = 0;
    bool extended = false;
    uint8_t shift = 0;  // keyboard::ShiftFlag bits held with it (LeftShift, Ctrl, Alt)
};
// Parses "Alt+X", "Shift+Tab", "F10", "a", "?" ... (names without regard to case, a
// single character as itself). False for an unknown name.
bool parseKeyName(const std::string& name, KeyName& out);

struct Command {
    enum class Kind { Key, Type, Click, Press, Move, Release, Wheel, Wait, Snap, Clip, ClipSave };
    Kind kind = Kind::Wait;
    KeyName key;                 // Key
    std::string text;            // Type, Clip: the text (UTF-8); Snap, ClipSave: the name
    bool pixel = false;          // mouse: x and y are pixels, not a cell
    int x = 0, y = 0;            // mouse: column and row, or pixel x and y
    uint16_t button = 1;         // mouse: MouseButtons bit (left 1, right 2, middle 4)
    bool doubleClick = false;    // Click
    int wheelX = 0, wheelY = 0;  // Wheel: notches, right and down positive
    uint32_t ticks = 0;          // Wait
    int line = 0;                // line number in the script
};

// Parses a whole script. False with "line N: ..." in error at the first bad line.
bool parse(const std::string& text, std::vector<Command>& commands, std::string& error);
bool loadFile(const std::string& path, std::vector<Command>& commands, std::string& error);

// The grid the screen driver shows, told by it whenever it opens the screen; mouse
// commands aim at the centre pixel of a cell: (col * 8 + 4, row * fontHeight + fontHeight / 2).
void setGrid(int columns, int rows, int fontHeight);
// The grid last told.
void grid(int& columns, int& rows, int& fontHeight);

// The text dump of a grid of cells.
std::string textDump(int width, int height, const uint16_t* cells);
// The dump of the current screen: the grid the driver publishes (display::textPlane).
bool writeTextDump(const std::string& path);
// NAME.png and NAME.txt in the snap directory.
bool snap(const std::string& snapDir, const std::string& name);
// The host clipboard's text (empty when it holds none) into NAME in the snap directory.
bool saveClipboard(const std::string& snapDir, const std::string& name);

// ---- the player (driven by the host pump) ----

// Sets the commands to play (replacing any earlier ones).
void load(std::vector<Command> commands);
// Whether every command has been delivered and its input consumed.
bool finished();
// Whether a script was loaded at all.
bool active();
// Why the script stopped ("line N: ..."), or empty while it runs. A mouse command whose
// cell or pixel lies outside the screen stops it when it comes to be delivered: the
// host then reports the line and ends the program with exit code 2.
const std::string& failed();

}  // namespace platform::script
