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
        {Key::AltX, 'X'}, {Key::AltQ, 'Q'}, {Key::AltP, 'P'}, {Key::AltA, 'A'}, {Key::AltM, 'M'},
        {Key::letter('x'), 0},    // Alt-X reported with a character
        {0x1A00, 0},    // empty slots of the letter table
        {0x2700, 0},    {0x2B00, 0},
        {Key::Alt1, '1'}, {Key::Alt0, '0'}, {Key::AltMinus, '-'}, {Key::AltEqual, '='},
        {Key::AltSpace, 0xF0},
        {Key::ShiftTab, 0},     // outside both tables
        {0x3300, 0},     {Key::CtrlPgUp, 0}, {0x0000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(altKeyChar(c.code), c.expected) << std::hex << c.code;
}

TEST(KeyMap, AltKeyCodeIsTheInverse) {
    EXPECT_EQ(altKeyCode('x'), Key::AltX);
    EXPECT_EQ(altKeyCode('X'), Key::AltX);
    EXPECT_EQ(altKeyCode('1'), Key::Alt1);
    EXPECT_EQ(altKeyCode('='), Key::AltEqual);
    EXPECT_EQ(altKeyCode(0xF0), Key::AltSpace);
    EXPECT_EQ(altKeyCode('!'), 0);
    EXPECT_EQ(altKeyCode(0), 0);
    // Every letter and digit goes there and back.
    for (const char* p = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-="; *p; ++p)
        EXPECT_EQ(altKeyChar(altKeyCode(static_cast<uint8_t>(*p))), static_cast<uint8_t>(*p)) << *p;
}

TEST(KeyMap, CtrlKeyChar) {
    EXPECT_EQ(ctrlKeyChar(Key::CtrlZ), 'Z');
    EXPECT_EQ(ctrlKeyChar(Key::CtrlA), 'A');
    EXPECT_EQ(ctrlKeyChar(Key::Esc), 0);  // character 27
    EXPECT_EQ(ctrlKeyChar(Key::letter('a')), 0);
    EXPECT_EQ(ctrlKeyChar(Key::Up), 0);
}

TEST(KeyMap, TypedCharactersAreThoseWithScanCodeZero) {
    struct Case {
        uint16_t code;
        bool typed;
    } cases[] = {
        {0x0015, true},  {0x0014, true},  {0x0001, true},  {0x0082, true},  // section, pilcrow, smiley, e acute
        {Key::CtrlU, false},
        {Key::letter('a'), false},  // 'a' from its key
        {0x0000, false},  {0x0008, false}, {0x0009, false}, {0x000A, false}, {0x000D, false}, {0x001B, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isTypedCharacter(c.code), c.typed) << std::hex << c.code;
}

TEST(KeyMap, CtrlToCursorKey) {
    struct Case {
        uint16_t code;
        uint16_t expected;
    } cases[] = {
        {Key::CtrlS, Key::Left}, {Key::CtrlD, Key::Right}, {Key::CtrlE, Key::Up},   {Key::CtrlX, Key::Down},
        {Key::CtrlA, Key::Home}, {Key::CtrlF, Key::End},   {Key::CtrlG, Key::Del},  {Key::CtrlV, Key::Ins},
        {Key::CtrlR, Key::PgUp}, {Key::CtrlC, Key::PgDn},  {Key::CtrlH, Key::Backspace},
        {Key::Up, Key::Up},    // not a Ctrl key: unchanged
        {Key::Backspace, Key::Backspace},
        {Key::letter('a'), Key::letter('a')},
        // Scan code 0 is a typed character (0x13 is a double exclamation mark), not
        // Ctrl+S; those that keys carry still act as the key.
        {0x0013, 0x0013},
        {0x0008, Key::Backspace},
    };
    for (const Case& c : cases) EXPECT_EQ(ctrlToCursorKey(c.code), c.expected) << std::hex << c.code;
}

}  // namespace
}  // namespace ks
