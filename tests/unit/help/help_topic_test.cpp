#include "help/help_topic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "help/globals.h"
#include "help_test_support.h"

namespace ks {
namespace {

using test::allLines;
using test::makeTopic;
using test::ParagraphSpec;

struct TopicDeleter {
    void operator()(HelpTopic* t) const { destroy(t); }
};
using TopicPtr = std::unique_ptr<HelpTopic, TopicDeleter>;

std::string rep(char c, size_t n) { return std::string(n, c); }

struct WrapCase {
    const char* name;
    ParagraphSpec paragraph;
    int16_t width;
    std::vector<std::string> lines;
};

class Wrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, LinesAtTheWidth) {
    const WrapCase& c = GetParam();
    TopicPtr t(makeTopic({c.paragraph}, c.width));
    EXPECT_EQ(allLines(*t), c.lines);
    EXPECT_EQ(t->numLines(), int16_t(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(
    HelpTopic, Wrapping,
    testing::Values(
        // The blank at character 46 (the 47th) ends the first line and stays on it.
        WrapCase{"BlankAt47thCharacter",
                 {rep('a', 46) + " " + rep('b', 53), true},
                 46,
                 {rep('a', 46) + " ", rep('b', 46), rep('b', 7)}},
        // The last blank among the first 47 characters, not the first one.
        WrapCase{"LastBlankAmongFirst47",
                 {"one " + rep('x', 35) + " " + rep('y', 59) + "\r", true},
                 46,
                 {"one " + rep('x', 35) + " ", rep('y', 46), rep('y', 13)}},
        WrapCase{"SixtyCharacterWordIsCutAfter46", {rep('z', 60), true}, 46, {rep('z', 46), rep('z', 14)}},
        WrapCase{"ExactlyTheWidthStaysOneLine", {rep('q', 46), true}, 46, {rep('q', 46)}},
        WrapCase{"ExactlyTheWidthBeforeItsCR", {rep('q', 46) + "\r" + "next\r", true}, 46, {rep('q', 46), "next"}},
        // A CR right after a line that fits ends that line; the empty line
        // after it stays an empty line.
        WrapCase{"CRBeforeAnEmptyLine", {"ab\r\rcd\r", true}, 3, {"ab", "", "cd"}},
        WrapCase{"ShortTextIsOneLine", {"one two three\r", true}, 46, {"one two three"}},
        // Without the wrap flag lines stay as they are, however long.
        WrapCase{
            "UnwrappedKeepsLongLines", {rep('l', 70) + "\r short line\r", false}, 46, {rep('l', 70), " short line"}},
        WrapCase{"UnwrappedKeepsBlanks", {" a  b   c\r", false}, 3, {" a  b   c"}},
        // A line without a CR is cut after 256 characters.
        WrapCase{"UnwrappedCutAt256", {rep('m', 300), false}, 46, {rep('m', 256), rep('m', 44)}},
        // A width below one still makes progress (one character a line).
        WrapCase{"WidthZero", {"ab c", true}, 0, {"a", "b ", "c"}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(HelpTopic, ParagraphsFollowEachOtherAndEmptyLinesStay) {
    TopicPtr t(makeTopic({{"\r", false}, {"alpha beta gamma\r\r", true}, {" keep   this\r", false}}, 11));
    EXPECT_EQ(allLines(*t), (std::vector<std::string>{"", "alpha beta ", "gamma", "", " keep   this"}));
}

TEST(HelpTopic, GetLineContinuesFromTheCacheAndRestartsForEarlierLines) {
    TopicPtr t(makeTopic({{"first line\rsecond line\r", false}, {"third line\rfourth line\r", false}}, 46));
    const Paragraph* second = t->paragraphs->next;

    EXPECT_EQ(t->getLine(3), "third line");
    EXPECT_EQ(t->lastLine, 3);
    EXPECT_EQ(t->lastParagraph, second);
    EXPECT_EQ(t->lastOffset, 11);

    // Increasing requests start where the last one ended.
    EXPECT_EQ(t->getLine(4), "fourth line");
    EXPECT_EQ(t->lastParagraph, second);
    EXPECT_EQ(t->lastOffset, 23);

    // An earlier line starts again from the first paragraph.
    EXPECT_EQ(t->getLine(2), "second line");
    EXPECT_EQ(t->lastParagraph, t->paragraphs);
    EXPECT_EQ(t->getLine(1), "first line");
    EXPECT_EQ(t->getLine(1), "first line");
}

TEST(HelpTopic, PastTheLastLineIsEmptyAndLaterRequestsStillAnswerCorrectly) {
    TopicPtr t(makeTopic({{"one\rtwo\rthree\r", false}}, 46));
    EXPECT_EQ(t->getLine(1), "one");
    EXPECT_EQ(t->getLine(7), "");
    // The cached position is not that of line 7: the next line must not be
    // counted from it.
    EXPECT_EQ(t->getLine(8), "");
    EXPECT_EQ(t->getLine(2), "two");
    EXPECT_EQ(t->getLine(3), "three");
    EXPECT_EQ(t->getLine(4), "");
    EXPECT_EQ(t->getLine(0), "");
    EXPECT_EQ(t->getLine(-3), "");
}

TEST(HelpTopic, ANewWidthLaysTheLinesOutAgain) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again\r";
    TopicPtr t(makeTopic({{text, true}}, 46));
    EXPECT_EQ(t->getLine(1), "the quick brown fox jumps over the lazy dog ");
    t->setWidth(10);
    TopicPtr fresh(makeTopic({{text, true}}, 10));
    // Line 2 at the new width, not the line after the one cached at width 46.
    EXPECT_EQ(t->getLine(2), fresh->getLine(2));
    EXPECT_EQ(allLines(*t), allLines(*fresh));
}

TEST(HelpTopic, EmptyTopicHasNoLines) {
    HelpTopic t;
    t.setWidth(46);
    EXPECT_EQ(t.numLines(), 0);
    EXPECT_EQ(t.getLine(1), "");
    EXPECT_EQ(t.getNumCrossRefs(), 0);
}

// A topic with cross references: the location getCrossRef answers must be
// where getLine shows the reference's text.
class CrossRefs : public testing::Test {
protected:
    void SetUp() override {
        // Joined text: paragraph 1 (wrapped), paragraph 2 (not wrapped).
        const std::string p1 = "Calculator opens a pocket calculator. See also Calendar and the Puzzle window.\r\r";
        const std::string p2 = " Index\r Keys and commands\r";
        joined = p1 + p2;
        topic.reset(makeTopic({{p1, true}, {p2, false}}, 20));
        add("Calculator", 1);
        add("calculator", 2);
        add("Calendar", 3);
        add("Puzzle", 4);
        add("Index", 5);
        add("Keys and commands", 6);
        add("pocket", 7);  // starts line 2 at width 20
    }
    void add(const std::string& text, uint16_t ref) {
        size_t at = joined.find(text);
        ASSERT_NE(at, std::string::npos);
        ASSERT_TRUE(topic->addCrossRef(CrossRef{ref, int16_t(at + 1), uint8_t(text.size())}));
        texts.push_back(text);
    }
    std::string joined;
    TopicPtr topic;
    std::vector<std::string> texts;
};

TEST_F(CrossRefs, LocationsMatchTheLinesAtSeveralWidths) {
    for (int16_t width : {20, 46, 30, 12}) {
        topic->setWidth(width);
        for (int16_t i = 1; i <= topic->getNumCrossRefs(); ++i)
            EXPECT_EQ(test::crossRefText(*topic, i), texts[size_t(i - 1)]) << "width " << width << " ref " << i;
    }
}

TEST_F(CrossRefs, LocationsAtWidth20) {
    // Lines: "Calculator opens a " / "pocket calculator. " / "See also Calendar " /
    // "and the Puzzle " / "window." / "" / " Index" / " Keys and commands"
    struct Expect {
        int16_t x, y;
        uint8_t length;
        uint16_t ref;
    };
    const Expect expected[] = {{0, 1, 10, 1}, {7, 2, 10, 2}, {9, 3, 8, 3}, {8, 4, 6, 4},
                               {1, 7, 5, 5},  {1, 8, 17, 6}, {0, 2, 6, 7}};
    for (int16_t i = 1; i <= 7; ++i) {
        Point loc;
        uint8_t length;
        uint16_t ref;
        topic->getCrossRef(i, loc, length, ref);
        const Expect& e = expected[i - 1];
        EXPECT_EQ(loc, Point(e.x, e.y)) << "ref " << i;
        EXPECT_EQ(length, e.length);
        EXPECT_EQ(ref, e.ref);
    }
    EXPECT_EQ(topic->getLine(4), "and the Puzzle ");
}

TEST_F(CrossRefs, OutOfRangeNumbersGiveNothing) {
    for (int16_t i : {0, 8, -1}) {
        Point loc(5, 5);
        uint8_t length = 9;
        uint16_t ref = 9;
        topic->getCrossRef(i, loc, length, ref);
        EXPECT_EQ(loc, Point(0, 0));
        EXPECT_EQ(length, 0);
        EXPECT_EQ(ref, 0);
    }
}

TEST_F(CrossRefs, StoringAndLoadingKeepsTextAndReferences) {
    test::ensureHelpTypes();
    MemoryStream s;
    s.put(topic.get());
    ASSERT_TRUE(s.ok());
    // Type id, paragraph count, the paragraphs, the reference count and five
    // bytes per reference.
    EXPECT_EQ(s.bytes().size(), 2 + 2 + (3 + joined.size() - 26) + (3 + 26) + 2 + 7 * 5);
    s.seek(0);
    TopicPtr back(s.get<HelpTopic>());
    ASSERT_TRUE(s.ok());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 0);
    EXPECT_EQ(back->lastLine, 32767);
    back->setWidth(20);
    EXPECT_EQ(allLines(*back), allLines(*topic));
    ASSERT_EQ(back->getNumCrossRefs(), 7);
    for (int16_t i = 1; i <= 7; ++i) EXPECT_EQ(test::crossRefText(*back, i), texts[size_t(i - 1)]);
}

TEST_F(CrossRefs, StoringHandsEachTargetToTheCrossRefHandler) {
    static std::vector<uint16_t> seen;
    seen.clear();
    crossRefHandler = [](Stream& s, uint16_t ref) {
        seen.push_back(ref);
        s.writeUInt16(uint16_t(ref + 100));
    };
    MemoryStream s;
    topic->store(s);
    crossRefHandler = nullptr;
    EXPECT_EQ(seen, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7}));
    s.seek(0);
    HelpTopic back(s);
    ASSERT_TRUE(s.ok());
    Point loc;
    uint8_t length;
    uint16_t ref;
    back.getCrossRef(3, loc, length, ref);
    EXPECT_EQ(ref, 103);
}

TEST(HelpTopic, DestructionGivesEveryBlockBack) {
    uint32_t before = memAvail();
    {
        TopicPtr t(makeTopic({{"a\r", false}, {"b c d\r", true}}, 46));
        t->addCrossRef(CrossRef{1, 1, 1});
        t->addCrossRef(CrossRef{2, 3, 1});
        t->getLine(2);
    }
    EXPECT_EQ(memAvail(), before);
}

TEST(HelpTopic, TooLongParagraphIsRefused) {
    EXPECT_EQ(newParagraph(std::string(maxParagraphSize + 1, 'x'), true), nullptr);
    Paragraph* p = newParagraph(std::string(maxParagraphSize, 'x'), true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->size, maxParagraphSize);
    disposeParagraph(p);
}

}  // namespace
}  // namespace ks
