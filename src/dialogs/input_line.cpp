#include "dialogs/input_line.h"

#include <algorithm>
#include <cstring>

#include "dialogs/globals.h"
#include "driver/key_map.h"
#include "driver/screen.h"
#include "foundation/memory.h"
#include "foundation/stream.h"
#include "platform/code_page.h"
#include "platform/utf8.h"
#include "views/globals.h"

namespace ks {

namespace {

// 1 text when not focused, 2 text when focused, 3 selected text, 4 arrow markers.
constexpr uint8_t inputLinePalette[] = {4, 0x13, 0x13, 0x14, 0x15};

constexpr uint8_t rightArrow = 16;
constexpr uint8_t leftArrow = 17;
constexpr uint8_t ctrlY = 25;

int16_t clampMaxLen(int v) { return static_cast<int16_t>(std::clamp(v, 0, 255)); }

// What the host's text (UTF-8) gives a one-line field: its first line, without control
// characters, in the code page, with '?' for a character the code page lacks and for a
// malformed byte (as the editors' paste has it). No more than `limit` characters: a line
// never holds more.
std::string pastedLine(std::string_view utf8, size_t limit) {
    utf8 = utf8.substr(0, std::min(utf8.find_first_of("\r\n"), utf8.size()));
    std::string out;
    for (size_t i = 0; i < utf8.size() && out.size() < limit;) {
        char32_t u = 0;
        if (!platform::decodeUtf8Strict(utf8, i, u)) {
            out += '?';
            ++i;
            continue;
        }
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) continue;
        uint8_t c = 0;
        out += platform::unicodeToCp437(u, c) && c != 0 ? static_cast<char>(c) : '?';
    }
    return out;
}

uint8_t* allocText(int maxLen) {
    auto* p = static_cast<uint8_t*>(getMem(static_cast<size_t>(maxLen) + 1));
    p[0] = 0;
    return p;
}

}  // namespace

InputLine::InputLine(const Rect& bounds, int16_t aMaxLen) : View(bounds) {
    state |= StateFlag::CursorVisible;
    options |= Option::Selectable | Option::FirstClick | Option::NewStreamLayout;
    maxLen = clampMaxLen(aMaxLen);
    data = allocText(maxLen);
}

InputLine::InputLine(Stream& s) : View(s) {
    maxLen = clampMaxLen(s.readInt16());
    curPos = s.readInt16();
    firstPos = s.readInt16();
    selStart = s.readInt16();
    selEnd = s.readInt16();
    data = allocText(maxLen);
    uint8_t chars[256];
    const uint8_t n = s.readUInt8();
    s.read(chars, n);
    const int kept = std::min<int>(n, maxLen);
    data[0] = static_cast<uint8_t>(kept);
    std::memcpy(data + 1, chars, static_cast<size_t>(kept));
    // A text cut on loading must not leave positions beyond its end.
    auto inside = [&](int16_t v) { return static_cast<int16_t>(std::clamp<int>(v, 0, kept)); };
    curPos = inside(curPos);
    firstPos = inside(firstPos);
    selStart = inside(selStart);
    selEnd = std::max(inside(selEnd), selStart);
    if ((options & Option::StreamLayoutMask) != 0) {
        // The older layout's validator is read and dropped. Whatever it holds must not
        // register sibling references with the group being loaded: they would point
        // into freed memory when the group fills them in.
        Group* const group = loadingGroup;
        PendingPeers* const peers = pendingPeers;
        loadingGroup = nullptr;
        pendingPeers = nullptr;
        destroy(s.get());
        loadingGroup = group;
        pendingPeers = peers;
    }
    options |= Option::NewStreamLayout;
}

InputLine::~InputLine() { freeMem(data); }

void InputLine::store(Stream& s) const {
    View::store(s);
    s.writeInt16(maxLen);
    s.writeInt16(curPos);
    s.writeInt16(firstPos);
    s.writeInt16(selStart);
    s.writeInt16(selEnd);
    s.writeUInt8(data[0]);
    s.write(data + 1, data[0]);
    s.put(nullptr);
}

Palette InputLine::getPalette() const { return inputLinePalette; }

uint16_t InputLine::dataSize() { return static_cast<uint16_t>(maxLen + 1); }

void InputLine::getData(void* rec) {
    auto* r = static_cast<uint8_t*>(rec);
    std::memset(r, 0, dataSize());
    std::memcpy(r, data, static_cast<size_t>(data[0]) + 1);
}

void InputLine::setData(const void* rec) {
    const auto* r = static_cast<const uint8_t*>(rec);
    // A record whose length byte claims more than the line holds is cut to maxLen.
    const int n = std::min<int>(r[0], maxLen);
    data[0] = static_cast<uint8_t>(n);
    std::memcpy(data + 1, r + 1, static_cast<size_t>(n));
    selectAll(true);
}

std::string InputLine::text() const { return std::string(reinterpret_cast<const char*>(data + 1), data[0]); }

void InputLine::setText(std::string_view s) {
    const size_t n = std::min<size_t>(s.size(), static_cast<size_t>(maxLen));
    data[0] = static_cast<uint8_t>(n);
    std::memcpy(data + 1, s.data(), n);
    curPos = firstPos = selStart = selEnd = 0;
}

void InputLine::selectAll(bool enable) {
    curPos = 0;
    firstPos = 0;
    selStart = 0;
    selEnd = enable ? static_cast<int16_t>(data[0]) : int16_t{0};
    repaint();
}

bool InputLine::canScroll(int delta) const {
    if (delta < 0) return firstPos > 0;
    if (delta > 0) return data[0] - firstPos + 2 > size.x;
    return false;
}

void InputLine::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    if (bits == StateFlag::Selected || (bits == StateFlag::Active && (state & StateFlag::Selected) != 0))
        selectAll(enable);
    else if (bits == StateFlag::Focused)
        repaint();
}

void InputLine::draw() {
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    const bool focusedLine = (state & StateFlag::Focused) != 0;
    const uint8_t color = static_cast<uint8_t>(getColor(focusedLine ? 2 : 1));
    DrawBuffer b;
    fillCells(b, ' ', color, static_cast<size_t>(width));
    const int len = data[0];
    if (width > 1 && firstPos < len) {
        const int n = std::min(width - 2, len - firstPos);
        if (n > 0) copyToCells(std::span(b).subspan(1), data + 1 + firstPos, color, static_cast<size_t>(n));
    }
    const uint8_t arrowColor = static_cast<uint8_t>(getColor(4));
    if (canScroll(1) && width > 0) b[static_cast<size_t>(width - 1)] = makeCell(rightArrow, arrowColor);
    if (focusedLine) {
        if (canScroll(-1) && width > 0) b[0] = makeCell(leftArrow, arrowColor);
        const int l = std::max(selStart - firstPos, 0);
        const int r = std::min(selEnd - firstPos, width - 2);
        if (l < r)
            fillCells(std::span(b).subspan(static_cast<size_t>(l) + 1), 0, static_cast<uint8_t>(getColor(3)),
                      static_cast<size_t>(r - l));
    }
    writeLine(0, 0, width, size.y, b.data());
    setCursor(curPos - firstPos + 1, 0);
}

int InputLine::mouseDelta(const Event& e) const {
    const Point p = toLocal(e.mouse.where);
    if (p.x <= 0) return -1;
    if (p.x >= size.x - 1) return 1;
    return 0;
}

int InputLine::mousePos(const Event& e) const {
    const int x = std::max<int>(toLocal(e.mouse.where).x, 1);
    return std::clamp(x + firstPos - 1, 0, static_cast<int>(data[0]));
}

void InputLine::eraseAt(int pos, int n) {
    const int len = data[0];
    if (pos < 0 || n <= 0 || pos >= len) return;
    n = std::min(n, len - pos);
    std::memmove(data + 1 + pos, data + 1 + pos + n, static_cast<size_t>(len - pos - n));
    data[0] = static_cast<uint8_t>(len - n);
}

void InputLine::deleteSelect() {
    if (selStart < selEnd) {
        eraseAt(selStart, selEnd - selStart);
        curPos = selStart;
    }
}

// A press on an arrow marker scrolls while the button is held; a double click selects
// everything; otherwise dragging selects from where the press was.
void InputLine::trackMouse(Event& e) {
    const int delta = mouseDelta(e);
    if (canScroll(delta)) {
        do {
            if (canScroll(delta)) {
                firstPos = static_cast<int16_t>(firstPos + delta);
                repaint();
            }
        } while (mouseEvent(e, EventKind::MouseAuto));
    } else if (e.mouse.doubleClick != 0) {
        selectAll(true);
    } else {
        const int anchor = mousePos(e);
        do {
            if (e.what == EventKind::MouseAuto) {
                const int d = mouseDelta(e);
                if (canScroll(d)) firstPos = static_cast<int16_t>(firstPos + d);
            }
            curPos = static_cast<int16_t>(mousePos(e));
            selStart = static_cast<int16_t>(std::min<int>(anchor, curPos));
            selEnd = static_cast<int16_t>(std::max<int>(anchor, curPos));
            repaint();
        } while (mouseEvent(e, EventKind::MouseMove | EventKind::MouseAuto));
    }
    clearEvent(e);
}

// A typed character replaces the selection (insert mode) or the character under the
// cursor (overwrite mode), as long as the line has room.
void InputLine::typeChar(uint8_t c) {
    if ((state & StateFlag::CursorInsert) != 0)
        eraseAt(curPos, 1);
    else
        deleteSelect();
    if (data[0] < maxLen) {
        if (firstPos > curPos) firstPos = curPos;
        const int n = data[0];
        std::memmove(data + 2 + curPos, data + 1 + curPos, static_cast<size_t>(n - curPos));
        data[1 + curPos] = c;
        data[0] = static_cast<uint8_t>(n + 1);
        ++curPos;
    }
}

// Shift+Ins: the host clipboard's first line goes in at the cursor as if typed, so that
// it replaces a selection, follows the insert or overwrite mode and stops where the line
// is full. False, with nothing changed, when the clipboard holds no text.
bool InputLine::paste() {
    std::string host;
    if (inputLineClipboardRead == nullptr || !inputLineClipboardRead(host) || host.empty()) return false;
    for (char c : pastedLine(host, static_cast<size_t>(maxLen))) {
        typeChar(static_cast<uint8_t>(c));
        selStart = selEnd = curPos;
    }
    return true;
}

// Carries out an editing key; false for a key the line does not use.
bool InputLine::editKey(const KeyEventData& key) {
    const int len = data[0];
    switch (key.keyCode) {
        case Key::Left:
            if (curPos > 0) --curPos;
            return true;
        case Key::Right:
            if (curPos < len) ++curPos;
            return true;
        case Key::Home: curPos = 0; return true;
        case Key::End: curPos = static_cast<int16_t>(len); return true;
        case Key::Backspace:
            if (curPos > 0) {
                eraseAt(curPos - 1, 1);
                --curPos;
                if (firstPos > 0) --firstPos;
            }
            return true;
        case Key::Del:
            if (selStart == selEnd && curPos < len) {
                selStart = curPos;
                selEnd = static_cast<int16_t>(curPos + 1);
            }
            deleteSelect();
            return true;
        case Key::Ins: setState(StateFlag::CursorInsert, (state & StateFlag::CursorInsert) == 0); return true;
        case Key::ShiftIns: return paste();
        default: break;
    }
    const uint8_t c = key.charCode();
    if (c >= ' ' || key.typedCharacter()) {
        typeChar(c);
        return true;
    }
    if (c == ctrlY) {
        data[0] = 0;
        curPos = 0;
        return true;
    }
    return false;
}

void InputLine::handleKey(Event& e) {
    e.keyDown.keyCode = ctrlToCursorKey(e.keyDown.keyCode);
    bool extend = false;
    int anchor = 0;
    switch (e.keyDown.scanCode()) {
        case 0x47:
        case 0x4B:
        case 0x4D:
        case 0x4F:
        case 0x73:
        case 0x74:
            if ((shiftState() & 0x03) != 0) {
                e.keyDown.keyCode = static_cast<uint16_t>(e.keyDown.keyCode & 0xFF00);
                anchor = curPos == selEnd ? selStart : selEnd;
                extend = true;
            }
            break;
        default: break;
    }

    if (!editKey(e.keyDown)) return;

    if (extend) {
        selStart = static_cast<int16_t>(std::min<int>(anchor, curPos));
        selEnd = static_cast<int16_t>(std::max<int>(anchor, curPos));
    } else {
        selStart = selEnd = curPos;
    }
    if (firstPos > curPos) firstPos = curPos;
    if (firstPos < curPos - size.x + 2) firstPos = static_cast<int16_t>(curPos - size.x + 2);
    repaint();
    clearEvent(e);
}

void InputLine::handleEvent(Event& e) {
    View::handleEvent(e);
    if ((state & StateFlag::Selected) == 0) return;
    if (e.what == EventKind::MouseDown)
        trackMouse(e);
    else if (e.what == EventKind::KeyDown)
        handleKey(e);
}

}  // namespace ks
