// Script parsing, the player's delivery rules and the screen dumps.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/timer.h"

namespace sc = platform::script;
namespace kb = platform::keyboard;
namespace ms = platform::mouse;
namespace dp = platform::display;
namespace fs = std::filesystem;

namespace {

// A script the reader refuses, and its message.
struct Refused {
    const char* text;
    const char* error;
};

// Each case gets a fresh command list and error string, so nothing from one case leaks into the
// next. The message is compared whole, including its "line N:" prefix.
void expectRefused(std::initializer_list<Refused> cases) {
    for (const Refused& b : cases) {
        std::vector<sc::Command> cmds;
        std::string error;
        EXPECT_FALSE(sc::parse(b.text, cmds, error)) << b.text;
        EXPECT_EQ(error, b.error);
    }
}

// Modifier and key names match in any case ("Alt+X" and "alt+x" both give 0x2D), but a lone
// capital letter or shifted symbol carries LeftShift ("A", "?", "+"). In "Ctrl++" the second plus
// is read as the key, not as a separator. Only the navigation keys (Ins, Del, Down, Right, PgDn)
// are marked extended; Enter and Esc are not.
TEST(ScriptParse, KeyNamesAsAUserPressesThem) {
    const struct {
        const char* name;
        uint8_t scan;
        bool extended;
        uint8_t shift;
    } cases[] = {
        {"F10", 0x44, false, 0},
        {"f1", 0x3B, false, 0},
        {"Alt+X", 0x2D, false, kb::ShiftFlag::Alt},
        {"alt+x", 0x2D, false, kb::ShiftFlag::Alt},
        {"Ctrl+K", 0x25, false, kb::ShiftFlag::Ctrl},
        {"Shift+Tab", 0x0F, false, kb::ShiftFlag::LeftShift},
        {"Ctrl+Ins", 0x52, true, kb::ShiftFlag::Ctrl},
        {"Shift+Del", 0x53, true, kb::ShiftFlag::LeftShift},
        {"Alt+Space", 0x39, false, kb::ShiftFlag::Alt},
        {"Alt+Backspace", 0x0E, false, kb::ShiftFlag::Alt},
        {"Enter", 0x1C, false, 0},
        {"Esc", 0x01, false, 0},
        {"Down", 0x50, true, 0},
        {"Ctrl+Shift+Right", 0x4D, true, kb::ShiftFlag::Ctrl | kb::ShiftFlag::LeftShift},
        {"PgDn", 0x51, true, 0},
        {"a", 0x1E, false, 0},
        {"A", 0x1E, false, kb::ShiftFlag::LeftShift},
        {"7", 0x08, false, 0},
        {"Alt+3", 0x04, false, kb::ShiftFlag::Alt},
        {"?", 0x35, false, kb::ShiftFlag::LeftShift},
        {"+", 0x0D, false, kb::ShiftFlag::LeftShift},
        {"Ctrl++", 0x0D, false, kb::ShiftFlag::Ctrl | kb::ShiftFlag::LeftShift},
    };
    for (auto c : cases) {
        sc::KeyName k;
        // ASSERT stops the test at the first name that fails to parse, since the fields of k would
        // then be meaningless.
        ASSERT_TRUE(sc::parseKeyName(c.name, k)) << c.name;
        EXPECT_EQ(k.scan, c.scan) << c.name;
        EXPECT_EQ(k.extended, c.extended) << c.name;
        EXPECT_EQ(k.shift, c.shift) << c.name;
    }
    sc::KeyName k;
    // Refused: an empty name, an unknown modifier, a function key past F12, a modifier with no
    // key, a non-ASCII key and an unknown word.
    for (const char* bad : {"", "Hyper+X", "F13", "Alt+", "Ctrl+é", "xyz"})
        EXPECT_FALSE(sc::parseKeyName(bad, k)) << bad;
}

TEST(ScriptParse, CommandsCommentsAndErrors) {
    std::vector<sc::Command> cmds;
    std::string error;
    const char* text =
        "# a comment\n"
        "\n"
        "key Alt+X   # trailing comment\n"
        "type Hello, world # not a comment\n"
        "click 10 5 right double\n"
        "press pixel 100 200\n"
        "move 3 4\n"
        "release 3 4 middle\n"
        "wait 18\r\n"
        "snap after-open\n";
    ASSERT_TRUE(sc::parse(text, cmds, error)) << error;
    ASSERT_EQ(cmds.size(), 8u);
    EXPECT_EQ(cmds[0].kind, sc::Command::Kind::Key);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].kind, sc::Command::Kind::Type);
    EXPECT_EQ(cmds[1].text, "Hello, world # not a comment");
    EXPECT_EQ(cmds[2].kind, sc::Command::Kind::Click);
    EXPECT_EQ(cmds[2].x, 10);
    EXPECT_EQ(cmds[2].y, 5);
    EXPECT_EQ(cmds[2].button, ms::MouseButtons::Right);
    EXPECT_TRUE(cmds[2].doubleClick);
    // "pixel" keeps the coordinates as given. With no button named, Left is taken.
    EXPECT_TRUE(cmds[3].pixel);
    EXPECT_EQ(cmds[3].y, 200);
    EXPECT_EQ(cmds[3].button, ms::MouseButtons::Left);
    EXPECT_EQ(cmds[4].kind, sc::Command::Kind::Move);
    EXPECT_EQ(cmds[5].button, ms::MouseButtons::Middle);
    EXPECT_EQ(cmds[6].ticks, 18u);
    EXPECT_EQ(cmds[7].text, "after-open");

    expectRefused({
        {"key\n", "line 1: key needs one key name"},
        {"\nkey Hyper+Q\n", "line 2: unknown key Hyper+Q"},
        {"click 10\n", "line 1: click needs a column and a row (or pixel X Y)"},
        {"click 1 2 triple\n", "line 1: unexpected triple"},
        {"move 1 2 double\n", "line 1: unexpected double"},
        {"wait soon\n", "line 1: wait needs a number of ticks"},
        {"snap a/b\n", "line 1: a snap name cannot hold \"/\""},
        {"type\n", "line 1: type needs a text"},
        {"jump 1\n", "line 1: unknown command jump"},
        // A byte that is not text is named by its value: the message stays printable.
        {"key a\nkey \x01\n", "line 2: byte 0x01 at column 5 is not text"},
        {"type caf\xE9\n", "line 1: byte 0xE9 at column 9 is not text"},
        {"\n\nclick 1 2\x1B[2J\n", "line 3: byte 0x1B at column 10 is not text"},
        {"type \xC2\x9B\n", "line 1: byte 0xC2 at column 6 is not text"},
    });
}

// The host clipboard commands: clip takes the rest of the line with its escapes (a "#"
// is text), clipsave one name.
TEST(ScriptParse, ClipboardCommands) {
    std::vector<sc::Command> cmds;
    std::string error;
    // The literal is split after \x9F because a following "e" would otherwise be read as part of
    // the same hex escape. The line ends in a lone backslash before the newline, and it is kept as
    // a backslash.
    ASSERT_TRUE(
        sc::parse("clip Gr\xC3\xBC\xC3\x9F"
                  "e #1\\n\\r\\\\x\\\nclipsave out.txt\n",
                  cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, sc::Command::Kind::Clip);
    EXPECT_EQ(cmds[0].text,
              "Gr\xC3\xBC\xC3\x9F"
              "e #1\n\r\\x\\");
    EXPECT_EQ(cmds[1].kind, sc::Command::Kind::ClipSave);
    EXPECT_EQ(cmds[1].text, "out.txt");
    expectRefused({
        {"clip\n", "line 1: clip needs a text"},
        {"clip a\\tb\n", "line 1: clip knows \\n, \\r and \\\\, not \\t"},
        {"clipsave\n", "line 1: clipsave needs one name"},
        {"clipsave a/b\n", "line 1: a clipsave name cannot hold \"/\""},
    });
}

TEST(ScriptParse, WheelCommand) {
    // The direction is matched in any case ("UP"). Up and left give negative motion, down and
    // right positive, and one notch is taken when no count follows. A trailing comment is dropped.
    const struct {
        const char* text;
        bool pixel;
        int x, y, wheelX, wheelY;
    } good[] = {
        {"wheel 10 5 down\n", false, 10, 5, 0, 1},
        {"wheel 10 5 UP 3 # three notches\n", false, 10, 5, 0, -3},
        {"wheel pixel 7 9 right 2\n", true, 7, 9, 2, 0},
        {"wheel 0 0 left\n", false, 0, 0, -1, 0},
    };
    for (auto g : good) {
        std::vector<sc::Command> cmds;
        std::string error;
        ASSERT_TRUE(sc::parse(g.text, cmds, error)) << g.text << error;
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].kind, sc::Command::Kind::Wheel) << g.text;
        EXPECT_EQ(cmds[0].pixel, g.pixel) << g.text;
        EXPECT_EQ(cmds[0].x, g.x) << g.text;
        EXPECT_EQ(cmds[0].y, g.y) << g.text;
        EXPECT_EQ(cmds[0].wheelX, g.wheelX) << g.text;
        EXPECT_EQ(cmds[0].wheelY, g.wheelY) << g.text;
    }
    // The notch count must lie from 1 to 1000. Zero and a non-number share one message, and any
    // word after the count is refused.
    expectRefused({
        {"wheel 10\n", "line 1: wheel needs a column and a row (or pixel X Y)"},
        {"wheel 1 2\n", "line 1: wheel needs a direction: up, down, left or right"},
        {"wheel 1 2 sideways\n", "line 1: wheel needs a direction: up, down, left or right"},
        {"wheel 1 2 up 0\n", "line 1: wheel needs a number of notches from 1 to 1000"},
        {"wheel 1 2 up many\n", "line 1: wheel needs a number of notches from 1 to 1000"},
        {"wheel 1 2 up 2 more\n", "line 1: unexpected more"},
    });
}

// One call to the user handler, with the wheel motion read at the moment of the call.
struct MouseCall {
    uint16_t events, buttons;
    int16_t x, y;
    int16_t wheel = 0;
};
// File-scope so that the captureless handler lambda installed in SetUp can reach it. SetUp clears
// it before each test.
std::vector<MouseCall> mouseCalls;

class Player : public testing::Test {
protected:
    // The grid of 80 x 30 cells, each 16 pixels high, fills the 640 x 480 mode with 8-pixel-wide
    // cells. A cell centre is column*8+4 and row*16+8. The clock starts at a fixed moment so that
    // waits behave the same on every run.
    void SetUp() override {
        kb::resetKeyboard();
        dp::resetDisplay();
        dp::setMode(dp::Mode::Vga640x480);
        ms::resetMouse();
        ms::reset();
        ms::setUserHandler(ms::MouseEvent::All, [](uint16_t e, uint16_t b, int16_t x, int16_t y) {
            mouseCalls.push_back({e, b, x, y, ms::wheelMotion()});
        });
        mouseCalls.clear();
        sc::setGrid(80, 30, 16);
        platform::timer::Moment m{2024, 5, 17, 9, 0, 0};
        platform::timer::startClock(m, true);
    }
    void TearDown() override {
        // Clearing the player here keeps a loaded or failed script from reaching the next test.
        sc::detail::reset();
        ms::resetMouse();
        kb::resetKeyboard();
        dp::resetDisplay();
    }
    void play(const char* text) {
        std::vector<sc::Command> cmds;
        std::string error;
        // A parse failure ends only this helper, before load, and the calling test goes on with
        // nothing loaded.
        ASSERT_TRUE(sc::parse(text, cmds, error)) << error;
        sc::load(cmds);
    }
};

// Each step delivers at most one command and returns true only when it delivered something. The
// next key waits until the keyboard ring is empty, and its modifiers stay set until the key is
// read. Once the last key is read, a further step returns false, finishes the script and clears
// the shift state.
TEST_F(Player, AKeyWaitsUntilTheRingIsEmptyAndItsModifiersAreHeldTillThen) {
    play("key Shift+Down\nkey Alt+X\n");
    EXPECT_TRUE(sc::active());
    EXPECT_FALSE(sc::finished());
    EXPECT_TRUE(sc::detail::step());
    EXPECT_EQ(kb::shiftState() & kb::ShiftFlag::AnyShift, kb::ShiftFlag::LeftShift);
    EXPECT_FALSE(sc::detail::step());  // not read yet: nothing new
    // High byte is the scan code and low byte the character: Down gives scan 0x50 with character
    // 0.
    EXPECT_EQ(kb::readKey(), 0x5000);
    EXPECT_EQ(kb::shiftState() & kb::ShiftFlag::AnyShift, kb::ShiftFlag::LeftShift);  // still held while handled
    EXPECT_TRUE(sc::detail::step());
    EXPECT_EQ(kb::shiftState(), kb::ShiftFlag::Alt);
    EXPECT_EQ(kb::readKey(), 0x2D00);
    EXPECT_FALSE(sc::finished());
    EXPECT_FALSE(sc::detail::step());
    EXPECT_TRUE(sc::finished());
    EXPECT_EQ(kb::shiftState(), 0);
}

TEST_F(Player, TypeDeliversOneCharacterAtATime) {
    // Characters no key types, and those whose code is a Ctrl key's character (the
    // section sign, the pilcrow, the house) or another key's below 0x20 (the note is
    // Enter's 0x0D), come as typed characters with scan code 0.
    play("type aB?é§¶⌂♪\n");
    std::vector<uint16_t> got;
    // The ring is drained after every step, because a step delivers nothing while the ring still
    // holds a character.
    while (!sc::finished()) {
        sc::detail::step();
        while (!kb::bufferEmpty()) got.push_back(kb::readKey());
    }
    // For example, "a" gives scan 0x1E with 'a' (0x61), and "é" gives 0x82, the code page 437
    // byte, with scan 0.
    EXPECT_EQ(got, (std::vector<uint16_t>{0x1E61, 0x3042, 0x353F, 0x0082, 0x0015, 0x0014, 0x007F, 0x000D}));
}

TEST_F(Player, MouseCommandsAimAtCellCentresAndWaitForTheNextWaitingPoint) {
    play("click 10 5 double\nmove pixel 7 9\nwait 18\nclick 1 1\n");
    ASSERT_TRUE(sc::detail::step());
    // Moved to the centre of cell (10, 5), then two presses and releases.
    ASSERT_EQ(mouseCalls.size(), 5u);
    EXPECT_EQ(mouseCalls[0].events, ms::MouseEvent::Moved);
    // Cell (10, 5): x = 10*8+4 = 84 and y = 5*16+8 = 88.
    EXPECT_EQ(mouseCalls[0].x, 84);
    EXPECT_EQ(mouseCalls[0].y, 88);
    EXPECT_EQ(mouseCalls[1].events, ms::MouseEvent::LeftPressed);
    EXPECT_EQ(mouseCalls[4].events, ms::MouseEvent::LeftReleased);
    EXPECT_EQ(mouseCalls[4].buttons, 0);
    ASSERT_TRUE(sc::detail::step());
    EXPECT_EQ(mouseCalls.back().x, 7);
    EXPECT_EQ(mouseCalls.back().y, 9);
    // wait 18: nothing is delivered until a second has passed.
    EXPECT_FALSE(sc::detail::step());
    size_t before = mouseCalls.size();
    // 900000 is short of the wait; only the further 100000 lets the next click through.
    platform::timer::advance(900000);
    EXPECT_FALSE(sc::detail::step());
    EXPECT_EQ(mouseCalls.size(), before);
    platform::timer::advance(100000);
    EXPECT_TRUE(sc::detail::step());
    EXPECT_GT(mouseCalls.size(), before);
    EXPECT_FALSE(sc::detail::step());
    EXPECT_TRUE(sc::finished());
}

// Each wheel command takes one step: a move to the cell centre, then one wheel event. "up 2"
// reports -2 on the vertical wheel, and "right" reports +1 as a horizontal wheel event.
TEST_F(Player, WheelMovesToTheCellThenTurnsAndWaitsLikeAClick) {
    play("wheel 10 5 up 2\nwheel 1 1 right\n");
    ASSERT_TRUE(sc::detail::step());
    ASSERT_EQ(mouseCalls.size(), 2u);
    EXPECT_EQ(mouseCalls[0].events, ms::MouseEvent::Moved);
    EXPECT_EQ(mouseCalls[1].events, ms::MouseEvent::WheelMoved);
    EXPECT_EQ(mouseCalls[1].x, 84);
    EXPECT_EQ(mouseCalls[1].y, 88);
    EXPECT_EQ(mouseCalls[1].wheel, -2);
    EXPECT_FALSE(sc::finished());
    ASSERT_TRUE(sc::detail::step());
    EXPECT_EQ(mouseCalls.back().events, ms::MouseEvent::HorizontalWheelMoved);
    EXPECT_EQ(mouseCalls.back().wheel, 1);
    EXPECT_FALSE(sc::detail::step());
    EXPECT_TRUE(sc::finished());
}

// The last cell and pixel of the screen are reached; one beyond stops the script there,
// with the line, and nothing of that command is delivered.
TEST_F(Player, AMousePositionOffTheScreenStopsTheScriptAtItsLine) {
    play("move 79 29\nmove pixel 639 479\nclick 0 30\nkey a\n");
    EXPECT_TRUE(sc::detail::step());
    // Row 29, the last one, is centred at 29*16+8 = 472.
    EXPECT_EQ(mouseCalls.back().y, 29 * 16 + 8);
    EXPECT_TRUE(sc::detail::step());
    EXPECT_EQ(mouseCalls.back().x, 639);
    const size_t before = mouseCalls.size();
    // Row 30 is one past the 30 rows, so the step returns false with the failure message and no
    // mouse call. Later steps stay silent, so "key a" never reaches the ring.
    EXPECT_FALSE(sc::detail::step());
    EXPECT_EQ(sc::failed(), "line 3: click 0 30 lies outside the screen of 80 x 30 cells");
    EXPECT_EQ(mouseCalls.size(), before);
    EXPECT_FALSE(sc::detail::step());
    EXPECT_TRUE(kb::bufferEmpty());
    sc::detail::reset();
    EXPECT_EQ(sc::failed(), "");
}

TEST_F(Player, EgaGridMovesTheCellCentres) {
    // With 14-pixel cells the centre of row 1 is 14+7 = 21. Press and release each take their own
    // step.
    sc::setGrid(80, 25, 14);
    play("press 0 1\nrelease 0 1\n");
    sc::detail::step();
    EXPECT_EQ(mouseCalls[0].y, 21);
    EXPECT_EQ(mouseCalls.back().events, ms::MouseEvent::LeftPressed);
    sc::detail::step();
    EXPECT_EQ(mouseCalls.back().events, ms::MouseEvent::LeftReleased);
}

// A small grid: text, the blanks and glyphs of the control codes, a graphic cell.
const uint16_t grid[] = {
    0x0741, 0x1F00, 0x7001, 0x4F7F,  // "A", 0x00, ☺, ⌂
    0xC120, 0x0720, 0x07C9, 0x8041,  // a shadowed graphic cell (0xC120), ╔, graphic "A"
};

bool gridSource(dp::TextPlane& plane) {
    // The plane points at the file-scope grid, so the cells outlive this call.
    plane.columns = 4;
    plane.rows = 2;
    plane.cells = grid;
    return true;
}

TEST(TextDump, CharactersThroughCodePage437ThenAttributes) {
    // Low byte is the character and high byte the attribute; 0x0741 is "A" on attribute 07.
    // Characters come first, row by row in UTF-8, with 0x00 and 0x20 shown as spaces. A blank line
    // follows, then two hex digits per cell: row 0 gives 07 1F 70 4F. An empty grid leaves only
    // the blank line.
    std::string dump = sc::textDump(4, 2, grid);
    EXPECT_EQ(dump, "A \u263A\u2302\n  \u2554A\n\n071F704F\nC1070780\n");
    EXPECT_EQ(sc::textDump(0, 0, nullptr), "\n");
}

std::string slurp(const fs::path& p) {
    // Read in binary so that the PNG bytes compare exactly.
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(TextDump, SnapWritesPngAndTextThatReadBack) {
    // A per-process directory, cleared first, so an earlier run's files cannot satisfy the checks.
    fs::path dir = fs::temp_directory_path() / ("ksdemo-snap-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    dp::setAdapter(dp::Adapter::Vga);
    ASSERT_TRUE(dp::setMode(dp::Mode::Ega640x350));
    // Indices 6 and 15 go through the default palette. Register 1 is then set to 0x3F, so index 1
    // comes out white, and an untouched pixel stays black.
    dp::row(0)[0] = 6;  // brown through the standard palette
    dp::row(349)[639] = 15;
    dp::setPaletteRegister(1, 0x3F);
    dp::row(10)[5] = 1;  // shown white
    dp::setTextPlane(gridSource);
    ASSERT_TRUE(sc::snap(dir.string(), "first"));
    // The text file is the text plane's dump, so it must equal textDump of the same grid.
    EXPECT_EQ(slurp(dir / "first.txt"), sc::textDump(4, 2, grid));

    FILE* f = std::fopen((dir / "first.png").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    EXPECT_EQ(png_get_image_width(png, info), 640u);
    EXPECT_EQ(png_get_image_height(png, info), 350u);
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
    png_bytepp rows = png_get_rows(png, info);
    auto pixel = [&](int x, int y) {
        // The image is 8-bit RGB, three bytes per pixel, packed here as 0xRRGGBB.
        png_bytep p = rows[y] + x * 3;
        return uint32_t(p[0] << 16 | p[1] << 8 | p[2]);
    };
    EXPECT_EQ(pixel(0, 0), 0xAA5500u);
    EXPECT_EQ(pixel(639, 349), 0xFFFFFFu);
    EXPECT_EQ(pixel(5, 10), 0xFFFFFFu);
    EXPECT_EQ(pixel(1, 0), 0u);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);

    // The same screen twice gives the same bytes.
    ASSERT_TRUE(sc::snap(dir.string(), "second"));
    EXPECT_EQ(slurp(dir / "first.png"), slurp(dir / "second.png"));
    // Removing the source keeps later tests from dumping this grid.
    dp::setTextPlane(nullptr);
    fs::remove_all(dir);
}

}  // namespace
