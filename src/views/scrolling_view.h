// ScrollingView: a view over contents larger than itself. It keeps a scroll offset
// (delta) in step with a horizontal and a vertical scroll bar and redraws when they
// move; derived types draw the contents from delta.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace ks {

class ScrollBar;

class ScrollingView : public View {
public:
    ScrollBar* hScrollBar = nullptr;
    ScrollBar* vScrollBar = nullptr;
    Point delta;  // the scroll offset
    Point limit;  // the size of the contents
    uint8_t drawLock = 0;
    uint8_t drawFlag = 0;  // a redraw is owed

    ScrollingView(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar);
    explicit ScrollingView(Stream& s);

    void applyBounds(const Rect& r) override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void setState(uint16_t bits, bool enable) override;

    // ---- new slot ----

    // Takes delta from the bars and redraws (or owes the redraw while locked).
    virtual void scrollDraw();

    void setLimit(int x, int y);
    void scrollTo(int x, int y);

    void store(Stream& s) const;

private:
    void checkDraw();
    void showBar(ScrollBar* bar);
};

}  // namespace ks
