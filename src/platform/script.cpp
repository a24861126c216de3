// The script player, key names and the screen dumps.
#include "platform/script.h"
#include "platform/utf8.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/code_page.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script_player.h"
#include "platform/timer.h"

namespace platform::script {

namespace {

using keyboard::ShiftFlag::Alt;
using keyboard::ShiftFlag::Ctrl;
using keyboard::ShiftFlag::LeftShift;

// Lowers ASCII letters byte by byte. The cast keeps bytes above 0x7F from reaching tolower as
// negative values.
std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A key name accepted by `key`, with its scan code and whether it is an extended key. Several
// names share one code, such as enter and return.
struct NamedKey {
    const char* name;
    uint8_t scan;
    bool extended;
};
// Names are compared after lowering. "plus" gets Shift added in parseKeyName.
const NamedKey namedKeys[] = {
    {"enter", 0x1C, false}, {"return", 0x1C, false},    {"esc", 0x01, false},  {"escape", 0x01, false},
    {"tab", 0x0F, false},   {"backspace", 0x0E, false}, {"bksp", 0x0E, false}, {"space", 0x39, false},
    {"up", 0x48, true},     {"down", 0x50, true},       {"left", 0x4B, true},  {"right", 0x4D, true},
    {"home", 0x47, true},   {"end", 0x4F, true},        {"pgup", 0x49, true},  {"pageup", 0x49, true},
    {"pgdn", 0x51, true},   {"pagedown", 0x51, true},   {"ins", 0x52, true},   {"insert", 0x52, true},
    {"del", 0x53, true},    {"delete", 0x53, true},     {"f1", 0x3B, false},   {"f2", 0x3C, false},
    {"f3", 0x3D, false},    {"f4", 0x3E, false},        {"f5", 0x3F, false},   {"f6", 0x40, false},
    {"f7", 0x41, false},    {"f8", 0x42, false},        {"f9", 0x43, false},   {"f10", 0x44, false},
    {"f11", 0x57, false},   {"f12", 0x58, false},       {"plus", 0x0D, false},
};

// Accepts only plain decimal digits, with no sign or spaces. The 9-digit limit keeps stol within
// range of a long. For example, "4096" with hi 4095 is refused.
bool parseInt(const std::string& s, long lo, long hi, int& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    long v = std::stol(s);
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// The first byte of a line that is not text: a control character (the tab aside), a
// C1 control or a malformed UTF-8 sequence. npos when the line is all text.
size_t firstBadByte(const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        const size_t at = i;
        const auto b = static_cast<unsigned char>(line[i]);
        if (b < 0x80) {
            if ((b < 0x20 && b != '\t') || b == 0x7F) return at;
            ++i;
            continue;
        }
        // The lead byte fixes how many continuation bytes follow. A stray continuation byte
        // (0x80–0xBF) or a lead of 0xF8 and above gives -1. The sequence must also fit in the
        // line: C3 at the last position is refused.
        const int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || at + size_t(extra) >= line.size()) return at;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(line[at + size_t(k)]) & 0xC0) != 0x80) return at;
        size_t j = at;
        const char32_t u = decodeUtf8(line, j);
        // Overlong forms, surrogates and the C1 controls are not text either.
        const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (u < least || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF || (u >= 0x80 && u < 0xA0)) return at;
        // decodeUtf8 has advanced j past the whole sequence, so scanning resumes at the next
        // character.
        i = j;
    }
    return std::string::npos;
}

// ---- the player ----
enum class Pending { None, Key, Mouse, Wait };
// A character of a `type`: its code page value, and whether the text held the control
// character itself (a tab, say) rather than a character the code page places there.
struct TypedCharacter {
    uint8_t code = 0;
    bool control = false;
};
// The script being played.
struct PlayerState {
    std::vector<Command> commands;
    // Index of the next command step will read.
    size_t nextCommand = 0;
    // Set by load and cleared by reset. Nothing plays until it is set.
    bool loaded = false;
    // What step must see settle before it moves on: a drained key buffer, a passed time, or
    // nothing.
    Pending pending = Pending::None;
    // Shift, Ctrl and Alt bits pressed by the last pressKey. They are released only once the
    // keyboard buffer is empty.
    uint8_t heldModifiers = 0;
    // A time on timer::elapsedMicroseconds' clock.
    uint64_t waitUntil = 0;
    std::vector<TypedCharacter> typeQueue;  // characters of a `type` still to come
    size_t typePos = 0;
    std::string failure;  // why the script stopped at a command it could not deliver
};
// The one player state, shared by every function below. reset replaces it whole.
PlayerState player;
// The screen the positions of mouse commands and the text dumps refer to.
int gridColumns = 80, gridRows = 30, gridFontHeight = 16;

// The lock states are copied from the current keyboard state into every stroke, so playback never
// changes them.
constexpr uint8_t LockBits =
    keyboard::ShiftFlag::NumLock | keyboard::ShiftFlag::CapsLock | keyboard::ShiftFlag::ScrollLock;

// Any bit other than LeftShift and Ctrl gets 0x38.
uint8_t modifierScan(uint8_t bit) { return bit == LeftShift ? 0x2A : bit == Ctrl ? 0x1D : 0x38; }

// Presses Shift, then Ctrl, then Alt as needed. Each stroke's shift state includes the modifiers
// already down. Then the key is pressed with code and released with code 0. The modifiers stay
// down, and pending Key makes step wait for the buffer to drain before releaseModifiers runs.
void pressKey(keyboard::PcKey key, uint8_t modifiers, uint16_t code) {
    uint8_t locks = uint8_t(keyboard::shiftState() & LockBits);
    uint8_t held = locks;
    for (uint8_t bit : {LeftShift, Ctrl, Alt}) {
        if (!(modifiers & bit)) continue;
        held |= bit;
        keyboard::KeyStroke m;
        m.key = {modifierScan(bit), false};
        m.shift = held;
        keyboard::raiseKeyInterrupt(m);
    }
    keyboard::KeyStroke s;
    s.key = key;
    s.shift = held;
    s.code = code;
    keyboard::raiseKeyInterrupt(s);
    s.release = true;
    s.code = 0;
    keyboard::raiseKeyInterrupt(s);
    player.heldModifiers = modifiers;
    player.pending = Pending::Key;
}

// Releases modifiers in the reverse order, Alt, Ctrl, Shift. Each release reports the shift state
// without the modifier just let go.
void releaseModifiers() {
    uint8_t held = uint8_t((keyboard::shiftState() & LockBits) | player.heldModifiers);
    for (uint8_t bit : {Alt, Ctrl, LeftShift}) {
        if (!(player.heldModifiers & bit)) continue;
        held &= uint8_t(~bit);
        keyboard::KeyStroke m;
        m.key = {modifierScan(bit), false};
        m.release = true;
        m.shift = held;
        keyboard::raiseKeyInterrupt(m);
    }
    player.heldModifiers = 0;
}

// Delivers a character as the keyboard layout types it: with the key that types it on
// a US keyboard, or as a typed character with scan code 0 (never a Ctrl key: a section
// sign, 0x15, is not Ctrl+U; nor another key whose code is below 0x20: a note, 0x0D,
// is not Enter). A control character in the text is its key (Tab, Enter).
void deliverCharacter(TypedCharacter t) {
    const uint8_t c = t.code;
    keyboard::PcKey key;
    uint8_t shift = 0;
    // keyForCharacter also yields the shift a US keyboard needs, and biosKeyCode combines it with
    // the current locks.
    if (keyboard::keyForCharacter(c, key, shift) && (t.control || (c >= 0x20 && !(shift & Ctrl)))) {
        uint8_t locks = uint8_t(keyboard::shiftState() & LockBits);
        pressKey(key, shift, keyboard::biosKeyCode(key, uint8_t(shift | locks)));
    } else {
        pressKey(keyboard::PcKey{0, false}, 0, c);  // a character no key types: scan code 0
    }
}

// A cell position aims at the middle of an 8-pixel-wide cell. For example, with a font height of
// 16, column 10 row 2 gives x 84, y 40.
void pixelFor(const Command& c, int& x, int& y) {
    if (c.pixel) {
        x = c.x;
        y = c.y;
    } else {
        x = c.x * 8 + 4;
        y = c.y * gridFontHeight + gridFontHeight / 2;
    }
}

// The verb quoted in offScreen's message. Wheel commands fall to the default.
const char* mouseVerb(Command::Kind k) {
    switch (k) {
        case Command::Kind::Click: return "click";
        case Command::Kind::Press: return "press";
        case Command::Kind::Release: return "release";
        default: return "move";
    }
}

// A mouse command aims inside the screen the program has set: the size is known only
// then, so the position is checked when the command is delivered. Empty when it is on
// the screen, else the reason.
std::string offScreen(const Command& c) {
    const bool graphics = display::isGraphicsMode();
    // Cell positions are checked against the grid. Pixel positions are checked against the display
    // size in graphics mode, or else against the grid in pixels: 80 x 30 cells with a 16-pixel
    // font gives 640 x 480. Coordinates are never negative, since parseInt allows 0 to 4095.
    const int width = c.pixel ? (graphics ? display::width() : gridColumns * 8) : gridColumns;
    const int height = c.pixel ? (graphics ? display::height() : gridRows * gridFontHeight) : gridRows;
    if (c.x < width && c.y < height) return "";
    return "line " + std::to_string(c.line) + ": " + mouseVerb(c.kind) + (c.pixel ? " pixel " : " ") +
           std::to_string(c.x) + " " + std::to_string(c.y) + " lies outside the screen of " + std::to_string(width) +
           " x " + std::to_string(height) + (c.pixel ? " pixels" : " cells");
}

// Each command first reports the pointer at the target with the buttons unchanged, so the button
// change happens there. A click is a press and a release, repeated once more for a double click.
// Pending Mouse makes step wait for nothing; it only keeps finished false until the next step.
void deliverMouse(const Command& c) {
    int x, y;
    pixelFor(c, x, y);
    uint16_t b = mouse::buttons();
    switch (c.kind) {
        case Command::Kind::Click:
            mouse::raiseMouse(x, y, b);
            for (int i = 0; i < (c.doubleClick ? 2 : 1); ++i) {
                mouse::raiseMouse(x, y, uint16_t(b | c.button));
                mouse::raiseMouse(x, y, uint16_t(b & ~c.button));
            }
            break;
        case Command::Kind::Press:
            mouse::raiseMouse(x, y, b);
            mouse::raiseMouse(x, y, uint16_t(b | c.button));
            break;
        case Command::Kind::Release:
            mouse::raiseMouse(x, y, b);
            mouse::raiseMouse(x, y, uint16_t(b & ~c.button));
            break;
        case Command::Kind::Wheel:
            mouse::raiseMouse(x, y, b);
            mouse::raiseWheel(c.wheelX, c.wheelY);
            break;
        default: mouse::raiseMouse(x, y, b); break;
    }
    player.pending = Pending::Mouse;
}

}  // namespace

// Splits on '+' only after a non-empty part, so "+" and "ctrl++" name the plus key, while a
// trailing "ctrl+" is refused. Every part but the last must be a modifier, compared after
// lowering.
bool parseKeyName(const std::string& name, KeyName& out) {
    if (name.empty()) return false;
    std::vector<std::string> parts;
    std::string cur;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '+' && !cur.empty()) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += name[i];
        }
    }
    if (cur.empty()) return false;
    parts.push_back(cur);
    KeyName k;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string m = lower(parts[i]);
        if (m == "shift")
            k.shift |= LeftShift;
        else if (m == "ctrl" || m == "control")
            k.shift |= Ctrl;
        else if (m == "alt")
            k.shift |= Alt;
        else
            return false;
    }
    std::string key = parts.back();
    std::string lk = lower(key);
    for (const auto& n : namedKeys) {
        if (lk == n.name) {
            k.scan = n.scan;
            k.extended = n.extended;
            // The named plus key is typed with Shift, so "plus" always includes Shift.
            if (lk == "plus") k.shift |= LeftShift;
            out = k;
            return true;
        }
    }
    size_t i = 0;
    char32_t u = decodeUtf8(key, i);
    // The last part must be exactly one UTF-8 character, for example "a", not "ab".
    if (i != key.size()) return false;
    uint8_t c;
    if (!unicodeToCp437(u, c) || c < 0x20 || c == 0x7F) return false;
    // With Ctrl or Alt, a capital letter is lowered, so "ctrl+A" is Ctrl+a and does not gain
    // Shift. For example, 0x41 becomes 0x61.
    if ((k.shift & (Ctrl | Alt)) && c >= 'A' && c <= 'Z') c = uint8_t(c + 0x20);
    keyboard::PcKey pc;
    uint8_t shift;
    // A character typed only with Ctrl is refused. Any Shift the character needs, as for '!', is
    // added to the modifiers.
    if (!keyboard::keyForCharacter(c, pc, shift) || (shift & Ctrl)) return false;
    k.scan = pc.scan;
    k.extended = pc.extended;
    k.shift |= shift;
    out = k;
    return true;
}

namespace {

// The text of a clip command: "\n", "\r" and "\\" stand for themselves' characters.
// An empty answer, or what is wrong.
std::string clipText(const std::string& raw, std::string& text) {
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash as the last character is kept as it is.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            text += raw[i];
            continue;
        }
        const char e = raw[++i];
        if (e == 'n')
            text += '\n';
        else if (e == 'r')
            text += '\r';
        else if (e == '\\')
            text += '\\';
        else
            return std::string("clip knows \\n, \\r and \\\\, not \\") + e;
    }
    // The text is appended to, so it must start empty for the emptiness check to mean anything.
    return text.empty() ? "clip needs a text" : "";
}

// "COL ROW" or "pixel X Y" at the front of words; w is left after them.
bool position(const std::vector<std::string>& words, Command& c, size_t& w) {
    w = 0;
    if (!words.empty() && lower(words[0]) == "pixel") {
        c.pixel = true;
        w = 1;
    }
    if (words.size() < w + 2 || !parseInt(words[w], 0, 4095, c.x) || !parseInt(words[w + 1], 0, 4095, c.y))
        return false;
    w += 2;
    return true;
}

std::string mouseCommand(const std::string& verb, const std::vector<std::string>& words, Command& c) {
    // Any verb other than click, press or move is treated as release; wordCommand passes only
    // these four.
    c.kind = verb == "click"   ? Command::Kind::Click
             : verb == "press" ? Command::Kind::Press
             : verb == "move"  ? Command::Kind::Move
                               : Command::Kind::Release;
    size_t w;
    if (!position(words, c, w)) return verb + " needs a column and a row (or pixel X Y)";
    // Button words are refused for move, and "double" for anything but click. A later button word
    // replaces an earlier one.
    for (; w < words.size(); ++w) {
        std::string o = lower(words[w]);
        if (o == "right" && c.kind != Command::Kind::Move)
            c.button = mouse::MouseButtons::Right;
        else if (o == "middle" && c.kind != Command::Kind::Move)
            c.button = mouse::MouseButtons::Middle;
        else if (o == "left" && c.kind != Command::Kind::Move)
            c.button = mouse::MouseButtons::Left;
        else if (o == "double" && c.kind == Command::Kind::Click)
            c.doubleClick = true;
        else
            return "unexpected " + words[w];
    }
    return "";
}

std::string wheelCommand(const std::vector<std::string>& words, Command& c) {
    c.kind = Command::Kind::Wheel;
    size_t w;
    if (!position(words, c, w)) return "wheel needs a column and a row (or pixel X Y)";
    // With no word after the position, the direction is empty and is refused below.
    const std::string way = w < words.size() ? lower(words[w]) : "";
    int notches = 1;
    if (w + 1 < words.size() && !parseInt(words[w + 1], 1, 1000, notches))
        return "wheel needs a number of notches from 1 to 1000";
    // Up and left are negative. For example, "wheel 10 5 down 3" gives wheelY 3.
    if (way == "up")
        c.wheelY = -notches;
    else if (way == "down")
        c.wheelY = notches;
    else if (way == "left")
        c.wheelX = -notches;
    else if (way == "right")
        c.wheelX = notches;
    else
        return "wheel needs a direction: up, down, left or right";
    if (w + 2 < words.size()) return "unexpected " + words[w + 2];
    return "";
}

// The commands made of words (a comment may follow them).
std::string wordCommand(const std::string& verb, const std::vector<std::string>& words, Command& c) {
    if (verb == "key") {
        c.kind = Command::Kind::Key;
        if (words.size() != 1) return "key needs one key name";
        if (!parseKeyName(words[0], c.key)) return "unknown key " + words[0];
        return "";
    }
    if (verb == "click" || verb == "press" || verb == "move" || verb == "release") return mouseCommand(verb, words, c);
    if (verb == "wheel") return wheelCommand(words, c);
    if (verb == "wait") {
        c.kind = Command::Kind::Wait;
        int t;
        // A wait of 0 is allowed; step skips it without pausing.
        if (words.size() != 1 || !parseInt(words[0], 0, 1000000, t)) return "wait needs a number of ticks";
        c.ticks = uint32_t(t);
        return "";
    }
    if (verb == "snap" || verb == "clipsave") {
        c.kind = verb == "snap" ? Command::Kind::Snap : Command::Kind::ClipSave;
        if (words.size() != 1) return verb + " needs one name";
        // The name is joined onto the snapshot folder, so a '/' would point elsewhere.
        if (words[0].find('/') != std::string::npos) return "a " + verb + " name cannot hold \"/\"";
        c.text = words[0];
        return "";
    }
    return "unknown command " + verb;
}

// One line of a script: false for an empty line or a comment; else c, and what is
// wrong with it in error (empty when nothing).
bool parseLine(const std::string& line, Command& c, std::string& error) {
    // Messages quote only text: a stray byte is named by its value, not written out.
    if (const size_t bad = firstBadByte(line); bad != std::string::npos) {
        char value[8];
        // For example, a byte 0x07 in the third column gives "byte 0x07 at column 3 is not text".
        std::snprintf(value, sizeof value, "0x%02X", static_cast<unsigned char>(line[bad]));
        error = "byte " + std::string(value) + " at column " + std::to_string(bad + 1) + " is not text";
        return true;
    }
    size_t start = line.find_first_not_of(" \t");
    // A line that is blank or whose first non-blank character is '#' is skipped.
    if (start == std::string::npos || line[start] == '#') return false;
    size_t end = line.find_first_of(" \t", start);
    // The verb is everything up to the first space or tab, in any case.
    std::string verb = lower(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    const std::string rest = end == std::string::npos ? "" : line.substr(end);
    if (verb == "type") {
        c.kind = Command::Kind::Type;
        // Only the one separator after the verb is dropped. The rest is kept as written, '#'
        // included: "type  a" types " a".
        c.text = rest.empty() ? "" : rest.substr(1);
        if (c.text.empty()) error = "type needs a text";
        return true;
    }
    if (verb == "clip") {
        c.kind = Command::Kind::Clip;
        error = clipText(rest.empty() ? "" : rest.substr(1), c.text);
        return true;
    }
    // The other commands: words up to a comment.
    std::vector<std::string> words;
    // A '#' anywhere after the verb starts a comment.
    std::istringstream ws(rest.substr(0, rest.find('#')));
    for (std::string w; ws >> w;) words.push_back(w);
    error = wordCommand(verb, words, c);
    return true;
}

}  // namespace

// Skipped lines still count toward line numbers. A CR before the line end is dropped, so CRLF
// scripts parse. At the first bad line it stops, leaving out with the commands read so far.
bool parse(const std::string& text, std::vector<Command>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Command c;
        c.line = number;
        std::string wrong;
        if (!parseLine(line, c, wrong)) continue;
        if (!wrong.empty()) {
            error = "line " + std::to_string(number) + ": " + wrong;
            return false;
        }
        out.push_back(c);
    }
    return true;
}

// A folder gets its own message before any attempt to read it.
bool loadFile(const std::string& path, std::vector<Command>& out, std::string& error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "is a folder, not a script";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read the script";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), out, error);
}

// A font height of zero or less keeps the previous one.
void setGrid(int columns, int rows, int fontHeight) {
    gridColumns = columns;
    gridRows = rows;
    if (fontHeight > 0) gridFontHeight = fontHeight;
}

void grid(int& columns, int& rows, int& fontHeight) {
    columns = gridColumns;
    rows = gridRows;
    fontHeight = gridFontHeight;
}

// Each cell holds a character in its low byte and an attribute in its high byte. The text part
// shows character 0 as a space. A blank line follows, then the attributes, two hex digits per
// cell: cell 0x1F41 shows "A" and then "1F". A missing or empty plane gives just "\n".
std::string textDump(int width, int height, const uint16_t* cells) {
    std::string out;
    if (width <= 0 || height <= 0 || !cells) return "\n";
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            uint8_t ch = uint8_t(cells[r * width + c] & 0xFF);
            appendUtf8(out, ch == 0 ? U' ' : cp437ToUnicode(ch));
        }
        out += '\n';
    }
    out += '\n';
    static const char hex[] = "0123456789ABCDEF";
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            uint8_t a = uint8_t(cells[r * width + c] >> 8);
            out += hex[a >> 4];
            out += hex[a & 15];
        }
        out += '\n';
    }
    return out;
}

bool writeTextDump(const std::string& path) {
    display::TextPlane plane;
    display::textPlane(plane);
    std::string text = textDump(plane.columns, plane.rows, plane.cells);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    // False when the file could not be opened or written.
    return bool(f);
}

// The folder is created if needed; its result is ignored, so an existing folder is fine. The text
// dump is written even when the PNG fails, because it is evaluated before ok.
bool snap(const std::string& snapDir, const std::string& name) {
    std::string dir = snapDir.empty() ? "." : snapDir;
    ::mkdir(dir.c_str(), 0777);
    std::string base = dir + "/" + name;
    bool ok = host::writeScreenshot(base + ".png");
    ok = writeTextDump(base + ".txt") && ok;
    if (!ok) std::fprintf(stderr, "%s: cannot write %s.png / .txt\n", host::programName().c_str(), base.c_str());
    return ok;
}

// Writes the clipboard text as raw bytes, under the given name with no extension added.
bool saveClipboard(const std::string& snapDir, const std::string& name) {
    std::string dir = snapDir.empty() ? "." : snapDir;
    ::mkdir(dir.c_str(), 0777);
    const std::string path = dir + "/" + name;
    std::string text;
    host::clipboardText(text);
    std::ofstream out(path, std::ios::binary);
    out << text;
    const bool ok = out.good();
    if (!ok) std::fprintf(stderr, "%s: cannot write %s\n", host::programName().c_str(), path.c_str());
    return ok;
}

void load(std::vector<Command> cmds) {
    // Any earlier script's position, pending wait and failure are dropped.
    detail::reset();
    player.commands = std::move(cmds);
    player.loaded = true;
}

// A pending key, mouse event or wait keeps this false, even after the last command.
bool finished() {
    return player.loaded && player.nextCommand >= player.commands.size() && player.typePos >= player.typeQueue.size() &&
           player.pending == Pending::None;
}

// Stays true from load until reset, even after the script has finished or failed.
bool active() { return player.loaded; }

const std::string& failed() { return player.failure; }

namespace detail {

// Zero when no wait is pending or its time has already passed.
uint64_t microsecondsToWaitEnd() {
    if (!player.loaded || player.pending != Pending::Wait) return 0;
    const uint64_t now = timer::elapsedMicroseconds();
    return player.waitUntil > now ? player.waitUntil - now : 0;
}

void reset() { player = PlayerState{}; }

// Returns true only when it has just delivered an input event. It returns false while waiting, or
// once the script is exhausted or has failed. Type, Snap, Clip, ClipSave and zero waits don't
// return, so a run of them is all handled in one call.
bool step() {
    if (!player.loaded || !player.failure.empty()) return false;
    switch (player.pending) {
        case Pending::Key:
            // A key counts as delivered once the program has read it from the buffer; only then
            // are its modifiers released.
            if (!keyboard::bufferEmpty()) return false;
            releaseModifiers();
            break;
        case Pending::Wait:
            if (timer::elapsedMicroseconds() < player.waitUntil) return false;
            break;
        case Pending::Mouse:
        case Pending::None: break;
    }
    player.pending = Pending::None;
    for (;;) {
        if (player.typePos < player.typeQueue.size()) {
            deliverCharacter(player.typeQueue[player.typePos++]);
            return true;
        }
        if (player.nextCommand >= player.commands.size()) return false;
        const Command& c = player.commands[player.nextCommand++];
        switch (c.kind) {
            case Command::Kind::Key: {
                uint8_t locks = uint8_t(keyboard::shiftState() & LockBits);
                keyboard::PcKey key{c.key.scan, c.key.extended};
                pressKey(key, c.key.shift, keyboard::biosKeyCode(key, uint8_t(c.key.shift | locks)));
                return true;
            }
            case Command::Kind::Type: {
                // The queue is always used up before another command is read, so replacing it
                // loses nothing.
                player.typeQueue.clear();
                player.typePos = 0;
                for (size_t i = 0; i < c.text.size();) {
                    uint8_t ch;
                    const char32_t u = decodeUtf8(c.text, i);
                    // Characters with no code page value, or mapping to 0, are dropped. A
                    // character below 0x20, such as a tab, counts as a control character.
                    if (unicodeToCp437(u, ch) && ch != 0) player.typeQueue.push_back({ch, u < 0x20});
                }
                continue;
            }
            case Command::Kind::Click:
            case Command::Kind::Press:
            case Command::Kind::Move:
            case Command::Kind::Release:
            case Command::Kind::Wheel:
                // A position off the screen stops the script for good: every later step returns
                // false at the top.
                player.failure = offScreen(c);
                if (!player.failure.empty()) return false;
                deliverMouse(c);
                return true;
            case Command::Kind::Wait:
                if (c.ticks == 0) continue;
                // Until the tick count has moved on that many times: a wait ends on a tick, as
                // the recorded input it plays back came in the tick the count says.
                player.waitUntil = timer::elapsedMicroseconds() + timer::microsecondsToTicks(c.ticks);
                player.pending = Pending::Wait;
                // Returning false here leaves the input state as it is until the time has passed.
                return false;
            case Command::Kind::Snap: snap(host::options().snapDir, c.text); continue;
            case Command::Kind::Clip: host::setClipboardText(c.text); continue;
            case Command::Kind::ClipSave: saveClipboard(host::options().snapDir, c.text); continue;
        }
    }
}

}  // namespace detail

}  // namespace platform::script
