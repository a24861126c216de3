// ScrollBar: shows and edits a value within a range, with arrows, page areas and a
// draggable indicator, and tells its owner by broadcast whenever the value changes or
// the bar is clicked.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace ks {

// Positions on a bar. Bit 0x01 means forward, 0x02 page, 0x04 vertical.
namespace ScrollBarPart {
constexpr int LeftArrow = 0;
constexpr int RightArrow = 1;
constexpr int PageLeft = 2;
constexpr int PageRight = 3;
constexpr int UpArrow = 4;
constexpr int DownArrow = 5;
constexpr int PageUp = 6;
constexpr int PageDown = 7;
constexpr int Indicator = 8;
}  // namespace ScrollBarPart

class ScrollBar : public View {
public:
    // 32-bit, so that a bar follows every line of a full editor (0 .. 65520); the
    // stream keeps 16 bits each (see store).
    int32_t value = 0;
    int32_t min = 0;
    int32_t max = 0;
    int32_t pgStep = 1;
    int32_t arStep = 1;
    // Back arrow, forward arrow, page area, indicator, the area shown when min = max.
    uint8_t chars[5] = {};

    // A bar one column wide is vertical, any other horizontal.
    explicit ScrollBar(const Rect& bounds);
    explicit ScrollBar(Stream& s);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // ---- new slots ----

    // Broadcasts Command::ScrollBarChanged to the owner.
    virtual void scrollDraw();
    // The step of a part: pgStep for page parts, else arStep; negative backwards.
    virtual int scrollStep(int part);

    // Raises max to min, clamps value into [min, max]; redraws and reports a change.
    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setValue(int aValue);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    // Broadcasts Command::ScrollBarClicked to the owner.
    void clicked();

    // The wheel: each notch moves the value by wheelStep(), three arrow steps but never
    // more than a page (so that nothing is skipped unseen), clamped to the range.
    // False, with nothing changed, when the bar has no range to move in.
    static constexpr int wheelLines = 3;
    int wheelStep() const;
    bool wheelScroll(int notches);

    bool vertical() const { return size.x == 1; }
    // The bar's length, at least 3.
    int barSize() const;
    // Where the indicator stands: 1 .. barSize() - 2.
    int indicatorPos() const;

    // value, min and max in 16 bits each: unsigned when min is 0 or more (so 0 .. 65535
    // fit), else signed; then the two steps and the characters.
    void store(Stream& s) const;

private:
    void drawPos(int pos);
    int partAt(Point mouse, int pos) const;
    void trackMouse(Event& e);
    void dragIndicator(Event& e, int pos);
    bool keyPart(uint16_t key, int& part, int& newValue) const;
};

}  // namespace ks
