#include "platform/host.h"
#include "platform/text_file.h"

#include <gtest/gtest.h>

namespace {

using platform::textfile::bytesToHostText;
using platform::textfile::heldToHostText;
using platform::textfile::hostTextToHeld;

// Code-page text leaves as the UTF-8 of the characters shown; every control that is not
// a line end, tab or form feed is a glyph of the code page, never a control.
TEST(HostClipboard, CodePageTextLeavesAsUtf8) {
    struct Case {
        std::string held;
        std::string host;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"line\nend\tTab\f", "line\nend\tTab\f"},
        {"\x9B"
         "5 \xC9\xCD\xBB",
         "\xC2\xA2"
         "5 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},                        // cent, box lines
        {"caf\x82 \x81", "caf\xC3\xA9 \xC3\xBC"},                          // é ü
        {"\x15\x14\x7F\x01", "\xC2\xA7\xC2\xB6\xE2\x8C\x82\xE2\x98\xBA"},  // § ¶ house smiley
        {std::string("a\0b", 3), "a b"},                                   // NUL as a blank
    };
    for (const auto& c : cases) EXPECT_EQ(heldToHostText(c.held), c.host) << c.host;
}

// A text of bytes leaves as the file's own UTF-8; bytes that are not UTF-8 leave as the
// characters shown for them.
TEST(HostClipboard, BytesLeaveAsTheFilesOwnUtf8) {
    struct Case {
        std::string bytes;
        std::string host;
    };
    const Case cases[] = {
        {"5 \xE2\x82\xAC", "5 \xE2\x82\xAC"},                              // euro sign, not three glyphs
        {"\xE6\x97\xA5\xF0\x9F\x98\x80", "\xE6\x97\xA5\xF0\x9F\x98\x80"},  // CJK, emoji
        {"\x01\x1B", "\x01\x1B"},                                          // controls of the file stay
        {"K\xF6ln", "K\xC3\xB7ln"},                                        // Latin-1 ö: shown as ÷ (0xF6)
        {"\xE2\x82", "\xCE\x93\xC3\xA9"},                                  // cut sequence: Γ é
        {std::string("x\0y", 3), "x y"},
    };
    for (const auto& c : cases) EXPECT_EQ(bytesToHostText(c.bytes), c.host) << c.host;
}

// Host text comes into code-page text as its characters; what the code page lacks, and
// malformed bytes, become the stand-in.
TEST(HostClipboard, HostTextEntersCodePageText) {
    struct Case {
        std::string host;
        std::string held;
    };
    const Case cases[] = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e\n",
         "Gr\x81\xE1"
         "e\n"},                                 // ü ß
        {"\xC2\xA7 \xE2\x8C\x82", "\x15 \x7F"},  // § house
        {"5 \xE2\x82\xAC", "5 ?"},               // euro
        {"\xF0\x9F\x98\x80!", "?!"},             // emoji
        {"a\xC3", "a?"},                         // cut short
        {"\x80z", "?z"},                         // stray continuation byte
        {"\x01\x1B\t\r", "??\t\r"},              // host controls: not text
    };
    for (const auto& c : cases) EXPECT_EQ(hostTextToHeld(c.host), c.held) << c.host;
}

// Without a window the host clipboard is held in memory, so that scripts can fill and
// read it.
TEST(HostClipboard, HeadlessClipboardIsHeldInMemory) {
    auto backend = platform::host::makeHeadlessBackend();
    std::string text = "unchanged";
    EXPECT_FALSE(backend->hasClipboard());
    EXPECT_FALSE(backend->getClipboard(text));
    backend->setClipboard("5 \xE2\x82\xAC\n");
    EXPECT_TRUE(backend->hasClipboard());
    EXPECT_TRUE(backend->getClipboard(text));
    EXPECT_EQ(text, "5 \xE2\x82\xAC\n");
    backend->setClipboard("");
    EXPECT_FALSE(backend->hasClipboard());
}

}  // namespace
