// The keyboard service: key codes, the ring, the shift state and the interrupt chain.
#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

#include "platform/code_page.h"
#include "platform/host_sdl_keys.h"
#include "platform/keyboard.h"

namespace kb = platform::keyboard;

namespace {

// Runs resetKeyboard before and after each test, so every test starts from the state it gives and
// leaves that state for whatever runs next.
class Keyboard : public testing::Test {
protected:
    void SetUp() override { kb::resetKeyboard(); }
    void TearDown() override { kb::resetKeyboard(); }
};

// One row of the mapping table: a host scancode, an SDL modifier mask, and the expected word with
// the scan code in the high byte and the character in the low byte, so 0x1E61 is scan 0x1E with
// 'a'.
struct SdlCase {
    SDL_Scancode key;
    uint16_t mod;
    uint16_t code;
};

// What a press of the key stores, as the pump computes it from an SDL key event.
uint16_t codeFor(SDL_Scancode sc, uint16_t mod) {
    // Returns 0xFFFF for a scancode with no PC key, which keeps it apart from 0, the code the
    // table expects for modifiers and other keys that store nothing.
    kb::PcKey key;
    if (!platform::host::pcKeyFromSdlScancode(sc, key)) return 0xFFFF;
    // The 0 passed as the prior state gives no insert bit: shiftStateFromSdlModifiers takes only
    // bit 0x80 from that argument, as the shift-state test shows with 0xFF giving 0x80.
    return kb::biosKeyCode(key, platform::host::shiftStateFromSdlModifiers(mod, 0));
}

TEST(KeyMapping, SdlKeysWithModifiersGiveBiosCodes) {
    // Rows show the layering rules: Caps Lock with Shift gives lower case again (0x1E61), Ctrl+1
    // has no code (0), Alt+Space keeps its plain code 0x3920, and keypad 8 with Num Lock and Shift
    // together goes back to the cursor code 0x4800.
    const SdlCase cases[] = {
        // letters in every layer, Caps Lock
        {SDL_SCANCODE_A, KMOD_NONE, 0x1E61},
        {SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E41},
        {SDL_SCANCODE_A, KMOD_RSHIFT, 0x1E41},
        {SDL_SCANCODE_A, KMOD_CAPS, 0x1E41},
        {SDL_SCANCODE_A, KMOD_CAPS | KMOD_LSHIFT, 0x1E61},
        {SDL_SCANCODE_A, KMOD_LCTRL, 0x1E01},
        {SDL_SCANCODE_Z, KMOD_RCTRL, 0x2C1A},
        {SDL_SCANCODE_X, KMOD_LALT, 0x2D00},
        {SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03},
        {SDL_SCANCODE_K, KMOD_LCTRL, 0x250B},
        // digits and punctuation
        {SDL_SCANCODE_1, KMOD_NONE, 0x0231},
        {SDL_SCANCODE_1, KMOD_LSHIFT, 0x0221},
        {SDL_SCANCODE_1, KMOD_LALT, 0x7800},
        {SDL_SCANCODE_0, KMOD_LALT, 0x8100},
        {SDL_SCANCODE_EQUALS, KMOD_LALT, 0x8300},
        {SDL_SCANCODE_2, KMOD_LCTRL, 0x0300},
        {SDL_SCANCODE_1, KMOD_LCTRL, 0x0000},
        {SDL_SCANCODE_SLASH, KMOD_LSHIFT, 0x353F},
        {SDL_SCANCODE_SPACE, KMOD_NONE, 0x3920},
        {SDL_SCANCODE_SPACE, KMOD_LALT, 0x3920},
        // editing keys
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x011B},
        {SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D},
        {SDL_SCANCODE_RETURN, KMOD_LCTRL, 0x1C0A},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C0D},
        {SDL_SCANCODE_TAB, KMOD_NONE, 0x0F09},
        {SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x0E08},
        {SDL_SCANCODE_BACKSPACE, KMOD_LALT, 0x0E00},
        // function keys
        {SDL_SCANCODE_F1, KMOD_NONE, 0x3B00},
        {SDL_SCANCODE_F1, KMOD_LSHIFT, 0x5400},
        {SDL_SCANCODE_F10, KMOD_LCTRL, 0x6700},
        {SDL_SCANCODE_F3, KMOD_LALT, 0x6A00},
        {SDL_SCANCODE_F11, KMOD_NONE, 0x8500},
        {SDL_SCANCODE_F12, KMOD_LALT, 0x8C00},
        // grey cursor block: the classic codes, Shift does not change them
        {SDL_SCANCODE_UP, KMOD_NONE, 0x4800},
        {SDL_SCANCODE_UP, KMOD_LSHIFT, 0x4800},
        {SDL_SCANCODE_LEFT, KMOD_LCTRL, 0x7300},
        {SDL_SCANCODE_RIGHT, KMOD_LCTRL, 0x7400},
        {SDL_SCANCODE_UP, KMOD_LALT, 0x9800},
        {SDL_SCANCODE_HOME, KMOD_NONE, 0x4700},
        {SDL_SCANCODE_END, KMOD_NONE, 0x4F00},
        {SDL_SCANCODE_PAGEUP, KMOD_NONE, 0x4900},
        {SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL, 0x7600},
        {SDL_SCANCODE_INSERT, KMOD_NONE, 0x5200},
        {SDL_SCANCODE_INSERT, KMOD_LCTRL, 0x9200},
        {SDL_SCANCODE_DELETE, KMOD_LSHIFT, 0x5300},
        // keypad: Num Lock off gives cursor codes, Shift or Num Lock the digit
        {SDL_SCANCODE_KP_8, KMOD_NONE, 0x4800},
        {SDL_SCANCODE_KP_8, KMOD_LSHIFT, 0x4838},
        {SDL_SCANCODE_KP_8, KMOD_NUM, 0x4838},
        {SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, 0x4800},
        {SDL_SCANCODE_KP_5, KMOD_NONE, 0x4C00},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x532E},
        {SDL_SCANCODE_KP_MINUS, KMOD_NONE, 0x4A2D},
        {SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, 0x352F},
        // keys that store nothing
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0},
        {SDL_SCANCODE_LCTRL, KMOD_LCTRL, 0},
        {SDL_SCANCODE_CAPSLOCK, KMOD_NONE, 0},
    };
    // On failure, prints the scancode's name and the modifier mask in hex, so a failing row can be
    // found in the table.
    for (const auto& c : cases)
        EXPECT_EQ(codeFor(c.key, c.mod), c.code) << SDL_GetScancodeName(c.key) << " mod " << std::hex << c.mod;
}

// Keys absent from a 101-key board, such as the GUI key and volume keys, make pcKeyFromSdlScancode
// return false; right Ctrl is reported as scan 0x1D with the extended flag set.
TEST(KeyMapping, KeysA101KeyboardLacksAreNotMapped) {
    kb::PcKey k;
    EXPECT_FALSE(platform::host::pcKeyFromSdlScancode(SDL_SCANCODE_LGUI, k));
    EXPECT_FALSE(platform::host::pcKeyFromSdlScancode(SDL_SCANCODE_VOLUMEUP, k));
    EXPECT_TRUE(platform::host::pcKeyFromSdlScancode(SDL_SCANCODE_RCTRL, k));
    EXPECT_EQ(k.scan, 0x1D);
    EXPECT_TRUE(k.extended);
}

// A press with the host layout's text: the text's character, never a Ctrl code.
TEST(KeyMapping, LayoutTextGivesTheCharacter) {
    using F = uint8_t;
    // Each row gives the scan code, the shift state, the layout's text (or none), whether AltGr
    // produced it, and whether a key's composed text arrives as a separate event, then the code
    // the press should store.
    const uint8_t shift = kb::ShiftFlag::LeftShift, ctrl = kb::ShiftFlag::Ctrl;
    const struct {
        const char* what;
        uint8_t scan;
        uint8_t shift;
        const char* text;
        bool altGr;
        bool textComesApart;
        uint16_t code;
    } cases[] = {
        {"German Shift+3 types a section sign", 0x04, shift, "\u00a7", false, true, 0x0015},
        {"pilcrow through AltGr+R", 0x13, F(ctrl | kb::ShiftFlag::Alt), "\u00b6", true, true, 0x0014},
        {"a character at or above 0x20 keeps its key", 0x27, 0, "\u00f6", false, true, 0x2794},
        {"German z key types y", 0x2C, 0, "y", false, true, 0x2C79},
        {"dead key: nothing, its composed text comes apart", 0x0D, 0, nullptr, false, true, 0},
        {"no text input: the US character stands", 0x0D, 0, nullptr, false, false, 0x0D3D},
        {"outside the code page: nothing", 0x12, F(ctrl | kb::ShiftFlag::Alt), "\u20ac", true, true, 0},
        {"a control character as text: nothing", 0x16, 0, "\x15", false, true, 0},
        {"Ctrl+U stays Ctrl+U", 0x16, ctrl, nullptr, false, true, 0x1615},
        {"Alt+E keeps its code", 0x12, kb::ShiftFlag::Alt, nullptr, false, true, 0x1200},
        {"Enter carries no text", 0x1C, 0, nullptr, false, true, 0x1C0D},
        {"F1", 0x3B, 0, nullptr, false, true, 0x3B00},
    };
    // A character below 0x20 stores scan 0, as the section sign's 0x0015 shows, while ö (0x94 in
    // code page 437) keeps its key's scan 0x27; with no text, a plain character key stores nothing
    // only when textComesApart is set.
    for (const auto& c : cases)
        EXPECT_EQ(kb::layoutKeyCode(kb::PcKey{c.scan, false}, c.shift, c.text, c.altGr, c.textComesApart), c.code)
            << c.what;
}

// A press takes the text right after it as its own character, unless it is a modifier or
// lock key: then the text (an input method's, a compose sequence's) stays to be typed.
TEST(KeyMapping, OnlyATypingKeyTakesTheTextAfterIt) {
    // Builds a zeroed event with only its type and scancode set; ownTypedText is checked only on
    // those fields.
    auto press = [](Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        return e;
    };
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    const struct {
        SDL_Event first;
        bool takes;
    } cases[] = {
        {press(SDL_KEYDOWN, SDL_SCANCODE_A), true},       {press(SDL_KEYDOWN, SDL_SCANCODE_KP_1), true},
        {press(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), false}, {press(SDL_KEYDOWN, SDL_SCANCODE_RALT), false},
        {press(SDL_KEYDOWN, SDL_SCANCODE_LGUI), false},   {press(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK), false},
        {press(SDL_KEYUP, SDL_SCANCODE_A), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first.type == SDL_KEYUP ? "release of " : "press of ") +
                     SDL_GetScancodeName(c.first.key.keysym.scancode));
        // The key event comes first and the text event second, so a typing key's result must be
        // the address of events[1].
        const std::vector<SDL_Event> events{c.first, text};
        EXPECT_EQ(platform::host::ownTypedText(events, 0), c.takes ? &events[1] : nullptr);
        EXPECT_EQ(platform::host::ownTypedText({c.first}, 0), nullptr);  // nothing after it
    }
}

// Text without a key (a dead key's result, an input method): typed characters.
TEST(KeyMapping, TypedTextGivesScanCodeZero) {
    // Each character becomes a word with high byte 0: é gives 0x82 and ¶ gives 0x14, while the
    // euro sign, the tab and the lone 0xFF byte, which is not valid UTF-8, add nothing.
    std::vector<uint16_t> codes;
    kb::typedTextCodes("\u00e9\u00a7\u20ac\t\u00b6o\xff", codes);
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x0082, 0x0015, 0x0014, 0x006F}));
}

TEST(KeyMapping, CharactersFindTheirKeys) {
    const struct {
        uint8_t ch;
        uint8_t scan;
        uint8_t shift;
    } cases[] = {
        {'a', 0x1E, 0},
        {'A', 0x1E, kb::ShiftFlag::LeftShift},
        {'?', 0x35, kb::ShiftFlag::LeftShift},
        {'*', 0x09, kb::ShiftFlag::LeftShift},
        {' ', 0x39, 0},
        {'\r', 0x1C, 0},
        {0x1B, 0x01, 0},
        {0x0B, 0x25, kb::ShiftFlag::Ctrl},
    };
    for (auto c : cases) {
        kb::PcKey key;
        // Starts at 0xFF so the check shows keyForCharacter writes the shift state even when that
        // state is 0.
        uint8_t shift = 0xFF;
        ASSERT_TRUE(kb::keyForCharacter(c.ch, key, shift)) << int(c.ch);
        EXPECT_EQ(key.scan, c.scan) << int(c.ch);
        EXPECT_EQ(shift, c.shift) << int(c.ch);
    }
    kb::PcKey key;
    uint8_t shift;
    // 0x82 has a code-page character but no key of its own, so the reverse lookup must fail.
    EXPECT_FALSE(kb::keyForCharacter(0x82, key, shift));  // é: no key of its own
}

TEST(KeyMapping, CodePage437RoundTrip) {
    // Converts each code 1 to 255 to Unicode and back; the conversion must succeed even where the
    // value read back differs.
    for (int c = 1; c < 256; ++c) {
        uint8_t back = 0;
        ASSERT_TRUE(platform::unicodeToCp437(platform::cp437ToUnicode(uint8_t(c)), back)) << c;
        if (c >= 0x20) {
            EXPECT_EQ(back, c);  // the control glyphs read back as the controls
        }
    }
    // Spot checks: 0x01 is the smiley glyph, 0x7F the house and 0xC9 a double-line box corner; the
    // euro sign and a CJK character have no code-page byte.
    EXPECT_EQ(platform::cp437ToUnicode(0x01), U'\u263A');
    EXPECT_EQ(platform::cp437ToUnicode(0x7F), U'\u2302');
    EXPECT_EQ(platform::cp437ToUnicode(0xC9), U'\u2554');
    uint8_t out;
    EXPECT_TRUE(platform::unicodeToCp437(U'é', out));
    EXPECT_EQ(out, 0x82);
    EXPECT_FALSE(platform::unicodeToCp437(U'€', out));
    EXPECT_FALSE(platform::unicodeToCp437(U'\u4E2D', out));
}

TEST_F(Keyboard, RingHoldsFifteenKeysInOrder) {
    // Fifteen distinct codes, 0x1E61 to 0x1E6F, so the reads below can check first-in, first-out
    // order.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(kb::storeKey(uint16_t(0x1E61 + i))) << i;
    EXPECT_TRUE(kb::bufferFull());
    // Once the ring is full, storeKey and raiseKeyInterrupt both return false and the code is
    // dropped.
    EXPECT_FALSE(kb::storeKey(0x3B00));
    kb::KeyStroke s;
    s.key = {0x1E, false};
    s.code = 0x1E61;
    EXPECT_FALSE(kb::raiseKeyInterrupt(s));  // a press into a full ring is lost
    EXPECT_EQ(kb::readKey(), 0x1E61);
    EXPECT_TRUE(kb::storeKey(0x3B00));  // one read makes room for one
    // The 0x3B00 stored after the first read comes out last, after the remaining fourteen.
    for (int i = 1; i < 15; ++i) EXPECT_EQ(kb::readKey(), 0x1E61 + i);
    EXPECT_EQ(kb::readKey(), 0x3B00);
    EXPECT_TRUE(kb::bufferEmpty());
    EXPECT_FALSE(kb::keyPressed());
}

TEST_F(Keyboard, PeekAndDiscard) {
    kb::storeKey(0x011B);
    kb::storeKey(0x1C0D);
    uint16_t code = 0;
    // peekKey returns the oldest code without removing it, so keyPressed still reports a key until
    // discardKeys empties the ring.
    ASSERT_TRUE(kb::peekKey(code));
    EXPECT_EQ(code, 0x011B);
    EXPECT_TRUE(kb::keyPressed());
    kb::discardKeys();
    EXPECT_FALSE(kb::peekKey(code));
}

TEST_F(Keyboard, ShiftStateFollowsModifiersAndKeepsInsert) {
    // Bit layout: right Shift 0x01, left Shift 0x02, Ctrl 0x04, Alt 0x08, and Scroll, Num and Caps
    // Lock 0x10, 0x20 and 0x40 (0x70 together).
    EXPECT_EQ(platform::host::shiftStateFromSdlModifiers(KMOD_LSHIFT, 0), 0x02);
    EXPECT_EQ(platform::host::shiftStateFromSdlModifiers(KMOD_RSHIFT, 0), 0x01);
    EXPECT_EQ(platform::host::shiftStateFromSdlModifiers(KMOD_RCTRL, 0), 0x04);
    EXPECT_EQ(platform::host::shiftStateFromSdlModifiers(KMOD_LALT, 0), 0x08);
    EXPECT_EQ(platform::host::shiftStateFromSdlModifiers(KMOD_SCROLL | KMOD_NUM | KMOD_CAPS, 0), 0x70);
    EXPECT_EQ(platform::host::shiftStateFromSdlModifiers(KMOD_NONE, 0xFF), 0x80);

    kb::KeyStroke s;
    s.key = {0x2A, false};  // left Shift down
    s.shift = kb::ShiftFlag::LeftShift;
    // raiseKeyInterrupt takes the shift state carried by the stroke, so the release, sent with
    // shift 0, clears it.
    kb::raiseKeyInterrupt(s);
    EXPECT_EQ(kb::shiftState(), kb::ShiftFlag::LeftShift);
    s.release = true;
    s.shift = 0;
    kb::raiseKeyInterrupt(s);
    EXPECT_EQ(kb::shiftState(), 0);

    // Ins toggles the insert state; Ctrl+Ins does not.
    kb::KeyStroke ins;
    ins.key = {0x52, true};
    ins.code = 0x5200;
    // The stored shift state is the stroke's shift bits plus the insert toggle, which plain Ins
    // flips; with Ctrl held (code 0x9200) the toggle stays set and Ctrl shows beside it.
    kb::raiseKeyInterrupt(ins);
    EXPECT_EQ(kb::shiftState(), kb::ShiftFlag::Insert);
    ins.shift = kb::ShiftFlag::Ctrl;
    ins.code = 0x9200;
    kb::raiseKeyInterrupt(ins);
    EXPECT_EQ(kb::shiftState(), kb::ShiftFlag::Insert | kb::ShiftFlag::Ctrl);
    ins.shift = 0;
    ins.code = 0x5200;
    kb::raiseKeyInterrupt(ins);
    EXPECT_EQ(kb::shiftState(), 0);
}

// A hook like the screen driver's: it sees the port and the shift state, lets the
// chain run, and replaces the code the BIOS stored for Shift+Del.
struct Seen {
    // Written by the hooks and read by the test; the test resets it at its start because it is
    // global.
    uint8_t port = 0;
    uint8_t shift = 0;
    int calls = 0;
} seen;

void replacingHook(kb::KeyboardHook& self) {
    // Reads the port and shift state before passing on, so they reflect the stroke as the chain
    // received it.
    seen.port = kb::readPort();
    seen.shift = kb::shiftState();
    ++seen.calls;
    auto& b = kb::keyBuffer();
    // The tail is saved so the hook can tell after passOn whether the BIOS stored a code for this
    // stroke.
    uint8_t tailBefore = b.tail;
    kb::passOn(self);
    // Acts only on the press of Del (port 0x53; a release sets bit 0x80 and reads 0xD3) with
    // either Shift held.
    if (!(seen.port & 0x80) && seen.port == 0x53 && (seen.shift & kb::ShiftFlag::AnyShift)) {
        if (b.tail != tailBefore)
            b.ring[(b.tail + kb::RingSlots - 1) % kb::RingSlots] = 0x0700;
        else
            kb::storeKey(0x0700);
    }
}

// Never calls passOn, so older hooks and the BIOS code that stores the key do not run.
void swallowingHook(kb::KeyboardHook&) { ++seen.calls; }

TEST_F(Keyboard, InterruptChainRunsHooksNewestFirstDownToTheBios) {
    seen = {};
    kb::KeyboardHook replace{replacingHook};
    kb::installHook(replace);
    kb::KeyStroke s;
    s.key = {0x53, true};
    s.shift = kb::ShiftFlag::RightShift;
    // Shift leaves the grey Del key's code at 0x5300, which the hook then replaces with 0x0700.
    s.code = kb::biosKeyCode(s.key, s.shift);
    EXPECT_EQ(s.code, 0x5300);
    kb::raiseKeyInterrupt(s);
    EXPECT_EQ(seen.port, 0x53);
    // The extended flag is reported apart from the port byte, which holds only the scan code.
    EXPECT_TRUE(kb::portExtended());
    EXPECT_EQ(seen.shift, kb::ShiftFlag::RightShift);
    s.release = true;
    s.code = 0;
    kb::raiseKeyInterrupt(s);
    EXPECT_EQ(seen.port, 0xD3);
    // Only the replaced code is in the ring: the press's 0x5300 became 0x0700 and the release
    // stored nothing.
    EXPECT_EQ(kb::readKey(), 0x0700);
    EXPECT_TRUE(kb::bufferEmpty());

    // A newer hook that does not pass on keeps the key from the BIOS and the older hook.
    kb::KeyboardHook swallow{swallowingHook};
    kb::installHook(swallow);
    seen.calls = 0;
    s.release = false;
    s.key = {0x1E, false};
    s.shift = 0;
    s.code = 0x1E61;
    kb::raiseKeyInterrupt(s);
    // One call means only the swallowing hook ran; the replacing hook, if reached, would have
    // counted too.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(kb::bufferEmpty());

    // Removing the older hook first leaves the newer one working on its own.
    kb::removeHook(replace);
    kb::removeHook(swallow);
    // With both hooks removed, the stroke reaches the BIOS and stores 0x1E61.
    kb::raiseKeyInterrupt(s);
    EXPECT_EQ(kb::readKey(), 0x1E61);
}

TEST_F(Keyboard, AltWithKeypadDigitsEntersACharacter) {
    auto stroke = [](uint8_t scan, bool release, uint8_t shift) {
        kb::KeyStroke s;
        s.key = {scan, false};
        s.release = release;
        s.shift = shift;
        // A release carries code 0, as the pump sends it.
        s.code = release ? 0 : kb::biosKeyCode(s.key, shift);
        kb::raiseKeyInterrupt(s);
    };
    const uint8_t alt = kb::ShiftFlag::Alt;
    // The typed number builds up as 1, 18, 181, and nothing is stored while Alt is held; releasing
    // Alt stores 181, which is 0xB5.
    stroke(0x38, false, alt);
    stroke(0x4F, false, alt);  // keypad 1
    stroke(0x4F, true, alt);
    stroke(0x48, false, alt);  // keypad 8
    stroke(0x48, true, alt);
    stroke(0x4F, false, alt);  // keypad 1
    stroke(0x4F, true, alt);
    EXPECT_TRUE(kb::bufferEmpty());
    stroke(0x38, true, 0);
    EXPECT_EQ(kb::readKey(), 0x00B5);  // 181: scan code 0
}

TEST_F(Keyboard, CtrlBreakSetsTheFlagAndStoresNothing) {
    kb::KeyStroke s;
    s.key = {0x46, true};
    s.shift = kb::ShiftFlag::Ctrl;
    // Extended scan 0x46 with Ctrl is Ctrl+Break: it sets ctrlBreakHit and stores no code.
    kb::raiseKeyInterrupt(s);
    EXPECT_EQ(kb::ctrlBreakHit, 1);
    EXPECT_TRUE(kb::bufferEmpty());
}

TEST_F(Keyboard, SigintSetsTheFlagAndDoesNotEndTheProgram) {
    kb::installBreakSignalHandler();
    // std::raise runs the handler before it returns, so the flag can be checked at once, and
    // reaching the check shows the process was not ended.
    std::raise(SIGINT);
    EXPECT_EQ(kb::ctrlBreakHit, 1);
}

}  // namespace
