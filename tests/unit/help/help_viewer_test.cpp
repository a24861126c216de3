#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/memory_stream.h"
#include "help/help_compiler.h"
#include "help/help_file.h"
#include "help/help_topic.h"
#include "help/help_window.h"
#include "help_test_support.h"
#include "views/scroll_bar.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

constexpr uint8_t textAttr = 0x10 + 133;
constexpr uint8_t refAttr = 0x10 + 134;
constexpr uint8_t selAttr = 0x10 + 135;

// Topic 1: three cross references, two on line 2, one on line 30 (below the
// viewer's 16 rows).
// Topic 2: a cross reference at column 60 of a long kept line and one that
// starts a line.
// Topic 3: no cross references, a long wrapped paragraph.
std::string testSource() {
    std::string s = ".topic 1\n Main topic\n {Second:2} and {Third:3}\n";
    for (int i = 3; i <= 29; ++i) s += " line " + std::to_string(i) + "\n";
    s += " the end {Far:3}\n";
    s += ".topic 2\n Second topic\n " + std::string(60, '.') + " {Right:1}\n {Left side reference:1} tail\n";
    s += ".topic 3\n Third topic\n";
    for (int i = 0; i < 20; ++i) s += "Lorem ipsum dolor sit amet ";
    s += "end.\n";
    return s;
}

HelpFile* fileFrom(const std::string& source) {
    HelpCompilation c = compileHelpSource(source, {});
    EXPECT_TRUE(c.ok()) << (c.errors.empty() ? "" : c.errors[0].message);
    return new HelpFile(new MemoryStream(c.file));
}

class HelpViewerTest : public test::ViewTest {
protected:
    HelpWindow* window = nullptr;
    HelpViewer* viewer = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        test::ensureHelpTypes();
        destroy(top);
        top = new test::HelpTop;
    }

    void open(uint16_t context, const std::string& source = testSource()) {
        window = new HelpWindow(fileFrom(source), context);
        top->insert(window);
        viewer = window->viewer();
        ASSERT_NE(viewer, nullptr);
    }

    Point viewerOrigin() const { return viewer->toGlobal(Point(0, 0)); }
    // Row i of the viewer on the screen.
    std::string row(int i) const {
        const Point o = viewerOrigin();
        return text(o.y + i, o.x, o.x + viewer->size.x);
    }
    uint8_t attrAt(int col, int r) const {
        const Point o = viewerOrigin();
        return attr(o.x + col, o.y + r);
    }
    // The attributes of row i as a string of 't' (text), 'r' (cross reference),
    // 's' (selected) and '?' (anything else).
    std::string attrs(int i) const {
        std::string s;
        for (int x = 0; x < viewer->size.x; ++x) {
            const uint8_t a = attrAt(x, i);
            s += a == textAttr ? 't' : a == refAttr ? 'r' : a == selAttr ? 's' : '?';
        }
        return s;
    }
    // A run: `count` cells of kind k after `before` cells of text, the rest text.
    std::string marks(int before, int count, char k) const {
        std::string s(size_t(viewer->size.x), 't');
        for (int i = before; i < before + count && i < viewer->size.x; ++i) s[size_t(i)] = k;
        return s;
    }

    void key(uint16_t code) {
        Event e = Event::key(code);
        top->handleEvent(e);
    }
    // A press of the left button on viewer cell (col, r); answers the event afterwards.
    Event click(int col, int r, bool twice) {
        Event e = Event::mouseAt(EventKind::MouseDown, viewerOrigin() + Point(col, r), MouseButton::Left, twice);
        viewer->handleEvent(e);
        return e;
    }
    std::string topicTitle() { return viewer->topic->getLine(1); }
};

TEST_F(HelpViewerTest, ShowsTheTopicWithItsCrossReferencesAndTheFirstSelected) {
    open(1);
    EXPECT_EQ(viewer->size, Point(46, 16));
    EXPECT_EQ(viewer->selected, 1);
    EXPECT_EQ(viewer->limit, Point(78, 30));
    EXPECT_EQ(viewer->vScrollBar->max, 30 - 16);
    EXPECT_EQ(viewer->hScrollBar->max, 78 - 46);

    EXPECT_EQ(row(0), " Main topic" + std::string(35, ' '));
    EXPECT_EQ(row(1).substr(0, 17), " Second and Third");
    EXPECT_EQ(row(15).substr(0, 8), " line 16");
    EXPECT_EQ(attrs(0), marks(0, 0, 't'));
    // "Second" selected, "Third" plain.
    std::string expect = marks(1, 6, 's');
    for (int i = 12; i < 17; ++i) expect[size_t(i)] = 'r';
    EXPECT_EQ(attrs(1), expect);
}

TEST_F(HelpViewerTest, TopicWithoutCrossReferencesIgnoresTabShiftTabAndEnter) {
    open(3);
    const std::string before = row(0) + row(1);
    for (uint16_t k : {Key::Tab, Key::ShiftTab, Key::Enter}) {
        Event e = Event::key(k);
        top->handleEvent(e);
        EXPECT_EQ(e.what, EventKind::Nothing) << "key " << k << " is taken";
        EXPECT_EQ(viewer->selected, 1);
        EXPECT_EQ(viewer->delta, Point(0, 0));
        EXPECT_EQ(topicTitle(), " Third topic");
    }
    EXPECT_EQ(row(0) + row(1), before);
    for (int r = 0; r < viewer->size.y; ++r) EXPECT_EQ(attrs(r), marks(0, 0, 't')) << "row " << r;
}

TEST_F(HelpViewerTest, TabWrapsToTheFirstAndShiftTabToTheLastScrollingThemIntoView) {
    open(1);
    key(Key::Tab);
    EXPECT_EQ(viewer->selected, 2);
    EXPECT_EQ(viewer->delta, Point(0, 0));

    // "Far" on line 30 becomes the bottom row.
    key(Key::Tab);
    EXPECT_EQ(viewer->selected, 3);
    EXPECT_EQ(viewer->delta, Point(0, 30 - 16));
    EXPECT_EQ(row(15).substr(0, 12), " the end Far");
    EXPECT_EQ(attrs(15), marks(9, 3, 's'));

    // Back to "Second" on line 2, which becomes the top row.
    key(Key::Tab);
    EXPECT_EQ(viewer->selected, 1);
    EXPECT_EQ(viewer->delta, Point(0, 1));
    EXPECT_EQ(row(0).substr(0, 7), " Second");
    EXPECT_EQ(attrs(0).substr(0, 8), "tsssssst");

    key(Key::ShiftTab);
    EXPECT_EQ(viewer->selected, 3);
    EXPECT_EQ(viewer->delta, Point(0, 14));
    key(Key::ShiftTab);
    EXPECT_EQ(viewer->selected, 2);
    EXPECT_EQ(viewer->delta, Point(0, 1));
}

TEST_F(HelpViewerTest, TabScrollsSidewaysToAReferenceRightOfTheView) {
    open(2);
    // "Right" at column 62 of line 2: its end moves into view, one column spare.
    EXPECT_EQ(viewer->selected, 1);
    key(Key::ShiftTab);
    key(Key::Tab);
    EXPECT_EQ(viewer->selected, 1);
    EXPECT_EQ(viewer->delta, Point(62 + 5 - 46 + 1, 0));
    EXPECT_EQ(row(1).substr(62 - 22, 5), "Right");
    EXPECT_EQ(attrs(1).substr(62 - 22, 6), "ssssst");
    // "Left side reference" starts line 3 at column 1: the view scrolls back to it.
    key(Key::Tab);
    EXPECT_EQ(viewer->delta, Point(1, 0));
    EXPECT_EQ(row(2).substr(0, 19), "Left side reference");
}

TEST_F(HelpViewerTest, ReferencePartlyScrolledOutLeftIsHighlightedOnlyInItsVisiblePart) {
    open(2);
    key(Key::Tab);  // select "Left side reference" (line 3, columns 1-19)
    ASSERT_EQ(viewer->selected, 2);
    viewer->scrollTo(8, 0);
    EXPECT_EQ(viewer->delta, Point(8, 0));
    EXPECT_EQ(row(2).substr(0, 17), "de reference tail");
    EXPECT_EQ(attrs(2), marks(0, 20 - 8, 's'));
    // The reference on line 2 at column 62 is further right: it is marked too.
    EXPECT_EQ(attrs(1), marks(62 - 8, 5, 'r'));
    // Scrolled past the reference's end, nothing is left to mark.
    viewer->scrollTo(25, 0);
    EXPECT_EQ(attrs(2), marks(0, 0, 't'));
}

TEST_F(HelpViewerTest, SingleClickSelectsDoubleClickFollows) {
    open(1);
    Event e = click(13, 1, false);  // on "Third"
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_EQ(viewer->selected, 2);
    EXPECT_EQ(topicTitle(), " Main topic");
    EXPECT_EQ(attrs(1).substr(0, 18), "trrrrrrtttttssssst");

    // Beside every reference: not taken, nothing changes.
    e = click(8, 1, false);
    EXPECT_EQ(e.what, EventKind::MouseDown);
    EXPECT_EQ(viewer->selected, 2);

    e = click(2, 1, true);  // on "Second"
    EXPECT_EQ(e.what, EventKind::Nothing);
    EXPECT_EQ(topicTitle(), " Second topic");
    EXPECT_EQ(row(0).substr(0, 13), " Second topic");
    EXPECT_EQ(viewer->selected, 1);
}

TEST_F(HelpViewerTest, ClickUsesTheScrolledPosition) {
    open(1);
    viewer->scrollTo(0, 14);
    ASSERT_EQ(row(15).substr(0, 12), " the end Far");
    click(10, 15, false);
    EXPECT_EQ(viewer->selected, 3);
}

TEST_F(HelpViewerTest, EnterFollowsTheSelectedReferenceFromTheTop) {
    open(1);
    key(Key::ShiftTab);  // "Far", scrolled down
    ASSERT_NE(viewer->delta.y, 0);
    key(Key::Enter);
    EXPECT_EQ(topicTitle(), " Third topic");
    EXPECT_EQ(viewer->delta, Point(0, 0));
    EXPECT_EQ(viewer->selected, 1);
    EXPECT_EQ(viewer->limit.y, viewer->topic->numLines());
    EXPECT_EQ(row(0).substr(0, 12), " Third topic");
}

TEST_F(HelpViewerTest, OtherKeysGoToTheScrollBars) {
    open(1);
    Event e = Event::key(Key::letter('a'));
    top->handleEvent(e);
    EXPECT_EQ(e.what, EventKind::KeyDown);

    key(Key::Down);
    EXPECT_EQ(viewer->delta, Point(0, 1));
    EXPECT_EQ(row(0).substr(0, 17), " Second and Third");
    key(Key::Right);
    EXPECT_EQ(viewer->delta, Point(1, 1));
}

TEST_F(HelpViewerTest, ResizingReflowsWrappedParagraphs) {
    open(3);
    const int16_t wideLines = viewer->topic->numLines();
    EXPECT_EQ(viewer->limit.y, wideLines);
    // The window is made 20 columns narrower; the viewer follows its right edge.
    Rect r = window->getBounds();
    r.b.x = static_cast<int16_t>(r.b.x - 20);
    window->locate(r);
    ASSERT_EQ(viewer->size.x, 26);

    // Laid out as the same topic read afresh at that width lays it out.
    HelpTopic* narrow = viewer->hFile->getTopic(3);
    narrow->setWidth(26);
    const int16_t narrowLines = narrow->numLines();
    EXPECT_GT(narrowLines, wideLines);
    EXPECT_GT(narrowLines, viewer->size.y);
    EXPECT_EQ(viewer->limit.y, narrowLines);
    EXPECT_EQ(viewer->vScrollBar->max, narrowLines - viewer->size.y);
    for (int i = 0; i < viewer->size.y; ++i) {
        std::string line = narrow->getLine(int16_t(i + 1)).substr(0, 26);
        line.resize(26, ' ');
        EXPECT_EQ(row(i), line) << "row " << i;
    }
    EXPECT_LE(narrow->getLine(3).size(), 27u);
    destroy(narrow);
}

TEST_F(HelpViewerTest, FallbackTopicShowsItsSentenceOnTheSecondLine) {
    open(50);  // above every context of the file
    EXPECT_TRUE(test::isFallback(*viewer->topic));
    EXPECT_EQ(row(0), std::string(46, ' '));
    EXPECT_EQ(row(1).substr(0, 36), test::fallbackLine + " ");
    EXPECT_EQ(viewer->limit.y, 2);
    key(Key::Tab);
    key(Key::Enter);
    EXPECT_TRUE(test::isFallback(*viewer->topic));
    for (int r = 0; r < viewer->size.y; ++r) EXPECT_EQ(attrs(r), marks(0, 0, 't')) << "row " << r;
}

TEST_F(HelpViewerTest, DamagedFilesShowTheFallbackTopic) {
    HelpCompilation c = compileHelpSource(testSource(), {});
    ASSERT_TRUE(c.ok());
    std::vector<std::vector<uint8_t>> damaged;
    damaged.push_back({});                                                         // empty
    damaged.push_back({'K', 'L', 'P', 'S', 0, 0});                                 // header cut off
    damaged.push_back(std::vector<uint8_t>(c.file.begin(), c.file.begin() + 40));  // topics cut off
    std::vector<uint8_t> junk = c.file;
    for (size_t i = 12; i < junk.size(); i += 7) junk[i] = 0xFF;  // scrambled topics and index
    damaged.push_back(junk);
    for (size_t n = 0; n < damaged.size(); ++n) {
        auto* file = new HelpFile(new MemoryStream(damaged[n]));
        auto* w = new HelpWindow(file, 1);
        top->insert(w);
        viewer = w->viewer();
        ASSERT_NE(viewer, nullptr);
        key(Key::Tab);
        key(Key::Enter);
        // Whatever topic is shown (the fallback where nothing could be read),
        // it is drawn from a readable topic.
        EXPECT_GE(viewer->topic->numLines(), 1) << "file " << n;
        if (n < 3) {
            EXPECT_TRUE(test::isFallback(*viewer->topic)) << "file " << n;
            EXPECT_EQ(row(1).substr(0, 35), test::fallbackLine) << "file " << n;
        }
        destroy(w);
    }
}

TEST_F(HelpViewerTest, MutatedFilesKeepTheSelectionOnAReference) {
    HelpCompilation c = compileHelpSource(testSource(), {});
    ASSERT_TRUE(c.ok());
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = c.file;
        const int changes = 1 + int(next() % 8);
        for (int i = 0; i < changes; ++i) bytes[next() % bytes.size()] = uint8_t(next());
        auto* w = new HelpWindow(new HelpFile(new MemoryStream(bytes)), uint16_t(1 + next() % 3));
        top->insert(w);
        viewer = w->viewer();
        ASSERT_NE(viewer, nullptr);
        for (uint16_t k :
             {Key::Tab, Key::Tab, Key::ShiftTab, Key::Enter, Key::Down, Key::Right, Key::Tab, Key::Enter}) {
            key(k);
            const int16_t refs = viewer->topic->getNumCrossRefs();
            ASSERT_GE(refs, 0) << "round " << round;
            EXPECT_TRUE(viewer->selected >= 1 && viewer->selected <= std::max<int16_t>(refs, 1)) << "round " << round;
            EXPECT_EQ(viewer->limit.y, viewer->topic->numLines()) << "round " << round;
        }
        click(3, 1, true);
        destroy(w);
    }
}

TEST_F(HelpViewerTest, EscAndTheCloseCommandEndTheModalRun) {
    open(1);
    top->key(Key::Tab);
    top->key(Key::Enter);  // follows "Third"
    top->key(Key::Esc);
    top->key(Key::Tab);  // never read: Esc ends the run first
    EXPECT_EQ(top->runModal(window), Command::Close);
    EXPECT_EQ(topicTitle(), " Third topic");
    EXPECT_EQ(top->overruns, 0);

    // The window's close icon gives the Close command.
    top->script.clear();
    top->command(Command::Close);
    EXPECT_EQ(top->runModal(window), Command::Close);
    EXPECT_EQ(top->overruns, 0);
}

}  // namespace
}  // namespace ks
