#include "platform/host.h"

#include <gtest/gtest.h>

namespace {

using platform::host::cp437ToUtf8;
using platform::host::utf8ToCp437;

TEST(HostClipboard, TextCrossesBetweenCodePage437AndUtf8) {
    struct Case {
        std::string cp437;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"line\r\nend\tTab", "line\r\nend\tTab"},             // control characters stay
        {"\x9B" "5 \xC9\xCD\xBB", "\xC2\xA2" "5 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // cent, box lines
        {"\x7F", "\xE2\x8C\x82"},                             // house
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437ToUtf8(c.cp437), c.utf8);
        EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437);
    }
}

TEST(HostClipboard, ForeignAndMalformedCharactersBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp437("\xE2\x82\xAC"), "?");            // euro sign: not in code page 437
    EXPECT_EQ(utf8ToCp437("a\xC3"), "a?");                  // cut short
    EXPECT_EQ(utf8ToCp437("\x80z"), "?z");                  // stray continuation byte
    EXPECT_EQ(utf8ToCp437("\xF0\x9F\x98\x80!"), "?!");      // emoji
}

TEST(HostClipboard, HeadlessHasNoHostClipboard) {
    std::string text = "unchanged";
    platform::host::setClipboardText("x");
    EXPECT_FALSE(platform::host::clipboardText(text));
    EXPECT_EQ(text, "unchanged");
}

}  // namespace
