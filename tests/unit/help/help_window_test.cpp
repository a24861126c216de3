/*
 * Checks the help window against a small help file compiled in memory and against the
 * demonstration help file the build places beside the program. HelpWindowTest replaces the view
 * test's top with HelpTop, whose palette reaches entries 128-135, so layout and drawn attributes
 * can be checked cell by cell. DemoHelpFileTest opens the built file at NoContext and checks two
 * things. It looks up every standard menu item's help context and every demonstration context in
 * the index, and each must own a distinct topic. It also follows cross references from the first
 * topic with Tab and Enter until every context has been reached.
 */
#include "help/help_window.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/menu.h"
#include "app/standard_menus.h"
#include "foundation/file_stream.h"
#include "foundation/memory_stream.h"
#include "help/help_compiler.h"
#include "help/help_contexts.h"
#include "help/help_file.h"
#include "help/help_index.h"
#include "help/help_topic.h"
#include "help/help_viewer.h"
#include "help_test_support.h"
#include "views/frame.h"
#include "views/scroll_bar.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

// HelpTop gives entry i the attribute 0x10 + i, and the window maps its palette position p to
// entry 127 + p. So position 2 draws as entry(129), which is 0x91.
constexpr uint8_t entry(int i) { return static_cast<uint8_t>(0x10 + i); }

// The help file the build places beside the program; the test program lies in
// <build>/tests.
fs::path builtHelpFile() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "DEMOHELP.HLP"; }

class HelpWindowTest : public test::ViewTest {
protected:
    // Help types are registered before any compiled topic is read. The top built by ViewTest is
    // then swapped for HelpTop so drawing resolves through its 135-entry palette.
    void SetUp() override {
        ViewTest::SetUp();
        test::ensureHelpTypes();
        destroy(top);
        top = new test::HelpTop;
    }
    // Two topics: topic 1 has a title line and one cross reference, "Two", to topic 2. The window
    // takes the file, and the file takes the memory stream.
    static HelpFile* smallFile() {
        HelpCompilation c = compileHelpSource(".topic 1\n Topic one\n {Two:2}\n.topic 2\n Topic two\n", {});
        EXPECT_TRUE(c.ok());
        return new HelpFile(new MemoryStream(c.file));
    }
};

TEST_F(HelpWindowTest, CentredFiftyByEighteenWithTheViewerBetweenItsScrollBars) {
    auto* w = new HelpWindow(smallFile(), 1);
    EXPECT_EQ(w->getTitle(80), "Help");
    EXPECT_EQ(w->number, 0);
    EXPECT_EQ(w->options & Option::Centered, Option::Centered);
    top->insert(w);
    EXPECT_EQ(w->getBounds(), Rect(15, 6, 65, 24));

    HelpViewer* v = w->viewer();
    ASSERT_NE(v, nullptr);
    // The viewer's bounds are relative to the window. They leave column 49 for the vertical bar
    // and row 17 for the horizontal bar, which the next checks place there.
    EXPECT_EQ(v->getBounds(), Rect(2, 1, 48, 17));
    EXPECT_EQ(v->growMode, GrowMode::HiX | GrowMode::HiY);
    EXPECT_NE(v->options & Option::Selectable, 0);
    EXPECT_TRUE(v->hasState(StateFlag::Focused));
    ASSERT_NE(v->hScrollBar, nullptr);
    ASSERT_NE(v->vScrollBar, nullptr);
    EXPECT_EQ(v->hScrollBar->getBounds(), Rect(2, 17, 48, 18));
    EXPECT_EQ(v->vScrollBar->getBounds(), Rect(49, 1, 50, 17));
    // Both bars take the keys the viewer leaves.
    EXPECT_NE(v->hScrollBar->options & Option::PostProcess, 0);
    EXPECT_NE(v->vScrollBar->options & Option::PostProcess, 0);
    EXPECT_EQ(v->hScrollBar->owner, w);
    EXPECT_EQ(v->vScrollBar->owner, w);
    destroy(w);
}

TEST_F(HelpWindowTest, DrawsInTheAppendedPaletteEntries) {
    auto* w = new HelpWindow(smallFile(), 1);
    const Palette p = w->getPalette();
    ASSERT_EQ(p[0], 8);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(p[i], 127 + i) << "position " << i;

    top->insert(w);
    ASSERT_TRUE(w->hasState(StateFlag::Active));
    // Active frame and title: position 2; scroll bar arrows: position 5.
    EXPECT_EQ(attr(15, 6), entry(129));
    EXPECT_EQ(text(6, 38, 42), "Help");
    EXPECT_EQ(attr(39, 6), entry(129));
    EXPECT_EQ(attr(64, 7), entry(132));
    // Text in 133, the selected cross reference in 135.
    EXPECT_EQ(text(7, 17, 27), " Topic one");
    // The viewer's first cell is the window origin (15, 6) plus its offset (2, 1), which is screen
    // cell (17, 7). "Two" at viewer cell (1, 1) is therefore at (18, 8), and the cell after it at
    // (21, 8) falls back to text.
    EXPECT_EQ(attr(17, 7), entry(133));
    EXPECT_EQ(text(8, 18, 21), "Two");
    EXPECT_EQ(attr(18, 8), entry(135));
    EXPECT_EQ(attr(21, 8), entry(133));
    destroy(w);
}

// The help file beside the program, as the demonstration reads it.
class DemoHelpFileTest : public HelpWindowTest {
protected:
    HelpWindow* window = nullptr;
    HelpViewer* viewer = nullptr;

    void SetUp() override {
        HelpWindowTest::SetUp();
        const fs::path built = builtHelpFile();
        ASSERT_TRUE(fs::exists(built)) << built << " is missing: build the demohelp target";
        auto* file = new HelpFile(new FileStream(built.string(), FileMode::OpenRead));
        ASSERT_TRUE(file->stream->ok());
        window = new HelpWindow(file, DemoHelp::NoContext);
        top->insert(window);
        viewer = window->viewer();
        ASSERT_NE(viewer, nullptr);
    }

    const HelpIndex& index() const { return *viewer->hFile->index; }
    // The topic position of a context that has an entry of its own; 0 when it has none.
    int32_t ownPosition(uint16_t context) const {
        const HelpIndex& x = index();
        // Only the first `used` entries are scanned, and the first match wins if a context is
        // listed twice.
        for (uint16_t i = 0; i < x.used; ++i)
            if (x.contexts[i] == context) return x.positions[i];
        return 0;
    }
};

// Every item of a menu chain, submenus included.
void collectItems(const MenuItem* item, std::vector<const MenuItem*>& out) {
    // Separators, whose name is null, are neither collected nor descended into. Only items with
    // command 0 and a submenu are recursed into.
    for (; item != nullptr; item = item->next) {
        if (item->name == nullptr) continue;  // a separator
        out.push_back(item);
        if (item->command == 0 && item->subMenu != nullptr) collectItems(item->subMenu->items, out);
    }
}

TEST_F(DemoHelpFileTest, EveryStandardMenuItemAndEveryDemonstrationContextHasItsOwnTopic) {
    // The standard File, Edit and Window items, as the application builds them.
    Menu* menu = newMenu(stdFileMenuItems(stdEditMenuItems(stdWindowMenuItems(nullptr))));
    std::vector<const MenuItem*> items;
    collectItems(menu->items, items);
    // The File, Edit and Window builders give 8 + 5 + 8 = 21 named items, so a change to a
    // standard menu fails here before any topic is checked.
    ASSERT_EQ(items.size(), 8u + 5u + 8u);

    std::map<uint16_t, std::string> contexts;
    // When several items share a context, the last one's name is kept. Demonstration contexts use
    // emplace, so a value a menu item already holds keeps the menu name.
    for (const MenuItem* item : items) contexts[item->helpContext] = toString(item->name);
    disposeMenu(menu);
    for (const HelpContextName& k : demoHelpContexts) contexts.emplace(k.value, k.name);

    std::map<int32_t, std::string> topicOwner;
    for (const auto& [context, name] : contexts) {
        const int32_t pos = ownPosition(context);
        ASSERT_GT(pos, 0) << name << " (context " << context << ") has no entry in the index";
        // The map is keyed by topic position, so two contexts that resolve to the same topic fail
        // with both names.
        const auto [it, fresh] = topicOwner.emplace(pos, name);
        EXPECT_TRUE(fresh) << name << " shares its topic with " << it->second;

        viewer->switchToTopic(context);
        EXPECT_FALSE(test::isFallback(*viewer->topic)) << name;
        // Each topic starts with its title.
        const std::string title = viewer->topic->getLine(1);
        EXPECT_TRUE(title.size() > 1 && title[0] == ' ' && title[1] != ' ') << name << ": '" << title << "'";
    }
}

TEST_F(DemoHelpFileTest, EveryContextIsReachableFromTheFirstTopicThroughTheViewer) {
    // Follows every cross reference with Tab and Enter, breadth first.
    std::set<uint16_t> seen{DemoHelp::NoContext};
    std::deque<uint16_t> todo{DemoHelp::NoContext};
    while (!todo.empty()) {
        const uint16_t context = todo.front();
        todo.pop_front();
        viewer->switchToTopic(context);
        ASSERT_FALSE(test::isFallback(*viewer->topic)) << "context " << context;
        const int16_t n = viewer->topic->getNumCrossRefs();
        for (int16_t i = 1; i <= n; ++i) {
            // Each reference starts from a fresh switch so that the selection is back on reference
            // 1. Then i - 1 Tabs select reference i, and Enter follows it.
            viewer->switchToTopic(context);
            for (int16_t k = 1; k < i; ++k) top->key(Key::Tab);
            top->key(Key::Enter);
            Event e;
            // The scripted keys are only queued, so they are pumped through the top until the
            // script is empty.
            while (!top->script.empty()) {
                top->getEvent(e);
                top->handleEvent(e);
            }
            // The followed reference's target is shown.
            Point loc;
            uint8_t length;
            uint16_t ref;
            // The expected target is read from the file on its own and laid out at the viewer's
            // width, so its first line matches only if the viewer shows the same topic.
            HelpTopic* from = viewer->hFile->getTopic(context);
            from->getCrossRef(i, loc, length, ref);
            destroy(from);
            HelpTopic* expected = viewer->hFile->getTopic(ref);
            expected->setWidth(viewer->size.x);
            EXPECT_EQ(viewer->topic->getLine(1), expected->getLine(1)) << "context " << context << " reference " << i;
            destroy(expected);
            if (seen.insert(ref).second) todo.push_back(ref);
        }
    }
    for (const HelpContextName& k : demoHelpContexts) EXPECT_TRUE(seen.count(k.value) != 0) << k.name;
    // The shared stream must still be readable after every topic read during the walk.
    EXPECT_TRUE(viewer->hFile->stream->ok());
}

}  // namespace
}  // namespace ks
