#include "dialogs/cluster.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogs/control_registration.h"
#include "dialogs/string_item.h"
#include "foundation/memory_stream.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

StringItem* items(std::initializer_list<const char*> texts) {
    StringItem* first = nullptr;
    for (auto it = std::rbegin(texts); it != std::rend(texts); ++it) first = newStringItem(*it, first);
    return first;
}

class ClusterTest : public test::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        registerControlTypes();
    }
    static void send(View* v, uint16_t keyCode) {
        Event e = Event::key(keyCode);
        v->handleEvent(e);
    }
    static bool consumed(View* v, uint16_t keyCode) {
        Event e = Event::key(keyCode);
        v->handleEvent(e);
        return e.what == EventKind::Nothing;
    }
};

TEST_F(ClusterTest, DrawsColumnsIconsMarkersAndColours) {
    // Five items over two rows: columns start at 0, 0 + 5 + 6 ("Three"), 11 + 4 + 6.
    auto* r = new RadioButtons(Rect(1, 1, 40, 3), items({"~O~ne", "Two", "Three", "~F~our", "Five"}));
    top->insert(r);
    EXPECT_EQ(r->column(0), 0);
    EXPECT_EQ(r->column(2), 9);   // widest of column 0 is "Two"/"One" (3) + 6
    EXPECT_EQ(r->column(4), 20);  // widest of column 1 is "Three" (5) + 6
    EXPECT_EQ(text(1, 1, 9), " (\x07) One");
    EXPECT_EQ(ch(3, 1), 7);  // item 0 is marked (value 0)
    EXPECT_EQ(text(1, 10, 20), " ( ) Three");
    EXPECT_EQ(text(2, 10, 19), " ( ) Four");
    EXPECT_EQ(text(1, 21, 30), " ( ) Five");
    // Focused selected item in colours 2 and 4 (hot key), others 1 and 3.
    EXPECT_EQ(attr(1, 1), test::appAttr(0x11));
    EXPECT_EQ(attr(6, 1), test::appAttr(0x12));   // the hot key O
    EXPECT_EQ(attr(15, 2), test::appAttr(0x12));  // hot key F of an unselected item: entry 3
    EXPECT_EQ(attr(14, 2), test::appAttr(0x10));
    EXPECT_EQ(r->cursor, Point(2, 0));

    r->setButtonState(1u << 2, false);
    r->repaint();
    EXPECT_EQ(attr(15, 1), test::appAttr(0x1F));  // disabled: entry 5
    // The mouse finds items by column.
    EXPECT_EQ(r->findSel(Point(10, 1)), 3);
    EXPECT_EQ(r->findSel(Point(8, 0)), 0);
    EXPECT_EQ(r->findSel(Point(21, 1)), -1);
}

TEST_F(ClusterTest, ArrowKeysWrapSkipDisabledAndRadioValueFollows) {
    auto* r = new RadioButtons(Rect(1, 1, 40, 4), items({"a", "b", "c", "d", "e", "f", "g"}));
    top->insert(r);
    struct Step {
        uint16_t key;
        int16_t expect;
    };
    // Three rows: columns {0,1,2} {3,4,5} {6}.
    const Step table[] = {{Key::Up, 6},   {Key::Down, 0}, {Key::Right, 3}, {Key::Right, 6}, {Key::Right, 1},
                          {Key::Left, 6}, {Key::Left, 3}, {Key::Left, 0},  {Key::Left, 6}};
    int i = 0;
    for (const Step& s : table) {
        send(r, s.key);
        EXPECT_EQ(r->sel, s.expect) << "step " << i;
        EXPECT_EQ(r->value, static_cast<uint32_t>(s.expect)) << "step " << i;
        ++i;
    }
    // Disabled items are skipped.
    r->sel = 0;
    r->setButtonState((1u << 1) | (1u << 2), false);
    send(r, Key::Down);
    EXPECT_EQ(r->sel, 3);
    send(r, Key::CtrlE);  // Ctrl+E: Up
    EXPECT_EQ(r->sel, 0);
    // All disabled: nothing moves and the cluster is no longer selectable.
    r->setButtonState(0x7F, false);
    EXPECT_EQ(r->options & Option::Selectable, 0);
    const int16_t before = r->sel;
    send(r, Key::Down);
    EXPECT_EQ(r->sel, before);
}

TEST_F(ClusterTest, ArrowsActOnlyWhenFocusedAndItemsPast31CannotBeChosen) {
    auto* other = new test::Recorder(Rect(0, 10, 5, 11));
    auto* c = new CheckBoxes(Rect(1, 1, 40, 3), items({"a", "b"}));
    top->insert(c);
    top->insert(other);  // takes the focus
    ASSERT_FALSE(c->hasState(StateFlag::Focused));
    EXPECT_FALSE(consumed(c, Key::Down));
    EXPECT_EQ(c->sel, 0);
    EXPECT_FALSE(c->buttonState(32));
    EXPECT_FALSE(c->buttonState(-1));
}

TEST_F(ClusterTest, HotKeysAndSpacePress) {
    auto* other = new test::Recorder(Rect(0, 10, 5, 11));
    auto* c = new CheckBoxes(Rect(1, 1, 40, 4), items({"~A~lpha", "~B~eta", "~G~amma"}));
    top->insert(c);
    top->insert(other);
    // Alt+B reaches an unfocused cluster: it takes the focus and presses the item.
    EXPECT_TRUE(consumed(c, Key::AltB));
    EXPECT_TRUE(c->hasState(StateFlag::Focused));
    EXPECT_EQ(c->sel, 1);
    EXPECT_EQ(c->value, 2u);
    // A plain letter works while focused; check boxes do not follow the cursor.
    EXPECT_TRUE(consumed(c, 'g'));
    EXPECT_EQ(c->value, 6u);
    send(c, Key::Up);
    EXPECT_EQ(c->sel, 1);
    EXPECT_EQ(c->value, 6u);
    // Space presses the item with the cursor.
    EXPECT_TRUE(consumed(c, ' '));
    EXPECT_EQ(c->value, 4u);
    // A disabled item's hot key passes on and changes nothing.
    c->setButtonState(1u, false);
    EXPECT_FALSE(consumed(c, Key::AltA));
    EXPECT_EQ(c->value, 4u);
    // A plain letter does not reach an unfocused cluster outside the post-process phase.
    other->focus();
    EXPECT_FALSE(consumed(c, 'b'));
    EXPECT_EQ(c->value, 4u);
}

TEST_F(ClusterTest, MouseReleaseOverAnotherItemPressesNothing) {
    auto* c = new CheckBoxes(Rect(1, 1, 40, 4), items({"one", "two", "three"}));
    top->insert(c);
    pressOn(c, {3, 2}, {{3, 3}}, {3, 3});  // on item 1
    EXPECT_EQ(c->sel, 1);
    EXPECT_EQ(c->value, 0u);
    pressOn(c, {3, 2}, {}, {8, 2});
    EXPECT_EQ(c->value, 2u);
    EXPECT_EQ(ch(3, 2), 'X');
}

TEST_F(ClusterTest, MultiStatePressCycle) {
    // Two bits per item, mask 3, three states shown as blank, '+' and '*'.
    auto* m = new MultiStateCheckBoxes(Rect(1, 1, 30, 3), items({"first", "second"}), 3, 0x0203, " +*");
    top->insert(m);
    const uint8_t expected[] = {2, 1, 0, 2};
    for (uint8_t want : expected) {
        send(m, ' ');
        EXPECT_EQ(m->multiMark(0), want);
    }
    EXPECT_EQ(ch(3, 1), '*');
    send(m, Key::Down);
    send(m, ' ');
    EXPECT_EQ(m->value, (2u << 2) | 2u);
    EXPECT_EQ(ch(3, 2), '*');
    uint32_t rec = 0;
    ASSERT_EQ(m->dataSize(), 4);
    m->getData(&rec);
    EXPECT_EQ(rec, m->value);
}

TEST_F(ClusterTest, ItemsRunningPastTheDrawBufferAreNotDrawn) {
    const std::string longText(130, 'x');
    auto* c = new CheckBoxes(Rect(0, 1, 80, 2), items({longText.c_str()}));
    top->insert(c);
    EXPECT_EQ(text(1, 0, 5), "     ");
}

TEST_F(ClusterTest, StreamRoundTripAndOldLayout) {
    auto* c = new CheckBoxes(Rect(1, 1, 30, 3), items({"a", "b", "c"}));
    top->insert(c);
    c->value = 0x10005;
    c->sel = 2;
    c->setButtonState(2, false);
    MemoryStream ms;
    ms.put(c);
    ms.seek(0);
    auto* back = ms.get<CheckBoxes>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value, 0x10005u);
    EXPECT_EQ(back->sel, 2);
    EXPECT_EQ(back->enableMask, ~2u);
    ASSERT_EQ(back->count(), 3);
    EXPECT_EQ(back->itemText(2), "c");
    destroy(back);

    MemoryStream old;
    c->options &= static_cast<uint16_t>(~Option::StreamLayoutMask);
    c->View::store(old);
    old.writeUInt16(0x0003);
    old.writeInt16(1);
    c->strings.store(old);
    old.seek(0);
    RadioButtons r(old);
    EXPECT_EQ(r.value, 3u);
    EXPECT_EQ(r.enableMask, 0xFFFFFFFFu);
    EXPECT_TRUE((r.options & Option::NewStreamLayout) != 0);
    EXPECT_EQ(r.count(), 3);
}

}  // namespace
}  // namespace ks
