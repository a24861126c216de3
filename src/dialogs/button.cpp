/*
 * Draws a button as a face with a right shadow column and a shadow row, and turns a mouse release
 * over it, its hot key, Space while focused, or a Default broadcast into press(). The default role
 * moves by broadcasts: when an ordinary button gains the focus, makeDefault sends GrabDefault, and
 * the button carrying ButtonFlag::Default clears amDefault on receiving it; losing the focus sends
 * ReleaseDefault, which gives the role back. press() broadcasts RecordHistory before it issues the
 * command. The stream constructor reads the four fields that store() writes, in the same order,
 * after the view record.
 */
#include "dialogs/button.h"

#include <algorithm>
#include <span>

#include "dialogs/hot_key.h"
#include "driver/key_map.h"
#include "driver/screen.h"
#include "foundation/stream.h"
#include "views/group.h"
#include "views/window.h"

namespace ks {

namespace {

// 1 normal text, 2 default text, 3 selected text, 4 disabled text, 5-7 hot-key letter
// for normal, default and selected, 8 shadow.
constexpr uint8_t buttonPalette[] = {8, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0E, 0x0E, 0x0F};

constexpr uint8_t shadowTopChar = 220;     // lower half block, beside the top row
constexpr uint8_t shadowSideChar = 219;    // full block, beside the other rows
constexpr uint8_t shadowBottomChar = 223;  // upper half block, under the button

// Only ASCII letters are raised, so hot-key letters are compared in upper case.
uint8_t upCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// Where a click counts: the face of the button, without its left margin, its shadow
// column and its shadow row.
Rect clickRect(const View& v) {
    // For a 10 x 3 button at the origin, the extent (0,0)-(10,3) becomes (1,0)-(9,2).
    Rect r = v.getExtent();
    ++r.a.x;
    --r.b.x;
    --r.b.y;
    return r;
}

}  // namespace

Button::Button(const Rect& bounds, std::string_view aTitle, uint16_t aCommand, uint8_t aFlags) : View(bounds) {
    // The title is copied into an owned string, which the destructor frees.
    title = makeString(aTitle.substr(0, maxTitleLength));
    command = aCommand;
    flags = aFlags;
    // PreProcess and PostProcess let the button see keys that go to another focused control, so
    // its hot key still works then.
    options |= Option::Selectable | Option::FirstClick | Option::PreProcess | Option::PostProcess;
    // Broadcasts carry Default, GrabDefault, ReleaseDefault and CommandSetChanged.
    eventMask |= EventKind::BroadcastEvent;
    if (!commandEnabled(command)) state |= StateFlag::Disabled;
    // Only a button flagged Default starts out with the role; ordinary buttons get it through the
    // focus.
    amDefault = (flags & ButtonFlag::Default) != 0;
}

Button::Button(Stream& s) : View(s) {
    title = s.readStr();
    command = s.readUInt16();
    flags = s.readUInt8();
    amDefault = s.readUInt8() != 0;
    // The stored Disabled bit is ignored; the current command set decides it.
    if (commandEnabled(command))
        state &= static_cast<uint16_t>(~StateFlag::Disabled);
    else
        state |= StateFlag::Disabled;
}

Button::~Button() {
    freeString(title);
    title = nullptr;
}

void Button::store(Stream& s) const {
    View::store(s);
    s.writeStr(title);
    s.writeUInt16(command);
    s.writeUInt8(flags);
    s.writeUInt8(amDefault ? 1 : 0);
}

Palette Button::getPalette() const { return buttonPalette; }

void Button::draw() { drawState(false); }

void Button::drawState(bool down) {
    // The width is capped at what the draw buffer holds, and a button with no area draws nothing.
    const int w = std::min<int>(size.x, maxViewWidth);
    if (w <= 0 || size.y <= 0) return;

    // getColor gives two attributes: the low byte is for the text and the high byte for the
    // hot-key letter. A disabled button uses entry 4 for both. An active selected button uses 3
    // and 7. An active default button uses 2 and 6. Any other button uses 1 and 5.
    uint16_t colors;
    if ((state & StateFlag::Disabled) != 0) {
        colors = getColor(0x0404);
    } else {
        colors = getColor(0x0501);
        if ((state & StateFlag::Active) != 0) {
            if ((state & StateFlag::Selected) != 0)
                colors = getColor(0x0703);
            else if (amDefault)
                colors = getColor(0x0602);
        }
    }
    const uint8_t textAttr = static_cast<uint8_t>(colors & 0xFF);
    const uint8_t shadow = mapColor(8);
    // s is the shadow column. t is the title row: a height of 3 gives row 0, and a height of 4
    // gives row 1.
    const int s = w - 1;
    const int t = size.y / 2 - 1;
    const uint8_t bottomChar = down ? ' ' : shadowBottomChar;
    const std::string_view text = stringView(title);

    DrawBuffer b;
    lockScreenUpdate();
    // All rows except the last are face rows; the last row is the shadow row.
    for (int y = 0; y <= size.y - 2; ++y) {
        fillCells(b, ' ', textAttr, static_cast<size_t>(w));
        // Column 0 is a margin in the shadow colour.
        b[0] = makeCell(cellChar(b[0]), shadow);
        int indent;
        if (down) {
            // Pressed: columns 0 and 1 take the shadow colour and the text moves one cell right.
            // The right column keeps the face colour.
            if (w > 1) b[1] = makeCell(cellChar(b[1]), shadow);
            indent = 2;
        } else {
            b[s] = makeCell(y == 0 ? shadowTopChar : shadowSideChar, shadow);
            indent = 1;
        }
        if (y == t && !text.empty()) {
            int start = 1;
            // Centring example: w = 12, so s = 11, and a title with 2 visible letters gives start
            // = max(1, (11 - 2 - 1) / 2) = 4. The title then begins at x = 5 when the button is
            // up.
            if ((flags & ButtonFlag::LeftJust) == 0) start = std::max(1, (s - hotTextLength(text) - 1) / 2);
            const int x = indent + start;
            if (x < w) putHotText(std::span<Cell>(b.data() + x, static_cast<size_t>(w - x)), text, colors);
        }
        writeLine(0, y, w, 1, b.data());
    }
    // In the bottom row, columns 0 and 1 are blank, and the bottomChar cells fill columns 2 to s.
    fillCells(b, ' ', shadow, static_cast<size_t>(std::min(2, w)));
    if (s > 1) fillCells(std::span<Cell>(b).subspan(2), bottomChar, shadow, static_cast<size_t>(s - 1));
    writeLine(0, size.y - 1, w, 1, b.data());
    unlockScreenUpdate();
}

void Button::handleEvent(Event& e) {
    Rect click = clickRect(*this);
    // A press on the margin or the shadow is cleared, so it neither presses the button nor reaches
    // the base handler.
    if (e.what == EventKind::MouseDown && !click.contains(toLocal(e.mouse.where))) clearEvent(e);
    // Only with GrabFocus does the base handler get the click, and it selects the button.
    if ((flags & ButtonFlag::GrabFocus) != 0) View::handleEvent(e);

    switch (e.what) {
        case EventKind::MouseDown:
            if ((state & StateFlag::Disabled) == 0) {
                // While the button is held it shows pressed whenever the pointer is on
                // it, shadow column included; it is pressed if released there.
                ++click.b.x;
                bool down = false;
                auto follow = [&] {
                    if (down != click.contains(toLocal(e.mouse.where))) {
                        down = !down;
                        drawState(down);
                    }
                };
                // mouseEvent keeps handing over moves until the mouse button goes up.
                do {
                    follow();
                } while (mouseEvent(e, EventKind::MouseMove));
                follow();  // the release position decides
                if (down) {
                    press();
                    // After the press the button is drawn up again.
                    drawState(false);
                }
            }
            clearEvent(e);
            break;
        case EventKind::KeyDown: {
            const uint8_t c = hotKey(stringView(title));
            const uint8_t ch = e.keyDown.charCode();
            // Alt plus the hot letter presses the button in any phase.
            const bool byAlt = c != 0 && altKeyCode(c) != 0 && e.keyDown.keyCode == altKeyCode(c);
            const bool byLetter =
                c != 0 && owner != nullptr && owner->phase == GroupPhase::PostProcess && upCase(ch) == c;
            const bool bySpace = (state & StateFlag::Focused) != 0 && ch == ' ';
            if (byAlt || byLetter || bySpace) {
                press();
                clearEvent(e);
            }
            break;
        }
        case EventKind::BroadcastEvent:
            switch (e.message.command) {
                case Command::Default:
                    // Every button receives Default, and only the current default button presses.
                    if (amDefault) {
                        press();
                        clearEvent(e);
                    }
                    break;
                case Command::GrabDefault:
                case Command::ReleaseDefault:
                    if ((flags & ButtonFlag::Default) != 0) {
                        // GrabDefault sets amDefault to false and ReleaseDefault sets it to true,
                        // so the flagged button gives up the role while another button holds it.
                        amDefault = e.message.command == Command::ReleaseDefault;
                        repaint();
                    }
                    break;
                case Command::CommandSetChanged:
                    setState(StateFlag::Disabled, !commandEnabled(command));
                    repaint();
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

void Button::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    // Selected and Active change which colours drawState picks.
    if ((bits & (StateFlag::Selected | StateFlag::Active)) != 0) repaint();
    if ((bits & StateFlag::Focused) != 0) makeDefault(enable);
}

void Button::makeDefault(bool enable) {
    if ((flags & ButtonFlag::Default) != 0) return;
    // A button flagged Default returns before this line, so it never broadcasts GrabDefault or
    // ReleaseDefault to itself.
    message(owner, EventKind::BroadcastEvent, enable ? Command::GrabDefault : Command::ReleaseDefault, this);
    amDefault = enable;
    repaint();
}

void Button::press() {
    // RecordHistory goes out first, so views that answer it do so before the command is issued.
    message(owner, EventKind::BroadcastEvent, Command::RecordHistory, nullptr);
    if ((flags & ButtonFlag::Broadcast) != 0) {
        message(owner, EventKind::BroadcastEvent, command, this);
    } else {
        Event e = Event::command(command, this);
        putEvent(e);
    }
}

}  // namespace ks
