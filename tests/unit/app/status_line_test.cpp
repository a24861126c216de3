// Status line: the definitions by help context, drawing with disabled items and a hint,
// keys turned into commands, presses and drags, and the stream form.
#include <gtest/gtest.h>

#include "app/registration.h"
#include "app/status_line.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "foundation/memory_stream.h"
#include "foundation/type_ids.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using test::ViewTest;

constexpr uint16_t cmOn = 100, cmOff = 101, cmHidden = 102, cmOther = 103;

class HintedStatusLine : public StatusLine {
public:
    using StatusLine::StatusLine;
    std::string hint(uint16_t h) override { return h == 7 ? "a hint for seven" : std::string(); }
};

class StatusLineTest : public ViewTest {
protected:
    StatusLine* line = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        commandSet.disableCmd(cmOff);
    }
    // Contexts 0-9: "~F1~ On", "~F2~ Off" (disabled), F10 without text; 10-20: "~F3~ Other".
    StatusDef* defs() {
        // clang-format off
        return newStatusDef(0, 9,
                   newStatusKey("~F1~ On", Key::F1, cmOn,
                   newStatusKey("~F2~ Off", Key::F2, cmOff,
                   newStatusKey("", Key::F10, cmHidden, nullptr))),
               newStatusDef(10, 20, newStatusKey("~F3~ Other", Key::F3, cmOther, nullptr), nullptr));
        // clang-format on
    }
    void makeLine(int width = 80) {
        line = new HintedStatusLine(Rect(0, 29, static_cast<int16_t>(width), 30), defs());
        top->insert(line);
    }
    void setContext(uint16_t h) {
        top->helpContext = h;
        modalTopView = top;
        line->update();
    }
    Event key(uint16_t code) {
        Event e = Event::key(code);
        line->handleEvent(e);
        return e;
    }
};

TEST_F(StatusLineTest, DrawsItemsWithKeyNamesAndDisabledColours) {
    makeLine();
    EXPECT_EQ(text(29, 0, 22), " F1 On  F2 Off        ");
    EXPECT_EQ(attr(1, 29), test::appAttr(4));  // F1: the highlighted part
    EXPECT_EQ(attr(4, 29), test::appAttr(2));
    EXPECT_EQ(attr(9, 29), test::appAttr(3));  // F2 Off: disabled, all in one colour
    EXPECT_EQ(attr(12, 29), test::appAttr(3));
}

TEST_F(StatusLineTest, FollowsTheHelpContextAndShowsTheHint) {
    makeLine();
    setContext(15);
    EXPECT_EQ(text(29, 0, 12), " F3 Other   ");
    setContext(7);
    EXPECT_EQ(text(29, 0, 35), " F1 On  F2 Off \xB3 a hint for seven  ");
    // A context no definition covers: only the hint (none here).
    setContext(50);
    EXPECT_EQ(line->items, nullptr);
    EXPECT_EQ(text(29, 0, 10), "          ");
}

TEST_F(StatusLineTest, ItemsThatDoNotFitAreSkippedAndNoHintFollows) {
    // "F2 Off" would end at column 13 of 12; the hint would need two more columns.
    makeLine(12);
    setContext(7);
    EXPECT_EQ(text(29, 0, 12), " F1 On      ");
}

TEST_F(StatusLineTest, KeysOfEnabledItemsBecomeCommands) {
    makeLine();
    Event e = key(Key::F1);
    EXPECT_EQ(e.what, EventKind::CommandEvent);
    EXPECT_EQ(e.message.command, cmOn);
    // Disabled: the key passes on unchanged.
    e = key(Key::F2);
    EXPECT_EQ(e.what, EventKind::KeyDown);
    // An item without text still has its key.
    e = key(Key::F10);
    EXPECT_EQ(e.what, EventKind::CommandEvent);
    EXPECT_EQ(e.message.command, cmHidden);
    // A key of the other definition does nothing here.
    e = key(Key::F3);
    EXPECT_EQ(e.what, EventKind::KeyDown);
}

TEST_F(StatusLineTest, PressDragAndReleaseIssuesTheItemUnderThePress) {
    makeLine();
    // Pressing on "F1 On", dragging to "F2 Off" (disabled) and releasing: nothing.
    Event e = pressOn(line, {2, 29}, {{10, 29}}, {10, 29});
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_TRUE(top->pushed.empty());

    // Dragging from outside every item onto "F1 On": its command.
    top->mouse(EventKind::MouseMove, 3, 29);
    top->mouse(EventKind::MouseUp, 3, 29);
    e.what = EventKind::MouseDown;
    e.mouse.where = Point(40, 29);
    line->handleEvent(e);
    ASSERT_EQ(top->pushed.size(), 1u);
    EXPECT_EQ(top->pushed.back().what, EventKind::CommandEvent);
    EXPECT_EQ(top->pushed.back().message.command, cmOn);
    // Drawn again with nothing selected.
    EXPECT_EQ(attr(3, 29), test::appAttr(2));
}

// A top group that looks at the display (what the driver has painted, not the cells
// written) each time the press loop asks for the next event, so while the button is held.
// On the asking given in repaintAt it first has the line drawn again, as a change of the
// command set does.
class WatchingTop : public test::TopGroup {
public:
    std::vector<std::string> shown;  // attributes of columns 0-15 of the bottom row
    View* line = nullptr;
    size_t repaintAt = 1;
    void getEvent(Event& e) override {
        if (shown.size() == repaintAt) line->repaint();
        std::string row;
        for (int x = 0; x < 16; ++x) row += static_cast<char>(cellAttr(shownCells[29 * screenWidth + x]));
        shown.push_back(row);
        TopGroup::getEvent(e);
    }
};

TEST_F(StatusLineTest, PressedItemShowsOnTheDisplayAtOnceAndFollowsTheMouse) {
    destroy(top);
    auto* watching = new WatchingTop;
    top = watching;
    makeLine();
    watching->line = line;
    updateScreen();
    // " F1 On  F2 Off": F1 On covers columns 0-6, F2 Off (disabled) 7-14.
    watching->mouse(EventKind::MouseMove, 3, 29);
    watching->mouse(EventKind::MouseMove, 9, 29);
    watching->mouse(EventKind::MouseUp, 9, 29);
    Event e = mouseDownAt(2, 29);
    line->handleEvent(e);

    ASSERT_EQ(watching->shown.size(), 3u);
    const auto a = [](int index) { return static_cast<char>(test::appAttr(index)); };
    // Held on F1 On: the selected colours (the key name in the selected shortcut colour),
    // from the press on and through a repaint.
    for (size_t i : {0u, 1u}) {
        const std::string& onFirst = watching->shown[i];
        EXPECT_EQ(onFirst[0], a(5)) << i;
        EXPECT_EQ(onFirst[1], a(7)) << i;
        EXPECT_EQ(onFirst[4], a(5)) << i;
        EXPECT_EQ(onFirst[8], a(3)) << i;  // F2 Off: disabled, not selected
    }
    // Moved onto F2 Off: it shows selected disabled, F1 On is normal again.
    const std::string& onSecond = watching->shown[2];
    EXPECT_EQ(onSecond[1], a(4));
    EXPECT_EQ(onSecond[4], a(2));
    EXPECT_EQ(onSecond[8], a(6));
    EXPECT_EQ(onSecond[12], a(6));
    // Released: nothing selected on the display either, also when drawn again.
    EXPECT_EQ(cellAttr(shownCells[29 * screenWidth + 8]), test::appAttr(3));
    line->repaint();
    EXPECT_EQ(cellAttr(shownCells[29 * screenWidth + 8]), test::appAttr(3));
}

TEST_F(StatusLineTest, StreamRoundTripKeepsTheDefinitions) {
    if (findRegistration(TypeId::StatusLine) == nullptr) registerMenuTypes();
    line = new StatusLine(Rect(0, 29, 80, 30), defs());
    top->insert(line);
    auto* copy = test::streamCopy(line);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->defs, nullptr);
    EXPECT_EQ(copy->defs->max, 9);
    EXPECT_EQ(stringView(copy->defs->items->next->text), "~F2~ Off");
    EXPECT_EQ(copy->defs->items->next->next->text, nullptr);
    EXPECT_EQ(copy->defs->items->next->next->keyCode, Key::F10);
    EXPECT_EQ(copy->defs->next->min, 10);
    EXPECT_EQ(copy->items, copy->defs->items);
    destroy(copy);

    // A damaged count is an error, not a huge allocation.
    MemoryStream bad;
    bad.put(line);
    bad.seek(2 + 22);  // past the type id and the view record
    bad.writeUInt16(0xFFFF);
    bad.seek(0);
    BaseObject* obj = bad.get();
    EXPECT_FALSE(bad.ok());
    destroy(obj);
}

}  // namespace
}  // namespace ks
