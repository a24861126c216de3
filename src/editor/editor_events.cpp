// The editor's key map and event dispatch.
#include <algorithm>

#include "driver/key_map.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/shell_commands.h"
#include "views/scroll_bar.h"

namespace ks {

namespace {

constexpr uint16_t prefix(uint8_t keyState) { return static_cast<uint16_t>(0xFF00 | keyState); }

}  // namespace

// An entry of scan code 0 matches by the character alone, whichever key gave it.
// clang-format off
const uint16_t firstKeys[1 + 37 * 2] = {
    37,
    Key::ctrlChar('A'), Command::WordLeft,
    Key::ctrlChar('C'), Command::PageDown,
    Key::ctrlChar('D'), Command::CharRight,
    Key::ctrlChar('E'), Command::LineUp,
    Key::ctrlChar('F'), Command::WordRight,
    Key::ctrlChar('G'), Command::DelChar,
    Key::ctrlChar('H'), Command::BackSpace,       // also Backspace
    Key::ctrlChar('K'), prefix(2),
    Key::ctrlChar('L'), Command::SearchAgain,
    Key::ctrlChar('M'), Command::NewLine,         // also Enter
    Key::ctrlChar('O'), Command::IndentMode,
    Key::ctrlChar('Q'), prefix(1),
    Key::ctrlChar('R'), Command::PageUp,
    Key::ctrlChar('S'), Command::CharLeft,
    Key::ctrlChar('T'), Command::DelWord,
    Key::ctrlChar('U'), ShellCommand::Undo,
    Key::ctrlChar('V'), Command::InsMode,
    Key::ctrlChar('X'), Command::LineDown,
    Key::ctrlChar('Y'), Command::DelLine,
    Key::Left, Command::CharLeft,
    Key::Right, Command::CharRight,
    Key::CtrlLeft, Command::WordLeft,
    Key::CtrlRight, Command::WordRight,
    Key::Home, Command::LineStart,
    Key::End, Command::LineEnd,
    Key::Up, Command::LineUp,
    Key::Down, Command::LineDown,
    Key::PgUp, Command::PageUp,
    Key::PgDn, Command::PageDown,
    Key::CtrlPgUp, Command::TextStart,
    Key::CtrlPgDn, Command::TextEnd,
    Key::Ins, Command::InsMode,
    Key::Del, Command::DelChar,
    Key::ShiftIns, ShellCommand::Paste,
    Key::ShiftDel, ShellCommand::Cut,
    Key::CtrlIns, ShellCommand::Copy,
    Key::CtrlDel, ShellCommand::Clear,
};
// clang-format on

// clang-format off
const uint16_t quickKeys[1 + 8 * 2] = {
    8,
    'A', Command::Replace,  'C', Command::TextEnd,   'D', Command::LineEnd,   'F', Command::Find,
    'H', Command::DelStart, 'R', Command::TextStart, 'S', Command::LineStart, 'Y', Command::DelEnd,
};
// clang-format on

// clang-format off
const uint16_t blockKeys[1 + 5 * 2] = {
    5,
    'B', Command::StartSelect, 'C', ShellCommand::Paste, 'H', Command::HideSelect,
    'K', ShellCommand::Copy,   'Y', ShellCommand::Cut,
};
// clang-format on

uint16_t scanKeyMap(const uint16_t* keyMap, uint16_t keyCode) {
    const int count = keyMap[0];
    for (int i = 0; i < count; ++i) {
        const uint16_t code = keyMap[1 + 2 * i];
        if ((code & 0xFF) == (keyCode & 0xFF) && ((code >> 8) == 0 || (code >> 8) == (keyCode >> 8)))
            return keyMap[2 + 2 * i];
    }
    return 0;
}

void Editor::convertEvent(Event& e) {
    if (e.what != EventKind::KeyDown) return;
    // Shift with the keypad's cursor block selects instead of typing digits.
    const uint8_t scan = e.keyDown.scanCode();
    if ((shiftState() & 0x03) != 0 && scan >= 0x47 && scan <= 0x51) e.keyDown.keyCode &= 0xFF00;

    uint16_t key = e.keyDown.keyCode;
    // A typed character below 0x20 (a section sign is 0x15) is text, not a Ctrl key.
    if (e.keyDown.typedCharacter() && e.keyDown.charCode() < 0x20) {
        keyState = 0;
        return;
    }
    if (keyState != 0) {
        const uint8_t c = static_cast<uint8_t>(key & 0xFF);
        if (c >= 0x01 && c <= 0x1A) key = static_cast<uint16_t>(key + 0x40);
        if (c >= 'a' && c <= 'z') key = static_cast<uint16_t>(key - 0x20);
    }
    static const uint16_t* const tables[] = {firstKeys, quickKeys, blockKeys};
    const uint16_t result = scanKeyMap(tables[std::min<uint16_t>(keyState, 2)], key);
    keyState = 0;
    if (result == 0) return;  // an unlisted key stays a key
    if ((result & 0xFF00) == 0xFF00) {
        keyState = result & 0xFF;
        clearEvent(e);
    } else {
        e.what = EventKind::CommandEvent;
        e.message.command = result;
        e.message.infoPtr = nullptr;
    }
}

void Editor::handleEvent(Event& e) {
    View::handleEvent(e);
    convertEvent(e);
    const bool center = !cursorVisible();
    uint8_t selectMode = 0;
    if (selecting || (shiftState() & 0x03) != 0) selectMode = SelectMode::Extend;

    bool handled = false;
    switch (e.what) {
        case EventKind::MouseDown:
            handleMouseDown(e, selectMode);
            handled = true;
            break;
        case EventKind::MouseWheel: handled = handleWheel(e); break;
        case EventKind::KeyDown: handled = handleKey(e, center); break;
        case EventKind::CommandEvent: handled = handleCommand(e.message.command, center, selectMode); break;
        case EventKind::BroadcastEvent: handled = handleBroadcast(e); break;
        default: break;
    }
    if (handled) clearEvent(e);
}

// A press places the cursor (a double click selects whole lines); dragging extends the
// selection, and a mouse held beyond an edge scrolls towards it.
void Editor::handleMouseDown(Event& e, uint8_t selectMode) {
    if (e.mouse.doubleClick != 0) selectMode |= SelectMode::WholeLines;
    do {
        lock();
        if (e.what == EventKind::MouseAuto) {
            // Held beyond an edge: scroll one step towards the mouse.
            const Point m = toLocal(e.mouse.where);
            TextPoint d = delta;
            if (m.x < 0) --d.x;
            if (m.x >= size.x) ++d.x;
            if (m.y < 0) --d.y;
            if (m.y >= size.y) ++d.y;
            scrollTo(d.x, d.y);
        }
        setCurPtr(getMousePtr(e.mouse.where), selectMode);
        selectMode |= SelectMode::Extend;
        unlock();
    } while (mouseEvent(e, EventKind::MouseMove | EventKind::MouseAuto));
}

// The view moves, the cursor stays in the text (as with the scroll bars): three lines
// or columns a notch, never more than a page. A direction the text does not extend in
// leaves the event alone.
bool Editor::handleWheel(const Event& e) {
    const Point w = e.mouse.wheel;
    const bool canScroll = (w.y != 0 && limit.y > size.y) || (w.x != 0 && limit.x > size.x);
    if (!canScroll) return false;
    const int stepY = std::min(ScrollBar::wheelLines, std::max(size.y - 1, 1));
    const int stepX = std::min(ScrollBar::wheelLines, std::max(size.x / 2, 1));
    scrollTo(delta.x + w.x * stepX, delta.y + w.y * stepY);
    return true;
}

// A typed character goes into the text (over the one at the cursor in overwrite
// mode); other control keys are left to others.
bool Editor::handleKey(const Event& e, bool center) {
    const uint8_t ch = e.keyDown.charCode();
    if (ch != 9 && ch < 32 && !e.keyDown.typedCharacter()) return false;
    lock();
    if (overwrite && !hasSelection() && curPtr != lineEnd(curPtr)) selEnd = nextChar(curPtr);
    insertText(&ch, 1, false);
    trackCursor(center);
    unlock();
    return true;
}

bool Editor::handleCommand(uint16_t command, bool center, uint8_t selectMode) {
    switch (command) {
        case Command::Find: find(); return true;
        case Command::Replace: replace(); return true;
        case Command::SearchAgain: doSearchReplace(); return true;
        default: break;
    }
    lock();
    const bool known = editCommand(command, selectMode);
    if (known) trackCursor(center);
    unlock();
    return known;
}

// The commands that edit the text or move the cursor; false for any other.
bool Editor::editCommand(uint16_t command, uint8_t selectMode) {
    switch (command) {
        case ShellCommand::Cut: clipCut(); break;
        case ShellCommand::Copy: clipCopy(); break;
        case ShellCommand::Paste: clipPaste(); break;
        case ShellCommand::Undo: undo(); break;
        case ShellCommand::Clear: deleteSelect(); break;
        case Command::CharLeft: setCurPtr(prevChar(curPtr), selectMode); break;
        case Command::CharRight: setCurPtr(nextChar(curPtr), selectMode); break;
        case Command::WordLeft: setCurPtr(prevWord(curPtr), selectMode); break;
        case Command::WordRight: setCurPtr(nextWord(curPtr), selectMode); break;
        case Command::LineStart: setCurPtr(lineStart(curPtr), selectMode); break;
        case Command::LineEnd: setCurPtr(lineEnd(curPtr), selectMode); break;
        case Command::LineUp: setCurPtr(lineMove(curPtr, -1), selectMode); break;
        case Command::LineDown: setCurPtr(lineMove(curPtr, 1), selectMode); break;
        case Command::PageUp: setCurPtr(lineMove(curPtr, -(size.y - 1)), selectMode); break;
        case Command::PageDown: setCurPtr(lineMove(curPtr, size.y - 1), selectMode); break;
        case Command::TextStart: setCurPtr(0, selectMode); break;
        case Command::TextEnd: setCurPtr(bufLen, selectMode); break;
        case Command::NewLine: newLine(); break;
        case Command::BackSpace: deleteRange(prevChar(curPtr), curPtr, true); break;
        case Command::DelChar: deleteRange(curPtr, nextChar(curPtr), true); break;
        case Command::DelWord: deleteRange(curPtr, nextWord(curPtr), false); break;
        case Command::DelStart: deleteRange(lineStart(curPtr), curPtr, false); break;
        case Command::DelEnd: deleteRange(curPtr, lineEnd(curPtr), false); break;
        case Command::DelLine: deleteRange(lineStart(curPtr), nextLine(curPtr), false); break;
        case Command::InsMode: toggleInsMode(); break;
        case Command::StartSelect: startSelect(); break;
        case Command::HideSelect: hideSelect(); break;
        case Command::IndentMode: autoIndent = !autoIndent; break;
        default: return false;
    }
    return true;
}

// A scroll bar of this editor moved: the view follows it.
bool Editor::handleBroadcast(const Event& e) {
    if (e.message.command != Command::ScrollBarChanged) return false;
    void* bar = e.message.infoPtr;
    if (bar == nullptr || (bar != hScrollBar && bar != vScrollBar)) return false;
    if (bar == hScrollBar && hScrollBar->value != delta.x) {
        delta.x = hScrollBar->value;
        update(UpdateFlag::All);
    }
    if (bar == vScrollBar && vScrollBar->value != delta.y) {
        delta.y = vScrollBar->value;
        update(UpdateFlag::All);
    }
    return true;
}

}  // namespace ks
