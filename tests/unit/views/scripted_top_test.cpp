// The scripted top every layer's tests run under: a script too short for the loop that
// reads it ends that loop (and says so in overruns) instead of hanging the test.
#include <gtest/gtest.h>

#include "support/scripted_top.h"
#include "view_test_support.h"

namespace ks {
namespace {

using test::FillView;
using test::ViewTest;

using ScriptedTopTest = ViewTest;

// A modal loop that handles no event at all: only the harness can end it.
TEST_F(ScriptedTopTest, ADryScriptEndsTheModalLoopInFrontWithCancel) {
    auto* g = new Group(Rect(10, 5, 30, 10));
    top->key('x');
    EXPECT_EQ(top->runModal(g), Command::Cancel);
    EXPECT_TRUE(top->script.empty());
    EXPECT_GT(top->overruns, 0);
    destroy(g);
}

// Loops that wait for a key or a release rather than a modal end: a keyboard drag ends on
// Esc (and so puts the bounds back), a mouse drag on the release.
TEST_F(ScriptedTopTest, ADryScriptEndsKeyboardAndMouseDrags) {
    auto* v = new FillView(Rect(10, 10, 20, 15), 'v');
    top->insert(v);
    top->key(Key::Right);
    Event keys = Event::command(Command::Resize);
    v->dragView(keys, DragMode::Move, top->getExtent(), Point(4, 2), Point(40, 20));
    EXPECT_EQ(v->getBounds(), Rect(10, 10, 20, 15));
    EXPECT_EQ(top->overruns, 1);

    top->mouse(EventKind::MouseMove, 14, 12);
    Event press = Event::mouseAt(EventKind::MouseDown, Point(12, 11), MouseButton::Left);
    v->dragView(press, DragMode::Move, top->getExtent(), Point(4, 2), Point(40, 20));
    EXPECT_EQ(v->getBounds(), Rect(12, 11, 22, 16));
    EXPECT_EQ(top->overruns, 2);  // the release, next in turn after the Esc
}

// The pushed-back event comes before the script and has one place, as the program's: a
// second push replaces the first. Every push stays on record.
TEST_F(ScriptedTopTest, APushedBackEventComesFirstInItsOnePlace) {
    top->key('a');
    Event first = Event::command(500), second = Event::command(501);
    top->putEvent(first);
    top->putEvent(second);
    Event e;
    top->getEvent(e);
    EXPECT_EQ(e.what, EventKind::CommandEvent);
    EXPECT_EQ(e.message.command, 501);
    top->getEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);
    EXPECT_EQ(e.keyDown.keyCode, 'a');
    EXPECT_EQ(top->pushed.size(), 2u);
    EXPECT_EQ(top->overruns, 0);
}

}  // namespace
}  // namespace ks
