/*
 * Exercises the helpers that write characters and attributes into spans of Cell: copying bytes,
 * filling, plain text, tilde-highlighted text and filling words. Each helper writes no further
 * than the end of its destination span, whatever count it is given. copyToCells and fillCells read
 * a zero attribute or a zero fill character as leaving that half of each cell alone. The exception
 * is fillCells with both zero, which clears the attributes.
 */
#include "driver/draw_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace ks {
namespace {

// Keeps only the character half of each cell, so a run of cells can be compared as a string.
std::string chars(std::span<const Cell> cells) {
    std::string s;
    for (Cell c : cells) s.push_back(static_cast<char>(cellChar(c)));
    return s;
}

TEST(DrawBuffer, CopyToCellsWithAndWithoutAttribute) {
    DrawBuffer b;
    b.fill(makeCell('.', 0x17));
    const uint8_t src[] = {'a', 'b', 'c'};
    copyToCells(std::span(b).subspan(2), src, 0x70, 3);
    EXPECT_EQ(b[1], makeCell('.', 0x17));
    EXPECT_EQ(b[2], makeCell('a', 0x70));
    EXPECT_EQ(b[4], makeCell('c', 0x70));
    EXPECT_EQ(b[5], makeCell('.', 0x17));
    copyToCells(b, src, 0, 2);  // attribute 0 keeps the attributes
    EXPECT_EQ(b[0], makeCell('a', 0x17));
    EXPECT_EQ(b[1], makeCell('b', 0x17));
    copyToCells(b, src, 0x4F, 0);  // count 0 does nothing
    EXPECT_EQ(b[0], makeCell('a', 0x17));
}

TEST(DrawBuffer, FillCellsModes) {
    DrawBuffer b;
    b.fill(makeCell('x', 0x1E));
    fillCells(b, '#', 0x2F, 2);
    EXPECT_EQ(b[0], makeCell('#', 0x2F));
    EXPECT_EQ(b[1], makeCell('#', 0x2F));
    EXPECT_EQ(b[2], makeCell('x', 0x1E));
    fillCells(std::span(b).subspan(2), '-', 0, 2);  // characters only
    EXPECT_EQ(b[2], makeCell('-', 0x1E));
    EXPECT_EQ(b[3], makeCell('-', 0x1E));
    fillCells(std::span(b).subspan(3), 0, 0x70, 2);  // attributes only
    EXPECT_EQ(b[3], makeCell('-', 0x70));
    EXPECT_EQ(b[4], makeCell('x', 0x70));
    fillCells(b, 0, 0, 10);  // character 0 and attribute 0: attributes set to 0
    EXPECT_EQ(b[0], makeCell('#', 0x00));
    EXPECT_EQ(b[5], makeCell('x', 0x00));
}

TEST(DrawBuffer, CountsStopAtTheEndOfTheDestination) {
    Cell small[3] = {1, 2, 3};
    Cell guard = 0xABCD;
    (void)guard;
    // The count of 100 is clipped to the three cells of the span, so only those cells change.
    fillCells(std::span(small), 'z', 0x07, 100);
    EXPECT_EQ(small[2], makeCell('z', 0x07));
    // The high byte 0x4E is the highlight attribute. The span has two cells, so only 'a' and 'b'
    // are written and the rest of the text is dropped.
    putHotText(std::span(small).subspan(1), "~abc~def", 0x4E4F);
    EXPECT_EQ(small[1], makeCell('a', 0x4E));
    EXPECT_EQ(small[2], makeCell('b', 0x4E));
}

TEST(DrawBuffer, PutTextAndHotText) {
    DrawBuffer b{};
    putText(b, "Hello", 0x1F);
    EXPECT_EQ(chars(std::span(b).first(5)), "Hello");
    EXPECT_EQ(cellAttr(b[4]), 0x1F);

    b.fill(0);
    putHotText(b, "~Enter~ Retry", 0x4E4F);
    // Tildes take no cells: 13 characters minus 2 tildes leaves 11.
    EXPECT_EQ(hotTextLength("~Enter~ Retry"), 11);
    EXPECT_EQ(chars(std::span(b).first(11)), "Enter Retry");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cellAttr(b[i]), 0x4E) << i;
    for (int i = 5; i < 11; ++i) EXPECT_EQ(cellAttr(b[i]), 0x4F) << i;
    EXPECT_EQ(b[11], 0);  // nothing beyond the text
}

TEST(DrawBuffer, HotTextIsAToggle) {
    DrawBuffer b{};
    // makeHotAttr takes the normal attribute and then the highlighted one, and each tilde flips
    // between them.
    putHotText(b, "a~b~~c~d", makeHotAttr(0x10, 0x20));
    // a normal; b highlighted; "~~" changes nothing; c highlighted; d normal
    EXPECT_EQ(chars(std::span(b).first(4)), "abcd");
    EXPECT_EQ(cellAttr(b[0]), 0x10);
    EXPECT_EQ(cellAttr(b[1]), 0x20);
    EXPECT_EQ(cellAttr(b[2]), 0x20);
    EXPECT_EQ(cellAttr(b[3]), 0x10);
    EXPECT_EQ(hotTextLength("a~b~~c~d"), 4);

    b.fill(0);
    putHotText(b, "x~yz", makeHotAttr(0x10, 0x20));  // odd tildes: the rest stays highlighted
    EXPECT_EQ(cellAttr(b[2]), 0x20);
    EXPECT_EQ(hotTextLength("~~"), 0);
    EXPECT_EQ(hotTextLength(""), 0);
}

TEST(DrawBuffer, FillWords) {
    uint16_t words[5] = {1, 1, 1, 1, 1};
    // Only the first three words are written, so the fourth keeps its 1.
    fillWords(words, 3, 0x0700);
    EXPECT_EQ(words[0], 0x0700);
    EXPECT_EQ(words[2], 0x0700);
    EXPECT_EQ(words[3], 1);
}

}  // namespace
}  // namespace ks
