/*
 * Implements the base view: geometry, state changes, colour mapping, event helpers, focus and
 * stacking order, streaming, and a write engine that carries row segments from a view up through
 * its owners. At each level the engine clips a segment to the owner's clip rectangle and to the
 * visible siblings in front, marks cells under sibling shadows, copies the result into any owner
 * cache, and stops at a locked owner. exposed() runs the same walk without writing, and repaint
 * uses it to skip drawing a view whose cells could land nowhere. locate, drawShow, drawHide and
 * drawUnderRect redraw whatever a move or a state change uncovers.
 */
#include "views/view.h"

#include <algorithm>
#include <cstring>

#include "driver/globals.h"
#include "driver/key_map.h"
#include "driver/screen.h"
#include "foundation/stream.h"
#include "views/group.h"

namespace ks {

namespace {

// ---- the write engine ----
//
// A row segment [x1, x2) of row y travels up the tree. At each level it is clipped to
// the owner's clip rectangle and walked past the siblings in front of the writing
// view: a sibling covering part of it cuts it (the parts left and right continue
// separately), a sibling's shadow raises the shadow count of the part under it. The
// survivors land in the owner's cache, if it has one, and go on to the next level
// unless the owner is locked (its own drawing will carry the cache on).
//
// `offset` is the column, in the current coordinates, of the first source cell:
// the cell for column c is cells[c - offset].

struct Segment {
    const Cell* cells;
    // levelStep shifts y and offset into each owner's coordinates as the segment climbs, so
    // cells[c - offset] stays right at every level.
    int y;
    int offset;
};

void levelStep(const View* v, Segment seg, int x1, int x2, int shadow);

void copyToCache(Group* g, const Segment& seg, int x1, int x2, int shadow) {
    // Example: a segment written with firstCol 0 by a view at owner column 10 has offset 10, so
    // owner column 12 takes cells[2].
    Cell* dest = g->buffer + static_cast<ptrdiff_t>(seg.y) * g->size.x + x1;
    const Cell* src = seg.cells + (x1 - seg.offset);
    const int n = x2 - x1;
    // Under any shadow, graphic cells within the bitmap range get the shadow flag added, and every
    // other cell keeps its character but takes shadowAttr. Stacked shadows darken no further than
    // one.
    if (shadow == 0) {
        std::memcpy(dest, src, static_cast<size_t>(n) * sizeof(Cell));
    } else {
        for (int i = 0; i < n; ++i) {
            const Cell c = src[i];
            if ((c & CellFlag::Graphic) != 0 && (c & CellFlag::GraphicIndex) < bitmapCellCount)
                dest[i] = static_cast<Cell>(c | CellFlag::GraphicShadow);
            else
                dest[i] = makeCell(cellChar(c), shadowAttr);
        }
    }
    // Only writes into a group without an owner are counted in topCellsWritten.
    if (g->owner == nullptr) topCellsWritten += static_cast<uint64_t>(n);
}

// The segment has passed every sibling in front of `v` inside `g`.
void reachView(Group* g, const Segment& seg, int x1, int x2, int shadow) {
    if (g->buffer != nullptr) {
        copyToCache(g, seg, x1, x2, shadow);
        if (g->lockDepth != 0) return;
    }
    // A group without a cache passes the segment straight on to its own owner.
    levelStep(g, seg, x1, x2, shadow);
}

// Walks the siblings from `s` up to (not including) `v`.
void walk(Group* g, const View* s, const View* v, const Segment& seg, int x1, int x2, int shadow) {
    const int y = seg.y;
    // Views from g->first() up to v lie in front of v. Hidden ones are skipped, since they cover
    // nothing.
    for (; s != v && s != nullptr; s = s->nextSibling) {
        if ((s->state & StateFlag::Visible) == 0) continue;
        const int top = s->origin.y;
        const int bottom = top + s->size.y;
        const int left = s->origin.x;
        const int right = left + s->size.x;
        int shadowLeft = 0, shadowRight = 0;
        bool inShadow = false;
        if (y >= top && y < bottom) {
            // The part left of s is clear of this sibling. A recursive call sends it on past the
            // siblings after s, while this loop goes on with the rest.
            if (x1 < left) {
                if (x2 <= left) continue;  // entirely left of s
                walk(g, s->nextSibling, v, seg, x1, left, shadow);
                x1 = left;
            }
            if (x1 < right) {
                if (x2 <= right) return;  // the rest lies under s
                x1 = right;
            }
            // A side shadow starts shadowSize.y rows below the sibling's top and spans
            // shadowSize.x columns to its right.
            if ((s->state & StateFlag::Shadow) != 0 && y >= top + shadowSize.y) {
                shadowLeft = right;
                shadowRight = right + shadowSize.x;
                inShadow = true;
            }
        } else if ((s->state & StateFlag::Shadow) != 0 && y >= bottom && y < bottom + shadowSize.y) {
            // The bottom shadow covers shadowSize.y rows below the sibling, shifted shadowSize.x
            // columns to the right.
            shadowLeft = left + shadowSize.x;
            shadowRight = right + shadowSize.x;
            inShadow = true;
        }
        if (!inShadow || x2 <= shadowLeft || x1 >= shadowRight) continue;
        // Parts outside the shadow keep the old count, while the part under it goes on with the
        // count raised by one.
        if (x1 < shadowLeft) {
            walk(g, s->nextSibling, v, seg, x1, shadowLeft, shadow);
            x1 = shadowLeft;
        }
        if (x2 > shadowRight) {
            walk(g, s->nextSibling, v, seg, x1, shadowRight, shadow + 1);
            x1 = shadowRight;
        } else {
            ++shadow;
        }
    }
    // If s ran off the list without meeting v, the segment is dropped.
    if (s == v) reachView(g, seg, x1, x2, shadow);
}

void levelStep(const View* v, Segment seg, int x1, int x2, int shadow) {
    // A hidden view, or the top of the tree, ends the climb.
    if ((v->state & StateFlag::Visible) == 0 || v->owner == nullptr) return;
    Group* g = v->owner;
    seg.y += v->origin.y;
    seg.offset += v->origin.x;
    x1 += v->origin.x;
    x2 += v->origin.x;
    // After moving into owner coordinates, a row outside the owner's clip is dropped, and the
    // columns are cut to the clip.
    if (seg.y < g->clip.a.y || seg.y >= g->clip.b.y) return;
    x1 = std::max<int>(x1, g->clip.a.x);
    x2 = std::min<int>(x2, g->clip.b.x);
    if (x1 >= x2) return;
    walk(g, g->first(), v, seg, x1, x2, shadow);
}

// Writes one row segment of `v` (its own coordinates); cells[0] belongs to column
// `firstCol`.
void writeView(const View* v, int y, int x1, int x2, const Cell* cells, int firstCol) {
    // Rows outside the view are dropped, and columns are clipped to the view's width, before the
    // climb.
    if (y < 0 || y >= v->size.y) return;
    x1 = std::max(x1, 0);
    x2 = std::min<int>(x2, v->size.x);
    if (x1 >= x2) return;
    levelStep(v, Segment{cells, y, firstCol}, x1, x2, 0);
}

// ---- exposure ----

bool segmentSurvives(const View* v, int y, int x1, int x2);

bool walkExposed(const Group* g, const View* s, const View* v, int y, int x1, int x2) {
    // This is the same walk as in walk, but it only asks whether any column reaches a cache or the
    // top. It returns true at the first part that gets through, and shadows do not matter.
    for (; s != v && s != nullptr; s = s->nextSibling) {
        if ((s->state & StateFlag::Visible) == 0) continue;
        if (y < s->origin.y || y >= s->origin.y + s->size.y) continue;
        const int left = s->origin.x;
        const int right = left + s->size.x;
        if (x1 < left) {
            if (x2 <= left) continue;
            if (x2 > right) {
                // s lies strictly inside: the left part first, the right part only if
                // the left one does not get through.
                if (walkExposed(g, s->nextSibling, v, y, x1, left)) return true;
                x1 = right;
            } else {
                // s covers the right end of the segment, so only the part left of it remains.
                x2 = left;
            }
        } else if (x1 < right) {
            if (x2 <= right) return false;
            x1 = right;
        }
    }
    if (s != v) return false;
    // A group with a cache counts as reached, without looking at its own owners.
    if (g->buffer != nullptr) return true;
    return segmentSurvives(g, y, x1, x2);
}

bool segmentSurvives(const View* v, int y, int x1, int x2) {
    const Group* g = v->owner;
    if (g == nullptr) return true;
    y += v->origin.y;
    x1 += v->origin.x;
    x2 += v->origin.x;
    if (y < g->clip.a.y || y >= g->clip.b.y) return false;
    x1 = std::max<int>(x1, g->clip.a.x);
    x2 = std::min<int>(x2, g->clip.b.x);
    if (x1 >= x2) return false;
    return walkExposed(g, g->first(), v, y, x1, x2);
}

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Active, Selected, Focused and Exposed describe a view's place in a live tree. So store drops
// them, and the stream constructor masks them out again.
constexpr int storeStateMask = ~(StateFlag::Active | StateFlag::Selected | StateFlag::Focused | StateFlag::Exposed);

}  // namespace

// ---- construction ----

View::View(const Rect& bounds) {
    // A new view is visible, but has none of the states that depend on a tree.
    state = StateFlag::Visible;
    setBounds(bounds);
    dragMode = DragMode::LimitLoY;
    eventMask = EventKind::DefaultViewMask;
}

View::View(Stream& s) {
    origin.x = s.readInt16();
    origin.y = s.readInt16();
    size.x = s.readInt16();
    size.y = s.readInt16();
    cursor.x = s.readInt16();
    cursor.y = s.readInt16();
    growMode = s.readUInt8();
    dragMode = s.readUInt8();
    helpContext = s.readUInt16();
    // The states a view has only while it stands in a tree are never stored; a damaged
    // stream that claims them (an exposed view without an owner) is not believed.
    state = static_cast<uint16_t>(s.readUInt16() & storeStateMask);
    options = s.readUInt16();
    eventMask = s.readUInt16();
    // No view is wider than a draw buffer; a stream that says otherwise is cut to it.
    if (size.x > maxViewWidth) size.x = maxViewWidth;
}

namespace {
// Takes a view that goes away out of its owner; a current view that stayed current
// (one that is not selectable) must not be left behind as the owner's current.
void leaveOwner(View* v) {
    Group* g = v->owner;
    if (g == nullptr) return;
    g->remove(v);
    if (g->current == v) g->current = nullptr;
}
}  // namespace

// The destructor also unlinks the view, so a view deleted directly is still taken out of its
// group.
View::~View() { leaveOwner(this); }

void View::shutDown() {
    // Hiding first redraws the area the view covered while it is still linked; only then does it
    // leave the owner.
    hide();
    leaveOwner(this);
}

void destroy(View* v) {
    if (v == nullptr) return;
    // shutDown is virtual and runs before delete, because a destructor cannot reach the overrides
    // of a derived type.
    v->shutDown();
    delete v;
}

// ---- default slots ----

void View::afterLoad() {}

// Works out the new bounds after the owner's size changed by delta. Each edge flagged in growMode
// moves by delta, or with Rel is scaled by the new over the old owner size (s and s - d), rounding
// to the nearest. Example with Rel: an edge at 40, owner width 80 grown from 60, gives (40*80 +
// 30)/60 = 53.
void View::boundsAfterResize(Rect& r, Point delta) {
    r = getBounds();
    auto adjust = [&](int16_t& c, int s, int d) {
        if ((growMode & GrowMode::Rel) != 0) {
            const int16_t den = static_cast<int16_t>(s - d);
            if (den == 0) return;  // the owner had no size to be relative to
            const int half = static_cast<uint16_t>(den) >> 1;
            c = static_cast<int16_t>((static_cast<int32_t>(c) * s + half) / den);
        } else {
            c = static_cast<int16_t>(c + d);
        }
    };
    const int sx = owner != nullptr ? owner->size.x : 0;
    const int sy = owner != nullptr ? owner->size.y : 0;
    if ((growMode & GrowMode::LoX) != 0) adjust(r.a.x, sx, delta.x);
    if ((growMode & GrowMode::HiX) != 0) adjust(r.b.x, sx, delta.x);
    // The width is capped at the draw buffer width before the size limits apply.
    if (r.b.x - r.a.x > maxViewWidth) r.b.x = static_cast<int16_t>(r.a.x + maxViewWidth);
    if ((growMode & GrowMode::LoY) != 0) adjust(r.a.y, sy, delta.y);
    if ((growMode & GrowMode::HiY) != 0) adjust(r.b.y, sy, delta.y);
    Point min, max;
    sizeLimits(min, max);
    auto limit = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // The final size is clamped to sizeLimits, keeping the top-left corner where it is.
    r.b.x = static_cast<int16_t>(r.a.x + limit(r.b.x - r.a.x, min.x, max.x));
    r.b.y = static_cast<int16_t>(r.a.y + limit(r.b.y - r.a.y, min.y, max.y));
}

void View::applyBounds(const Rect& r) {
    setBounds(r);
    repaint();
}

uint16_t View::dataSize() { return 0; }

void View::draw() {
    lockScreenUpdate();
    DrawBuffer b;
    const int w = std::clamp<int>(size.x, 0, maxViewWidth);
    // Fills one buffer row with spaces in colour 1; writeLine repeats that row for all size.y
    // rows.
    fillCells(b, ' ', static_cast<uint8_t>(getColor(1)), static_cast<size_t>(w));
    writeLine(0, 0, w, size.y, b.data());
    unlockScreenUpdate();
}

void View::endModal(uint16_t command) {
    // Hands the command to the current modal view, unless that is this view; the base version
    // itself ends nothing.
    View* top = modalView();
    if (top != nullptr && top != this) top->endModal(command);
}

uint16_t View::execute() { return Command::Cancel; }

void View::getData(void*) {}

void View::getEvent(Event& e) {
    // Events come through the owner chain, and a view with no owner gets an empty event.
    if (owner != nullptr)
        owner->getEvent(e);
    else
        e.clear();
}

uint16_t View::activeHelpContext() { return (state & StateFlag::Dragging) != 0 ? HelpContext::Dragging : helpContext; }

Palette View::getPalette() const { return nullptr; }

void View::handleEvent(Event& e) {
    if (e.what != EventKind::MouseDown) return;
    // A press on a selectable view that is neither selected nor disabled tries to focus it. The
    // press is consumed if focusing fails, or if the view lacks FirstClick, so only FirstClick
    // views also act on the click that focused them.
    if ((state & (StateFlag::Selected | StateFlag::Disabled)) == 0 && (options & Option::Selectable) != 0) {
        if (!focus() || (options & Option::FirstClick) == 0) clearEvent(e);
    }
}

void View::putEvent(Event& e) {
    if (owner != nullptr) owner->putEvent(e);
}

void View::setData(const void*) {}

void View::setState(uint16_t bits, bool enable) {
    if (enable)
        state |= bits;
    else
        state &= static_cast<uint16_t>(~bits);
    if (owner == nullptr) return;
    // The switch compares the whole bits value, so the side effects below run only for calls that
    // change a single flag.
    switch (bits) {
        case StateFlag::Visible:
            // A view that becomes visible takes Exposed from its owner, then either draws itself
            // or redraws what lay under it.
            if ((owner->state & StateFlag::Exposed) != 0) setState(StateFlag::Exposed, enable);
            if (enable)
                drawShow(nullptr);
            else
                drawHide(nullptr);
            // A selectable view that appears or vanishes may change which view the owner should
            // have as current.
            if ((options & Option::Selectable) != 0) owner->resetCurrent();
            break;
        case StateFlag::CursorVisible:
        case StateFlag::CursorInsert: drawCursor(); break;
        case StateFlag::Shadow: drawUnderView(true, nullptr); break;
        case StateFlag::Focused:
            updateCursor();
            // Focus changes are broadcast to the owner, with this view as info.
            message(owner, EventKind::BroadcastEvent, enable ? Command::ReceivedFocus : Command::ReleasedFocus, this);
            break;
        default: break;
    }
}

void View::sizeLimits(Point& min, Point& max) {
    min = Point(0, 0);
    // The defaults run from zero up to the owner's size, or up to 32767 when there is no owner.
    max = owner != nullptr ? owner->size : Point(32767, 32767);
}

bool View::valid(uint16_t) { return true; }

// Places the hardware cursor at this view's cursor in screen coordinates. This happens only when
// the view is visible, has its cursor shown and is focused, and when the point lies inside every
// view up the chain and under no visible sibling in front. In any other case the cursor is hidden
// where it stands.
void View::updateCursor() {
    auto hideIt = [] {
        const Point p = cursorPos();
        placeCursor(p.x, p.y, CursorHeight::Hidden);
    };
    if (!hasState(StateFlag::Visible | StateFlag::CursorVisible | StateFlag::Focused)) {
        hideIt();
        return;
    }
    int x = cursor.x;
    int y = cursor.y;
    const View* p = this;
    for (;;) {
        if (x < 0 || x >= p->size.x || y < 0 || y >= p->size.y) {
            hideIt();
            return;
        }
        x += p->origin.x;
        y += p->origin.y;
        const Group* g = p->owner;
        if (g == nullptr) break;
        if ((g->state & StateFlag::Visible) == 0) {
            hideIt();
            return;
        }
        // Any visible sibling in front whose bounds contain the point hides the cursor; shadows
        // are not checked.
        for (const View* s = g->first(); s != p && s != nullptr; s = s->nextSibling) {
            if ((s->state & StateFlag::Visible) != 0 && s->getBounds().contains(Point(x, y))) {
                hideIt();
                return;
            }
        }
        p = g;
    }
    placeCursor(x, y, (state & StateFlag::CursorInsert) != 0 ? CursorHeight::Insert : CursorHeight::Normal);
}

// ---- geometry ----

void View::setBounds(const Rect& r) {
    origin = r.a;
    size = r.b - r.a;
}

// Returns the part of the view inside the owner's clip, in the view's own coordinates.
Rect View::getClipRect() const {
    Rect clip = getBounds();
    if (owner != nullptr) clip.intersect(owner->clip);
    clip.move(-origin.x, -origin.y);
    return clip;
}

void View::locate(Rect r) {
    Point min, max;
    sizeLimits(min, max);
    // The size is clamped to sizeLimits first. Then, unless nothing changed, the bounds are
    // applied and the owner redraws the old rectangle, so whatever the move uncovered gets
    // painted. With a shadow, that rectangle is the union of the old and new bounds grown by the
    // shadow.
    r.b.x = static_cast<int16_t>(r.a.x + clampInt(r.b.x - r.a.x, min.x, max.x));
    r.b.y = static_cast<int16_t>(r.a.y + clampInt(r.b.y - r.a.y, min.y, max.y));
    Rect old = getBounds();
    if (r == old) return;
    applyBounds(r);
    if (owner != nullptr && (state & StateFlag::Visible) != 0) {
        if ((state & StateFlag::Shadow) != 0) {
            old.Union(r);
            old.b += shadowSize;
        }
        drawUnderRect(old, nullptr);
    }
}

void View::moveTo(int x, int y) { locate(Rect(x, y, x + size.x, y + size.y)); }

void View::moveGrow(Point p, Point s, const Rect& limits, Point minSize, Point maxSize, uint8_t mode) {
    s.x = static_cast<int16_t>(std::min(std::max(s.x, minSize.x), maxSize.x));
    s.y = static_cast<int16_t>(std::min(std::max(s.y, minSize.y), maxSize.y));
    // Clamps the size, then keeps at least one column and row of the view inside limits: a width
    // of 10 with limits.a.x 0 allows x down to -9. The DragMode flags below tighten this so that
    // the chosen edges stay fully inside.
    p.x = static_cast<int16_t>(std::min<int>(std::max<int>(p.x, limits.a.x - s.x + 1), limits.b.x - 1));
    p.y = static_cast<int16_t>(std::min<int>(std::max<int>(p.y, limits.a.y - s.y + 1), limits.b.y - 1));
    if ((mode & DragMode::LimitLoX) != 0) p.x = std::max(p.x, limits.a.x);
    if ((mode & DragMode::LimitLoY) != 0) p.y = std::max(p.y, limits.a.y);
    if ((mode & DragMode::LimitHiX) != 0) p.x = static_cast<int16_t>(std::min<int>(p.x, limits.b.x - s.x));
    if ((mode & DragMode::LimitHiY) != 0) p.y = static_cast<int16_t>(std::min<int>(p.y, limits.b.y - s.y));
    locate(Rect(p, p + s));
}

// Moving or sizing with the cursor keys until Enter keeps the place or Esc puts the
// view back; Shift sizes instead of moving.
void View::dragByKeys(Event& e, uint8_t mode, const Rect& limits, Point minSize, Point maxSize) {
    const Rect saved = getBounds();
    const bool move = (mode & DragMode::Move) != 0;
    do {
        Point p = origin;
        Point s = size;
        keyEvent(e);
        auto change = [&](int dx, int dy) {
            const bool shifted = (shiftState() & 0x03) != 0;
            // Unshifted keys move and shifted keys size, each only if mode allows it.
            if (move && !shifted)
                p += Point(dx, dy);
            else if ((mode & DragMode::Grow) != 0 && shifted)
                s += Point(dx, dy);
        };
        // Only the high byte of each key code is compared.
        switch (e.keyDown.keyCode & 0xFF00) {
            case Key::Left & 0xFF00: change(-1, 0); break;
            case Key::Right & 0xFF00: change(1, 0); break;
            case Key::Up & 0xFF00: change(0, -1); break;
            case Key::Down & 0xFF00: change(0, 1); break;
            // The Ctrl arrows move or size eight cells at a time.
            case Key::CtrlLeft & 0xFF00: change(-8, 0); break;
            case Key::CtrlRight & 0xFF00: change(8, 0); break;
            case Key::Home & 0xFF00:
                if (move) p.x = limits.a.x;
                break;
            case Key::End & 0xFF00:
                if (move) p.x = static_cast<int16_t>(limits.b.x - s.x);
                break;
            case Key::PgUp & 0xFF00:
                if (move) p.y = limits.a.y;
                break;
            case Key::PgDn & 0xFF00:
                if (move) p.y = static_cast<int16_t>(limits.b.y - s.y);
                break;
            default: break;
        }
        moveGrow(p, s, limits, minSize, maxSize, mode);
    } while (e.keyDown.keyCode != Key::Esc && e.keyDown.keyCode != Key::Enter);
    // Esc puts back the bounds saved at the start, while Enter keeps the last place.
    if (e.keyDown.keyCode == Key::Esc) locate(saved);
}

void View::dragView(Event& e, uint8_t mode, const Rect& limits, Point minSize, Point maxSize) {
    // Dragging is set for the whole drag, so that activeHelpContext reports HelpContext::Dragging.
    setState(StateFlag::Dragging, true);
    if (e.what != EventKind::MouseDown) {
        dragByKeys(e, mode, limits, minSize, maxSize);
    } else if ((mode & DragMode::Move) != 0) {
        // A move keeps the offset between the press and the origin, and a resize keeps the offset
        // between the press and the bottom-right corner, so the view does not jump to the pointer.
        const Point offset = origin - e.mouse.where;
        do {
            moveGrow(e.mouse.where + offset, size, limits, minSize, maxSize, mode);
        } while (mouseEvent(e, EventKind::MouseMove));
    } else {
        const Point offset = size - e.mouse.where;
        do {
            moveGrow(origin, e.mouse.where + offset, limits, minSize, maxSize, mode);
        } while (mouseEvent(e, EventKind::MouseMove));
    }
    setState(StateFlag::Dragging, false);
}

Point View::toGlobal(Point p) const {
    // Adds the origin of each view up the chain, the top one included; toLocal subtracts the same
    // sum.
    for (const View* v = this; v != nullptr; v = v->owner) p += v->origin;
    return p;
}

Point View::toLocal(Point p) const {
    for (const View* v = this; v != nullptr; v = v->owner) p -= v->origin;
    return p;
}

bool View::containsPoint(Point p) const { return getExtent().contains(toLocal(p)); }

// ---- state ----

void View::show() {
    if ((state & StateFlag::Visible) == 0) setState(StateFlag::Visible, true);
}

void View::hide() {
    if ((state & StateFlag::Visible) != 0) setState(StateFlag::Visible, false);
}

void View::showCursor() { setState(StateFlag::CursorVisible, true); }
void View::hideCursor() { setState(StateFlag::CursorVisible, false); }
void View::blockCursor() { setState(StateFlag::CursorInsert, true); }

void View::setCursor(int x, int y) {
    cursor = Point(x, y);
    drawCursor();
}

void View::drawCursor() {
    if ((state & StateFlag::Focused) != 0) updateCursor();
}

// ---- drawing ----

void View::repaint() {
    // Nothing is drawn when no row of the view can reach the screen or a cache.
    if (!exposed()) return;
    lockScreenUpdate();
    draw();
    unlockScreenUpdate();
    drawCursor();
}

bool View::exposed() const {
    if ((state & StateFlag::Exposed) == 0 || size.x < 1 || size.y < 1) return false;
    // Checks row by row and stops at the first row with any part that gets through.
    for (int y = 0; y < size.y; ++y)
        if (segmentSurvives(this, y, 0, size.x)) return true;
    return false;
}

void View::drawShow(View* stopAt) {
    repaint();
    if ((state & StateFlag::Shadow) != 0) drawUnderView(true, stopAt);
}

void View::drawHide(View* stopAt) {
    drawCursor();
    drawUnderView((state & StateFlag::Shadow) != 0, stopAt);
}

void View::drawUnderView(bool withShadow, View* stopAt) {
    Rect r = getBounds();
    if (withShadow) r.b += shadowSize;
    drawUnderRect(r, stopAt);
}

void View::drawUnderRect(const Rect& r, View* stopAt) {
    if (owner == nullptr) return;
    // Narrows the owner's clip to r and redraws the owner's subviews from the one after this view,
    // up to stopAt. Then it resets the clip to the owner's full extent.
    owner->clip.intersect(r);
    lockScreenUpdate();
    owner->drawSubViews(nextPeer(), stopAt);
    unlockScreenUpdate();
    owner->clip = owner->getExtent();
}

void View::writeBuf(int x, int y, int w, int h, const Cell* cells) {
    if (w <= 0 || h <= 0 || cells == nullptr) return;
    // writeBuf takes h rows of w cells each from cells, while writeLine below repeats the same w
    // cells on every row.
    for (int i = 0; i < h; ++i) writeView(this, y + i, x, x + w, cells + static_cast<ptrdiff_t>(i) * w, x);
}

void View::writeLine(int x, int y, int w, int h, const Cell* cells) {
    if (w <= 0 || h <= 0 || cells == nullptr) return;
    lockScreenUpdate();
    for (int i = 0; i < h; ++i) writeView(this, y + i, x, x + w, cells, x);
    unlockScreenUpdate();
}

void View::writeStr(int x, int y, std::string_view text, uint8_t color) {
    if (text.empty()) return;
    // Text longer than the draw buffer is cut, and color is a palette index mapped through the
    // owner chain.
    const size_t n = std::min<size_t>(text.size(), maxViewWidth);
    DrawBuffer b;
    putText(std::span<Cell>(b.data(), n), text.substr(0, n), mapColor(color));
    lockScreenUpdate();
    writeView(this, y, x, x + static_cast<int>(n), b.data(), x);
    unlockScreenUpdate();
}

uint16_t View::getColor(uint16_t colors) const {
    // The low and high bytes are mapped separately: a zero low index gives errorAttr, while a zero
    // high index stays 0.
    const uint8_t lo = static_cast<uint8_t>(colors & 0xFF);
    const uint8_t hi = static_cast<uint8_t>(colors >> 8);
    const uint8_t mappedLo = lo != 0 ? mapColor(lo) : errorAttr;
    const uint8_t mappedHi = hi != 0 ? mapColor(hi) : 0;
    return static_cast<uint16_t>(mappedLo | (mappedHi << 8));
}

uint8_t View::mapColor(uint8_t index) const {
    if (index == 0) return errorAttr;
    // Each palette up the owner chain maps the index in turn, and views without a palette are
    // skipped; p[0] holds the palette's length. A scroll bar's index 2 becomes p[2] = 5, which its
    // owner's palette then maps further. An index beyond p[0], or a zero entry, gives errorAttr.
    for (const View* v = this; v != nullptr; v = v->owner) {
        const Palette p = v->getPalette();
        if (p == nullptr || p[0] == 0) continue;
        if (index > p[0]) return errorAttr;
        index = p[index];
        if (index == 0) return errorAttr;
    }
    return index;
}

// ---- events ----

void View::clearEvent(Event& e) {
    e.what = EventKind::Nothing;
    // infoPtr is set to this so that message() can return the view that took the event.
    e.message.infoPtr = this;
}

bool View::mouseEvent(Event& e, uint16_t kinds) {
    do {
        getEvent(e);
    } while ((e.what & (kinds | EventKind::MouseUp)) == 0);
    // Waits for an event of the given kinds or a release, and returns false on the release, which
    // ends the callers' tracking loops.
    return e.what != EventKind::MouseUp;
}

void View::keyEvent(Event& e) {
    do {
        getEvent(e);
    } while (e.what != EventKind::KeyDown);
}

void* message(View* receiver, uint16_t what, uint16_t command, void* info) {
    if (receiver == nullptr) return nullptr;
    Event e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = info;
    receiver->handleEvent(e);
    // Returns infoPtr only if the event was cleared, which is the handling view when the handler
    // used clearEvent. It returns null when nobody took the event.
    return e.what == EventKind::Nothing ? e.message.infoPtr : nullptr;
}

void* message(Group* receiver, uint16_t what, uint16_t command, void* info) {
    return message(static_cast<View*>(receiver), what, command, info);
}

// ---- the enabled commands ----

bool View::commandEnabled(uint16_t command) { return command >= CommandSet::Size || commandSet.has(command); }

void View::enableCommands(const CommandSet& s) {
    // commandSetChanged is only ever raised here, and only when the set really changes; enabling
    // commands that are already on leaves it alone.
    commandSetChanged = commandSetChanged || !((commandSet & s) == s);
    commandSet += s;
}

void View::disableCommands(const CommandSet& s) {
    commandSetChanged = commandSetChanged || !(commandSet & s).isEmpty();
    commandSet -= s;
}

void View::setCommands(const CommandSet& s) {
    commandSetChanged = commandSetChanged || !(commandSet == s);
    commandSet = s;
}

CommandSet View::getCommands() { return commandSet; }

// ---- focus and order ----

void View::select() {
    if ((options & Option::Selectable) == 0) return;
    // TopSelect views are moved to the front, while others just become the owner's current view.
    if ((options & Option::TopSelect) != 0)
        bringToFront();
    else if (owner != nullptr)
        owner->setCurrent(this, CurrentChange::Normal);
}

bool View::focus() {
    // A view that is already selected or modal, or has no owner, counts as focused. Otherwise the
    // owner is focused first, and a current view with Validate must accept ReleasedFocus; a
    // refusal leaves the focus where it was.
    if ((state & (StateFlag::Selected | StateFlag::Modal)) != 0 || owner == nullptr) return true;
    if (!owner->focus()) return false;
    View* cur = owner->current;
    if (cur != nullptr && (cur->options & Option::Validate) != 0 && !cur->valid(Command::ReleasedFocus)) return false;
    select();
    return true;
}

View* View::modalView() {
    // A global modal top view takes precedence over any Modal state on the owner chain.
    if (modalTopView != nullptr) return modalTopView;
    for (View* v = this; v != nullptr; v = v->owner)
        if ((v->state & StateFlag::Modal) != 0) return v;
    return nullptr;
}

View* View::nextPeer() const {
    // The sibling links form a ring (prevSibling follows nextSibling until it comes back to this
    // view), so nextPeer must stop at the owner's last view itself.
    if (owner == nullptr || owner->last == this) return nullptr;
    return nextSibling;
}

View* View::prevSibling() const {
    if (nextSibling == nullptr) return nullptr;
    const View* p = this;
    while (p->nextSibling != this) {
        p = p->nextSibling;
        if (p == nullptr) return nullptr;
    }
    return const_cast<View*>(p);
}

void View::bringToFront() {
    if (owner != nullptr) placeBefore(owner->first());
}

void View::placeBefore(View* target) {
    // Nothing happens when the view has no owner, would not move, or target belongs to another
    // group.
    if (owner == nullptr || target == this || target == nextPeer() || (target != nullptr && target->owner != owner))
        return;
    Group* g = owner;
    lockScreenUpdate();
    if ((state & StateFlag::Visible) == 0) {
        g->unlinkView(this);
        g->linkView(this, target);
    } else {
        // stopAt bounds the redraw. When walking forward from target never reaches the old next
        // peer, the view is moving back, so it is hidden first and the views up to target, which
        // now lie in front, are redrawn. When it is moving forward, it is simply shown in its new
        // place.
        View* stopAt = nextPeer();
        if (stopAt != nullptr) {
            View* p = target;
            while (p != nullptr && p != stopAt) p = p->nextPeer();
            if (p == nullptr) stopAt = target;  // the view moves backwards
        }
        // Visible is cleared and set directly rather than through setState, so the relink triggers
        // no owner resets or Visible redraws halfway through.
        state &= static_cast<uint16_t>(~StateFlag::Visible);
        if (stopAt == target) drawHide(stopAt);
        g->unlinkView(this);
        g->linkView(this, target);
        state |= StateFlag::Visible;
        if (stopAt != target) drawShow(stopAt);
        if ((options & Option::Selectable) != 0) {
            g->resetCurrent();
            g->updateCursor();
        }
    }
    unlockScreenUpdate();
}

// ---- streams ----

void View::store(Stream& s) const {
    // The field order must match the stream constructor exactly.
    s.writeInt16(origin.x);
    s.writeInt16(origin.y);
    s.writeInt16(size.x);
    s.writeInt16(size.y);
    s.writeInt16(cursor.x);
    s.writeInt16(cursor.y);
    s.writeUInt8(growMode);
    s.writeUInt8(dragMode);
    s.writeUInt16(helpContext);
    s.writeUInt16(static_cast<uint16_t>(state & storeStateMask));
    s.writeUInt16(options);
    s.writeUInt16(eventMask);
}

void View::putPeerViewPtr(Stream& s, const View* v) {
    // A peer is written as its index in loadingGroup, or 0 when there is no peer or no
    // loadingGroup.
    const int index = (v == nullptr || loadingGroup == nullptr) ? 0 : loadingGroup->indexOf(v);
    s.writeUInt16(static_cast<uint16_t>(index));
}

void View::registerPeer(Stream& s, void* ref, void (*fill)(void*, View*)) {
    const uint16_t index = s.readUInt16();
    // Index 0 means no peer; a non-zero index is queued in pendingPeers together with ref and the
    // fill callback.
    if (index == 0 || loadingGroup == nullptr || pendingPeers == nullptr) return;
    pendingPeers->push_back(PendingPeer{index, ref, fill});
}

}  // namespace ks
