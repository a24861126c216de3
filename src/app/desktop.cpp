/*
 * Arranges the desktop's visible tileable windows and moves the focus among them. cascade and tile
 * first count the views that take part. Each then checks that r can hold them, calling tileError
 * and moving nothing if it cannot. Only then does it relocate the views between lock and unlock.
 * In both, a counter k runs from n-1 down to 0 over the views in forEach order, so the first view
 * visited gets slot n-1.
 */
#include "app/desktop.h"

#include "app/background.h"
#include "foundation/stream.h"

namespace ks {

namespace {

bool takesPart(const View* v) { return (v->options & Option::Tileable) != 0 && (v->state & StateFlag::Visible) != 0; }

// Gives the boundary before part `index` when [lo, hi] is split into `count` equal parts,
// multiplying in 32 bits first. Example: lo 0, hi 80, count 3, index 1 gives 26.
int divider(int lo, int hi, int count, int index) {
    return lo + static_cast<int>((static_cast<int32_t>(hi - lo) * index) / count);
}

}  // namespace

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
    growMode = GrowMode::HiX | GrowMode::HiY;
    initBackground();
    if (background != nullptr) insert(background);
}

Desktop::Desktop(Stream& s) : Group(s) {
    background = dynamic_cast<Background*>(getSubViewPtr(s));
    tileColumnsFirst = s.readBool();
}

void Desktop::store(Stream& s) const {
    Group::store(s);
    putSubViewPtr(s, background);
    s.writeBool(tileColumnsFirst);
}

void Desktop::initBackground() { background = new Background(getExtent(), 0xB0); }

void Desktop::tileError() {}

void Desktop::handleEvent(Event& e) {
    Group::handleEvent(e);
    if (e.what != EventKind::CommandEvent) return;
    switch (e.message.command) {
        case Command::Next:
            focusNext(false);
            clearEvent(e);
            break;
        case Command::Prev:
            // Prev sends the current window back to just in front of the background. This happens
            // only when valid(ReleasedFocus) agrees to give up the focus; the event is cleared
            // either way.
            if (valid(Command::ReleasedFocus) && current != nullptr) current->placeBefore(background);
            clearEvent(e);
            break;
        default: break;
    }
}

void Desktop::cascade(const Rect& r) {
    int n = 0;
    View* lastVisited = nullptr;
    forEach([&](View* v) {
        if (takesPart(v)) {
            ++n;
            lastVisited = v;
        }
    });
    if (n == 0) return;
    Point min, max;
    lastVisited->sizeLimits(min, max);
    // Each window is offset one cell more than the last, so r shrunk by n in both directions must
    // still meet the last-visited view's minimum size.
    if (r.b.x - r.a.x - n < min.x || r.b.y - r.a.y - n < min.y) {
        tileError();
        return;
    }
    // Only the top-left corner moves by k: the first view visited is offset n-1 cells and the last
    // one gets exactly r.
    int k = n - 1;
    lock();
    forEach([&](View* v) {
        if (takesPart(v) && k >= 0) {
            Rect nr = r;
            nr.a.x = static_cast<int16_t>(nr.a.x + k);
            nr.a.y = static_cast<int16_t>(nr.a.y + k);
            v->locate(nr);
            --k;
        }
    });
    unlock();
}

void Desktop::tile(const Rect& r) {
    int n = 0;
    forEach([&](View* v) {
        if (takesPart(v)) ++n;
    });
    if (n == 0) return;

    // i becomes floor(sqrt(n)). It then becomes i+1 when that divides n and i does not, and
    // becomes n/i when the quotient is larger. Example n=5: i=2, no divisor rule applies and 5/2
    // is not above 2, so the layout is 2 columns by 2 rows.
    int i = 0;
    while ((i + 1) * (i + 1) <= n) ++i;
    if (n % i != 0 && n % (i + 1) == 0) ++i;
    if (n / i > i) i = n / i;
    int columns, rows;
    if (!tileColumnsFirst) {
        columns = n / i;
        rows = i;
    } else {
        columns = i;
        rows = n / i;
    }
    // Every column and row must be at least one cell, or nothing moves.
    if ((r.b.x - r.a.x) / columns == 0 || (r.b.y - r.a.y) / rows == 0) {
        tileError();
        return;
    }

    // The last leftOver columns each hold one extra window in rows+1 cells, and d counts the
    // positions in the ordinary columns. With n=5: leftOver 1 and d 2, so positions 0-1 fill
    // column 0 in two rows and positions 2-4 fill column 1 in three rows.
    const int leftOver = n % columns;
    int k = n - 1;
    auto tileRect = [&](int pos) {
        const int d = (columns - leftOver) * rows;
        int column, row, cells;
        if (pos < d) {
            column = pos / rows;
            row = pos % rows;
            cells = rows;
        } else {
            column = (columns - leftOver) + (pos - d) / (rows + 1);
            row = (pos - d) % (rows + 1);
            cells = rows + 1;
        }
        return Rect(static_cast<int16_t>(divider(r.a.x, r.b.x, columns, column)),
                    static_cast<int16_t>(divider(r.a.y, r.b.y, cells, row)),
                    static_cast<int16_t>(divider(r.a.x, r.b.x, columns, column + 1)),
                    static_cast<int16_t>(divider(r.a.y, r.b.y, cells, row + 1)));
    };
    lock();
    forEach([&](View* v) {
        if (takesPart(v)) {
            v->locate(tileRect(k));
            --k;
        }
    });
    unlock();
}

}  // namespace ks
