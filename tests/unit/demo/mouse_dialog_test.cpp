// The mouse options dialog: the live double-click delay, Cancel putting it back, OK
// keeping it with only the reverse-buttons bit in the record, and the tester text
// judged by the driver's own double-click rule.
#include "demo/mouse_dialog.h"

#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/program.h"
#include "demo_test_state.h"
#include "dialogs/cluster.h"
#include "dialogs/registration.h"
#include "driver/globals.h"
#include "driver/keyboard.h"
#include "driver/mouse.h"
#include "driver/screen.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "support/scripted_top.h"
#include "views/globals.h"
#include "views/registration.h"
#include "views/scroll_bar.h"

namespace ks {
namespace {

// A program without desktop whose events are the driver's (keys from the keyboard
// ring, mouse from the mouse queue), with no script: when both are empty the harness's
// rule for a script run dry ends the modal view in front, so a faulty test cannot hang.
class DriverProgram : public test::Scripted<Program> {
protected:
    bool liveEvent(Event& e) override {
        getMouseEvent(e);
        if (e.what == EventKind::Nothing) getKeyEvent(e);
        return e.what != EventKind::Nothing;
    }
};

class MouseDialogTest : public testing::Test {
protected:
    DriverProgram* app = nullptr;

    void SetUp() override {
        test::resetDemoTestState();
        test::ensureScreen();
        if (findRegistration(TypeId::Dialog) == nullptr) {
            if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
            if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
            registerDialogTypes();
        }
        platform::timer::startClock(platform::timer::Moment{2024, 5, 17, 9, 30, 0}, true);
        platform::keyboard::resetKeyboard();
        platform::keyboard::setShiftState(0);
        commandSet = CommandSet::all();
        app = new DriverProgram;
    }
    void TearDown() override {
        destroy(app);
        test::resetDemoTestState();
        platform::mouse::setPresent(false);
        platform::keyboard::resetKeyboard();
    }
    static void ticks(int n) {
        const uint32_t target = platform::timer::ticks() + static_cast<uint32_t>(n);
        while (platform::timer::ticks() < target) {
            platform::timer::advance(1000);
            platform::timer::raiseTicks();
        }
    }
    static void key(uint16_t code) { platform::keyboard::storeKey(code); }
};

TEST_F(MouseDialogTest, ScrollBarSetsTheDelayLiveAndCancelRestoresIt) {
    auto* d = new MouseDialog;
    app->insert(d);
    EXPECT_EQ(d->oldDelay, 8);
    EXPECT_EQ(d->mouseScrollBar->value, 8);
    EXPECT_EQ(d->mouseScrollBar->min, 1);
    EXPECT_EQ(d->mouseScrollBar->max, 20);
    EXPECT_EQ(d->current, reinterpret_cast<View*>(d->mouseScrollBar));
    d->mouseScrollBar->setValue(15);
    EXPECT_EQ(doubleDelay, 15);
    Event e = Event::command(Command::Cancel);
    d->handleEvent(e);
    EXPECT_EQ(doubleDelay, 8);
    destroy(d);
}

TEST_F(MouseDialogTest, EscAfterMovingTheBarLeavesTheDelay) {
    key(Key::Right);
    key(Key::Right);
    key(Key::Esc);
    EXPECT_EQ(runMouseOptions(), Command::Cancel);
    EXPECT_EQ(doubleDelay, 8);
    EXPECT_EQ(app->overruns, 0);
}

TEST_F(MouseDialogTest, OkKeepsTheNewDelayAndTakesTheReverseBit) {
    key(Key::Right);  // the bar has the focus: delay 9
    key(Key::Tab);    // to the check box
    key(' ');         // reverse the buttons
    key(Key::Enter);  // the default button, OK
    EXPECT_EQ(runMouseOptions(), Command::OK);
    EXPECT_EQ(doubleDelay, 9);
    EXPECT_TRUE(mouseReverse);
    EXPECT_EQ(app->overruns, 0);
    // The record holds only the check box's value.
    auto* d = new MouseDialog;
    EXPECT_EQ(d->dataSize(), sizeof(MouseOptionsRec));
    MouseOptionsRec rec{1};
    d->setData(&rec);
    rec.reverse = 0;
    d->getData(&rec);
    EXPECT_EQ(rec.reverse, 1);
    destroy(d);
}

TEST_F(MouseDialogTest, TesterTakesEveryPressAndTogglesOnDoubleClicks) {
    auto* d = new MouseDialog;
    app->insert(d);
    DoubleClickTester* tester = nullptr;
    d->forEach([&](View* v) {
        if (auto* t = dynamic_cast<DoubleClickTester*>(v)) tester = t;
    });
    ASSERT_NE(tester, nullptr);
    const Point at = tester->toGlobal(Point(2, 0));
    const uint8_t normal = cellAttr(screenBuffer[at.y * screenWidth + at.x]);

    // Two clicks ten ticks apart, through the driver's double-click rule.
    platform::mouse::setPresent(true);
    platform::mouse::raiseMouse(0, 0, 0);
    ASSERT_NE(detectMouse(), 0);
    initEvents();
    auto clickTwice = [&] {
        const int px = at.x * 8 + 4, py = at.y * fontHeight + fontHeight / 2;
        for (int i = 0; i < 2; ++i) {
            platform::mouse::raiseMouse(px, py, platform::mouse::MouseButtons::Left);
            Event e;
            do getMouseEvent(e);
            while (e.what != EventKind::MouseDown && e.what != EventKind::Nothing);
            ASSERT_EQ(e.what, EventKind::MouseDown);
            tester->handleEvent(e);
            EXPECT_EQ(e.what, EventKind::Nothing);  // consumed, double or not
            platform::mouse::raiseMouse(px, py, 0);
            do getMouseEvent(e);
            while (e.what != EventKind::Nothing);
            ticks(10);
        }
    };
    clickTwice();
    EXPECT_FALSE(tester->clicked);  // 10 ticks is slower than a delay of 8
    d->mouseScrollBar->setValue(20);
    ticks(30);
    clickTwice();
    EXPECT_TRUE(tester->clicked);
    EXPECT_NE(cellAttr(screenBuffer[at.y * screenWidth + at.x]), normal);
    destroy(d);
}

}  // namespace
}  // namespace ks
