// Reading a terminal's input: real byte sequences of xterm, VT220, rxvt, the Linux
// console, tmux/screen and kitty become the PC key codes, mouse events and pastes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/mouse.h"
#include "platform/terminal_input.h"

namespace term = platform::terminal;
namespace Shift = platform::keyboard::ShiftFlag;
using term::InputEvent;
using term::InputParser;

namespace {

// One event as a short text: keys as "CODE+mods" (S shift, C Ctrl, A Alt, N Num Lock,
// "text" for typed text), mouse as "ACTION col,row button/held", pastes as "paste[...]".
std::string describe(const InputEvent& e) {
    char s[96];
    switch (e.kind) {
        case InputEvent::Kind::Key: {
            std::snprintf(s, sizeof s, "%04X", e.code);
            std::string r = s;
            if (e.shift & Shift::AnyShift) r += "+S";
            if (e.shift & Shift::Ctrl) r += "+C";
            if (e.shift & Shift::Alt) r += "+A";
            if (e.shift & Shift::NumLock) r += "+N";
            if (e.text) r += " text";
            return r;
        }
        case InputEvent::Kind::Mouse: {
            static const char* const actions[] = {"press", "release", "move", "wheelup", "wheeldown"};
            std::snprintf(s, sizeof s, "%s %d,%d %d/%d", actions[int(e.action)], e.column, e.row, e.button, e.buttons);
            std::string r = s;
            if (e.shift & Shift::AnyShift) r += "+S";
            if (e.shift & Shift::Ctrl) r += "+C";
            if (e.shift & Shift::Alt) r += "+A";
            return r;
        }
        case InputEvent::Kind::Paste: return "paste[" + e.paste + "]";
    }
    return "?";
}

std::string describe(const std::vector<InputEvent>& events) {
    std::string r;
    for (const InputEvent& e : events) r += (r.empty() ? "" : ", ") + describe(e);
    return r;
}

// Feeds the bytes in the given pieces, then lets the Esc wait run out if the parser
// waits for one.
std::string parse(const std::vector<std::string>& pieces, InputParser::Options options = {}) {
    InputParser parser(options);
    std::vector<InputEvent> events;
    for (const std::string& p : pieces) parser.feed(p, events);
    if (parser.pending()) parser.timeout(events);
    EXPECT_FALSE(parser.pending());
    return describe(events);
}

std::string parse(const std::string& bytes, InputParser::Options options = {}) {
    return parse(std::vector<std::string>{bytes}, options);
}

// The same bytes cut at every place, and fed one byte at a time, give the same events.
void expectSameWhenSplit(const std::string& bytes, const std::string& expected, InputParser::Options options = {}) {
    for (size_t cut = 1; cut < bytes.size(); ++cut)
        EXPECT_EQ(parse({bytes.substr(0, cut), bytes.substr(cut)}, options), expected) << "cut at " << cut;
    std::vector<std::string> single;
    for (char c : bytes) single.emplace_back(1, c);
    EXPECT_EQ(parse(single, options), expected) << "byte by byte";
}

struct Case {
    const char* terminal;
    std::string bytes;
    const char* expected;
};

const Case keyCases[] = {
    // xterm: CSI and SS3 cursor keys, the modifier parameter, the editing and function keys
    {"xterm", "\x1b[A", "4800"},
    {"xterm", "\x1bOA", "4800"},
    {"xterm", "\x1b[1;5A", "8D00+C"},
    {"xterm", "\x1b[1;3B", "A000+A"},
    {"xterm", "\x1b[1;2C", "4D00+S"},
    {"xterm", "\x1b[1;6D", "7300+S+C"},
    {"xterm", "\x1b[H", "4700"},
    {"xterm", "\x1bOF", "4F00"},
    {"xterm", "\x1b[1;5H", "7700+C"},
    {"xterm", "\x1b[1;5F", "7500+C"},
    {"xterm", "\x1b[E", "4C00"},
    {"xterm", "\x1b[2~", "5200"},
    {"xterm", "\x1b[2;5~", "9200+C"},
    {"xterm", "\x1b[2;2~", "5200+S"},
    {"xterm", "\x1b[3;2~", "5300+S"},
    {"xterm", "\x1b[3;5~", "9300+C"},
    {"xterm", "\x1b[5~", "4900"},
    {"xterm", "\x1b[6;5~", "7600+C"},
    {"xterm", "\x1bOP", "3B00"},
    {"xterm", "\x1bOS", "3E00"},
    {"xterm", "\x1b[1;2P", "5400+S"},
    {"xterm", "\x1b[1;3R", "6A00+A"},
    {"xterm", "\x1b[1;5Q", "5F00+C"},
    {"xterm", "\x1b[15~", "3F00"},
    {"xterm", "\x1b[15;5~", "6200+C"},
    {"xterm", "\x1b[17~", "4000"},
    {"xterm", "\x1b[21;3~", "7100+A"},
    {"xterm", "\x1b[23;2~", "8700+S"},
    {"xterm", "\x1b[24~", "8600"},
    {"xterm", "\x1b[24;3~", "8C00+A"},
    {"xterm", "\x1b[Z", "0F00+S"},
    {"xterm", "\x1bO2P", "5400+S"},  // older xterms: the modifier in SS3
    // VT220 and PuTTY: Find/Select as Home/End, F1-F4 as CSI 11~-14~, F13-F20 shifted
    {"vt220", "\x1b[1~", "4700"},
    {"vt220", "\x1b[4~", "4F00"},
    {"vt220", "\x1b[11~", "3B00"},
    {"vt220", "\x1b[14~", "3E00"},
    {"vt220", "\x1b[25~", "5400+S"},
    {"vt220", "\x1b[34~", "5B00+S"},
    // the application keypad
    {"vt220", "\x1bOp", "5230+N"},
    {"vt220", "\x1bOw", "4737+N"},
    {"vt220", "\x1bOn", "532E+N"},
    {"vt220", "\x1bOM", "1C0D"},
    {"vt220", "\x1bOk", "4E2B"},
    {"vt220", "\x1bOm", "4A2D"},
    {"vt220", "\x1bOj", "372A"},
    {"vt220", "\x1bOo", "352F"},
    // the Linux console
    {"linux", "\x1b[[A", "3B00"},
    {"linux", "\x1b[[E", "3F00"},
    {"linux", "\x1b[G", "4C00"},
    {"linux", "\x1b[3~", "5300"},
    // rxvt: ^ Ctrl, $ Shift, @ Ctrl+Shift, lower-case cursor finals, Alt as Esc before a sequence
    {"rxvt", "\x1b[2^", "9200+C"},
    {"rxvt", "\x1b[3$", "5300+S"},
    {"rxvt", "\x1b[2@", "9200+S+C"},
    {"rxvt", "\x1b[7~", "4700"},
    {"rxvt", "\x1b[8~", "4F00"},
    {"rxvt", "\x1b[13^", "6000+C"},
    {"rxvt", "\x1b[23$", "8700+S"},
    {"rxvt", "\x1b[a", "4800+S"},
    {"rxvt", "\x1bOd", "7300+C"},
    {"rxvt", "\x1b\x1b[A", "9800+A"},
    {"rxvt", "\x1b\x1b[3~", "A300+A"},
    // tmux and screen
    {"tmux", "\x1b[1;5D", "7300+C"},
    {"tmux", "\x1b[1;2A", "4800+S"},
    {"screen", "\x1b[1~", "4700"},
    {"screen", "\x1b[4~", "4F00"},
    // Alt as an Esc prefix
    {"any", "\x1bx", "2D00+A"},
    {"any", "\x1bX", "2D00+S+A"},
    {"any",
     "\x1b"
     "1",
     "7800+A"},
    {"any", "\x1b\x7f", "0E00+A"},
    {"any", "\x1b\r", "1C00+A"},
    {"any", "\x1b\x1b", "0100+A"},
    // kitty's key events: CSI code[:shifted[:base]];modifiers[:event] u
    {"kitty", "\x1b[105;5u", "1709+C"},
    {"kitty", "\x1b[49;3u", "7800+A"},
    {"kitty", "\x1b[51;3u", "7A00+A"},
    {"kitty", "\x1b[13;5u", "1C0A+C"},
    {"kitty", "\x1b[9;2u", "0F00+S"},
    {"kitty", "\x1b[27u", "011B"},
    {"kitty", "\x1b[127;3u", "0E00+A"},
    {"kitty", "\x1b[99;5u", "2E03+C"},
    {"kitty", "\x1b[97;2u", "1E41+S"},
    {"kitty", "\x1b[97;65u", "1E41"},         // Caps Lock
    {"kitty", "\x1b[1089::99;5u", "2E03+C"},  // Ctrl with a Cyrillic layout: the US key counts
    {"kitty", "\x1b[57399;129u", "5230+N"},
    {"kitty", "\x1b[57417u", "4B00"},
    {"kitty", "\x1b[57414u", "1C0D"},
    {"kitty", "\x1b[2;5:1~", "9200+C"},
    {"kitty", "\x1b[233u", "0082 text"},
    {"kitty", "\x1b[233:201;2u", "0090 text"},  // Shift with the layout's é: É
    {"kitty", "\x1b[233;5u", ""},               // Ctrl with a character no US key types
    // xterm's modifyOtherKeys
    {"xterm", "\x1b[27;5;9~", "9400+C"},
    {"xterm", "\x1b[27;3;51~", "7A00+A"},
    {"xterm", "\x1b[27;6;65~", "1E01+S+C"},
    {"xterm", "\x1b[27;5;13~", "1C0A+C"},
    {"xterm", "\x1b[27;2;32~", "3920+S"},
    {"xterm", "\x1b[27;1;252~", "0081 text"},
    // plain bytes in raw mode: Ctrl-C and Ctrl-Z are keys
    {"any", "\x03", "2E03+C"},
    {"any", "\x1a", "2C1A+C"},
    {"any", std::string(1, '\0'), "0300+C"},
    {"any", "\r", "1C0D"},
    {"any", "\n", "240A+C"},
    {"any", "\t", "0F09"},
    {"any", "\x7f", "0E08"},
    {"any", "\x08", "0E08"},
    {"any", "a", "1E61"},
    {"any", "A", "1E41+S"},
    {"any", "~", "297E+S"},
    {"any", " ", "3920"},
    // UTF-8 characters typed: code page 437 text, also where it lies below 0x20
    {"any", "\xc3\xa9", "0082 text"},
    {"any", "\xc2\xa7", "0015 text"},
    {"any", "\xe2\x98\xba", "0001 text"},
    {"any", "\xe2\x96\x91", "00B0 text"},
    {"any", "\xe2\x82\xac", ""},  // no place in the code page
    {"any", "\x1b\xc3\xa9", "0082 text"},
    // a lone Esc and cut-off prefixes once the wait has run out
    {"any", "\x1b", "011B"},
    {"any", "\x1b[", "1A00+A"},
    {"any", "\x1bO", "1800+S+A"},
    // unknown sequences, replies and reports are consumed and give nothing
    {"any", "\x1b[99~", ""},
    {"any", "\x1b[?1;2c", ""},
    {"any", "\x1b[I", ""},
    {"any", "\x1b[O", ""},
    {"any", "\x1b[1;5X", ""},
    {"any", "\x1bOX", ""},
    {"any", "\x1b[12;40R", ""},
    {"any", "\x1b[?2026;2$y", ""},
    {"kitty", "\x1b[97;5:3u", ""},   // a release
    {"kitty", "\x1b[57441;2u", ""},  // the Shift key alone
    {"any", "\x1b[1;5", ""},         // cut off for good
    {"any", "\xe2\x98", ""},
};

TEST(TerminalInput, KeySequencesOfEachTerminalGiveTheirPcCodes) {
    for (const Case& c : keyCases) {
        EXPECT_EQ(parse(c.bytes), c.expected) << c.terminal;
    }
}

TEST(TerminalInput, EveryKeySequenceGivesTheSameWhenCutAnywhere) {
    for (const Case& c : keyCases) {
        SCOPED_TRACE(std::string(c.terminal) + " expecting " + c.expected);
        expectSameWhenSplit(c.bytes, c.expected);
    }
}

TEST(TerminalInput, RxvtCountsShiftedFunctionKeysFromF3) {
    const InputParser::Options rxvt{true};
    EXPECT_EQ(parse("\x1b[25~", rxvt), "5600+S");
    EXPECT_EQ(parse("\x1b[34~", rxvt), "5D00+S");
    EXPECT_EQ(parse("\x1b[25^", rxvt), "6000+S+C");
    EXPECT_EQ(parse("\x1b[25~"), "5400+S");
}

TEST(TerminalInput, SgrMouseGivesCellsButtonsAndModifiers) {
    const std::string left = std::to_string(platform::mouse::MouseButtons::Left);
    const std::string stream =
        "\x1b[<0;10;5M"      // left down at column 9, row 4
        "\x1b[<32;11;5M"     // dragged
        "\x1b[<2;11;5M"      // right down too
        "\x1b[<0;11;6m"      // left up
        "\x1b[<2;11;6m"      // right up
        "\x1b[<35;12;6M"     // moved, nothing held
        "\x1b[<64;1;1M"      // wheel up
        "\x1b[<65;1;1M"      // wheel down
        "\x1b[<66;1;1M"      // wheel sideways: nothing
        "\x1b[<20;300;200M"  // Ctrl+Shift+left far out
        "\x1b[<1;3;4M";      // middle
    const char* expected =
        "press 9,4 1/1, move 10,4 0/1, press 10,4 2/3, release 10,5 1/2, release 10,5 2/0, move 11,5 0/0, "
        "wheelup 0,0 0/0, wheeldown 0,0 0/0, press 299,199 1/1+S+C, press 2,3 4/5";
    EXPECT_EQ(parse(stream), expected);
    expectSameWhenSplit(stream, expected);
}

TEST(TerminalInput, MotionWithoutButtonsMendsALostRelease) {
    EXPECT_EQ(parse("\x1b[<0;1;1M\x1b[<35;2;2M\x1b[<0;2;2M"), "press 0,0 1/1, move 1,1 0/0, press 1,1 1/1");
}

TEST(TerminalInput, X10MouseReportsAreRead) {
    // Esc [ M, then button, column and row, each plus 32.
    EXPECT_EQ(parse("\x1b[M !!\x1b[M#\x2a\x25"), "press 0,0 1/1, release 9,4 1/0");
    EXPECT_EQ(parse("\x1b[M`!!"), "wheelup 0,0 0/0");
}

TEST(TerminalInput, MalformedMouseReportsGiveNothing) {
    EXPECT_EQ(parse("\x1b[<0;10M\x1b[<;;M\x1b[<0;0;0M\x1b[<128;1;1Ma"), "1E61");
}

TEST(TerminalInput, BracketedPasteCarriesTheTextWhateverItHolds) {
    const std::string stream = "a\x1b[200~line one\r\nw\xc3\xb6rld \x1b[A\x03\x1b[20\x1b[201~b";
    const char* expected = "1E61, paste[line one\r\nw\xc3\xb6rld \x1b[A\x03\x1b[20], 3062";
    EXPECT_EQ(parse(stream), expected);
    expectSameWhenSplit(stream, expected);
}

TEST(TerminalInput, APasteWaitsForItsEndWithoutTimingOut) {
    InputParser parser;
    std::vector<InputEvent> events;
    parser.feed("\x1b[200~abc\x1b", events);
    EXPECT_FALSE(parser.pending());  // not a lone Esc: the paste goes on
    parser.timeout(events);
    parser.feed("[201~", events);
    EXPECT_EQ(describe(events), "paste[abc]");
}

TEST(TerminalInput, AVeryLongPasteArrivesInPiecesCutBetweenCharacters) {
    std::string text;
    while (text.size() < InputParser::MaxPasteBytes + 10) text += "\xe2\x94\x80x";  // "─x"
    InputParser parser;
    std::vector<InputEvent> events;
    parser.feed("\x1b[200~" + text, events);
    parser.feed("\x1b[201~", events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].paste + events[1].paste, text);
    EXPECT_LE(events[0].paste.size(), InputParser::MaxPasteBytes);
    const auto first = static_cast<unsigned char>(events[1].paste[0]);
    EXPECT_NE(first & 0xC0, 0x80);  // the second piece starts with a whole character
}

TEST(TerminalInput, ALoneEscWaitsThenIsEsc) {
    InputParser parser;
    std::vector<InputEvent> events;
    parser.feed("\x1b", events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(parser.pending());
    parser.feed("[1;5", events);  // the rest arrives before the wait runs out
    EXPECT_TRUE(parser.pending());
    parser.feed("A", events);
    EXPECT_FALSE(parser.pending());
    EXPECT_EQ(describe(events), "8D00+C");

    events.clear();
    parser.feed("\x1b", events);
    parser.timeout(events);
    parser.feed("[", events);  // typed after the Esc was taken: a plain "["
    EXPECT_EQ(describe(events), "011B, 1A5B");
}

TEST(TerminalInput, BrokenAndUnknownSequencesDoNotSwallowTheKeysAfterThem) {
    EXPECT_EQ(parse("\x1b[1;\x03"
                    "a"),
              "2E03+C, 1E61");
    EXPECT_EQ(parse("\x1b[99~\x1b[A"), "4800");
    EXPECT_EQ(parse("\xe2\x98"
                    "a"),
              "1E61");
    EXPECT_EQ(parse("\x80\xbf\xff"
                    "b"),
              "3062");
    // A runaway sequence is dropped after a bounded length; what follows is read again.
    const std::string runaway = parse("\x1b[" + std::string(200, '5') + "~z");
    EXPECT_EQ(runaway.substr(0, 6), "0635, ");
    EXPECT_EQ(runaway.substr(runaway.size() - 12), "297E+S, 2C7A");
    // A run of Esc bytes: pairs are Alt+Esc, without deep nesting.
    std::string pairs;
    for (int i = 0; i < 50; ++i) pairs += "0100+A, ";
    EXPECT_EQ(parse(std::string(100, '\x1b') + "q"), pairs + "1071");
}

TEST(TerminalInput, ResetForgetsHeldBytesAndButtons) {
    InputParser parser;
    std::vector<InputEvent> events;
    parser.feed("\x1b[<0;1;1M\x1b[200~abc", events);
    parser.reset();
    events.clear();
    parser.feed("\x1b[<35;1;1Mq", events);
    EXPECT_EQ(describe(events), "move 0,0 0/0, 1071");
}

}  // namespace
