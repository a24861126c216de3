// The host: start-up options, the presenter (an SDL window or nothing) and the pump that
// turns host events into the machine's interrupts.
//
// Poll points: every call that reads input or waits (keyboard read and key-waiting test,
// mouse state, delay, present, the idle wait) first collects the host's events and
// then raises the interrupts in order: the timer ticks that passed (timer hook chain),
// the key presses and releases (keyboard interrupt chain), the mouse changes (the mouse
// user handler). Script commands are delivered at the waiting points (the idle wait, a
// key read that has to wait, a delay).
//
// Frames are presented only when display memory, the palette or the service's pointer
// changed, at most about 60 times a second (at the idle wait too: a frame held back by
// that limit makes the wait short, so that it goes out within the interval), so that an
// idle program uses almost no processor time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/timer.h"

namespace platform::host {

// The host options of the command line.
struct Options {
    bool headless = false;       // --headless
    bool terminal = false;       // --terminal: the screen in the terminal the program runs in
    std::string scriptFile;      // --script FILE
    std::string snapDir = ".";   // --snap-dir DIR
    std::string screenshotFile;  // --screenshot FILE.png (the screen at exit)
    std::string dumpTextFile;    // --dump-text FILE (the screen at exit, as text)
    std::string recordFile;      // --record FILE (the user's input, as a script)
};

// Takes the host options out of args (args[0] is the program) and leaves the rest in
// order. Each option takes the next argument as its value ("--script=FILE" works too).
// Returns false with a message for an option without its value or an unknown "--"
// option (a single "--" ends the options: it is removed and everything after it stays).
bool parseOptions(std::vector<std::string>& args, Options& options, std::string& error);

// Everything the machine needs before the program starts: parses and removes the host
// options, records the parameters the program sees (platform::dos::paramStr), reads
// KSDEMO_ADAPTER, KSDEMO_NOW, KSDEMO_DRIVES and KSDEMO_SCALE, maps the drives, starts
// the clock (virtual when headless), installs the SIGINT handler, loads the script and
// picks and opens the backend. Returns false with a message when it cannot go on (bad
// options, unreadable script, no window); the caller prints it and exits with code 2.
bool startup(int argc, char** argv, std::string& error);
// Closes the window and releases the host (also run at exit).
void shutdown();
// Gives the terminal back as it was (its modes, screen and cursor) when the screen is
// shown in it; nothing otherwise. For the ways out that skip shutdown.
void restoreTerminal();

const Options& options();
bool isHeadless();

// The program's name in its messages ("hello: cannot write ...") and in its window's
// title. The library's start-up sets it from the program's file name; "kestrel" until
// then.
void setProgramName(const std::string& name);
const std::string& programName();

// A poll point: collects host events and raises the interrupts.
void poll();
// The idle wait: the program found no event. Presents the frame if it changed, then
// waits for the next host event, then polls. While something animates (this idle step
// found a changed frame, or asked for it with requestPacedIdle) the wait lasts at most one pacing interval (10 ms);
// otherwise it lasts until the next timer tick (about 55 ms), so that an idle program
// wakes about 20 times a second. Any host event ends the wait at once. On the virtual
// clock there is no waiting: the clock moves on by one pacing interval. In a headless
// run this is where the run ends once the script is done (or at once without a
// script): the final text dump and screenshot are written and the process exits with
// code 0.
void idleWait();
constexpr unsigned PacingIntervalMs = timer::PacingIntervalMs;
// Asks that the next idle wait last at most one pacing interval: the idle step runs an
// animation that counts its steps in idle calls (a Lines window, also while it pauses).
void requestPacedIdle();
// How long an idle wait on the host clock lasts: one pacing interval while something
// animates, else until the next timer tick (microsecondsToTick away), at least 1 ms.
unsigned idleWaitMs(bool animating, uint64_t microsecondsToTick);

// KSDEMO_SCALE: a whole number from 1 to 8 (written as such: "3", not "3.0" or "03x").
// Returns false for anything else; an empty or missing value is 0 (the largest factor
// that fits the desktop).
bool parseScale(const char* text, int& scale);

// The key-waiting test found no key. A program that delays and tests for a key between
// the passes of a loop of its own (the graphics demonstration's animations) waits for
// input there as it does in the idle wait: in a headless run whose script was done at
// the last delay (every command delivered and its input consumed), the run ends here as
// in idleWait.
void noKeyWaiting();
// Presents the frame now if it changed (a poll point).
void present();

// Around the shell escape: the window is hidden (and its events ignored) while the
// command interpreter runs in the terminal, then shown again.
void suspend();
void resume();

// The host's clipboard, for text that leaves or enters the program, in the host's form
// (UTF-8; the editors convert it to and from their own text). A headless run keeps a
// clipboard of its own in memory, which scripts fill and read (`clip`, `clipsave`).
void setClipboardText(const std::string& utf8);
// True with the host's text when the host clipboard holds some.
bool clipboardText(std::string& utf8);
// Whether the host clipboard holds text; cheap enough to ask at every update (a window
// asks the desktop again only after a change, on regaining the focus, or after a while).
bool clipboardHasText();

// ---- what the backends have in common ----

// A host event the backends hand to the pump, already in the machine's terms.
struct HostEvent {
    enum class Kind { Key, Mouse, Wheel, Quit, Expose };
    Kind kind = Kind::Expose;
    // Key: the physical key, press or release, the shift state, the code to store.
    uint8_t scan = 0;
    bool extended = false;
    bool release = false;
    uint8_t shift = 0;
    uint16_t code = 0;
    // Mouse: pixel position in the current screen mode and buttons held.
    int x = 0, y = 0;
    uint16_t buttons = 0;
    // Wheel: notches turned at the pointer's place, down and right positive.
    int wheelX = 0, wheelY = 0;
};

// The presenter: chosen once at start-up.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool open(std::string& error) = 0;
    virtual void close() = 0;
    // Appends the events that arrived since the last call.
    virtual void collect(std::vector<HostEvent>& out) = 0;
    // Waits until a host event arrives or the time runs out.
    virtual void waitEvent(unsigned ms) = 0;
    // Shows display memory (rows [firstRow, endRow) changed; the pointer drawn over it
    // when the service shows one).
    virtual void present(int firstRow, int endRow) = 0;
    virtual void hide() {}
    virtual void show() {}
    // The host clipboard in UTF-8; backends without one ignore it.
    virtual void setClipboard(const std::string& /*utf8*/) {}
    virtual bool getClipboard(std::string& /*utf8*/) { return false; }
    virtual bool hasClipboard() { return false; }
    // The terminal presenter gives its terminal back (others have nothing to do).
    virtual void restoreTerminal() {}
};
std::unique_ptr<Backend> makeHeadlessBackend();
std::unique_ptr<Backend> makeSdlBackend(int scale);
std::unique_ptr<Backend> makeTerminalBackend();

// ---- the window's painting, kept apart from SDL ----

// A rectangle of pixels: [x, x + w) x [y, y + h).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Pixels [x, x + w) of screen row y.
struct PixelRun {
    int x = 0, y = 0, w = 0;
};

// The screen's size as presented: the graphics mode's, or 640 x 480 (black) in text mode.
int frameWidth();
int frameHeight();

// The 4:3 area of an output of outputWidth x outputHeight pixels that shows the screen,
// centred, with black bars beside or above and below it.
PixelRect screenArea(int outputWidth, int outputHeight);
// The output pixels that show the screen rectangle r of a screen of screenWidth x
// screenHeight pixels shown in area: output pixel d shows screen pixel
// (d - area.x) * screenWidth / area.w (rounded down; rows alike).
PixelRect scaledRect(const PixelRect& r, int screenWidth, int screenHeight, const PixelRect& area);

// What the window shows, so that a frame repaints only what differs from the last one:
// the mode, the palette, the colour numbers of display memory and the pointer's place.
class FrameTracker {
public:
    // The next frame repaints everything (a new window surface, an expose).
    void invalidate() { valid_ = false; }
    // Compares the frame now in display memory (only rows [firstRow, endRow) may have
    // changed) and the pointer with the frame shown last, records the current one as
    // shown and gives the screen rectangles to repaint: the changed parts of the rows and
    // the pointer's old and new places. Returns true when everything is to be repainted
    // (first frame, new mode, palette change, after invalidate); rects then holds the
    // whole screen. With runs, also gives the pixels that really changed (eight at a time,
    // runs a group apart joined, the pointer's old and new places row by row) for a
    // painter that needs no more than those; left empty when everything is to be repainted.
    bool update(int firstRow, int endRow, bool pointer, int pointerX, int pointerY, std::vector<PixelRect>& rects,
                std::vector<PixelRun>* runs = nullptr);

private:
    bool valid_ = false;
    uint16_t mode_ = 0;
    int width_ = 0, height_ = 0;
    uint8_t palette_[16] = {};
    std::vector<uint8_t> shown_;  // colour numbers, width_ x height_
    bool pointer_ = false;
    int pointerX_ = 0, pointerY_ = 0;
};

// Paints the screen rectangle r (display memory through colors, the output's values of
// colour numbers 0-15, with the pointer shape composited at (pointerX, pointerY) when
// pointer is true) into 32-bit output pixels (pitch pixels a row), scaled to area, the
// output area that shows the whole screen (nearest pixel). Only the output pixels of
// scaledRect(r, ...) are written.
void paintScaled(const PixelRect& r, const uint32_t colors[16], bool pointer, int pointerX, int pointerY,
                 uint32_t* output, int pitch, const PixelRect& area);
// The same for the pixels of runs, where area is a whole multiple of the screen on both
// axes (plain blocks): only the output blocks of those pixels are written.
void paintRuns(const std::vector<PixelRun>& runs, const uint32_t colors[16], bool pointer, int pointerX, int pointerY,
               uint32_t* output, int pitch, const PixelRect& area);

// The sharp scale of a screen into an area whose size is not a whole multiple of the
// screen's (on either axis): each axis is first enlarged by the whole factor
// max(1, area / screen) with plain pixel blocks, then smoothly to the area's size, a
// step of less than one pixel. Letter strokes and dither patterns keep even widths;
// only the output pixels on the seams between two screen pixels mix their colours.
// At a whole factor the result is plain blocks, as paintScaled gives them.
class SharpScaler {
public:
    // Takes the screen's and the area's size (the tables are rebuilt only on a change).
    void prepare(int screenWidth, int screenHeight, const PixelRect& area);
    // The output pixels whose colour depends on the screen rectangle r.
    PixelRect outputRect(const PixelRect& r) const;
    // Paints outputRect(r) (arguments as paintScaled's; colors must be 32-bit values
    // of 8 bits a channel, mixed byte by byte).
    void paint(const PixelRect& r, const uint32_t colors[16], bool pointer, int pointerX, int pointerY,
               uint32_t* output, int pitch) const;

    // The screen pixel that an output pixel shows most of (clamped to the screen), for
    // the size last prepared; false when the tables are for another area.
    bool screenPixel(const PixelRect& area, int outputX, int outputY, int& x, int& y) const;

    // Output pixel i of an axis shows screen pixel a, mixed with b (the next one) by
    // weight / 256.
    struct Tap {
        int a = 0, b = 0;
        uint32_t weight = 0;
    };
    static void buildAxis(std::vector<Tap>& taps, int screenLength, int areaLength);

private:
    int screenWidth_ = 0, screenHeight_ = 0;
    PixelRect area_;
    std::vector<Tap> columns_, rows_;
};

// The frame as presented: display memory through the palette, 0x00RRGGBB per pixel,
// with the service's pointer composited when it is visible. Fills width x height.
void renderFrame(std::vector<uint32_t>& pixels, int& width, int& height, bool withPointer);

// Writes the screen (display memory through the palette, without the pointer) as a PNG.
bool writeScreenshot(const std::string& path);
// A pointer that the program draws into display memory itself (the software pointer of
// the larger screens) is no part of the screen: these hooks take it away just before a
// screenshot and put it back just after. None by default.
void setScreenshotHooks(void (*before)(), void (*after)());

}  // namespace platform::host
