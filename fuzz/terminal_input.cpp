// Arbitrary bytes read as terminal input. The first byte picks how the rest is cut into
// reads; the events must be the same as when everything arrives in one read and when it
// arrives byte by byte. Every key event must carry the code the keyboard service gives
// its key and shift state (or be typed text), mouse cells and buttons must be sane, and
// after the Esc wait nothing may stay pending. A last run with the wait running out
// between reads must also keep those rules.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/terminal_input.h"

namespace {

namespace term = platform::terminal;
using term::InputEvent;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

bool sameEvent(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.shift == b.shift && a.key.scan == b.key.scan && a.key.extended == b.key.extended &&
           a.code == b.code && a.text == b.text && a.action == b.action && a.column == b.column && a.row == b.row &&
           a.button == b.button && a.buttons == b.buttons && a.paste == b.paste;
}

void checkEvent(const InputEvent& e) {
    namespace Buttons = platform::mouse::MouseButtons;
    const uint16_t all = Buttons::Left | Buttons::Right | Buttons::Middle;
    switch (e.kind) {
        case InputEvent::Kind::Key:
            if (e.text) {
                check(e.code != 0 && (e.code >> 8) == e.key.scan);
            } else {
                check(e.key.scan != 0);
                check(e.code == platform::keyboard::biosKeyCode(e.key, e.shift));
            }
            break;
        case InputEvent::Kind::Mouse:
            check(e.column >= 0 && e.row >= 0);
            check((e.buttons & ~all) == 0 && (e.button & ~all) == 0);
            break;
        case InputEvent::Kind::Paste: break;
    }
}

// Feeds data in pieces of the given sizes (cycled), then lets the Esc wait run out.
std::vector<InputEvent> run(const std::string& data, const std::vector<size_t>& sizes, bool timeoutBetween) {
    term::InputParser parser(term::InputParser::Options{data.size() % 2 == 1});
    std::vector<InputEvent> events;
    size_t pos = 0, k = 0;
    while (pos < data.size()) {
        const size_t n = std::min(sizes[k++ % sizes.size()], data.size() - pos);
        parser.feed(data.data() + pos, n, events);
        pos += n;
        if (timeoutBetween && parser.pending()) parser.timeout(events);
    }
    parser.timeout(events);
    check(!parser.pending());
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const uint8_t cut = bytes[0];
    const std::string data(reinterpret_cast<const char*>(bytes) + 1, size - 1);

    const std::vector<InputEvent> whole = run(data, {data.size() + 1}, false);
    const std::vector<size_t> pieces = {size_t(cut % 7) + 1, size_t(cut / 7 % 5) + 1, size_t(cut / 35) + 1};
    const std::vector<InputEvent> cutUp = run(data, pieces, false);
    const std::vector<InputEvent> single = run(data, {1}, false);
    check(whole.size() == cutUp.size() && whole.size() == single.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        checkEvent(whole[i]);
        check(sameEvent(whole[i], cutUp[i]) && sameEvent(whole[i], single[i]));
    }
    for (const InputEvent& e : run(data, pieces, true)) checkEvent(e);
    return 0;
}
