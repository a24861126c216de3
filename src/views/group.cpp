/*
 * Keeps a group's subviews in a ring where last->nextSibling is the front-most view; links add a
 * view in front of a target or at the back. Selection and focus pass through setCurrent, which
 * wraps its state changes in lock/unlock so that a cached group repaints once. Drawing uses an
 * optional cell cache from the memory reserve. When there is no cache, the subviews draw directly
 * with clip narrowed. Events are routed by kind: focused events in three phases, positional events
 * to the front-most visible view under the mouse, and other events to all subviews. Store and load
 * set loadingGroup and pendingPeers so that subviews can write sibling references as indexes and
 * have them filled in later.
 */
#include "views/group.h"

#include <algorithm>
#include <cstring>

#include "driver/globals.h"
#include "driver/screen.h"
#include "foundation/memory.h"
#include "foundation/stream.h"

namespace ks {

// ---- construction and destruction ----

Group::Group(const Rect& bounds) : View(bounds) {
    options |= Option::Selectable | Option::Buffered;
    // clip covers the whole group except while draw narrows it for an uncached redraw.
    clip = getExtent();
    // Every event kind passes View's mask test, so handleEvent can route any of them on to the
    // subviews.
    eventMask = 0xFFFF;
}

Group::Group(Stream& s) : View(s) {
    clip = getExtent();
    // The outer load's globals are saved and put back at the end, so a group nested in another
    // group's stream resolves its peers in its own list.
    Group* const savedGroup = loadingGroup;
    PendingPeers* const savedPeers = pendingPeers;
    PendingPeers peers;
    loadingGroup = this;
    pendingPeers = &peers;

    const uint16_t n = s.readUInt16();
    // A failing stream stops the reading, and the subviews read so far stay linked.
    for (uint16_t i = 0; i < n && s.ok(); ++i) {
        // An object that is no view is destroyed as it is read (a damaged stream); the
        // sibling references it registered would point into freed memory and go with it.
        const size_t registered = peers.size();
        View* v = s.get<View>();
        // With no target, each view read is linked at the back, so the first one read ends up
        // front-most, as store wrote them.
        if (v != nullptr)
            linkView(v, nullptr);
        else
            peers.resize(registered);
    }
    // References are filled only after all subviews are linked, because one may name a sibling
    // read later; an index out of range fills in none.
    for (const PendingPeer& p : peers) p.fill(p.ref, at(p.index));

    loadingGroup = savedGroup;
    pendingPeers = savedPeers;
    // The current index follows the subviews, matching store's order; 0 or an index past the count
    // leaves no current view.
    setCurrent(getSubViewPtr(s), CurrentChange::Normal);
    // The group's own afterLoad (through every override) runs once the outermost load
    // is done: see loadView in views/registration.h.
}

Group::~Group() {
    // Normally shutDown has emptied the group already; a group deleted directly still
    // gives its subviews and its cache back.
    destroySubViews();
    freeBuffer();
}

void Group::destroySubViews() {
    while (last != nullptr) destroy(last);  // each view leaves the ring as it goes
    // current pointed at one of the destroyed views, so it is cleared.
    current = nullptr;
}

void Group::shutDown() {
    // The group and then each subview, from the back towards the front, are hidden while the ring
    // is still whole, before any view is destroyed.
    hide();
    if (last != nullptr) {
        View* v = last;
        do {
            v->hide();
            v = v->prevSibling();
        } while (v != last);
    }
    destroySubViews();
    freeBuffer();
    View::shutDown();
}

// ---- the subview ring ----

View* Group::at(int i) const {
    // Counting is 1-based. With three subviews, at(3) steps twice and returns last; at(4) steps
    // past last and returns none.
    if (i < 1) return nullptr;
    View* v = first();
    while (v != nullptr && --i > 0) v = v == last ? nullptr : v->nextSibling;
    return v;
}

int Group::indexOf(const View* v) const {
    // Walks from first() until it meets v or passes last, so a view from another group gives 0.
    if (v == nullptr || last == nullptr) return 0;
    int i = 1;
    for (const View* p = first();; p = p->nextSibling, ++i) {
        if (p == v) return i;
        if (p == last) return 0;
    }
}

View* Group::firstMatch(uint16_t stateBits, uint16_t optionBits) const {
    return findFirst(
        [&](const View* v) { return (v->state & stateBits) == stateBits && (v->options & optionBits) == optionBits; });
}

void Group::linkView(View* v, View* target) {
    v->owner = this;
    if (target != nullptr) {
        // target must already be in this ring, and v is spliced between target's predecessor and
        // target; last does not change, so this path never makes v the back-most view.
        View* inFront = target->prevSibling();
        v->nextSibling = inFront->nextSibling;
        inFront->nextSibling = v;
    } else {
        if (last == nullptr) {
            // In an empty group, v forms a one-view ring and is both first and last.
            v->nextSibling = v;
        } else {
            // v points to the old first, follows the old last, and then becomes last.
            v->nextSibling = last->nextSibling;
            last->nextSibling = v;
        }
        last = v;
    }
}

void Group::unlinkView(View* v) {
    if (last == nullptr || v == nullptr) return;
    // The search for v's predecessor starts at last, so a one-view ring finds it at once; a full
    // lap without v returns.
    View* s = last;
    while (s->nextSibling != v) {
        if (s->nextSibling == last) return;  // not in this group
        s = s->nextSibling;
    }
    s->nextSibling = v->nextSibling;
    // A view that pointed to itself was the only one, so the ring becomes empty; otherwise its
    // predecessor becomes last.
    if (v == last) last = v->nextSibling == v ? nullptr : s;
}

void Group::insert(View* v) { insertBefore(v, first()); }

void Group::insertBefore(View* v, View* target) {
    // A view that already has an owner, or a target from another group, is ignored, so
    // insertBefore never links a view that is held elsewhere.
    if (v == nullptr || v->owner != nullptr || (target != nullptr && target->owner != this)) return;
    // Centring uses the group's size: an 80-wide group and a 20-wide view give origin.x = 30.
    if ((v->options & Option::CenterX) != 0) v->origin.x = static_cast<int16_t>((size.x - v->size.x) / 2);
    if ((v->options & Option::CenterY) != 0) v->origin.y = static_cast<int16_t>((size.y - v->size.y) / 2);
    const uint16_t saved = v->state;
    // v is hidden until it is linked and has its owner, so the show that follows draws it in
    // place.
    v->hide();
    linkView(v, target);
    if ((saved & StateFlag::Visible) != 0) v->show();
    // A view that joins an active group also takes Active, matching what setState spreads to the
    // existing subviews.
    if ((state & StateFlag::Active) != 0) v->setState(StateFlag::Active, true);
}

void Group::remove(View* v) {
    if (v == nullptr || v->owner != this) return;
    // hide clears Visible; the bit is put back afterwards without drawing, so inserting v again
    // shows it.
    const uint16_t saved = v->state;
    v->hide();
    unlinkView(v);
    v->owner = nullptr;
    // The removed view no longer points into this ring.
    v->nextSibling = nullptr;
    if ((saved & StateFlag::Visible) != 0) v->state |= StateFlag::Visible;
}

// ---- current view and focus ----

void Group::setCurrent(View* v, CurrentChange mode) {
    // Choosing the current view again does nothing, even with a different mode.
    if (current == v) return;
    lock();
    const bool focused = (state & StateFlag::Focused) != 0;
    // The old view loses Focused before Selected, and the new one gains Selected before Focused.
    if (focused && current != nullptr) current->setState(StateFlag::Focused, false);
    // runModal switches with Enter and back with Leave, so the view it interrupted keeps Selected
    // throughout and the modal view ends unselected.
    if (mode != CurrentChange::Enter && current != nullptr) current->setState(StateFlag::Selected, false);
    if (mode != CurrentChange::Leave && v != nullptr) v->setState(StateFlag::Selected, true);
    if (focused && v != nullptr) v->setState(StateFlag::Focused, true);
    current = v;
    unlock();
}

// Picks the front-most visible, selectable subview, whether disabled or not; when there is none,
// current is cleared.
void Group::resetCurrent() { setCurrent(firstMatch(StateFlag::Visible, Option::Selectable), CurrentChange::Normal); }

View* Group::findNext(bool forwards) {
    if (current == nullptr) return nullptr;
    View* p = current;
    do {
        p = forwards ? p->nextSibling : p->prevSibling();
        if (p == nullptr) return nullptr;
    } while (!((p->state & (StateFlag::Visible | StateFlag::Disabled)) == StateFlag::Visible &&
               (p->options & Option::Selectable) != 0) &&
             p != current);
    // Coming back to current after a full lap means there is no other candidate; with a single
    // selectable view, the result is none.
    return p == current ? nullptr : p;
}

bool Group::focusNext(bool forwards) {
    View* p = findNext(forwards);
    // No candidate counts as success; otherwise focus's own answer is returned.
    return p == nullptr ? true : p->focus();
}

void Group::selectNext(bool forwards) {
    if (View* p = findNext(forwards)) p->select();
}

// ---- drawing ----

void Group::lock() {
    // Only a cached or already locked group counts locks; an uncached group draws directly, so
    // locking it does nothing.
    if (buffer != nullptr || lockDepth != 0) ++lockDepth;
}

void Group::unlock() {
    // The last unlock repaints once, and an unlock without a lock is ignored.
    if (lockDepth != 0 && --lockDepth == 0) repaint();
}

void Group::getBuffer() {
    if ((state & StateFlag::Exposed) == 0 || (options & Option::Buffered) == 0 || buffer != nullptr) return;
    const int n = size.x * size.y;
    // A group of 200 by 82 = 16400 cells is at or above maxCacheCells and draws uncached; so does
    // an empty size.
    if (n <= 0 || n >= maxCacheCells) return;
    // Each cell takes two bytes. If the reserve refuses, buffer stays none and draw falls back to
    // drawing without a cache.
    if (newCache(buffer, static_cast<uint32_t>(n) * 2)) std::memset(buffer, 0, static_cast<size_t>(n) * 2);
}

void Group::freeBuffer() {
    // A group given the screen buffer without Buffered keeps it.
    if ((options & Option::Buffered) != 0 && buffer != nullptr) {
        disposeCache(buffer);
        buffer = nullptr;
    }
}

void Group::drawSubViews(View* from, View* stopAt) {
    if (from == nullptr) return;
    lockScreenUpdate();
    // The walk goes towards the back and ends at stopAt or when nextPeer gives none; screen
    // updates are held until the end.
    for (View* v = from; v != nullptr && v != stopAt; v = v->nextPeer()) v->repaint();
    unlockScreenUpdate();
}

void Group::redraw() { drawSubViews(first(), nullptr); }

void Group::draw() {
    lockScreenUpdate();
    if (buffer == nullptr) {
        getBuffer();
        if (buffer != nullptr) {
            // Raising lockDepth around this redraw means the subviews' lock/unlock pairs never
            // reach zero, so they start no repaint of the group while the cache is being filled.
            ++lockDepth;
            redraw();
            --lockDepth;
        }
    }
    if (buffer != nullptr) {
        writeBuf(0, 0, size.x, size.y, buffer);
    } else {
        // Without a cache, clip narrows to the visible part while the subviews write and is set
        // back to the full extent afterwards.
        clip = getClipRect();
        redraw();
        clip = getExtent();
    }
    unlockScreenUpdate();
}

// ---- geometry ----

void Group::applyBounds(const Rect& r) {
    // delta is the change in size: a resize from 40x10 to 50x12 gives (10, 2), which each subview
    // turns into its new bounds.
    const Point delta = (r.b - r.a) - size;
    // A pure move keeps the cache and the subviews' bounds, and only the group repaints.
    if (delta == Point(0, 0)) {
        setBounds(r);
        repaint();
        return;
    }
    // The cache holds size.x * size.y cells, so it is given back before the resize and taken again
    // at the new size.
    freeBuffer();
    setBounds(r);
    clip = getExtent();
    getBuffer();
    // The lock gathers all the subview resizes into one repaint of a cached group.
    lock();
    forEach([&](View* v) {
        Rect bounds;
        v->boundsAfterResize(bounds, delta);
        v->applyBounds(bounds);
    });
    unlock();
}

// ---- state ----

void Group::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    // Active and Dragging spread to every subview under one lock.
    if ((bits & (StateFlag::Active | StateFlag::Dragging)) != 0) {
        lock();
        forEach([&](View* v) { v->setState(bits, enable); });
        unlock();
    }
    // Focus goes down only through the current view.
    if ((bits & StateFlag::Focused) != 0 && current != nullptr) current->setState(StateFlag::Focused, enable);
    if ((bits & StateFlag::Exposed) != 0) {
        forEach([&](View* v) {
            if ((v->state & StateFlag::Visible) != 0) v->setState(StateFlag::Exposed, enable);
        });
        // An unexposed group gives its cache back, and draw takes one again later.
        if (!enable) freeBuffer();
    }
}

bool Group::valid(uint16_t command) {
    if (command == Command::ReleasedFocus) {
        // For ReleasedFocus, only a current view with Validate is asked. Any other command needs
        // every subview's consent, and the check stops at the first refusal.
        if (current != nullptr && (current->options & Option::Validate) != 0) return current->valid(command);
        return true;
    }
    return findFirst([&](View* v) { return !v->valid(command); }) == nullptr;
}

uint16_t Group::activeHelpContext() {
    if (current != nullptr) {
        const uint16_t h = current->activeHelpContext();
        // The current view's help context wins unless it has none.
        if (h != HelpContext::NoContext) return h;
    }
    return View::activeHelpContext();
}

void Group::updateCursor() {
    if (current != nullptr) current->updateCursor();
}

void Group::afterLoad() {
    forEach([](View* v) { v->afterLoad(); });
}

// ---- events ----

void Group::offerEvent(View* v, Event& e) {
    if (v == nullptr) return;
    // Disabled views get no positional or focused events, but they still get the other kinds.
    if ((v->state & StateFlag::Disabled) != 0 && (e.what & (positionalEvents | focusedEvents)) != 0) return;
    // In the pre and post phases only views whose options opt in are offered the event; in the
    // Focused phase any view is.
    if (phase == GroupPhase::PreProcess && (v->options & Option::PreProcess) == 0) return;
    if (phase == GroupPhase::PostProcess && (v->options & Option::PostProcess) == 0) return;
    if ((e.what & v->eventMask) != 0) v->handleEvent(e);
}

void Group::handleEvent(Event& e) {
    View::handleEvent(e);
    // Focused events are offered in three rounds: the pre-processors, then current, then the
    // post-processors.
    if ((e.what & focusedEvents) != 0) {
        phase = GroupPhase::PreProcess;
        forEach([&](View* v) { offerEvent(v, e); });
        phase = GroupPhase::Focused;
        offerEvent(current, e);
        phase = GroupPhase::PostProcess;
        forEach([&](View* v) { offerEvent(v, e); });
    } else {
        phase = GroupPhase::Focused;
        // Positional events go only to the front-most visible view that contains the point; when
        // there is none, the event is dropped.
        if ((e.what & positionalEvents) != 0) {
            const Point where = e.mouse.where;
            offerEvent(
                findFirst([&](View* v) { return (v->state & StateFlag::Visible) != 0 && v->containsPoint(where); }), e);
        } else {
            forEach([&](View* v) { offerEvent(v, e); });
        }
    }
}

void Group::eventError(Event& e) {
    // Passed up the owner chain; a group without an owner drops it here.
    if (owner != nullptr) owner->eventError(e);
}

uint16_t Group::execute() {
    do {
        // If valid rejects endCommand, it is reset and the loop runs again, so a view can refuse
        // to end.
        endCommand = 0;
        do {
            Event e;
            getEvent(e);
            handleEvent(e);
            blinkCursor();
            if (e.what != EventKind::Nothing) eventError(e);
        } while (endCommand == 0);
    } while (!valid(endCommand));
    return endCommand;
}

void Group::endModal(uint16_t command) {
    // Only the modal group keeps the command; other groups pass the request on through
    // View::endModal.
    if ((state & StateFlag::Modal) != 0)
        endCommand = command;
    else
        View::endModal(command);
}

uint16_t Group::runModal(View* v) {
    if (v == nullptr) return Command::Cancel;
    const uint16_t savedOptions = v->options;
    Group* const savedOwner = v->owner;
    View* const savedTop = modalTopView;
    View* const savedCurrent = current;
    // Options, owner, current, the modal top and the command set are saved and restored after the
    // run, so runModal calls can nest.
    const CommandSet savedCommands = getCommands();

    modalTopView = v;
    v->options &= static_cast<uint16_t>(~Option::Selectable);
    v->setState(StateFlag::Modal, true);
    setCurrent(v, CurrentChange::Enter);
    // A view without an owner is inserted for the run and removed afterwards; a view that is
    // already owned stays where it is.
    if (savedOwner == nullptr) insert(v);

    const uint16_t result = v->execute();

    if (savedOwner == nullptr) remove(v);
    setCurrent(savedCurrent, CurrentChange::Leave);
    v->setState(StateFlag::Modal, false);
    v->options = savedOptions;
    modalTopView = savedTop;
    setCommands(savedCommands);
    return result;
}

// ---- data records ----

uint16_t Group::dataSize() {
    unsigned total = 0;
    forEach([&](View* v) { total += v->dataSize(); });
    return static_cast<uint16_t>(total);
}

void Group::getData(void* rec) {
    // Records are laid out from the back-most view forward: for views of 4 and 2 bytes, the back
    // one sits at offset 0 and the front one at 4.
    if (last == nullptr) return;
    auto* bytes = static_cast<uint8_t*>(rec);
    size_t offset = 0;
    View* v = last;
    do {
        v->getData(bytes + offset);
        offset += v->dataSize();
        v = v->prevSibling();
    } while (v != last);
}

void Group::setData(const void* rec) {
    if (last == nullptr) return;
    const auto* bytes = static_cast<const uint8_t*>(rec);
    size_t offset = 0;
    View* v = last;
    do {
        v->setData(bytes + offset);
        offset += v->dataSize();
        v = v->prevSibling();
    } while (v != last);
}

// ---- streams ----

void Group::store(Stream& s) const {
    View::store(s);
    Group* const saved = loadingGroup;
    // While subviews are written, loadingGroup names this group so their peer references can
    // become indexes.
    loadingGroup = const_cast<Group*>(this);
    int count = 0;
    for (View* v = first(); v != nullptr; v = v == last ? nullptr : v->nextSibling) ++count;
    s.writeUInt16(static_cast<uint16_t>(count));
    for (View* v = first(); v != nullptr; v = v == last ? nullptr : v->nextSibling) s.put(v);
    // current is written after the subviews, as its index from 1 to the count, or 0 for none.
    putSubViewPtr(s, current);
    loadingGroup = saved;
}

void Group::putSubViewPtr(Stream& s, const View* v) const { s.writeUInt16(static_cast<uint16_t>(indexOf(v))); }

View* Group::getSubViewPtr(Stream& s) const { return at(s.readUInt16()); }

}  // namespace ks
