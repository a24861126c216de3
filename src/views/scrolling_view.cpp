/*
 * Implements ScrollingView, which copies the two bars' values into delta and redraws when they
 * change. setLimit and scrollTo push new ranges or values into the bars under drawLock, so the
 * ScrollBarChanged broadcasts they cause only set drawFlag, and checkDraw repaints once at the
 * end. Wheel events are passed to the bars, and the bars are shown or hidden as the view's Active
 * and Selected states change.
 */
#include "views/scrolling_view.h"

#include "foundation/stream.h"
#include "views/group.h"
#include "views/scroll_bar.h"

namespace ks {

namespace {
// 1 normal, 2 selected, into the window's palette.
constexpr uint8_t scrollingViewPalette[] = {2, 6, 7};
}  // namespace

ScrollingView::ScrollingView(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar)
    : View(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= Option::Selectable;
    eventMask |= EventKind::BroadcastEvent | EventKind::MouseWheel;
}

ScrollingView::ScrollingView(Stream& s) : View(s) {
    // Desktop files written before the wheel existed store masks without it.
    eventMask |= EventKind::MouseWheel;
    getPeerViewPtr(s, hScrollBar);
    getPeerViewPtr(s, vScrollBar);
    delta.x = s.readInt16();
    delta.y = s.readInt16();
    limit.x = s.readInt16();
    limit.y = s.readInt16();
}

void ScrollingView::store(Stream& s) const {
    View::store(s);
    putPeerViewPtr(s, hScrollBar);
    putPeerViewPtr(s, vScrollBar);
    s.writeInt16(delta.x);
    s.writeInt16(delta.y);
    s.writeInt16(limit.x);
    s.writeInt16(limit.y);
}

Palette ScrollingView::getPalette() const { return scrollingViewPalette; }

void ScrollingView::checkDraw() {
    if (drawLock == 0 && drawFlag != 0) {
        drawFlag = 0;
        repaint();
    }
}

void ScrollingView::scrollDraw() {
    const Point d(hScrollBar != nullptr ? hScrollBar->value : 0, vScrollBar != nullptr ? vScrollBar->value : 0);
    if (d == delta) return;
    // The cursor moves opposite to the scroll so that it stays over the same content. Scrolling
    // delta.y from 0 to 3 moves a cursor on row 5 to row 2.
    setCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
    delta = d;
    // While drawLock is held the redraw is only owed; checkDraw pays it once the lock drops to
    // zero.
    if (drawLock != 0)
        drawFlag = 1;
    else
        repaint();
}

void ScrollingView::setLimit(int x, int y) {
    limit = Point(x, y);
    // A value change inside setParams broadcasts ScrollBarChanged. Any scrollDraw that this
    // reaches only sets drawFlag while the lock is held.
    ++drawLock;
    // The range is 0 .. limit minus view size, with a page step one less than the view, so a page
    // keeps one line of overlap. A limit of 100 on a 20-row view gives 0..80 with page 19; a limit
    // smaller than the view gives a negative max, which setParams raises to 0.
    if (hScrollBar != nullptr) hScrollBar->setParams(hScrollBar->value, 0, x - size.x, size.x - 1, hScrollBar->arStep);
    if (vScrollBar != nullptr) vScrollBar->setParams(vScrollBar->value, 0, y - size.y, size.y - 1, vScrollBar->arStep);
    --drawLock;
    checkDraw();
}

void ScrollingView::scrollTo(int x, int y) {
    ++drawLock;
    if (hScrollBar != nullptr) hScrollBar->setValue(x);
    if (vScrollBar != nullptr) vScrollBar->setValue(y);
    --drawLock;
    checkDraw();
}

void ScrollingView::applyBounds(const Rect& r) {
    setBounds(r);
    ++drawLock;
    // setLimit recomputes the bars for the new size. The extra lock level stops its checkDraw from
    // repainting, and drawFlag is cleared because the repaint below covers it.
    setLimit(limit.x, limit.y);
    --drawLock;
    drawFlag = 0;
    repaint();
}

void ScrollingView::handleEvent(Event& e) {
    View::handleEvent(e);
    if (e.what == EventKind::MouseWheel) {
        // Through the bars, as their arrows would; a direction without a bar, or whose
        // bar has nowhere to go, leaves the event alone.
        bool scrolled = false;
        // Each bar takes the wheel along its own axis, and the event is cleared if either of them
        // moved.
        if (vScrollBar != nullptr) scrolled = vScrollBar->wheelScroll(e.mouse.wheel.y);
        if (hScrollBar != nullptr) scrolled = hScrollBar->wheelScroll(e.mouse.wheel.x) || scrolled;
        if (scrolled) clearEvent(e);
        return;
    }
    // Only broadcasts from this view's own bars count; broadcasts from other bars pass by.
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::ScrollBarChanged &&
        e.message.infoPtr != nullptr && (e.message.infoPtr == hScrollBar || e.message.infoPtr == vScrollBar))
        scrollDraw();
}

void ScrollingView::showBar(ScrollBar* bar) {
    if (bar == nullptr) return;
    if (hasState(StateFlag::Active | StateFlag::Selected))
        bar->show();
    else
        bar->hide();
}

void ScrollingView::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    if ((bits & (StateFlag::Active | StateFlag::Selected)) != 0) {
        showBar(hScrollBar);
        showBar(vScrollBar);
    }
}

}  // namespace ks
