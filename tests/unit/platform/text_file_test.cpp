// The code-page form of text files: which files are held in the code page, and that
// held text is written back as the very bytes it was read from.
#include "platform/text_file.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::textfile;

TEST(TextFile, WhichFilesAreHeldInTheCodePage) {
    struct Case {
        const char* what;
        std::string file;
        bool held;
        std::string text;  // the held text when held
        bool bom = false;
    };
    const Case cases[] = {
        {"empty", "", true, ""},
        {"ascii and text controls", "a\tb\r\nc\fd\n", true, "a\tb\r\nc\fd\n"},
        {"accents",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln",
         true,
         "Gr\x81\xE1"
         "e aus K\x94ln"},
        {"glyphs of control positions", "\xC2\xA7\xC2\xB6\xE2\x8C\x82\xE2\x98\xBA", true, "\x15\x14\x7F\x01"},
        {"box lines, no-break space", "\xE2\x95\x94\xC2\xA0", true, "\xC9\xFF"},
        {"byte order mark kept aside", "\xEF\xBB\xBFhi\n", true, "hi\n", true},
        {"euro sign", "1 \xE2\x82\xAC", false, ""},
        {"CJK", "\xE6\x97\xA5", false, ""},
        {"code-page byte (a umlaut)", "\x84", false, ""},
        {"Latin-1 byte (e acute)", "caf\xE9", false, ""},
        {"cut at the end", "abc\xC3", false, ""},
        {"lone continuation byte", "a\x80z", false, ""},
        {"overlong slash", "\xC0\xAF", false, ""},
        {"overlong three bytes", "\xE0\x80\xAF", false, ""},
        {"surrogate", "\xED\xA0\x80", false, ""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, ""},
        {"NUL byte", std::string("a\0b", 3), false, ""},
        {"escape sequence", "\x1B[0m", false, ""},
        {"DEL", "\x7F", false, ""},
        // The glyph of a control position that stays a control would come back as
        // the control: white circle (0x09), eighth note (0x0D).
        {"white circle", "\xE2\x97\x8B", false, ""},
        {"eighth note", "\xE2\x99\xAA", false, ""},
        // A look-alike the keyboard accepts (Greek beta for sharp s) would be written
        // back as the other character.
        {"Greek beta", "\xCE\xB2", false, ""},
    };
    for (const Case& c : cases) {
        std::string held;
        bool bom = false;
        ASSERT_EQ(utf8ToHeld(c.file, held, bom), c.held) << c.what;
        if (!c.held) continue;
        EXPECT_EQ(held, c.text) << c.what;
        EXPECT_EQ(bom, c.bom) << c.what;
        // Written back unedited: the same bytes.
        EXPECT_EQ((bom ? std::string(byteOrderMark) : std::string()) + heldToUtf8(held), c.file) << c.what;
    }
}

// Every held byte is written as a character that reads back as the same byte, so an
// edit never turns into another character on the next load.
TEST(TextFile, EveryHeldByteReadsBackAsItself) {
    for (int c = 1; c < 256; ++c) {
        const std::string one(1, char(c));
        std::string held;
        bool bom = false;
        EXPECT_TRUE(utf8ToHeld(heldToUtf8(one), held, bom)) << c;
        EXPECT_EQ(held, one) << c;
    }
    EXPECT_EQ(heldToUtf8("\x82"), "\xC3\xA9");              // typed e acute
    EXPECT_EQ(heldToUtf8("\x15\x14"), "\xC2\xA7\xC2\xB6");  // section and pilcrow signs
    EXPECT_EQ(heldToUtf8("\t\r\n"), "\t\r\n");
}

TEST(TextFile, BytesBecomeHeldTextAsTheyDecodeOrAsShown) {
    struct Case {
        std::string bytes;
        std::string held;
    };
    const Case cases[] = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e\r\n",
         "Gr\x81\xE1"
         "e\r\n"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // euro: its three bytes, as the screen showed them
        {"\x84 \xC3", "\x84 \xC3"},        // code-page byte, cut sequence
        {"\xC0\xAF", "\xC0\xAF"},          // overlong
    };
    for (const Case& c : cases) EXPECT_EQ(bytesToHeld(c.bytes), c.held);
}

}  // namespace
