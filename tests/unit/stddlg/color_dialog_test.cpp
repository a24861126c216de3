/*
 * Tests the colour dialog and its parts: the wrapping foreground and background grids, the sample
 * that shows one palette byte, the dialog that edits a copy of a palette, and the group and item
 * positions it remembers in the global colorIndexes. The dialog fills colorIndexes when its data
 * is taken, and a later dialog with the same number of groups reads it back. The test stores
 * colorIndexes to a stream and loads it back. Palettes are 256-byte records whose byte 0 holds the
 * entry count.
 */
#include "stddlg/color_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory_stream.h"
#include "stddlg/color_items.h"
#include "stddlg/color_lists.h"
#include "stddlg/color_selector.h"
#include "stddlg/commands.h"
#include "stddlg/globals.h"
#include "stddlg_test_support.h"

namespace ks {
namespace {

class ColorDialogTest : public stddlg_test::StdDlgTest {
protected:
    // colorIndexes is global and outlives each dialog; freeing and clearing it here stops one
    // test's remembered positions from steering the next test's dialog.
    void TearDown() override {
        freeColorIndexes(colorIndexes);
        colorIndexes = nullptr;
        StdDlgTest::TearDown();
    }
    // A palette of 127 entries, entry i = i.
    static void testPalette(uint8_t* p) {
        // Entry i holds i, so an expectation can name a palette slot and its starting colour with
        // the same number, e.g. pal[4] starts as 4.
        std::memset(p, 0, 256);
        p[0] = 127;
        for (int i = 1; i <= 127; ++i) p[i] = static_cast<uint8_t>(i);
    }
    // Each colorGroup call takes the following group as its last argument, so this builds a chain
    // of three.
    static ColorGroup* threeGroups() {
        return colorGroup("Desktop", desktopColorItems(),
                          colorGroup("Menus", menuColorItems(), colorGroup("Windows", windowColorItems(0))));
    }
};

TEST_F(ColorDialogTest, GridsWrapWithTheirKeys) {
    ColorSelector fore(Rect(0, 0, 12, 4), ColorSelectorKind::Foreground);
    ColorSelector back(Rect(0, 0, 12, 2), ColorSelectorKind::Background);
    struct Case {
        ColorSelector* sel;
        uint8_t from;
        uint16_t key;
        uint8_t to;
    };
    // The grids hold 4 colours per row, 16 in the foreground and 8 in the background. Moving off
    // an edge wraps to the next or previous column. For example, 13 sits in the bottom row, column
    // 1, and Down lands at the top of column 2, which is colour 2.
    const Case cases[] = {
        {&fore, 15, Key::Right, 0}, {&fore, 15, Key::Down, 0}, {&fore, 13, Key::Down, 2}, {&fore, 2, Key::Up, 13},
        {&fore, 0, Key::Left, 15},  {&fore, 0, Key::Up, 15},   {&fore, 5, Key::Down, 9},  {&fore, 9, Key::Up, 5},
        {&back, 7, Key::Right, 0},  {&back, 7, Key::Down, 0},  {&back, 1, Key::Up, 4},    {&back, 0, Key::Left, 7},
        {&back, 2, Key::Down, 6},   {&back, 6, Key::CtrlD, 7},  // Ctrl+D stands for Right
    };
    for (const Case& c : cases) {
        c.sel->color = c.from;
        stddlg_test::StdDlgTest::sendKey(c.sel, c.key);
        // On failure, prints the starting colour and the key in hex so the failing case can be
        // found.
        EXPECT_EQ(c.sel->color, c.to) << int(c.from) << " key " << std::hex << c.key;
    }
}

TEST_F(ColorDialogTest, GridAndSampleDrawing) {
    auto* fore = new ColorSelector(Rect(2, 2, 14, 6), ColorSelectorKind::Foreground);
    auto* sample = new ColorDisplay(Rect(2, 8, 14, 9), "Text ");
    app->insert(fore);
    app->insert(sample);
    fore->color = 6;
    fore->repaint();
    // Each colour takes three columns: two 219 blocks around a middle cell. For the chosen colour
    // 6 (row 1, column 2), that middle cell holds character 8 in attribute 6.
    EXPECT_EQ(cell(2, 2), makeCell(219, 0));
    EXPECT_EQ(cell(3 + 3 * 1, 2 + 1), makeCell(219, 5));
    EXPECT_EQ(cell(2 + 3 * 2 + 1, 2 + 1), makeCell(8, 6));  // the chosen colour
    EXPECT_EQ(cell(2 + 3 * 3 + 2, 2 + 3), makeCell(219, 15));
    fore->color = 0;
    fore->repaint();
    EXPECT_EQ(cell(3, 2), makeCell(8, 0x70));  // on black the marker shows in 0x70
    // The sample repeats its text; a zero byte shows in the error attribute.
    uint8_t byte = 0;
    // A zero byte is drawn in 0xCF. The sample's text is repeated to fill its 12 columns.
    sample->setColor(&byte);
    EXPECT_EQ(text(8, 2, 14), "Text Text Te");
    EXPECT_EQ(cellAttr(cell(2, 8)), 0xCF);
    byte = 0x1E;
    sample->repaint();
    EXPECT_EQ(cellAttr(cell(7, 8)), 0x1E);
    // The grids follow a ColorSet, and their changes rewrite the byte's nibbles.
    auto* back = new ColorSelector(Rect(20, 2, 32, 4), ColorSelectorKind::Background);
    app->insert(back);
    // setColor splits the byte into the grids: 0x1E gives foreground 0x0E and background 0x01.
    // Right moves the background to 2, giving 0x2E. Up moves the foreground from 14 to 10, giving
    // 0x2A.
    sample->setColor(&byte);
    EXPECT_EQ(fore->color, 0x0E);
    EXPECT_EQ(back->color, 0x01);
    stddlg_test::StdDlgTest::sendKey(back, Key::Right);
    EXPECT_EQ(byte, 0x2E);
    stddlg_test::StdDlgTest::sendKey(fore, Key::Up);
    EXPECT_EQ(byte, 0x2A);
}

TEST_F(ColorDialogTest, EditsOnlyItsCopyAndRemembersGroupAndItems) {
    uint8_t palette[256];
    testPalette(palette);
    auto* d = new ColorDialog(nullptr, threeGroups());
    app->insert(d);
    d->setData(palette);
    EXPECT_EQ(d->groups->focused, 0);
    // The display points into d->pal, the dialog's own copy, never into the caller's array.
    EXPECT_EQ(d->display->color, &d->pal[1]);  // Desktop "Color" is entry 1
    // Menus, third item ("Shortcut", entry 4); then change its foreground.
    d->groups->focusItem(1);
    EXPECT_EQ(d->itemList->range, 6);
    d->itemList->focusItem(2);
    EXPECT_EQ(d->display->color, &d->pal[4]);
    EXPECT_EQ(d->forSel->color, 4);
    stddlg_test::StdDlgTest::sendKey(d->forSel, Key::Right);
    EXPECT_EQ(d->pal[4], 5);
    EXPECT_EQ(palette[4], 4);  // the caller's palette is untouched until it takes the record
    uint8_t out[256];
    ASSERT_EQ(d->dataSize(), 256);
    // getData copies the edited palette out and records the positions: 3 groups, group 1, item 2
    // within that group.
    d->getData(out);
    EXPECT_EQ(out[4], 5);
    EXPECT_EQ(out[0], 127);
    ASSERT_NE(colorIndexes, nullptr);
    EXPECT_EQ(colorIndexes->colorSize, 3);
    EXPECT_EQ(colorIndexes->groupIndex, 1);
    EXPECT_EQ(colorIndexes->colorIndex[1], 2);
    destroy(d);

    // A new run returns to the group and item used last.
    d = new ColorDialog(nullptr, threeGroups());
    app->insert(d);
    d->setData(palette);
    EXPECT_EQ(d->groups->focused, 1);
    EXPECT_EQ(d->itemList->focused, 2);
    EXPECT_EQ(d->display->color, &d->pal[4]);
    EXPECT_EQ(d->current, reinterpret_cast<View*>(d->groups));
    destroy(d);

    // With another number of groups every position starts at 0.
    d = new ColorDialog(nullptr, colorGroup("One", desktopColorItems(), colorGroup("Two", menuColorItems())));
    app->insert(d);
    d->setData(palette);
    EXPECT_EQ(d->groups->focused, 0);
    EXPECT_EQ(d->itemList->focused, 0);
    EXPECT_EQ(colorIndexes->colorSize, 2);
    destroy(d);
}

TEST_F(ColorDialogTest, StandardDialogAndRemembersAcrossTheDesktopFile) {
    ColorDialog* d = makeColorDialog();
    EXPECT_EQ(d->groups->getNumGroups(), 6);
    EXPECT_EQ(d->helpContext, 34);
    EXPECT_EQ(toString(d->groups->getGroup(5)->name), "Calendar");
    int calendarItems = countItems(d->groups->getGroup(5)->items);
    EXPECT_EQ(calendarItems, 7);
    EXPECT_EQ(countItems(d->groups->getGroup(2)->items), 29);
    EXPECT_EQ(d->groups->getGroup(2)->items->index, 33);  // gray dialog: offset 32
    destroy(d);

    colorIndexes = newColorIndexes(3);
    colorIndexes->groupIndex = 2;
    colorIndexes->colorIndex[2] = 5;
    // The indexes take 6 bytes in the stream, and loading them back restores the group and item.
    MemoryStream ms;
    storeColorIndexes(ms);
    EXPECT_EQ(ms.bytes().size(), 6u);
    EXPECT_EQ(ms.bytes()[0], 5);
    freeColorIndexes(colorIndexes);
    colorIndexes = nullptr;
    ms.seek(0);
    loadColorIndexes(ms);
    ASSERT_NE(colorIndexes, nullptr);
    EXPECT_EQ(colorIndexes->groupIndex, 2);
    EXPECT_EQ(colorIndexes->colorIndex[2], 5);
    MemoryStream none;
    freeColorIndexes(colorIndexes);
    colorIndexes = nullptr;
    // With no indexes, only a single zero byte is written.
    storeColorIndexes(none);
    EXPECT_EQ(none.bytes(), std::vector<uint8_t>{0});
}

TEST_F(ColorDialogTest, CancelLeavesThePaletteAsItWas) {
    uint8_t palette[256];
    testPalette(palette);
    uint8_t before[256];
    std::memcpy(before, palette, sizeof palette);
    ColorDialog* d = makeColorDialog();
    // Down in the group list, Tab to the items, Tab to the foreground grid, Right, Esc.
    app->key(Key::Down);
    app->key(Key::Tab);
    app->key(Key::Tab);
    app->key(Key::Right);
    app->key(Key::Esc);
    const uint16_t result = app->runDialog(d, palette);
    EXPECT_EQ(result, Command::Cancel);
    EXPECT_EQ(std::memcmp(before, palette, sizeof palette), 0);
    EXPECT_EQ(app->overruns, 0);
}

}  // namespace
}  // namespace ks
