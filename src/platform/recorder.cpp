// The recorder: host events in, script lines out.
#include "platform/recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/code_page.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "platform/timer.h"
#include "platform/utf8.h"

namespace platform::recorder {

namespace {

using keyboard::ShiftFlag::Alt;
using keyboard::ShiftFlag::AnyShift;
using keyboard::ShiftFlag::Ctrl;

// The script's longest wait; longer ones are written as several.
constexpr uint32_t MaxWait = 1000000;
constexpr int MaxNotches = 1000;

uint32_t ticksBetween(uint32_t from, uint32_t to) {
    return (to + timer::TicksPerDay - from) % timer::TicksPerDay;  // the count wraps at midnight
}

// The keys the script names by a word. The keypad's cursor keys (Num Lock off) give the
// same codes as the grey ones, so they take their names too.
struct KeyLabel {
    uint8_t scan;
    bool extended;
    const char* name;
};
const KeyLabel keyLabels[] = {
    {0x1C, false, "Enter"},     {0x1C, true, "Enter"},  {0x01, false, "Esc"},  {0x0F, false, "Tab"},
    {0x0E, false, "Backspace"}, {0x39, false, "Space"}, {0x48, true, "Up"},    {0x50, true, "Down"},
    {0x4B, true, "Left"},       {0x4D, true, "Right"},  {0x47, true, "Home"},  {0x4F, true, "End"},
    {0x49, true, "PgUp"},       {0x51, true, "PgDn"},   {0x52, true, "Ins"},   {0x53, true, "Del"},
    {0x48, false, "Up"},        {0x50, false, "Down"},  {0x4B, false, "Left"}, {0x4D, false, "Right"},
    {0x47, false, "Home"},      {0x4F, false, "End"},   {0x49, false, "PgUp"}, {0x51, false, "PgDn"},
    {0x52, false, "Ins"},       {0x53, false, "Del"},   {0x3B, false, "F1"},   {0x3C, false, "F2"},
    {0x3D, false, "F3"},        {0x3E, false, "F4"},    {0x3F, false, "F5"},   {0x40, false, "F6"},
    {0x41, false, "F7"},        {0x42, false, "F8"},    {0x43, false, "F9"},   {0x44, false, "F10"},
    {0x57, false, "F11"},       {0x58, false, "F12"},   {0x35, true, "/"},
};

// The character a main key types without Shift on a US keyboard ("a", "1", ";" ...), 0
// for the others. "#" never comes out (it is Shift+3), so no name starts a comment.
char plainCharacter(uint8_t scan) {
    static const std::vector<char> table = [] {
        std::vector<char> t(0x80, 0);
        for (int c = '!'; c <= '~'; ++c) {
            keyboard::PcKey key;
            uint8_t shift;
            if (keyboard::keyForCharacter(uint8_t(c), key, shift) && shift == 0 && key.scan < t.size())
                t[key.scan] = char(c);
        }
        return t;
    }();
    return scan < table.size() ? table[scan] : '\0';
}

// The script's name of a key with its modifiers ("Ctrl+Ins", "Alt+X", "Shift+Tab"), or
// empty for a key it has no name for (keypad 5, the keypad's "*").
std::string keyName(uint8_t scan, bool extended, uint8_t shift) {
    std::string base;
    for (const auto& l : keyLabels)
        if (l.scan == scan && l.extended == extended) base = l.name;
    if (base.empty() && !extended) {
        char c = plainCharacter(scan);
        if (c == 0) return "";
        // A letter reads as itself with Ctrl or Alt ("Alt+X"); alone, a capital would mean
        // Shift.
        if (c >= 'a' && c <= 'z' && (shift & (Ctrl | Alt))) c = char(c - 0x20);
        base = c;
    }
    if (base.empty()) return "";
    std::string mods;
    if (shift & Ctrl) mods += "Ctrl+";
    if (shift & Alt) mods += "Alt+";
    if (shift & AnyShift) mods += "Shift+";
    return mods + base;
}

// The code a `key NAME` stores when the script is played (locks off, as a headless run
// starts); 0 when the name does not read.
uint16_t codeOfName(const std::string& name) {
    script::KeyName k;
    if (!script::parseKeyName(name, k)) return 0;
    return keyboard::biosKeyCode(keyboard::PcKey{k.scan, k.extended}, k.shift);
}

// The code a character of `type` stores when the script is played: the US key that
// types it, or the character alone (scan code 0) where none does without Ctrl and for
// the glyphs below 0x20.
uint16_t codeOfTyped(uint8_t c) {
    keyboard::PcKey key;
    uint8_t shift;
    if (c >= 0x20 && keyboard::keyForCharacter(c, key, shift) && !(shift & Ctrl))
        return keyboard::biosKeyCode(key, shift);
    return c;
}

int keypadDigit(uint8_t scan) {
    static const int digits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};  // 0x47-0x52
    return scan >= 0x47 && scan <= 0x52 ? digits[scan - 0x47] : -1;
}

const char* buttonWord(uint16_t button) {
    return button == mouse::MouseButtons::Right ? " right" : button == mouse::MouseButtons::Middle ? " middle" : "";
}

}  // namespace

void Recorder::setGrid(int columns, int rows, int cellHeight) {
    if (columns > 0) columns_ = columns;
    if (rows > 0) rows_ = rows;
    if (cellHeight > 0) cellHeight_ = cellHeight;
}

void Recorder::event(const host::HostEvent& e, uint32_t tick) {
    ++seq_;
    switch (e.kind) {
        case host::HostEvent::Kind::Key: key(e, tick); break;
        case host::HostEvent::Kind::Mouse: mouse(e, tick); break;
        case host::HostEvent::Kind::Wheel: wheel(e, tick); break;
        case host::HostEvent::Kind::Quit:
            flushHeld();
            write(tick, "key Alt+X");  // what the pump raises for the close button
            break;
        case host::HostEvent::Kind::Expose: break;
    }
}

void Recorder::finish() { flushHeld(); }

void Recorder::key(const host::HostEvent& e, uint32_t tick) {
    // Alt with keypad digits: the keyboard service stores the character of the number
    // when Alt comes up (a fresh press of the left Alt starts again).
    if (e.scan == 0x38) {
        if (e.release && altNumber_ >= 0) {
            const auto c = uint8_t(altNumber_ & 0xFF);
            altNumber_ = -1;
            if (c != 0) typed(c, tick);
        } else if (!e.release && !e.extended) {
            altNumber_ = -1;
        }
        return;
    }
    if (e.release) return;
    if (!e.extended && (e.shift & Alt) && !(e.shift & Ctrl) && keypadDigit(e.scan) >= 0) {
        altNumber_ = ((altNumber_ < 0 ? 0 : altNumber_) * 10 + keypadDigit(e.scan)) % 1000;
        return;
    }
    if (e.code == 0) return;  // nothing stored: a modifier, a lock, a dead key

    // Text goes into a type line when that stores the same code, and also when no key
    // name would (a letter of another layout, a typed é): the character is what counts.
    // Everything else is a key by its name.
    const auto c = uint8_t(e.code & 0xFF);
    const bool text = e.scan == 0 || (!(e.shift & (Ctrl | Alt)) && c >= 0x20 && c != 0x7F);
    const std::string name = keyName(e.scan, e.extended, e.shift);
    const bool nameExact = !name.empty() && codeOfName(name) == e.code;
    if (text && (codeOfTyped(c) == e.code || !nameExact)) {
        typed(c, tick);
        return;
    }
    if (name.empty()) return;
    flushHeld();
    write(tick, "key " + name);
}

void Recorder::typed(uint8_t character, uint32_t tick) {
    if (press_.held || click_.held || (!text_.empty() && ticksBetween(textLastTick_, tick) >= TypePauseTicks))
        flushHeld();
    if (text_.empty()) {
        textTick_ = tick;
        textSeq_ = seq_;
    }
    appendUtf8(text_, cp437ToUnicode(character));
    textLastTick_ = tick;
}

Recorder::Cell Recorder::cellAt(int x, int y) const {
    return Cell{std::clamp(x / 8, 0, columns_ - 1), std::clamp(y / cellHeight_, 0, rows_ - 1)};
}

std::string Recorder::place(const Cell& c) const { return std::to_string(c.col) + " " + std::to_string(c.row); }

void Recorder::mouse(const host::HostEvent& e, uint32_t tick) {
    // As the mouse service reports it: the move first, then the buttons.
    const Cell cell = cellAt(e.x, e.y);
    if (cell != pointer_) {
        pointer_ = cell;
        if (buttons_ != 0) {
            flushHeld();
            if (cell != written_) {
                write(tick, "move " + place(cell));
                written_ = cell;
            }
        } else if (cell == written_) {
            move_.held = false;
        } else {
            move_ = Held{true, cell, 0, tick, seq_};
        }
    }
    for (uint16_t bit : {mouse::MouseButtons::Left, mouse::MouseButtons::Right, mouse::MouseButtons::Middle}) {
        const bool was = (buttons_ & bit) != 0, now = (e.buttons & bit) != 0;
        if (now && !was)
            pressed(bit, tick);
        else if (was && !now)
            released(bit, tick);
    }
}

void Recorder::pressed(uint16_t button, uint32_t tick) {
    move_.held = false;  // the press carries the place
    const bool secondClick =
        click_.held && !press_.held && click_.cell == pointer_ && click_.button == button && click_.tick == tick;
    if (!secondClick) flushHeld();
    buttons_ |= button;
    press_ = Held{true, pointer_, button, tick, seq_};
}

void Recorder::released(uint16_t button, uint32_t tick) {
    buttons_ &= uint16_t(~button);
    if (press_.held && press_.button == button && press_.cell == pointer_ &&
        ticksBetween(press_.tick, tick) < ClickTicks) {
        const Held click = press_;
        press_.held = false;
        if (click_.held && click_.cell == click.cell && click_.button == button && click_.tick == click.tick) {
            // Two clicks in one tick: the double click the script writes as one command.
            click_.held = false;
            write(click.tick, "click " + place(click.cell) + buttonWord(button) + " double");
            written_ = click.cell;
            return;
        }
        flushHeld();
        click_ = click;  // held: a second click may follow in the same tick
        return;
    }
    flushHeld();
    write(tick, "release " + place(pointer_) + buttonWord(button));
    written_ = pointer_;
}

void Recorder::wheel(const host::HostEvent& e, uint32_t tick) {
    move_.held = false;  // the wheel carries the place
    flushHeld();
    // Before any move the pointer is where the mouse service puts it: the screen's centre.
    const Cell at = pointer_.col >= 0 ? pointer_ : Cell{columns_ / 2, rows_ / 2};
    auto turn = [&](int notches, const char* back, const char* forth) {
        for (int left = std::abs(notches); left > 0; left -= MaxNotches) {
            const int n = std::min(left, MaxNotches);
            const std::string count = n > 1 ? " " + std::to_string(n) : "";
            write(tick, "wheel " + place(at) + " " + (notches < 0 ? back : forth) + count);
        }
    };
    // The service reports the ordinary wheel first, then the sideways one.
    turn(e.wheelY, "up", "down");
    turn(e.wheelX, "left", "right");
    written_ = at;
}

void Recorder::write(uint32_t tick, const std::string& command) {
    for (uint32_t wait = ticksBetween(lastTick_, tick); wait > 0;) {
        const uint32_t part = std::min(wait, MaxWait);
        sink_("wait " + std::to_string(part));
        wait -= part;
    }
    sink_(command);
    lastTick_ = tick;
}

void Recorder::writeText() {
    // Blanks at the end of a line cannot be seen and are easily lost: they go as keys.
    const size_t end = text_.find_last_not_of(' ');
    const size_t body = end == std::string::npos ? 0 : end + 1;
    if (body > 0) write(textTick_, "type " + text_.substr(0, body));
    for (size_t i = body; i < text_.size(); ++i) write(textTick_, "key Space");
    text_.clear();
}

void Recorder::flushHeld() {
    enum class What { Text, Move, Press, Click };
    struct Item {
        uint64_t seq;
        What what;
    };
    Item items[4];
    int n = 0;
    if (!text_.empty()) items[n++] = {textSeq_, What::Text};
    if (move_.held) items[n++] = {move_.seq, What::Move};
    if (press_.held) items[n++] = {press_.seq, What::Press};
    if (click_.held) items[n++] = {click_.seq, What::Click};
    std::sort(items, items + n, [](const Item& a, const Item& b) { return a.seq < b.seq; });
    for (int i = 0; i < n; ++i) {
        switch (items[i].what) {
            case What::Text: writeText(); break;
            case What::Move:
                move_.held = false;
                if (move_.cell == written_) break;
                write(move_.tick, "move " + place(move_.cell));
                written_ = move_.cell;
                break;
            case What::Press:
                press_.held = false;
                write(press_.tick, "press " + place(press_.cell) + buttonWord(press_.button));
                written_ = press_.cell;
                break;
            case What::Click:
                click_.held = false;
                write(click_.tick, "click " + place(click_.cell) + buttonWord(click_.button));
                written_ = click_.cell;
                break;
        }
    }
}

// ---- the recording of this run ----

namespace {

std::FILE* file = nullptr;
std::string filePath;
std::optional<Recorder> recording;

// The moment the clock started at, as KSDEMO_NOW takes it: the time now less the time
// elapsed, to the second (a start from KSDEMO_NOW or from the host's time is whole).
std::string startMoment() {
    const timer::Date d = timer::getDate();
    const timer::TimeOfDay t = timer::getTime();
    const int64_t now = ((int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000000 + int64_t(t.hundredths) * 10000;
    const int64_t start = std::max<int64_t>(now - int64_t(timer::elapsedMicroseconds()), 0);  // (not across midnight)
    const int64_t s = (start + 500000) / 1000000;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, int(s / 3600),
                  int(s / 60 % 60), int(s % 60));
    return text;
}

void writeLine(const std::string& line) {
    if (!file) return;
    // Each line is on disk at once: a recording is whole up to the last command even if
    // the program never gets to its end.
    if (std::fputs(line.c_str(), file) < 0 || std::fputc('\n', file) == EOF || std::fflush(file) != 0) {
        std::fprintf(stderr, "%s: cannot write the recording %s: %s\n", host::programName().c_str(), filePath.c_str(),
                     std::strerror(errno));
        std::fclose(file);
        file = nullptr;
    }
}

}  // namespace

bool start(const std::string& path, std::string& error) {
    finish();
    file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    filePath = path;
    recording.emplace(writeLine);
    // (The program's name as plain text: a byte the script reader refuses would spoil the file.)
    std::string name = host::programName();
    for (char& c : name)
        if (c < 0x20 || c > 0x7E) c = '?';
    writeLine("# recorded input; to play it back: KSDEMO_NOW=" + startMoment() + " " + name +
              " --headless --script FILE");
    recording->begin(timer::ticks());
    return true;
}

void record(const host::HostEvent& e) {
    if (!recording || !file) return;
    int columns, rows, fontHeight;
    script::grid(columns, rows, fontHeight);
    recording->setGrid(columns, rows, fontHeight);
    recording->event(e, timer::ticks());
}

void finish() {
    if (recording) recording->finish();
    recording.reset();
    if (file) std::fclose(file);
    file = nullptr;
}

}  // namespace platform::recorder
