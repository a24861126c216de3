/*
 * Tests of Group on the fixture's top: insertion and tab order, the data record gathered from
 * subviews, how mouse, key, command and broadcast events are routed, the modal run with valid, the
 * buffered cache, destruction, resizing by grow modes, and storing and loading a tree. Each test
 * builds views under the top and either plays events through the top's script or hands them to
 * handleEvent directly. It then checks fields, the recorders' logs and the screen. Shared statics
 * (Counted::destroyed, LoadCounter::afterLoads, maxBufMem) are reset or restored by the tests that
 * use them.
 */
#include "views/group.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "view_test_support.h"
#include "views/frame.h"
#include "views/scroll_bar.h"
#include "views/scrolling_view.h"
#include "views/window.h"

namespace ks {
namespace {

using test::appAttr;
using test::FillView;
using test::Recorder;
using test::ViewTest;

// A control with two bytes of data: its tag.
class DataView : public Recorder {
public:
    // The view's whole data record. It is copied raw with memcpy, so the record holds it in the
    // host's byte order.
    uint16_t tag;
    DataView(const Rect& r, uint16_t t) : Recorder(r), tag(t) {}
    uint16_t dataSize() override { return 2; }
    void getData(void* rec) override { std::memcpy(rec, &tag, 2); }
    void setData(const void* rec) override { std::memcpy(&tag, rec, 2); }
};

// Each insert puts the view in front: the frame, added by the window itself, ends up last. at()
// counts from the front starting at 1, so here c=1, b=2, a=3, frame=4, and 5 is past the end.
TEST_F(ViewTest, InsertOrderTabOrderAndDataRecord) {
    auto* w = new Window(Rect(0, 0, 30, 10), "Dialog", 0);
    auto* a = new DataView(Rect(2, 2, 10, 3), 0xA1A1);
    auto* b = new DataView(Rect(2, 4, 10, 5), 0xB2B2);
    auto* c = new DataView(Rect(2, 6, 10, 7), 0xC3C3);
    w->insert(a);
    w->insert(b);
    w->insert(c);
    top->insert(w);
    EXPECT_EQ(w->first(), c);
    EXPECT_EQ(w->last, w->frame);  // the frame went in first
    EXPECT_EQ(w->at(1), c);
    EXPECT_EQ(w->at(3), a);
    EXPECT_EQ(w->at(5), nullptr);
    EXPECT_EQ(w->indexOf(a), 3);
    // A view that is not a subview of the group gives index 0.
    EXPECT_EQ(w->indexOf(top), 0);

    // The Tab cycle a, b, c, a follows insertion order (back to front) and passes over the frame.
    a->focus();
    const std::pair<View*, View*> tabs[] = {{a, b}, {b, c}, {c, a}};
    for (auto [from, to] : tabs) {
        ASSERT_EQ(w->current, from);
        // Each key goes through the script and the top's handleEvent, the way a running program
        // takes it.
        top->key(Key::Tab);
        Event e;
        top->getEvent(e);
        top->handleEvent(e);
        EXPECT_EQ(w->current, to);
        EXPECT_TRUE(to->hasState(StateFlag::Focused));
    }
    top->key(Key::ShiftTab);
    Event e;
    top->getEvent(e);
    top->handleEvent(e);
    EXPECT_EQ(w->current, c);

    // The size is the sum of the subviews' sizes, 3 × 2 = 6. The record is laid out in insertion
    // order a, b, c, not front to back. Each tag's two bytes are equal, so the expected bytes hold
    // on either byte order.
    ASSERT_EQ(w->dataSize(), 6);
    uint8_t rec[6];
    w->getData(rec);
    const uint8_t expected[6] = {0xA1, 0xA1, 0xB2, 0xB2, 0xC3, 0xC3};
    EXPECT_EQ(std::memcmp(rec, expected, 6), 0);
    // Each pair is copied raw into a tag, so {1, 0} reads as 1 where the low byte comes first.
    const uint8_t incoming[6] = {1, 0, 2, 0, 3, 0};
    w->setData(incoming);
    EXPECT_EQ(a->tag, 1);
    EXPECT_EQ(b->tag, 2);
    EXPECT_EQ(c->tag, 3);
}

TEST_F(ViewTest, DisabledControlGetsBroadcastsOnly) {
    auto* on = new Recorder(Rect(0, 0, 10, 1));
    auto* off = new Recorder(Rect(0, 1, 10, 2));
    auto* other = new Recorder(Rect(0, 2, 10, 3));
    // With both pre- and post-process set, the disabled view still gets nothing but broadcasts.
    off->options |= Option::PreProcess | Option::PostProcess;
    top->insert(on);
    top->insert(off);
    top->insert(other);
    off->setState(StateFlag::Disabled, true);
    on->select();
    // Insertion and select send focus broadcasts; clearing the logs leaves only the events below.
    for (Recorder* r : {on, off, other}) r->seen.clear();  // the focus broadcasts so far

    // (3, 1) lies inside `off` (row 1), so the press is aimed straight at the disabled view.
    Event e = Event::mouseAt(EventKind::MouseDown, Point(3, 1), 0);
    top->handleEvent(e);
    e.what = EventKind::KeyDown;
    e.keyDown.keyCode = 'x';
    top->handleEvent(e);
    e.what = EventKind::CommandEvent;
    e.message.command = 500;
    top->handleEvent(e);
    e.what = EventKind::BroadcastEvent;
    e.message.command = 501;
    top->handleEvent(e);

    EXPECT_EQ(off->kinds(), std::vector<uint16_t>{EventKind::BroadcastEvent});
    EXPECT_EQ(top->current, on);  // the click on it did not focus it
    EXPECT_TRUE(on->saw(EventKind::KeyDown));
    EXPECT_TRUE(other->saw(EventKind::BroadcastEvent));
    // Tab order passes over it.
    EXPECT_EQ(top->findNext(false), other);
    other->select();
    EXPECT_EQ(top->findNext(true), on);
}

TEST_F(ViewTest, MouseGoesToTheFrontViewBroadcastToAll) {
    auto* back = new Recorder(Rect(0, 0, 10, 10));
    auto* front = new Recorder(Rect(5, 5, 15, 15));
    auto* hidden = new Recorder(Rect(5, 5, 15, 15));
    top->insert(back);
    top->insert(front);
    top->insert(hidden);
    hidden->hide();
    front->select();
    for (Recorder* r : {back, front, hidden}) r->seen.clear();
    // (7, 7) lies inside all three views. Only the front visible one gets the press, while the
    // hidden one still gets the broadcast.
    Event e = Event::mouseAt(EventKind::MouseDown, Point(7, 7), 0);
    top->handleEvent(e);
    e.what = EventKind::BroadcastEvent;
    top->handleEvent(e);
    EXPECT_EQ(front->kinds(), (std::vector<uint16_t>{EventKind::MouseDown, EventKind::BroadcastEvent}));
    EXPECT_EQ(back->kinds(), std::vector<uint16_t>{EventKind::BroadcastEvent});
    EXPECT_EQ(hidden->kinds(), std::vector<uint16_t>{EventKind::BroadcastEvent});
}

// Records into a shared log which view saw a key, in which phase.
class PhaseView : public View {
public:
    std::vector<std::string>* log;
    std::string name;
    // When set, the view clears every key it logs, so later phases never see it.
    bool clear;
    PhaseView(const Rect& r, std::vector<std::string>* l, std::string n, uint16_t opts, bool c)
        : View(r), log(l), name(std::move(n)), clear(c) {
        options |= opts;
    }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what != EventKind::KeyDown) return;
        log->push_back(name);
        if (clear) clearEvent(e);
    }
};

// Inserted post, cur, pre, so pre ends up in front. Only cur is selectable, so it becomes current.
// The log shows the phases run pre, current, post whatever the z-order.
TEST_F(ViewTest, KeyClearedInPreProcessNeverReachesCurrent) {
    std::vector<std::string> log;
    auto* pre = new PhaseView(Rect(0, 0, 1, 1), &log, "pre", Option::PreProcess, false);
    auto* cur = new PhaseView(Rect(0, 1, 1, 2), &log, "current", Option::Selectable, false);
    auto* post = new PhaseView(Rect(0, 2, 1, 3), &log, "post", Option::PostProcess, false);
    top->insert(post);
    top->insert(cur);
    top->insert(pre);
    ASSERT_EQ(top->current, cur);
    Event e = Event::key('a');
    top->handleEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "current", "post"}));

    log.clear();
    pre->clear = true;
    // The event is reused, so its kind is set again before the second pass.
    e.what = EventKind::KeyDown;
    top->handleEvent(e);
    EXPECT_EQ(log, std::vector<std::string>{"pre"});
    EXPECT_EQ(e.what, EventKind::Nothing);
    // A cleared event keeps in infoPtr the view that cleared it.
    EXPECT_EQ(e.message.infoPtr, pre);
}

// A group that ends its modal loop on OK and Cancel, and refuses OK a number of times.
class ModalGroup : public Group {
public:
    // How many more OK commands valid refuses.
    int refuseOk = 0;
    int validAsked = 0;
    // The Modal bit as it was while the command was handled, which proves the loop ran with the
    // group modal.
    uint16_t seenModal = 0;
    using Group::Group;
    void handleEvent(Event& e) override {
        Group::handleEvent(e);
        if (e.what == EventKind::CommandEvent) {
            if (e.message.command == Command::OK || e.message.command == Command::Cancel) {
                seenModal = state & StateFlag::Modal;
                // The test later expects Quit enabled again, which shows the run restores the
                // command set.
                disableCommand(Command::Quit);  // undone when the run ends
                endModal(e.message.command);
                clearEvent(e);
            }
        }
    }
    // Post-decrement: with refuseOk = 1, the first ask sees 1 and refuses (leaving 0); the second
    // sees 0 and accepts.
    bool valid(uint16_t c) override {
        if (c != Command::OK) return Group::valid(c);
        ++validAsked;
        return refuseOk-- <= 0;
    }
};

// runModal inserts the ownerless group into the top, plays the script until endModal is accepted,
// then removes it and restores the earlier current view and commands.
TEST_F(ViewTest, ExecuteKeepsRunningWhileValidRefuses) {
    auto* d = new ModalGroup(Rect(10, 5, 30, 15));
    auto* field = new Recorder(Rect(1, 1, 5, 2));
    d->insert(field);
    auto* before = new Recorder(Rect(0, 0, 5, 1));
    top->insert(before);
    d->refuseOk = 1;
    top->key('z');              // nobody takes it: reported by eventError
    top->command(Command::OK);  // refused
    top->command(Command::OK);  // accepted
    const uint16_t result = top->runModal(d);
    EXPECT_EQ(result, Command::OK);
    EXPECT_EQ(d->validAsked, 2);
    EXPECT_EQ(d->seenModal, StateFlag::Modal);
    // The script had just enough events; no Esc or Cancel was made up.
    EXPECT_EQ(top->overruns, 0);
    ASSERT_EQ(top->unhandled.size(), 1u);
    EXPECT_EQ(top->unhandled[0].keyDown.keyCode, 'z');
    EXPECT_TRUE(field->saw(EventKind::KeyDown));
    // The run is undone: removed again (it had no owner), current and commands back.
    EXPECT_EQ(d->owner, nullptr);
    EXPECT_EQ(top->current, before);
    EXPECT_TRUE(View::commandEnabled(Command::Quit));
    EXPECT_FALSE(d->hasState(StateFlag::Modal));
    EXPECT_NE(d->options & Option::Selectable, 0);
    EXPECT_EQ(modalTopView, nullptr);
    destroy(d);
    // A null view runs nothing and reports Cancel.
    EXPECT_EQ(top->runModal(nullptr), Command::Cancel);
}

class Counted : public FillView {
public:
    // Counts destructor calls across tests; a test sets it to 0 before counting.
    static inline int destroyed = 0;
    using FillView::FillView;
    ~Counted() override { ++destroyed; }
};

// Group spans columns 10–29 and rows 5–14 over a full-screen background of dots.
TEST_F(ViewTest, BufferedGroupRestoresFromItsCacheWithoutRedrawingSubviews) {
    top->insert(new FillView(Rect(0, 0, 80, 30), '.'));
    auto* g = new Group(Rect(10, 5, 30, 15));
    auto* inner = new FillView(Rect(0, 0, 20, 10), 'g');
    g->insert(inner);
    top->insert(g);
    // Inserting the group gave it a cache, and its subview was drawn once into it.
    ASSERT_NE(g->buffer, nullptr);
    EXPECT_EQ(inner->draws, 1);
    EXPECT_EQ(g->buffer[0], makeCell('g', appAttr(1)));

    // A view moved in front of the group redraws nothing of it...
    auto* cover = new FillView(Rect(50, 20, 60, 25), 'c');
    top->insert(cover);
    // The cover moves over the group at (12, 7); the group itself is not redrawn.
    cover->moveTo(12, 7);
    EXPECT_EQ(ch(12, 7), 'c');
    EXPECT_EQ(ch(10, 5), 'g');
    EXPECT_EQ(inner->draws, 1);
    // ...and moved away again, the group comes back from the cache.
    cover->moveTo(50, 20);
    EXPECT_EQ(ch(12, 7), 'g');
    EXPECT_EQ(attr(12, 7), appAttr(1));
    EXPECT_EQ(ch(21, 11), 'g');
    EXPECT_EQ(inner->draws, 1);

    // The memory reserve takes the cache back: the group then draws its subviews.
    doneMemory();
    EXPECT_EQ(g->buffer, nullptr);
    cover->moveTo(12, 7);
    cover->moveTo(50, 20);
    EXPECT_EQ(ch(12, 7), 'g');
    EXPECT_GT(inner->draws, 1);

    // Hiding gives the cache back; a refused cache leaves the group drawing directly.
    g->repaint();
    ASSERT_NE(g->buffer, nullptr);
    g->hide();
    EXPECT_EQ(g->buffer, nullptr);
    // systemMemory is shared by all tests, so the limit is restored at the end.
    const uint16_t savedMax = systemMemory().maxBufMem;
    systemMemory().maxBufMem = 0;
    g->show();
    EXPECT_EQ(g->buffer, nullptr);
    // (29, 14) is the group's bottom-right cell, drawn straight to the screen.
    EXPECT_EQ(ch(29, 14), 'g');
    systemMemory().maxBufMem = savedMax;
}

TEST_F(ViewTest, DestroyingAGroupDestroysItsSubviewsAndGivesTheCacheBack) {
    // The value drops while a cache is held, so it is compared before and after.
    const uint32_t cacheStart = systemMemory().cacheStart();
    Counted::destroyed = 0;
    auto* g = new Group(Rect(0, 0, 10, 10));
    g->insert(new Counted(Rect(0, 0, 10, 10), 'a'));
    g->insert(new Counted(Rect(0, 0, 5, 5), 'b'));
    auto* inner = new Group(Rect(5, 5, 10, 10));
    inner->insert(new Counted(Rect(0, 0, 5, 5), 'c'));
    g->insert(inner);
    top->insert(g);
    EXPECT_LT(systemMemory().cacheStart(), cacheStart);
    destroy(g);
    // The count includes the nested group's subview, 'c': destruction reaches every level.
    EXPECT_EQ(Counted::destroyed, 3);
    EXPECT_EQ(top->last, nullptr);
    EXPECT_EQ(systemMemory().cacheStart(), cacheStart);
}

// The group grows by 10 columns and 2 rows. `right` (LoX|HiX) moves by 10: 15..20 becomes 25..30.
// `stretch` (HiX|HiY) keeps its top-left and grows: 20×10 becomes 30×12.
TEST_F(ViewTest, ResizingAGroupMovesItsSubviewsByTheirGrowModes) {
    auto* g = new Group(Rect(0, 0, 20, 10));
    auto* right = new FillView(Rect(15, 0, 20, 2), 'r');
    right->growMode = GrowMode::LoX | GrowMode::HiX;
    auto* stretch = new FillView(Rect(0, 2, 20, 10), 's');
    stretch->growMode = GrowMode::HiX | GrowMode::HiY;
    g->insert(stretch);
    g->insert(right);
    top->insert(g);
    g->locate(Rect(0, 0, 30, 12));
    EXPECT_EQ(right->getBounds(), Rect(25, 0, 30, 2));
    EXPECT_EQ(stretch->getBounds(), Rect(0, 2, 30, 12));
    EXPECT_EQ(ch(27, 1), 'r');
    EXPECT_EQ(ch(29, 11), 's');
    EXPECT_EQ(g->clip, Rect(0, 0, 30, 12));
}

// ---- streams ----

// A view type of the tests that counts afterLoad calls.
class LoadCounter : public View {
public:
    static inline int afterLoads = 0;
    using View::View;
    explicit LoadCounter(Stream& s) : View(s) {}
    void afterLoad() override { ++afterLoads; }
    // Writes only the View part; the type adds no fields of its own.
    void store(Stream& s) const { View::store(s); }
};
// The stream type id these tests use for LoadCounter.
constexpr uint16_t loadCounterId = 30101;

// The registration object is built once per process; it is registered again whenever the registry
// no longer has the id, such as after a reset.
void ensureLoadCounter() {
    static StreamRegistration reg = viewRegistration<LoadCounter>(loadCounterId);
    if (findRegistration(loadCounterId) == nullptr) registerType(reg);
}

// The scroll bars are wired to the scrolling view as peers: h as its horizontal bar, and none as
// its vertical one. setParams gives v value 4, min 0, max 10, page step 3 and arrow step 1, which
// are checked after loading.
TEST_F(ViewTest, GroupStoredAndLoadedKeepsOrderCurrentAndPeerReferences) {
    ensureLoadCounter();
    auto* w = new Window(Rect(5, 3, 45, 20), "Stored", 3);
    ScrollBar* h = w->standardScrollBar(ScrollBarOption::Horizontal);
    ScrollBar* v = w->standardScrollBar(ScrollBarOption::Vertical | ScrollBarOption::HandleKeyboard);
    auto* sv = new ScrollingView(Rect(1, 1, 39, 16), h, nullptr);
    w->insert(sv);
    auto* counter = new LoadCounter(Rect(2, 2, 3, 3));
    counter->options |= Option::Selectable;
    w->insert(counter);
    w->palette = static_cast<uint16_t>(WindowPalette::Gray);
    w->flags = WindowFlag::Move | WindowFlag::Close;
    top->insert(w);
    sv->select();
    v->setParams(4, 0, 10, 3, 1);
    ASSERT_EQ(w->current, sv);

    MemoryStream s;
    s.put(w);
    ASSERT_TRUE(s.ok());
    s.seek(0);
    LoadCounter::afterLoads = 0;
    Window* loaded = s.get<Window>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(s.ok());
    // afterLoad runs once for the one LoadCounter in the loaded tree.
    EXPECT_EQ(LoadCounter::afterLoads, 1);

    // Same order, front to back, with the same bounds and types.
    ASSERT_EQ(loaded->indexOf(loaded->last), w->indexOf(w->last));
    // Subviews are compared index by index from the front, 1 to the frame's index.
    for (int i = 1; i <= w->indexOf(w->last); ++i) {
        View* a = w->at(i);
        View* b = loaded->at(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(typeid(*a), typeid(*b)) << i;
        EXPECT_EQ(a->getBounds(), b->getBounds()) << i;
        EXPECT_EQ(b->owner, loaded);
    }
    auto* lsv = dynamic_cast<ScrollingView*>(loaded->at(w->indexOf(sv)));
    ASSERT_NE(lsv, nullptr);
    EXPECT_EQ(loaded->current, lsv);
    EXPECT_TRUE(lsv->hasState(StateFlag::Selected));
    EXPECT_EQ(lsv->hScrollBar, loaded->at(w->indexOf(h)));
    // Peer references are stored as subview indexes, and a missing peer as 0, which loads back as
    // null.
    EXPECT_EQ(lsv->vScrollBar, nullptr);  // stored as index 0
    auto* lv = dynamic_cast<ScrollBar*>(loaded->at(w->indexOf(v)));
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->value, 4);
    EXPECT_EQ(lv->max, 10);
    EXPECT_EQ(lv->pgStep, 3);
    // The HandleKeyboard option made v post-process, and that option survives loading.
    EXPECT_NE(lv->options & Option::PostProcess, 0);
    EXPECT_EQ(std::memcmp(lv->chars, v->chars, 5), 0);
    // The window's own fields.
    EXPECT_EQ(loaded->frame, loaded->last);
    EXPECT_EQ(loaded->getTitle(80), "Stored");
    EXPECT_EQ(loaded->number, 3);
    EXPECT_EQ(loaded->palette, static_cast<uint16_t>(WindowPalette::Gray));
    EXPECT_EQ(loaded->flags, WindowFlag::Move | WindowFlag::Close);
    EXPECT_EQ(loaded->zoomRect, w->zoomRect);
    // The state bits of the live tree are not stored.
    EXPECT_FALSE(loaded->hasState(StateFlag::Selected));
    EXPECT_FALSE(loaded->hasState(StateFlag::Exposed));
    // Visible and Shadow are kept because they belong to the view's stored state.
    EXPECT_TRUE(loaded->hasState(StateFlag::Visible | StateFlag::Shadow));

    // The loaded window works: inserted, it draws its frame and title.
    top->insert(loaded);
    EXPECT_EQ(loaded->buffer != nullptr, true);
    // The window spans columns 5–44; the six-letter title is centred at 5 + 20 − 3 = 22 on the top
    // frame row, row 3.
    EXPECT_EQ(ch(5 + 40 / 2 - 3, 3), 'S');
}

TEST_F(ViewTest, BrokenGroupStreamsLoadSafely) {
    // A group record claiming three subviews, the second a type that is no view, and a
    // current index past the end.
    MemoryStream out;
    Group g(Rect(0, 0, 10, 10));
    g.store(out);
    // The record starts with the Group type id as two bytes, low byte first, then the leading 22
    // bytes of an empty group's stored record. After that come the test's own subview count and
    // subviews.
    std::vector<uint8_t> bytes = {TypeId::Group, 0};
    bytes.insert(bytes.end(), out.bytes().begin(), out.bytes().begin() + 22);
    auto put16 = [&](int v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    put16(3);
    MemoryStream viewBytes;
    View(Rect(1, 1, 2, 2)).store(viewBytes);
    put16(TypeId::View);
    bytes.insert(bytes.end(), viewBytes.bytes().begin(), viewBytes.bytes().end());
    // The Collection type id and three zero words stand where the second subview should be.
    put16(TypeId::Collection);  // a collection: 0 items
    put16(0), put16(0), put16(0);
    put16(TypeId::View);
    bytes.insert(bytes.end(), viewBytes.bytes().begin(), viewBytes.bytes().end());
    // Index 9 is far past the three claimed subviews.
    put16(9);  // current
    MemoryStream in(bytes);
    Group* loaded = in.get<Group>();
    // The stream reports the wrong type; what was read before it is a consistent group.
    EXPECT_FALSE(in.ok());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->indexOf(loaded->last), 1);
    EXPECT_EQ(loaded->current, nullptr);
    destroy(loaded);
}

}  // namespace
}  // namespace ks
