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
        {Key::AltX, 'X'},     {Key::AltQ, 'Q'},      {Key::AltP, 'P'},      {Key::AltA, 'A'},
        {Key::AltM, 'M'},     {Key::letter('x'), 0},  // Alt-X reported with a character
        {0x1A00, 0},                                  // empty slots of the letter table
        {0x2700, 0},          {0x2B00, 0},           {Key::Alt1, '1'},      {Key::Alt0, '0'},
        {Key::AltMinus, '-'}, {Key::AltEqual, '='},  {Key::AltSpace, 0xF0}, {Key::ShiftTab, 0},  // outside both tables
        {0x3300, 0},          {Key::CtrlPgUp, 0},    {0x0000, 0},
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
        {0x0015, true},      {0x0014, true},
        {0x0001, true},      {0x0082, true},             // section, pilcrow, smiley, e acute
        {Key::CtrlU, false}, {Key::letter('a'), false},  // 'a' from its key
        {0x0000, false},     {0x0008, false},
        {0x0009, false},     {0x000A, false},
        {0x000D, false},     {0x001B, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isTypedCharacter(c.code), c.typed) << std::hex << c.code;
}

TEST(KeyMap, CtrlToCursorKey) {
    struct Case {
        uint16_t code;
        uint16_t expected;
    } cases[] = {
        {Key::CtrlS, Key::Left},
        {Key::CtrlD, Key::Right},
        {Key::CtrlE, Key::Up},
        {Key::CtrlX, Key::Down},
        {Key::CtrlA, Key::Home},
        {Key::CtrlF, Key::End},
        {Key::CtrlG, Key::Del},
        {Key::CtrlV, Key::Ins},
        {Key::CtrlR, Key::PgUp},
        {Key::CtrlC, Key::PgDn},
        {Key::CtrlH, Key::Backspace},
        {Key::Up, Key::Up},  // not a Ctrl key: unchanged
        {Key::Backspace, Key::Backspace},
        {Key::letter('a'), Key::letter('a')},
        // Scan code 0 is a typed character (0x13 is a double exclamation mark), not
        // Ctrl+S; those that keys carry still act as the key.
        {0x0013, 0x0013},
        {0x0008, Key::Backspace},
    };
    for (const Case& c : cases) EXPECT_EQ(ctrlToCursorKey(c.code), c.expected) << std::hex << c.code;
}

// The named Ctrl and Alt codes agree with the letter and digit keys the keyboard tables
// know, and with the characters Ctrl gives.
TEST(KeyNames, LetterAndDigitCodesAgreeWithTheKeyboardTables) {
    const uint16_t ctrl[26] = {Key::CtrlA, Key::CtrlB, Key::CtrlC, Key::CtrlD, Key::CtrlE, Key::CtrlF, Key::CtrlG,
                               Key::CtrlH, Key::CtrlI, Key::CtrlJ, Key::CtrlK, Key::CtrlL, Key::CtrlM, Key::CtrlN,
                               Key::CtrlO, Key::CtrlP, Key::CtrlQ, Key::CtrlR, Key::CtrlS, Key::CtrlT, Key::CtrlU,
                               Key::CtrlV, Key::CtrlW, Key::CtrlX, Key::CtrlY, Key::CtrlZ};
    const uint16_t alt[26] = {Key::AltA, Key::AltB, Key::AltC, Key::AltD, Key::AltE, Key::AltF, Key::AltG,
                              Key::AltH, Key::AltI, Key::AltJ, Key::AltK, Key::AltL, Key::AltM, Key::AltN,
                              Key::AltO, Key::AltP, Key::AltQ, Key::AltR, Key::AltS, Key::AltT, Key::AltU,
                              Key::AltV, Key::AltW, Key::AltX, Key::AltY, Key::AltZ};
    for (int i = 0; i < 26; ++i) {
        const char upper = static_cast<char>('A' + i), lower = static_cast<char>('a' + i);
        EXPECT_EQ(alt[i], altKeyCode(static_cast<uint8_t>(upper))) << upper;
        EXPECT_EQ(Key::letter(lower), alt[i] | static_cast<uint8_t>(lower)) << upper;
        EXPECT_EQ(Key::letter(upper), alt[i] | static_cast<uint8_t>(upper)) << upper;
        EXPECT_EQ(ctrl[i], alt[i] | Key::ctrlChar(upper)) << upper;
        EXPECT_EQ(ctrlKeyChar(ctrl[i]), upper);
    }
    const uint16_t digits[12] = {Key::Alt1, Key::Alt2, Key::Alt3, Key::Alt4, Key::Alt5,     Key::Alt6,
                                 Key::Alt7, Key::Alt8, Key::Alt9, Key::Alt0, Key::AltMinus, Key::AltEqual};
    const char* row = "1234567890-=";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(digits[i], altKeyCode(static_cast<uint8_t>(row[i]))) << row[i];
    // Nothing else is a letter; the keypad digits keep their cursor keys' scan codes.
    for (char c : {'1', '@', '[', '`', '{', ' '}) EXPECT_EQ(Key::letter(c), 0) << c;
    EXPECT_EQ(Key::ctrlChar('1'), 0);
    EXPECT_EQ(Key::Keypad2, (Key::Down & 0xFF00) | '2');
    EXPECT_EQ(Key::Keypad4, (Key::Left & 0xFF00) | '4');
    EXPECT_EQ(Key::Keypad6, (Key::Right & 0xFF00) | '6');
}

}  // namespace
}  // namespace ks
