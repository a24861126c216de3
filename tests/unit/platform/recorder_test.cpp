// The recorder: host events in, script lines out, and back through the script reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/recorder.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/timer.h"

namespace hs = platform::host;
namespace kb = platform::keyboard;
namespace ms = platform::mouse;
namespace rc = platform::recorder;
namespace sc = platform::script;
namespace fs = std::filesystem;

namespace {

using kb::ShiftFlag::Alt;
using kb::ShiftFlag::Ctrl;
using kb::ShiftFlag::LeftShift;
using kb::ShiftFlag::RightShift;

// A host event at a tick, as the pump raises it.
struct Timed {
    uint32_t tick;
    hs::HostEvent event;
};

// A key press as the window delivers it on a US layout: the code the keyboard service
// stores for it.
hs::HostEvent press(uint8_t scan, bool extended = false, uint8_t shift = 0) {
    hs::HostEvent e{hs::HostEvent::Kind::Key};
    e.scan = scan;
    e.extended = extended;
    e.shift = shift;
    e.code = kb::biosKeyCode(kb::PcKey{scan, extended}, shift);
    return e;
}
hs::HostEvent release(uint8_t scan, bool extended = false, uint8_t shift = 0) {
    hs::HostEvent e = press(scan, extended, shift);
    e.release = true;
    e.code = 0;
    return e;
}
// A press that stores a code of its own (another layout, text typed without a key).
hs::HostEvent stores(uint8_t scan, uint16_t code, uint8_t shift = 0) {
    hs::HostEvent e = press(scan, false, shift);
    e.code = code;
    return e;
}
hs::HostEvent pointer(int x, int y, uint16_t buttons = 0) {
    hs::HostEvent e{hs::HostEvent::Kind::Mouse};
    e.x = x;
    e.y = y;
    e.buttons = buttons;
    return e;
}
hs::HostEvent wheel(int dx, int dy) {
    hs::HostEvent e{hs::HostEvent::Kind::Wheel};
    e.wheelX = dx;
    e.wheelY = dy;
    return e;
}
const hs::HostEvent quit{hs::HostEvent::Kind::Quit};

constexpr uint16_t L = ms::MouseButtons::Left;
constexpr uint16_t R = ms::MouseButtons::Right;

std::vector<std::string> recorded(const std::vector<Timed>& events, int columns = 80, int rows = 30,
                                  int cellHeight = 16) {
    std::vector<std::string> lines;
    rc::Recorder r([&](const std::string& line) { lines.push_back(line); });
    r.setGrid(columns, rows, cellHeight);
    r.begin(1000);
    for (const auto& t : events) r.event(t.event, t.tick);
    r.finish();
    return lines;
}

using Lines = std::vector<std::string>;

TEST(Recorder, KeysAreWrittenByTheNamesTheScriptReads) {
    const struct {
        hs::HostEvent key;
        const char* line;
    } cases[] = {
        {press(0x2D, false, Alt), "key Alt+X"},
        {press(0x44), "key F10"},
        {press(0x0F, false, LeftShift), "key Shift+Tab"},
        {press(0x0F, false, RightShift), "key Shift+Tab"},
        {press(0x52, true, Ctrl), "key Ctrl+Ins"},
        {press(0x53, true, LeftShift), "key Shift+Del"},
        {press(0x39, false, Alt), "key Alt+Space"},
        {press(0x25, false, Ctrl), "key Ctrl+K"},
        {press(0x25, false, Ctrl | LeftShift), "key Ctrl+Shift+K"},
        {press(0x1C), "key Enter"},
        {press(0x1C, true), "key Enter"},  // the keypad's Enter
        {press(0x01), "key Esc"},
        {press(0x0E), "key Backspace"},
        {press(0x48, true, LeftShift), "key Shift+Up"},
        {press(0x48), "key Up"},  // the keypad's 8 with Num Lock off
        {press(0x58, false, Ctrl), "key Ctrl+F12"},
        {press(0x0C, false, Alt), "key Alt+-"},
        {press(0x1A, false, Ctrl), "key Ctrl+["},
        {press(0x0D, false, Ctrl | Alt), "key Ctrl+Alt+="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recorded({{1000, c.key}, {1000, release(c.key.scan, c.key.extended, c.key.shift)}}), Lines{c.line})
            << c.line;
    }
}

TEST(Recorder, TypedCharactersRunIntoOneTypeLine) {
    // "a# b" then two blanks: the blanks at the end are keys, which nobody loses.
    EXPECT_EQ(recorded({{1000, press(0x1E)},
                        {1001, press(0x04, false, LeftShift)},
                        {1001, press(0x39)},
                        {1002, press(0x30)},
                        {1003, press(0x39)},
                        {1003, press(0x39)},
                        {1010, press(0x1C)}}),
              (Lines{"type a# b", "key Space", "key Space", "wait 10", "key Enter"}));
    // Leading blanks stay in the line: the reader takes everything after "type ".
    EXPECT_EQ(recorded({{1000, press(0x39)}, {1000, press(0x1E, false, LeftShift)}}), Lines{"type  A"});
    // Text the layout types without a key of its own (scan code 0), the characters of
    // another layout, Alt with keypad digits (1 3 0 is é).
    EXPECT_EQ(recorded({{1000, stores(0, 0x0082)},
                        {1000, stores(0, 0x0015)},
                        {1000, stores(0x15, 0x157A)},  // z on a German keyboard's Y key
                        {1000, press(0x38)},
                        {1000, press(0x4F, false, Alt)},
                        {1000, press(0x51, false, Alt)},
                        {1000, press(0x52, false, Alt)},
                        {1000, release(0x38)}}),
              Lines{"type é§zé"});
    // Nothing for keys that store nothing (modifiers, releases, a dead key), nor for a
    // key no name reaches (the keypad's 5 with Num Lock off).
    EXPECT_EQ(
        recorded(
            {{1000, press(0x1D, false, Ctrl)}, {1000, release(0x1D)}, {1000, stores(0x0D, 0)}, {1000, press(0x4C)}}),
        Lines{});
}

TEST(Recorder, WaitsCountTicksBetweenCommands) {
    // A pause of a second or more between two characters starts a new line; the ticks
    // while a run was typed count into the wait after it.
    EXPECT_EQ(
        recorded(
            {{1005, press(0x1E)}, {1008, press(0x30)}, {1026, press(0x2E)}, {1030, press(0x3B)}, {1030, press(0x3C)}}),
        (Lines{"wait 5", "type ab", "wait 21", "type c", "wait 4", "key F1", "key F2"}));
    // The count wraps to 0 at midnight.
    std::vector<std::string> lines;
    rc::Recorder r([&](const std::string& line) { lines.push_back(line); });
    r.begin(platform::timer::TicksPerDay - 2);
    r.event(press(0x3B), 3);
    EXPECT_EQ(lines, (Lines{"wait 5", "key F1"}));
}

TEST(Recorder, MouseInCellsOfTheGrid) {
    // A click: a press and release in one cell within a few ticks, wherever in the cell.
    EXPECT_EQ(recorded({{1000, pointer(80, 80)}, {1000, pointer(81, 81, L)}, {1002, pointer(87, 95)}}),
              Lines{"click 10 5"});
    EXPECT_EQ(recorded({{1000, pointer(80, 80, R)}, {1001, pointer(80, 80)}}), Lines{"click 10 5 right"});
    // Two in one tick are a double click; a tick apart, two clicks with their wait.
    EXPECT_EQ(
        recorded(
            {{1000, pointer(80, 80, L)}, {1000, pointer(80, 80)}, {1000, pointer(80, 80, L)}, {1000, pointer(80, 80)}}),
        Lines{"click 10 5 double"});
    EXPECT_EQ(
        recorded(
            {{1000, pointer(80, 80, L)}, {1000, pointer(80, 80)}, {1003, pointer(80, 80, L)}, {1004, pointer(80, 80)}}),
        (Lines{"click 10 5", "wait 3", "click 10 5"}));
    // Held long enough to repeat: a press and a release.
    EXPECT_EQ(recorded({{1000, pointer(80, 80, L)}, {1010, pointer(80, 80)}}),
              (Lines{"press 10 5", "wait 10", "release 10 5"}));
    // A drag: a move for each new cell while the button is held.
    EXPECT_EQ(recorded({{1000, pointer(20, 3, L)},
                        {1001, pointer(26, 5, L)},
                        {1001, pointer(30, 7, L)},
                        {1002, pointer(44, 20, L)},
                        {1003, pointer(44, 20)}}),
              (Lines{"press 2 0", "wait 1", "move 3 0", "wait 1", "move 5 1", "wait 1", "release 5 1"}));
    // Without a button held the pointer is written only before a command that does not
    // carry its place; never again to the cell it is in.
    EXPECT_EQ(recorded({{1000, pointer(8, 8)},
                        {1001, pointer(160, 160)},
                        {1002, pointer(168, 164)},
                        {1004, press(0x1C)},
                        {1005, pointer(161, 170)},
                        {1005, pointer(172, 165)},
                        {1006, press(0x1C)},
                        {1007, pointer(300, 300)},
                        {1008, pointer(300, 300, L)},
                        {1008, pointer(300, 300)}}),
              (Lines{"wait 2", "move 21 10", "wait 2", "key Enter", "wait 2", "key Enter", "wait 2", "click 37 18"}));
    // The wheel where the pointer is (the screen's centre before any move).
    EXPECT_EQ(recorded({{1000, wheel(0, 1)}, {1000, pointer(160, 160)}, {1001, wheel(-1, -3)}}),
              (Lines{"wheel 40 15 down", "wait 1", "wheel 20 10 up 3", "wheel 20 10 left"}));
    // Cells of the grid in use: 14 pixels high on EGA; a pixel past the last row of a
    // screen whose rows do not fill it lies in the last row.
    EXPECT_EQ(recorded({{1000, pointer(0, 14, L)}, {1000, pointer(0, 14)}}, 80, 25, 14), Lines{"click 0 1"});
    EXPECT_EQ(recorded({{1000, pointer(799, 599, L)}, {1000, pointer(799, 599)}}, 100, 37, 16), Lines{"click 99 36"});
}

TEST(Recorder, OrderIsKeptAroundWhatIsHeldBack) {
    // Text, then a click, then more text; the close button is Alt+X.
    EXPECT_EQ(recorded({{1000, press(0x1E)},
                        {1001, pointer(80, 80, L)},
                        {1001, pointer(80, 80)},
                        {1002, press(0x30)},
                        {1003, pointer(80, 80, L)},
                        {1004, press(0x2E)},
                        {1005, quit}}),
              (Lines{"type a", "wait 1", "click 10 5", "wait 1", "type b", "wait 1", "press 10 5", "wait 1", "type c",
                     "wait 1", "key Alt+X"}));
}

// The recorder's lines read back as the same input: what a run stores in the keyboard
// ring, and what the mouse service reports, is what the recorded run got.
class RoundTrip : public testing::Test {
protected:
    void SetUp() override {
        kb::resetKeyboard();
        platform::display::resetDisplay();
        platform::display::setMode(platform::display::Mode::Vga640x480);
        ms::resetMouse();
        ms::reset();
        sc::setGrid(80, 30, 16);
        platform::timer::startClock(platform::timer::Moment{2024, 5, 17, 9, 0, 0}, true);
    }
    void TearDown() override {
        sc::detail::reset();
        ms::resetMouse();
        kb::resetKeyboard();
        platform::display::resetDisplay();
    }
    // Plays the lines; returns the key codes read.
    std::vector<uint16_t> play(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        std::vector<sc::Command> commands;
        std::string error;
        EXPECT_TRUE(sc::parse(text, commands, error)) << error << "\n" << text;
        sc::load(commands);
        std::vector<uint16_t> codes;
        for (int guard = 0; !sc::finished() && guard < 100000; ++guard) {
            sc::detail::step();
            while (!kb::bufferEmpty()) codes.push_back(kb::readKey());
            platform::timer::advance(10000);
        }
        return codes;
    }
};

TEST_F(RoundTrip, EveryKeyOfTheKeyboardComesBackAsItsCode) {
    std::vector<Timed> events;
    std::vector<uint16_t> live;
    const uint8_t layers[] = {0, LeftShift, Ctrl, Alt, Ctrl | LeftShift, Alt | LeftShift};
    auto add = [&](uint8_t scan, bool extended, uint8_t shift) {
        const hs::HostEvent e = press(scan, extended, shift);
        if (e.code == 0) return;
        events.push_back({1000 + uint32_t(events.size()), e});
        live.push_back(e.code);
    };
    for (uint8_t shift : layers) {
        for (uint8_t scan = 0x01; scan <= 0x58; ++scan) {
            // No names: the keypad's own keys, the modifiers and locks.
            if (scan == 0x37 || scan == 0x4A || scan == 0x4C || scan == 0x4E || (scan >= 0x54 && scan <= 0x56))
                continue;
            // Alt with the keypad's digits enters a number; those keys are checked below.
            if (scan >= 0x47 && scan <= 0x53) continue;
            add(scan, false, shift);
        }
        for (uint8_t scan : {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53}) add(scan, true, shift);
    }
    // Text without a key (the glyphs below 0x20 too: ♪ is not Enter), and Alt with
    // keypad digits.
    for (uint16_t code : {0x0082, 0x0015, 0x0014, 0x007F, 0x00E1, 0x00FF, 0x000D, 0x0008, 0x0009, 0x001B, 0x0001}) {
        events.push_back({2000, stores(0, code)});
        live.push_back(code);
    }
    for (uint8_t scan : {0x38, 0x4F, 0x51, 0x52}) events.push_back({2001, press(scan, false, Alt)});
    events.push_back({2001, release(0x38)});
    live.push_back(0x0082);

    const auto lines = recorded(events);
    EXPECT_EQ(play(lines), live);
}

TEST_F(RoundTrip, MouseCommandsReportTheSameButtonsInTheSameCells) {
    struct Report {
        uint16_t events, buttons;
        int col, row;
        bool operator==(const Report&) const = default;
    };
    static std::vector<Report> reports;
    reports.clear();
    ms::setUserHandler(ms::MouseEvent::All, [](uint16_t e, uint16_t b, int16_t x, int16_t y) {
        if (e != ms::MouseEvent::Moved) reports.push_back({e, b, x / 8, y / 16});
    });
    const std::vector<Timed> events = {
        {1000, pointer(85, 83)},  {1001, pointer(86, 84, L)}, {1002, pointer(86, 84)},    {1010, pointer(300, 20, R)},
        {1011, pointer(300, 20)}, {1020, pointer(40, 10, L)}, {1021, pointer(90, 60, L)}, {1022, pointer(200, 60, L)},
        {1023, pointer(200, 60)}, {1030, wheel(0, 2)},
    };
    // The live reports, straight from the events.
    for (const auto& t : events) {
        if (t.event.kind == hs::HostEvent::Kind::Wheel)
            ms::raiseWheel(t.event.wheelX, t.event.wheelY);
        else
            ms::raiseMouse(t.event.x, t.event.y, t.event.buttons);
    }
    const auto live = reports;
    ASSERT_EQ(live.size(), 7u);
    reports.clear();
    ms::resetMouse();
    ms::reset();
    ms::setUserHandler(ms::MouseEvent::All, [](uint16_t e, uint16_t b, int16_t x, int16_t y) {
        if (e != ms::MouseEvent::Moved) reports.push_back({e, b, x / 8, y / 16});
    });
    play(recorded(events));
    EXPECT_EQ(reports, live);
}

TEST(RecordingFile, IsWrittenLineByLineAndCompleteAtTheEnd) {
    const fs::path dir = fs::temp_directory_path() / ("ksdemo-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "rec.txt").string();
    auto text = [&] {
        std::ifstream f(path);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    platform::timer::startClock(platform::timer::Moment{2024, 5, 17, 9, 0, 0}, true);
    platform::timer::advance(300000);  // the window takes a while to open
    platform::timer::raiseTicks();
    sc::setGrid(80, 30, 16);
    std::string error;
    ASSERT_TRUE(rc::start(path, error)) << error;
    platform::timer::advance(1000000);  // 18 ticks
    platform::timer::raiseTicks();
    rc::record(press(0x44));
    rc::record(press(0x1E));  // held back: the run of text may go on
    const std::string header = "# recorded input; to play it back: KSDEMO_NOW=2024-05-17T09:00:00 " +
                               hs::programName() + " --headless --script FILE\n";
    EXPECT_EQ(text(), header + "wait 18\nkey F10\n");
    rc::finish();
    EXPECT_EQ(text(), header + "wait 18\nkey F10\ntype a\n");
    rc::finish();  // again: nothing more
    rc::record(press(0x30));
    EXPECT_EQ(text(), header + "wait 18\nkey F10\ntype a\n");
    std::vector<sc::Command> commands;
    EXPECT_TRUE(sc::loadFile(path, commands, error)) << error;
    EXPECT_EQ(commands.size(), 3u);

    EXPECT_FALSE(rc::start(dir.string(), error));
    EXPECT_EQ(error.rfind("cannot write the recording " + dir.string() + ": ", 0), 0u) << error;
    fs::remove_all(dir);
}

}  // namespace
