/*
 * Runs a numbered series of 25 graphics demonstrations, one per Enter press, inside a dialog whose
 * own view only paints a blank background. GraphicsDemoWindow turns Enter into runStep for the
 * current demoStep until every step has run, then rewrites the key as Esc before passing it on to
 * Dialog. runStep refreshes the file-wide screen sizes and colour count, reseeds the random
 * numbers, draws the step through drawStep, advances demoStep and puts the viewport back to the
 * full screen. Each step starts with drawHeader, which clears and frames the drawing area; the
 * looping steps add drawPrompt and repeat until passDone sees a key.
 */
#include "gfxdemo/graphics_demo.h"

#include <cmath>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/mouse.h"
#include "foundation/random.h"
#include "gfxdemo/globals.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace ks {

namespace gr = platform::graphics;
using namespace platform::graphics;

// Twelve eight-byte user fill masks: the user fill step (22) shows them in order, one per box, and
// tesseract fills with entry 3.
const gr::FillPatternType FillPatterns[12] = {
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC},
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}, {0x00, 0x10, 0x28, 0x44, 0x28, 0x10, 0x00, 0x00},
    {0x00, 0x70, 0x20, 0x27, 0x25, 0x27, 0x04, 0x04}, {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x3C, 0x3C, 0x3C, 0x00, 0x00}, {0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00},
    {0x00, 0x00, 0x22, 0x08, 0x00, 0x22, 0x1C, 0x00}, {0xFF, 0x7E, 0x3C, 0x18, 0x18, 0x3C, 0x7E, 0xFF},
    {0x00, 0x10, 0x10, 0x7C, 0x10, 0x10, 0x00, 0x00}, {0x00, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x00},
};

namespace {

// These name tables turn the numbers the Get...Settings calls report into names by position for
// statusReport; characterSet also uses entry 0 for its title.
const char* const fontNames[] = {"DefaultFont", "TriplexFont",  "SmallFont",   "SansSerifFont",
                                 "GothicFont",  "ScriptFont",   "SimplexFont", "TriplexScriptFont",
                                 "ComplexFont", "EuropeanFont", "BoldFont"};
const char* const lineStyleNames[] = {"SolidLn", "DottedLn", "CenterLn", "DashedLn", "UserBitLn"};
// The user pattern (12) is named too, so that a run after step 22 reports it.
const char* const fillStyleNames[] = {"EmptyFill",   "SolidFill",     "LineFill",  "LtSlashFill", "SlashFill",
                                      "BkSlashFill", "LtBkSlashFill", "HatchFill", "XHatchFill",  "InterleaveFill",
                                      "WideDotFill", "CloseDotFill",  "UserFill"};
const char* const directionNames[] = {"HorizDir", "VertDir"};
const char* const horizNames[] = {"LeftText", "CenterText", "RightText"};
const char* const vertNames[] = {"BottomText", "CenterText", "TopText"};

// Looks a setting number up in a name table; a negative or too-large number gives "?" instead of
// an index past the array.
template <size_t N>
const char* nameOf(const char* const (&table)[N], int i) {
    return i >= 0 && size_t(i) < N ? table[i] : "?";
}

// Values recomputed at the start of every step.
int MaxX = 0, MaxY = 0, MaxColor = 15;
// Cell width and height in pixels: runStep sets ch from fontHeight while cw stays 8, and the steps
// skip the window's top three cell rows and left two cell columns with them.
int cw = 8, ch = 16;

// Every random choice in the steps goes through randomNumber, so both the reseeding in runStep and
// the fixed seed in pixels steer it.
int random(int range) { return randomNumber(range); }
int randColor() { return random(MaxColor) + 1; }
// Measured on "M" in the current text style, so the value changes with SetTextStyle; drawHeader
// and drawPrompt set the default font before using it.
int th() { return TextHeight("M"); }
// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
int rounded(double v) { return int(std::lround(v)); }
std::string str(long v) { return std::to_string(v); }

// The current viewport's width, height and absolute corners.
struct View4 {
    int x1, y1, x2, y2;
    // Width and height as corner differences, so drawing inside runs from 0 to vw; a viewport from
    // x 16 to 623 has vw 607.
    int vw() const { return x2 - x1; }
    int vh() const { return y2 - y1; }
};
// Reads the current viewport back, so each step sizes its picture to whatever drawHeader or
// drawPrompt last set.
View4 viewPort() {
    ViewPortType v;
    GetViewSettings(v);
    return {v.x1, v.y1, v.x2, v.y2};
}

// The end of one pass of a looping step: the frame is shown and the host gets the
// chance to deliver input (a pass lasts at least a millisecond, so that the pictures
// build up visibly and an idle core is left), then whether a key is waiting.
bool passDone() {
    platform::timer::delay(1);
    platform::host::present();
    // The key is only tested here, not read.
    return platform::keyboard::keyPressed();
}

// Clears everything right of the window's two left cell columns and below its three top rows, and
// writes the title at x = MaxX / 2 of that area. It then frames the area below the title and
// leaves the viewport one pixel inside that frame, with clipping on, so a step draws from (0, 0)
// inside the frame.
void drawHeader(const std::string& title) {
    SetColor(MaxColor);
    SetTextStyle(Font::DefaultFont, TextDirection::HorizDir, 1);
    SetTextJustify(TextJustify::CenterText, TextJustify::TopText);
    SetViewPort(2 * cw, 3 * ch, MaxX, MaxY, true);
    ClearViewPort();
    OutTextXY(MaxX / 2, 2, title);
    // The frame's top is four pixels below the title's text height; with ch = 16 and a text height
    // of 8 it lies at 3 * 16 + 8 + 4 = 60.
    SetViewPort(2 * cw, th() + 3 * ch + 4, MaxX, MaxY, true);
    SetColor(MaxColor);
    SetLineStyle(LineStyle::SolidLn, 0, LineThickness::NormWidth);
    const View4 v = viewPort();
    Rectangle(0, 0, v.vw(), v.vh());
    SetViewPort(2 * cw + 1, th() + 3 * ch + 5, MaxX - 1, MaxY - 1, true);
}

// The prompt bar sits at the foot of the header's frame: the pixel rows MaxY - th - 4
// to MaxY, which the step's drawing area (ending at MaxY - th - 5) leaves free.
void drawPrompt(const std::string& text) {
    // Must come after drawHeader: it draws the bar in the header's outer area and then replaces
    // drawHeader's viewport with a shorter one.
    SetViewPort(2 * cw, 3 * ch, MaxX, MaxY, true);
    SetColor(MaxColor);
    SetTextStyle(Font::DefaultFont, TextDirection::HorizDir, 1);
    SetTextJustify(TextJustify::CenterText, TextJustify::TopText);
    SetLineStyle(LineStyle::SolidLn, 0, LineThickness::NormWidth);
    SetFillStyle(FillPattern::EmptyFill, 0);
    const View4 v = viewPort();
    // Bar with EmptyFill blanks the strip first, so a new prompt text covers whatever was there.
    Bar(0, v.vh() - th() - 4, v.vw(), v.vh());
    Rectangle(0, v.vh() - th() - 4, v.vw(), v.vh());
    OutTextXY(MaxX / 2, v.vh() - th() - 2, text);
    // Clipping is on, so the step's later drawing stops five pixels above the bar and can't paint
    // over the prompt.
    SetViewPort(2 * cw + 1, th() + 3 * ch + 5, MaxX - 1, MaxY - th() - 5, true);
}

// The viewport, line, fill and text settings and the palette are read before drawHeader changes
// them, so those lines report the state runStep left. Position and colours are read later, during
// the printout, and show the values after the header.
void statusReport() {
    const std::string driverName = GetDriverName();
    const std::string modeName = GetModeName(GetGraphMode());
    ViewPortType vp;
    GetViewSettings(vp);
    LineSettingsType ls;
    GetLineSettings(ls);
    FillSettingsType fs;
    GetFillSettings(fs);
    TextSettingsType ts;
    GetTextSettings(ts);
    PaletteType pal;
    GetPalette(pal);
    drawHeader("Status report after InitGraph");
    SetTextJustify(TextJustify::LeftText, TextJustify::TopText);
    int y = 4;
    // Each call prints at the running y and moves it down one text height plus two pixels,
    // starting four pixels into the frame.
    auto line = [&](const std::string& text) {
        OutTextXY(10, y, text);
        y += th() + 2;
    };
    line("Graphics device    : " + driverName);
    line("Graphics mode      : " + modeName);
    line("Screen resolution  : (0, 0, " + str(GetMaxX()) + ", " + str(GetMaxY()) + ")");
    line("Current view port  : (" + str(vp.x1) + ", " + str(vp.y1) + ", " + str(vp.x2) + ", " + str(vp.y2) + ")");
    line("Clipping           : ON");
    line("Current position   : (" + str(GetX()) + ", " + str(GetY()) + ")");
    line("Palette entries    : " + str(pal.size));
    line("GetMaxColor        : " + str(GetMaxColor()));
    line("Current color      : " + str(GetColor()));
    line(std::string("Line style         : ") + nameOf(lineStyleNames, ls.lineStyle));
    line("Line thickness     : " + str(ls.thickness));
    line(std::string("Current fill style : ") + nameOf(fillStyleNames, fs.pattern));
    line("Current fill color : " + str(fs.color));
    line(std::string("Current font       : ") + nameOf(fontNames, ts.font));
    line(std::string("Text direction     : ") + nameOf(directionNames, ts.direction));
    line("Character size     : " + str(ts.charSize));
    line(std::string("Horizontal justify : ") + nameOf(horizNames, ts.horiz));
    line(std::string("Vertical justify   : ") + nameOf(vertNames, ts.vert));
}

// Draws one circle and then two series of 30 at the same centre: the first raises the aspect
// ratio's y term by GetMaxX() per circle, the second its x term. The ratio is put back at the end
// because later steps draw circles and pie slices with it.
void aspectCircles() {
    drawHeader("SetAspectRatio demonstration");
    const View4 v = viewPort();
    const int cx = v.vw() / 2, cy = v.vh() / 2;
    // The radius is three fifths of the height: vh = 400 gives r = 240 and step = 8, so 30 shrinks
    // take r down to 0.
    int r = 3 * (v.vh() / 5);
    const int step = r / 30;
    Circle(cx, cy, r);
    int xa, ya;
    GetAspectRatio(xa, ya);
    for (int i = 1; i <= 30; ++i) {
        SetAspectRatio(xa, ya + i * GetMaxX());
        Circle(cx, cy, r);
        r -= step;
    }
    // Undoes the 30 shrinks, so the second series starts again from the first radius.
    r += 30 * step;
    for (int i = 1; i <= 30; ++i) {
        SetAspectRatio(xa + i * GetMaxX(), ya);
        // Shrinks only while the radius stays above one step, so r never reaches zero or below.
        if (step < r) r -= step;
        Circle(cx, cy, r);
    }
    SetAspectRatio(xa, ya);
}

// Loops random filled ellipses with random fill style and colour until passDone sees a key;
// clipping trims any part that falls outside the viewport.
void fillEllipses() {
    drawHeader("FillEllipse demonstration");
    drawPrompt("Esc aborts or press a key");
    SetLineStyle(LineStyle::SolidLn, 0, LineThickness::NormWidth);
    do {
        const int c = randColor();
        SetColor(c);
        SetFillStyle(random(12), c);
        const int x = random(MaxX), y = random(MaxY);
        const int rx = random(MaxY / 10), ry = random(MaxY / 10);
        FillEllipse(x, y, rx, ry);
    } while (!passDone());
}

void sectors() {
    drawHeader("Sector demonstration");
    drawPrompt("Esc aborts or press a key");
    SetLineStyle(LineStyle::SolidLn, 0, LineThickness::NormWidth);
    do {
        const int c = randColor();
        SetColor(c);
        SetFillStyle(random(12), c);
        const int e = random(360);
        const int x = random(MaxX), y = random(MaxY);
        // The start angle is drawn with the end angle as its range, so each sector's span depends
        // on both draws.
        const int s = random(e);
        const int rx = random(MaxY / 10), ry = random(MaxY / 10);
        Sector(x, y, s, e, rx, ry);
    } while (!passDone());
}

void xorRectangles() {
    drawHeader("SetWriteMode demonstration");
    drawPrompt("Esc aborts or press a key");
    const View4 v = viewPort();
    int left = 0, top = 0, right = v.vw(), bottom = v.vh();
    // The frame moves in by step pixels on each side per pass; vh = 400 gives step = 8.
    const int step = bottom / 50;
    SetColor(MaxColor);
    // Drawn before XorPut is set, so these diagonals stay as a backdrop that the moving figures
    // invert and restore.
    Line(left, top, right, bottom);
    Line(left, bottom, right, top);
    // In XorPut mode drawing a figure twice gives back the pixels under it, so each pass draws,
    // shows the frame, waits 50 ms and draws again to erase.
    SetWriteMode(WriteMode::XorPut);
    auto figures = [&] {
        Line(left, top, right, bottom);
        Line(left, bottom, right, top);
        Rectangle(left, top, right, bottom);
    };
    do {
        figures();
        platform::host::present();
        platform::timer::delay(50);
        figures();
        // Once the next step would make the sides meet or cross, the figure restarts at full size
        // in a new random colour.
        if (left + step < right && top + step < bottom) {
            left += step;
            top += step;
            right -= step;
            bottom -= step;
        } else {
            SetColor(randColor());
            left = top = 0;
            right = v.vw();
            bottom = v.vh();
        }
    } while (!passDone());
    // Later steps draw in copy mode, so the default write mode is restored here.
    SetWriteMode(WriteMode::CopyPut);
}

void colorBoxes() {
    drawHeader("Color demonstration");
    const View4 v = viewPort();
    int k = 1;
    // Three rows of five boxes, each spaced one and a half box widths apart; x2 = 623 gives w = 2
    // * 39 = 78.
    const int w = 2 * ((v.x2 + 1) / 16), h = 2 * ((v.y2 - 10) / 10);
    int y = h / 2;
    for (int row = 0; row < 3; ++row) {
        int x = w / 2;
        for (int col = 0; col < 5; ++col) {
            SetFillStyle(FillPattern::SolidFill, k);
            SetColor(k);
            Bar(x, y, x + w, y + h);
            Rectangle(x, y, x + w, y + h);
            // The label and the next colour follow the colour read back from the library, not k.
            k = GetColor();
            // A box in colour 0 is outlined again in MaxColor so that its edge shows.
            if (k == 0) {
                SetColor(MaxColor);
                Rectangle(x, y, x + w, y + h);
            }
            OutTextXY(x + w / 2, y + h + 4, str(k));
            // Colours wrap modulo MaxColor + 1: starting from 1 with MaxColor 15, the fifteen
            // boxes show 1 to 15.
            k = (k + 1) % (MaxColor + 1);
            x += (w / 2) * 3;
        }
        y += (h / 2) * 3;
    }
}

// The palette is saved first and restored after the key, because SetPalette in the loop recolours
// everything already drawn in the changed entries.
void paletteBars() {
    PaletteType saved;
    GetPalette(saved);
    drawHeader("Palette demonstration");
    drawPrompt("Press any key...");
    const View4 v = viewPort();
    // Ten rows of fifteen bars with one-pixel gaps, coloured in turn with wrap-around as in
    // colorBoxes.
    const int w = v.vw() / 15, h = v.vh() / 10;
    int k = 0, y = 0;
    for (int row = 0; row < 10; ++row) {
        int x = 0;
        for (int col = 0; col < 15; ++col) {
            SetFillStyle(FillPattern::SolidFill, k);
            Bar(x, y, x + w, y + h);
            x += w + 1;
            k = (k + 1) % (MaxColor + 1);
        }
        y += h + 1;
    }
    do {
        const int entry = random(GetMaxColor() + 1);
        // Each pass gives one random palette entry a new random colour value.
        SetPalette(entry, random(64));
    } while (!passDone());
    SetAllPalette(saved);
}

// Both passes of the pixel step together take well under a millisecond here, so that
// unpaced they would plot and erase everything between two frames and nothing would
// ever be seen. Each pass is paced instead: after every slice of pixels the frame is
// shown and a moment passes, so the pixels build up over about half a second and
// vanish again over the next half.
constexpr int PixelsPerSlice = 100;
constexpr unsigned PixelSliceMs = 25;

// Two passes share one seed: the first plots 2000 random pixels, the second replays the same
// positions and colours and erases them.
void pixels() {
    drawHeader("PutPixel / GetPixel demonstration");
    drawPrompt("Esc aborts or press a key...");
    const View4 v = viewPort();
    const int xm = v.vw() - 1, ym = v.vh() - 1;
    auto keyWaiting = [] { return platform::keyboard::keyPressed(); };
    auto sliceDone = [](int i) {
        // Fires after every hundredth pixel (i = 99, 199, ...), so a pass of 2000 pixels makes 20
        // slices, about 20 * 25 = 500 ms.
        if ((i + 1) % PixelsPerSlice != 0) return;
        platform::host::present();
        platform::timer::delay(PixelSliceMs);
    };
    do {
        // The same seed before both passes makes the second pass draw exactly the first pass's
        // sequence of positions and colours.
        randSeed = 1962;
        // The key test ends a pass within the current slice; passDone then sees the same key and
        // ends the step.
        for (int i = 0; i < 2000 && !keyWaiting(); ++i) {
            const int x = random(xm) + 1, y = random(ym) + 1;
            PutPixel(x, y, randColor());
            sliceDone(i);
        }
        randSeed = 1962;
        for (int i = 0; i < 2000 && !keyWaiting(); ++i) {
            const int x = random(xm) + 1, y = random(ym) + 1;
            const int c = randColor();
            // A pixel is cleared only if it still has the colour it was plotted with; one a later
            // pixel overwrote in another colour is cleared on that later pixel's turn instead.
            if (int(GetPixel(x, y)) == c) PutPixel(x, y, 0);
            sliceDone(i);
        }
    } while (!passDone());
}

void saucer() {
    SetViewPort(2 * cw, 3 * ch, MaxX, MaxY, true);
    ClearViewPort();
    drawHeader("GetImage / PutImage Demonstration");
    drawPrompt("Esc aborts or press a key...");
    // Draws the saucer at a fixed spot and fills its body, then copies the box (79, 36) to (121,
    // 59) around it, 43 by 24 pixels, and XORs the copy back to erase the original.
    Ellipse(100, 50, 0, 360, 20, 8);
    Ellipse(100, 46, 190, 357, 20, 6);
    Line(107, 44, 110, 38);
    Line(93, 44, 90, 38);
    Circle(110, 38, 2);
    Circle(90, 38, 2);
    SetFillStyle(FillPattern::SolidFill, MaxColor);
    FloodFill(101, 54, GetColor());
    // ImageSize gives the byte count GetImage needs for that box, and the vector holds the buffer
    // for the whole step.
    std::vector<uint8_t> image(ImageSize(79, 36, 121, 59));
    GetImage(79, 36, 121, 59, image.data());
    PutImage(79, 36, image.data(), WriteMode::XorPut);
    // A backdrop of 1000 random pixels; the XOR moves below show the saucer over it and leave it
    // as it was.
    for (int i = 0; i < 1000; ++i) {
        const int x = random(MaxX), y = random(MaxY);
        PutPixel(x, y, randColor());
    }
    int x = MaxX / 2, y = MaxY / 2;
    do {
        // Draw, show, wait 70 ms, then the same XOR erases the saucer before it moves.
        PutImage(x, y, image.data(), WriteMode::XorPut);
        platform::host::present();
        platform::timer::delay(70);
        PutImage(x, y, image.data(), WriteMode::XorPut);
        // Odd values are negated, so the saucer wanders both ways while even values move it right
        // or down.
        int s = random(40);
        if (s % 2 == 1) s = -s;
        x += s;
        s = random(20);
        if (s % 2 == 1) s = -s;
        y += s;
        const View4 v = viewPort();
        // Keeps the 43 by 24 image inside the viewport: when its right column v.x1 + x + 42 would
        // pass v.x2, x is set so that the column lands on v.x2, and likewise for the bottom row.
        if (v.x1 + x + 43 - 1 > v.x2)
            x = v.x2 - v.x1 - 43 + 1;
        else if (x < 0)
            x = 0;
        if (v.y1 + y + 24 - 1 > v.y2)
            y = v.y2 - v.y1 - 24 + 1;
        else if (y < 0)
            y = 0;
    } while (!passDone());
}

void randomBars() {
    drawHeader("Random Bars");
    drawPrompt("Esc aborts or press a key");
    const View4 v = viewPort();
    do {
        const int c = randColor();
        SetColor(c);
        SetFillStyle(random(11) + 1, c);
        const int x1 = random(v.vw()), y1 = random(v.vh());
        const int x2 = random(v.vw()), y2 = random(v.vh());
        Bar3D(x1, y1, x2, y2, 0, false);
    } while (!passDone());
}

// Steps 10 and 11: the axes with their ticks and numbers, and the bars.
void barChart(bool threeD) {
    drawHeader(threeD ? "Bar3D / Rectangle demonstration" : "Bar / Rectangle demonstration");
    // Three text heights: the margin between the viewport edge and the axes, where the tick
    // numbers go.
    const int h3 = 3 * th();
    SetTextJustify(TextJustify::CenterText, TextJustify::TopText);
    SetTextStyle(Font::TriplexFont, TextDirection::HorizDir, 4);
    OutTextXY(MaxX / 2, 6, threeD ? "These are 3D bars !" : "These are 2D bars !");
    SetTextStyle(Font::DefaultFont, TextDirection::HorizDir, 1);
    const View4 outer = viewPort();
    // The chart gets its own viewport, 50 pixels in from the left and right and below the large
    // title, which needs 40 pixels for 3D and 30 for 2D.
    SetViewPort(outer.x1 + 50, outer.y1 + (threeD ? 40 : 30), outer.x2 - 50, outer.y2 - 10, true);
    const View4 v = viewPort();
    const int vw = v.vw(), vh = v.vh();
    Line(h3, h3, h3, vh - h3);
    Line(h3, vh - h3, vw - h3, vh - h3);
    // The y axis holds five units: vh = 300 and h3 = 24 give (300 - 48) / 5 = 50.4 pixels per
    // unit.
    const double ystep = (vh - 2 * h3) / 5.0;
    // The 2D chart places five bars and the 3D chart seven, one xstep each.
    const double xstep = (vw - 2 * h3) / (threeD ? 7.0 : 5.0);
    SetTextJustify(TextJustify::CenterText, TextJustify::CenterText);
    int j = vh - h3;
    for (int i = 0; i <= 5; ++i) {
        Line(h3 / 2, j, h3, j);
        OutTextXY(0, j, str(i));
        // Each tick steps from the previous rounded value: with ystep 50.4 and vh - h3 = 276 the
        // ticks fall at 276, 226, 176 and so on.
        j = rounded(j - ystep);
    }
    SetTextJustify(TextJustify::CenterText, TextJustify::TopText);
    j = h3;
    if (!threeD) {
        const int heights[] = {1, 3, 5, 2, 4};
        const int styles[] = {1, 3, 10, 5, 9};
        for (int i = 1; i <= 6; ++i) {
            SetColor(MaxColor);
            Line(j, vh - h3, j, vh - h3 / 2 - 3);
            OutTextXY(j, vh - h3 / 2, str(i));
            if (i <= 5) {
                const int c = randColor();
                SetFillStyle(styles[i - 1], c);
                SetColor(c);
                // The bar's top is its height in units above the axis, and its bottom stops one
                // pixel above the axis line so the line stays whole.
                const int top = rounded((vh - h3) - heights[i - 1] * ystep), right = rounded(j + xstep);
                Bar(j, top, right, vh - h3 - 1);
                Rectangle(j, top, right, vh - h3 - 1);
            }
            j = rounded(j + xstep);
        }
        return;
    }
    const int heights[] = {1, 3, 2, 5, 4, 2, 1};
    // The 3D depth is a quarter of xstep, and the front face is narrowed by it so the side fits
    // before the next bar.
    const int depth = int(0.25 * xstep);
    for (int i = 1; i <= 8; ++i) {
        SetColor(MaxColor);
        Line(j, vh - h3, j, vh - h3 / 2 - 3);
        // The 3D ticks are labelled from 0, one more tick than bars, where the 2D chart counts
        // from 1.
        OutTextXY(j, vh - h3 / 2, str(i - 1));
        if (i <= 7) {
            const int c = randColor();
            SetFillStyle(i, c);
            SetColor(c);
            Bar3D(j, rounded((vh - h3) - heights[i - 1] * ystep), rounded(j + xstep - depth), rounded(vh - h3 - 1.0),
                  depth, true);
            // j advances only after each of the seven bars, so the eighth tick, labelled 7, sits
            // at the end of the last bar.
            j = rounded(j + xstep);
        }
    }
}

void arcs() {
    drawHeader("Arc / GetArcCoords demonstration");
    drawPrompt("Esc aborts or press a key");
    do {
        SetColor(randColor());
        const int e = random(360);
        SetLineStyle(LineStyle::SolidLn, 0, LineThickness::NormWidth);
        const int x = random(MaxX), y = random(MaxY);
        const int s = random(e);
        Arc(x, y, s, e, random(MaxY / 10));
        ArcCoordsType a;
        // GetArcCoords returns the centre and end points of the arc just drawn, and the two lines
        // join them into a wedge outline.
        GetArcCoords(a);
        Line(a.x, a.y, a.xStart, a.yStart);
        Line(a.x, a.y, a.xEnd, a.yEnd);
    } while (!passDone());
}

void circles() {
    drawHeader("Circle demonstration");
    drawPrompt("Esc aborts or press a key");
    SetLineStyle(LineStyle::SolidLn, 0, LineThickness::NormWidth);
    do {
        SetColor(randColor());
        const int x = random(MaxX), y = random(MaxY);
        Circle(x, y, random(MaxY / 10));
    } while (!passDone());
}

void pieChart() {
    drawHeader("PieSlice / GetAspectRatio demonstration");
    int xa, ya;
    GetAspectRatio(xa, ya);
    // Scales a distance by xa / ya in 32-bit arithmetic, so vertical offsets follow the same
    // aspect ratio as the pie slices.
    auto adjAsp = [&](int value) { return int(int32_t(value) * xa / ya); };
    const View4 v = viewPort();
    const int cx = v.vw() / 2, cy = v.vh() / 2 + 20;
    int r = v.vh() / 3;
    while (adjAsp(r) < rounded(v.vh() / 3.6)) ++r;
    SetTextStyle(Font::TriplexFont, TextDirection::HorizDir, 4);
    SetTextJustify(TextJustify::CenterText, TextJustify::TopText);
    OutTextXY(cx, 0, "This is a pie chart!");
    SetTextStyle(Font::TriplexFont, TextDirection::HorizDir, 3);
    // Returns the point at angle degrees on radius r as offsets from the centre; screen y grows
    // downward, so callers subtract the scaled y.
    auto label = [&](int angle, int& x, int& y) {
        const double a = angle * M_PI / 180;
        x = rounded(std::cos(a) * r);
        y = rounded(std::sin(a) * r);
    };
    int x, y;
    SetFillStyle(FillPattern::SolidFill, randColor());
    // The slices span 90, 135, 90 and 45 degrees, which are 25, 37.5, 25 and 12.5 percent of 360.
    // The 0 to 90 slice moves 10 pixels right and up and the 135 to 225 slice 10 left, to stand
    // out from the other two.
    PieSlice(cx + 10, cy - adjAsp(10), 0, 90, r);
    label(45, x, y);
    // Each label's justification depends on its side of the pie, so the text runs away from the
    // slice; TextWidth("H") adds a gap.
    SetTextJustify(TextJustify::LeftText, TextJustify::BottomText);
    OutTextXY(cx + 10 + x + TextWidth("H"), cy - adjAsp(10 + y), "25 %");
    SetFillStyle(FillPattern::HatchFill, randColor());
    PieSlice(cx, cy, 225, 360, r);
    label(293, x, y);
    SetTextJustify(TextJustify::LeftText, TextJustify::TopText);
    OutTextXY(cx + x + TextWidth("H"), cy - adjAsp(y), "37.5 %");
    SetFillStyle(FillPattern::InterleaveFill, randColor());
    PieSlice(cx - 10, cy, 135, 225, r);
    label(180, x, y);
    SetTextJustify(TextJustify::RightText, TextJustify::CenterText);
    OutTextXY(cx - 10 + x - TextWidth("H"), cy - adjAsp(y), "25 %");
    SetFillStyle(FillPattern::WideDotFill, randColor());
    PieSlice(cx, cy, 90, 135, r);
    label(112, x, y);
    SetTextJustify(TextJustify::RightText, TextJustify::BottomText);
    OutTextXY(cx + x - TextWidth("H"), cy - adjAsp(y), "12.5 %");
}

void chordStar() {
    drawHeader("MoveTo, LineTo demonstration");
    int xa, ya;
    GetAspectRatio(xa, ya);
    auto adjAsp = [&](int value) { return int(int32_t(value) * xa / ya); };
    const View4 v = viewPort();
    const int cx = v.vw() / 2, cy = v.vh() / 2;
    int r = cy;
    while (cy + adjAsp(r) < v.vh() - 20) ++r;
    PointType points[15];
    // Fifteen points 24 degrees apart go all round the circle, 15 * 24 = 360.
    for (int i = 0; i < 15; ++i) {
        const double a = 24 * i * M_PI / 180;
        points[i] = {cx + rounded(std::cos(a) * r), cy - adjAsp(rounded(std::sin(a) * r))};
    }
    Circle(cx, cy, r);
    for (int i = 0; i < 15; ++i)
        for (int j = i; j < 15; ++j) {
            MoveTo(points[i].x, points[i].y);
            LineTo(points[j].x, points[j].y);
        }
}

void tesseract() {
    drawHeader("LineRel / MoveRel demonstration");
    const View4 inner = viewPort();
    // Widens the viewport by one pixel on each side, so the polygon's outer edge runs along the
    // frame drawHeader drew.
    SetViewPort(inner.x1 - 1, inner.y1 - 1, inner.x2 + 1, inner.y2 + 1, true);
    const View4 v = viewPort();
    const int vw = v.vw(), vh = v.vh();
    const int w = vw / 9, h = vh / 8;
    // The figure is 5 w wide and 6 h tall, so this start centres it.
    const int x = vw / 2 - rounded(2.5 * w), y = vh / 2 - 3 * h;
    // The first five points run round the viewport and back to (0, 0); the seven relative moves
    // then trace the figure and end back at their first point, (x, y + h), since they sum to (0,
    // 0).
    PointType points[12] = {{0, 0}, {vw, 0}, {vw, vh}, {0, vh}, {0, 0}};
    MoveTo(x, y);
    const int moves[7][2] = {{0, h}, {w, -h}, {4 * w, 0}, {0, 5 * h}, {-w, h}, {-4 * w, 0}, {0, -5 * h}};
    for (int i = 0; i < 7; ++i) {
        MoveRel(moves[i][0], moves[i][1]);
        points[5 + i] = {GetX(), GetY()};
    }
    SetFillPattern(FillPatterns[3], MaxColor);
    FillPoly(12, points);
    // The remaining moves and lines draw the figure's inner edges on top of the pattern fill.
    MoveRel(w, -h);
    LineRel(0, 5 * h);
    LineRel(2 * w, 0);
    LineRel(0, -3 * h);
    LineRel(w, -h);
    LineRel(0, 5 * h);
    MoveRel(0, -5 * h);
    LineRel(-2 * w, 0);
    LineRel(0, 3 * h);
    LineRel(-w, h);
    MoveRel(w, -h);
    LineRel(w, 0);
    MoveRel(0, -2 * h);
    LineRel(-w, 0);
    // Fills with the current pattern outward from the viewport's centre until pixels of MaxColor
    // stop it.
    FloodFill(vw / 2, vh / 2, MaxColor);
}

void lineStyles() {
    SetColor(MaxColor);
    drawHeader("Pre-defined line styles");
    const View4 v = viewPort();
    int x = 35;
    const int y = 10, step = v.vw() / 11;
    // Two groups, one per thickness, each labelled with the thickness name over four lines spaced
    // vw / 11 apart; two extra steps separate the groups.
    for (int thickness : {LineThickness::NormWidth, LineThickness::ThickWidth}) {
        SetTextJustify(TextJustify::LeftText, TextJustify::TopText);
        OutTextXY(x, y, thickness == LineThickness::NormWidth ? "NormWidth" : "ThickWidth");
        SetTextJustify(TextJustify::CenterText, TextJustify::TopText);
        // Only styles 0 to 3 appear here; the user bit style is the next step.
        for (int style = 0; style <= 3; ++style) {
            SetLineStyle(style, 0, thickness);
            Line(x, y + 20, x, v.y2 - 40);
            OutTextXY(x, v.y2 - 30, str(style));
            x += step;
        }
        x += 2 * step;
    }
    SetTextJustify(TextJustify::LeftText, TextJustify::TopText);
}

void bitPatterns() {
    drawHeader("User defined line styles");
    const View4 v = viewPort();
    int x = 4, i = 0;
    const int y = 10;
    uint16_t pattern = 0;
    while (x < v.x2 - 4) {
        // Sets one more low bit per line, so the patterns run 1, 3, 7 and on to 0xFFFF after 16
        // lines, then start again from 1.
        pattern = uint16_t(pattern | (1u << (i % 16)));
        SetLineStyle(LineStyle::UserBitLn, pattern, LineThickness::NormWidth);
        Line(x, y, x, v.vh() - y);
        x += 5;
        ++i;
        if (pattern == 0xFFFF) {
            i = 0;
            pattern = 0;
        }
    }
}

void characterSet() {
    drawHeader(std::string(fontNames[0]) + " character set");
    const View4 v = viewPort();
    SetTextJustify(TextJustify::LeftText, TextJustify::TopText);
    MoveTo(2, 3);
    SetTextStyle(Font::DefaultFont, TextDirection::HorizDir, 1);
    // Character codes 0 to 254 are written one at a time; the pen drops to a new row once one more
    // "M" would pass the viewport's width.
    for (int c = 0; c <= 254; ++c) {
        const char ch = char(c);
        OutText(std::string_view(&ch, 1));
        if (GetX() + TextWidth("M") > v.vw()) MoveTo(2, GetY() + th() + 3);
    }
}

void textSizes() {
    drawHeader("SetTextJustify / SetUserCharSize demo");
    const View4 v = viewPort();
    SetTextStyle(Font::TriplexFont, TextDirection::VertDir, 4);
    SetTextJustify(TextJustify::CenterText, TextJustify::BottomText);
    OutTextXY(2 * TextWidth("M"), v.vh() - 2, "Vertical");
    SetTextStyle(Font::TriplexFont, TextDirection::HorizDir, 4);
    SetTextJustify(TextJustify::LeftText, TextJustify::TopText);
    OutTextXY(2 * TextWidth("M"), 2, "Horizontal");
    SetTextJustify(TextJustify::CenterText, TextJustify::CenterText);
    const int x = v.vw() / 2;
    // Each size line sits one of its own text heights below the one before, so the gaps grow with
    // the size.
    int y = TextHeight("H"), h = 0;
    for (int size = 1; size <= 4; ++size) {
        SetTextStyle(Font::TriplexFont, TextDirection::HorizDir, size);
        h = TextHeight("M");
        y += h;
        OutTextXY(x, y, "Size " + str(size));
    }
    y += h / 2;
    SetTextJustify(TextJustify::CenterText, TextJustify::TopText);
    // User sizes multiply the width by 5/6 and the height by 3/2; size 0 in the next SetTextStyle
    // selects them.
    SetUserCharSize(5, 6, 3, 2);
    SetTextStyle(Font::TriplexFont, TextDirection::HorizDir, 0);
    OutTextXY(v.vw() / 2, y, "User defined size!");
}

void fillBoxes(bool user) {
    drawHeader(user ? "User defined fill styles" : "Pre-defined fill styles");
    const View4 v = viewPort();
    // Three rows of four boxes give the twelve styles 0 to 11; x2 = 623 makes w = 2 * 48 = 96.
    const int w = 2 * ((v.x2 + 1) / 13), h = 2 * ((v.y2 - 10) / 10);
    int y = h / 2, style = 0;
    for (int row = 0; row < 3; ++row) {
        int x = w / 2;
        for (int col = 0; col < 4; ++col) {
            if (user)
                SetFillPattern(FillPatterns[style], MaxColor);
            else
                SetFillStyle(style, MaxColor);
            Bar(x, y, x + w, y + h);
            Rectangle(x, y, x + w, y + h);
            if (!user) OutTextXY(x + w / 2, y + h + 4, str(style));
            ++style;
            x += (w / 2) * 3;
        }
        y += (h / 2) * 3;
    }
    SetTextJustify(TextJustify::LeftText, TextJustify::TopText);
}

void polygons() {
    drawHeader("FillPoly demonstration");
    drawPrompt("Esc aborts or press a key...");
    do {
        const int c = randColor();
        SetFillStyle(random(11) + 1, c);
        SetColor(c);
        // Five random vertices can cross each other; FillPoly fills whatever shape they make.
        PointType points[5];
        for (auto& p : points) {
            p.x = random(MaxX);
            p.y = random(MaxY);
        }
        FillPoly(5, points);
    } while (!passDone());
}

void thatsAll() {
    drawHeader("");
    const View4 v = viewPort();
    SetTextStyle(Font::TriplexFont, TextDirection::HorizDir, 4);
    SetTextJustify(TextJustify::CenterText, TextJustify::CenterText);
    OutTextXY(v.vw() / 2, v.vh() / 2, "That's all folks!");
}

// Maps a step number to its picture; numbers above 24 draw nothing.
void drawStep(uint16_t n) {
    switch (n) {
        case 0: statusReport(); break;
        case 1: aspectCircles(); break;
        case 2: fillEllipses(); break;
        case 3: sectors(); break;
        case 4: xorRectangles(); break;
        case 5: colorBoxes(); break;
        case 6: paletteBars(); break;
        case 7: pixels(); break;
        case 8: saucer(); break;
        case 9: randomBars(); break;
        case 10: barChart(false); break;
        case 11: barChart(true); break;
        case 12: arcs(); break;
        case 13: circles(); break;
        case 14: pieChart(); break;
        case 15: chordStar(); break;
        case 16: tesseract(); break;
        case 17: lineStyles(); break;
        case 18: bitPatterns(); break;
        case 19: characterSet(); break;
        case 20: textSizes(); break;
        case 21: fillBoxes(false); break;
        case 22: fillBoxes(true); break;
        case 23: polygons(); break;
        case 24: thatsAll(); break;
        default: break;
    }
}

}  // namespace

GraphicsDemoView::GraphicsDemoView(const Rect& bounds) : View(bounds) {}

// Fills one buffer line with spaces in attribute 0x01 and writes it over all size.y rows of the
// view.
void GraphicsDemoView::draw() {
    DrawBuffer b;
    fillCells(b, ' ', 0x01, size_t(size.x));
    writeLine(0, 0, size.x, size.y, b.data());
}

// Clearing the Move flag fixes the window in place, and each new window starts again at step 0.
GraphicsDemoWindow::GraphicsDemoWindow() : Dialog(Rect(1, 1, screenWidth - 3, screenHeight - 4), "PXL DEMO") {
    flags &= uint8_t(~WindowFlag::Move);
    demoStep = 0;
    insert(new GraphicsDemoView(Rect(1, 1, size.x - 1, size.y - 1)));
}

void GraphicsDemoWindow::handleEvent(Event& e) {
    // Enter runs the next step and is consumed. Once all 25 have run, it is rewritten as Esc and
    // passed on to Dialog like every other event.
    if (e.what == EventKind::KeyDown && e.keyDown.keyCode == Key::Enter) {
        if (demoStep > 24) {
            e.keyDown.keyCode = Key::Esc;
        } else {
            runStep(demoStep);
            clearEvent(e);
        }
    }
    Dialog::handleEvent(e);
}

void runStep(uint16_t n) {
    // The mouse pointer is hidden while the step draws and shown again after it.
    hideMouse();
    // The drawing size follows the text screen less four cells each way: an 80 by 25 screen with
    // fontHeight 16 gives MaxX = 76 * 8 = 608 and MaxY = 21 * 16 = 336.
    MaxX = (screenWidth - 4) * cw;
    ch = fontHeight;
    MaxY = (screenHeight - 4) * ch;
    MaxColor = GetMaxColor();
    // Reseeding makes each run's random pictures differ; pixels sets its own fixed seed after
    // this.
    randomize();
    drawStep(n);
    // demoStep advances after every step, including the looping ones that end on a key, so the
    // next Enter runs the next picture.
    ++demoStep;
    // Puts back the full-screen viewport with clipping off, so no step's clipped drawing area
    // outlasts it.
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
    showMouse();
}

}  // namespace ks
