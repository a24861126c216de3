// Group: the view that owns other views. Its subviews form a ring through nextSibling
// that is also their front-to-back order; the group routes events to them by kind,
// keeps the current (selected) subview and the focus chain, may keep a cache of its
// cells, runs modal loops, exchanges data records with its controls, and stores and
// loads its subviews with the references between them.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace ks {

enum class GroupPhase : uint8_t { Focused = 0, PreProcess = 1, PostProcess = 2 };

// How setCurrent treats the Selected bits.
enum class CurrentChange : uint8_t {
    Normal = 0,
    Enter = 1,  // the old current view keeps StateFlag::Selected
    Leave = 2,  // the new current view is not given StateFlag::Selected
};

// Groups do not keep caches of this many cells or more.
constexpr int maxCacheCells = 16384;

class Group : public View {
public:
    View* last = nullptr;     // the back-most subview; none when empty
    View* current = nullptr;  // the selected subview, or none
    GroupPhase phase = GroupPhase::Focused;
    // The cache (size.x * size.y cells, row after row), or none. The memory reserve may
    // take a cache back at any time; it then sets this to none. The top of the tree sets
    // it to the screen buffer (without Option::Buffered, so it is never given back).
    Cell* buffer = nullptr;
    uint16_t endCommand = 0;
    Rect clip;  // where subviews may write, in the group's coordinates
    uint8_t lockDepth = 0;

    explicit Group(const Rect& bounds);
    // Reads the view record, the subviews front to back (rebuilding the references
    // between them) and the current subview.
    explicit Group(Stream& s);
    ~Group() override;

    // ---- the view's slots ----

    // Hides the group and its subviews, destroys the subviews (back to front), gives
    // the cache back, then leaves the owner.
    void shutDown() override;
    void afterLoad() override;
    void applyBounds(const Rect& r) override;
    uint16_t dataSize() override;
    void draw() override;
    void endModal(uint16_t command) override;
    // The modal loop: events until endCommand is set and valid accepts it.
    uint16_t execute() override;
    void getData(void* rec) override;
    uint16_t activeHelpContext() override;
    void handleEvent(Event& e) override;
    void setData(const void* rec) override;
    void setState(uint16_t bits, bool enable) override;
    bool valid(uint16_t command) override;
    void updateCursor() override;

    // ---- new slot ----

    // An event nobody handled during execute; passed to the owner.
    virtual void eventError(Event& e);

    // ---- the subview ring ----

    View* first() const { return last == nullptr ? nullptr : last->nextSibling; }
    // The i-th subview from the front (1-based); none outside 1 .. count.
    View* at(int i) const;
    // v's position from the front, 1-based; 0 when absent.
    int indexOf(const View* v) const;
    // Calls action for each subview, front to back; the successor is taken before the
    // action runs, so the action may remove the view it is given.
    template <class Action>
    void forEach(Action&& action) {
        View* term = last;
        if (term == nullptr) return;
        View* next = term->nextSibling;
        View* v;
        do {
            v = next;
            next = v->nextSibling;
            action(v);
        } while (v != term);
    }
    // The first subview, front to back, for which test is true; none if none.
    template <class Test>
    View* findFirst(Test&& test) const {
        View* v = first();
        if (v == nullptr) return nullptr;
        for (;;) {
            if (test(v)) return v;
            if (v == last) return nullptr;
            v = v->nextSibling;
        }
    }
    // The first subview having all the given state and option bits.
    View* firstMatch(uint16_t stateBits, uint16_t optionBits) const;
    // Links v in front of target, or at the back (as last) when target is none.
    void linkView(View* v, View* target);
    void unlinkView(View* v);

    void insert(View* v);
    // Inserts v in front of target (at the back for none), centring it if its options
    // ask for it, and shows it if it was visible.
    void insertBefore(View* v, View* target);
    // Takes v out of the group, keeping its Visible bit.
    void remove(View* v);

    // ---- current view and focus ----

    void setCurrent(View* v, CurrentChange mode);
    void resetCurrent();
    // The next (forwards: behind, else in front) visible, enabled, selectable subview
    // after current; none when the search came back to current.
    View* findNext(bool forwards);
    bool focusNext(bool forwards);
    void selectNext(bool forwards);

    // ---- drawing ----

    void lock();
    void unlock();
    // Takes a cache from the memory reserve when the group is exposed and buffered.
    void getBuffer();
    void freeBuffer();
    // Repaints the subviews from `from` towards the back, stopping before stopAt.
    void drawSubViews(View* from, View* stopAt);
    void redraw();

    // ---- modal loops ----

    // Runs v modally inside this group and returns the command that ended it.
    uint16_t runModal(View* v);

    // ---- streams ----

    void store(Stream& s) const;
    void putSubViewPtr(Stream& s, const View* v) const;
    View* getSubViewPtr(Stream& s) const;

private:
    void offerEvent(View* v, Event& e);
    void destroySubViews();
};

}  // namespace ks
