#include "driver/key_map.h"

#include <gtest/gtest.h>

#include "driver/event.h"

namespace ks {
namespace {

TEST(KeyMap, AltKeyCharFollowsTheTables) {
    struct Case {
        uint16_t code;
        uint8_t expected;
    } cases[] = {
        {0x2D00, 'X'}, {0x1000, 'Q'}, {0x1900, 'P'}, {0x1E00, 'A'}, {0x3200, 'M'},
        {0x2D78, 0},    // Alt-X reported with a character
        {0x1A00, 0},    // empty slots of the letter table
        {0x2700, 0},    {0x2B00, 0},
        {0x7800, '1'}, {0x8100, '0'}, {0x8200, '-'}, {0x8300, '='},
        {0x0200, 0xF0},  // Alt-Space
        {0x0F00, 0},     // outside both tables
        {0x3300, 0},     {0x8400, 0}, {0x0000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(altKeyChar(c.code), c.expected) << std::hex << c.code;
}

TEST(KeyMap, AltKeyCodeIsTheInverse) {
    EXPECT_EQ(altKeyCode('x'), 0x2D00);
    EXPECT_EQ(altKeyCode('X'), 0x2D00);
    EXPECT_EQ(altKeyCode('1'), 0x7800);
    EXPECT_EQ(altKeyCode('='), 0x8300);
    EXPECT_EQ(altKeyCode(0xF0), Key::AltSpace);
    EXPECT_EQ(altKeyCode('!'), 0);
    EXPECT_EQ(altKeyCode(0), 0);
    // Every letter and digit goes there and back.
    for (const char* p = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-="; *p; ++p)
        EXPECT_EQ(altKeyChar(altKeyCode(static_cast<uint8_t>(*p))), static_cast<uint8_t>(*p)) << *p;
}

TEST(KeyMap, CtrlKeyChar) {
    EXPECT_EQ(ctrlKeyChar(0x2C1A), 'Z');
    EXPECT_EQ(ctrlKeyChar(0x1E01), 'A');
    EXPECT_EQ(ctrlKeyChar(Key::Esc), 0);  // character 27
    EXPECT_EQ(ctrlKeyChar(0x1E61), 0);
    EXPECT_EQ(ctrlKeyChar(0x4800), 0);
}

TEST(KeyMap, TypedCharactersAreThoseWithScanCodeZero) {
    struct Case {
        uint16_t code;
        bool typed;
    } cases[] = {
        {0x0015, true},  {0x0014, true},  {0x0001, true},  {0x0082, true},  // section, pilcrow, smiley, e acute
        {0x1615, false},  // Ctrl+U
        {0x1E61, false},  // 'a' from its key
        {0x0000, false},  {0x0008, false}, {0x0009, false}, {0x000A, false}, {0x000D, false}, {0x001B, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isTypedCharacter(c.code), c.typed) << std::hex << c.code;
}

TEST(KeyMap, CtrlToCursorKey) {
    struct Case {
        uint16_t code;
        uint16_t expected;
    } cases[] = {
        {0x1F13, Key::Left}, {0x2004, Key::Right}, {0x1205, Key::Up},   {0x2D18, Key::Down},
        {0x1E01, Key::Home}, {0x2106, Key::End},   {0x2207, Key::Del},  {0x2F16, Key::Ins},
        {0x1312, Key::PgUp}, {0x2E03, Key::PgDn},  {0x2308, Key::Backspace},
        {0x4800, 0x4800},    // not a Ctrl key: unchanged
        {Key::Backspace, Key::Backspace},
        {0x1E61, 0x1E61},
        // Scan code 0 is a typed character (0x13 is a double exclamation mark), not
        // Ctrl+S; those that keys carry still act as the key.
        {0x0013, 0x0013},
        {0x0008, Key::Backspace},
    };
    for (const Case& c : cases) EXPECT_EQ(ctrlToCursorKey(c.code), c.expected) << std::hex << c.code;
}

}  // namespace
}  // namespace ks
