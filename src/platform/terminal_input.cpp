#include "platform/terminal_input.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/mouse.h"
#include "platform/utf8.h"

namespace platform::terminal {

namespace {

namespace kb = platform::keyboard;
using kb::PcKey;
namespace Shift = kb::ShiftFlag;

constexpr char EscByte = '\x1b';

// The keys terminals name, as PC keys.
constexpr PcKey EscKey{0x01, false};
constexpr PcKey EnterKey{0x1C, false};
constexpr PcKey TabKey{0x0F, false};
constexpr PcKey BackspaceKey{0x0E, false};
constexpr PcKey UpKey{0x48, true};
constexpr PcKey DownKey{0x50, true};
constexpr PcKey LeftKey{0x4B, true};
constexpr PcKey RightKey{0x4D, true};
constexpr PcKey HomeKey{0x47, true};
constexpr PcKey EndKey{0x4F, true};
constexpr PcKey PgUpKey{0x49, true};
constexpr PcKey PgDnKey{0x51, true};
constexpr PcKey InsKey{0x52, true};
constexpr PcKey DelKey{0x53, true};
constexpr PcKey KeypadCentre{0x4C, false};
constexpr PcKey KeypadStar{0x37, false};
constexpr PcKey KeypadMinus{0x4A, false};
constexpr PcKey KeypadPlus{0x4E, false};
constexpr PcKey KeypadPeriod{0x53, false};
constexpr PcKey KeypadSlash{0x35, true};
constexpr PcKey KeypadEnter{0x1C, true};

PcKey functionKey(int n) {  // 1-12
    return n <= 10 ? PcKey{uint8_t(0x3A + n), false} : PcKey{uint8_t(0x57 + n - 11), false};
}

PcKey keypadDigit(int d) {
    static const uint8_t scans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    return PcKey{scans[d], false};
}

InputEvent keyEvent(PcKey key, uint8_t shift) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.shift = shift;
    e.code = kb::biosKeyCode(key, shift);
    return e;
}

// xterm's modifier parameter (1 + the bits shift 1, Alt 2, Ctrl 4, Meta/Super 8) and
// kitty's (the same, with Meta 32, Caps Lock 64 and Num Lock 128) as the shift byte.
// Meta counts as Alt; Super reaches the program as nothing.
uint8_t shiftFromModifiers(long param) {
    if (param < 2) return 0;
    const long m = param - 1;
    uint8_t s = 0;
    if (m & 1) s |= Shift::LeftShift;
    if (m & 2) s |= Shift::Alt;
    if (m & 4) s |= Shift::Ctrl;
    if (m & 32) s |= Shift::Alt;
    if (m & 64) s |= Shift::CapsLock;
    if (m & 128) s |= Shift::NumLock;
    return s;
}

// A byte below 0x80 as the key of a US keyboard that sends it: printable characters
// with their shift, the control bytes as Ctrl with the letter (Ctrl-C and Ctrl-Z
// included: the terminal is in raw mode), and the few bytes keys send themselves.
bool keyForByte(uint8_t c, PcKey& key, uint8_t& shift) {
    shift = 0;
    switch (c) {
        case 0x00:
            key = PcKey{0x03, false};
            shift = Shift::Ctrl;
            return true;  // Ctrl+Space, Ctrl+2
        case 0x08:        // some terminals send ^H for Backspace
        case 0x7F: key = BackspaceKey; return true;
        case 0x0A:
            key = PcKey{0x24, false};
            shift = Shift::Ctrl;
            return true;  // Ctrl+J
        case 0x1B: key = EscKey; return true;
        default: return kb::keyForCharacter(c, key, shift);
    }
}

// A key of kitty's private-use range.
bool keyForFunctionalCode(long code, PcKey& key, uint8_t& shift) {
    if (code >= 57399 && code <= 57408) {  // keypad digits
        key = keypadDigit(int(code - 57399));
        shift |= Shift::NumLock;
        return true;
    }
    switch (code) {
        case 57409:
            key = KeypadPeriod;
            shift |= Shift::NumLock;
            return true;
        case 57410: key = KeypadSlash; return true;
        case 57411: key = KeypadStar; return true;
        case 57412: key = KeypadMinus; return true;
        case 57413: key = KeypadPlus; return true;
        case 57414: key = KeypadEnter; return true;
        case 57417: key = PcKey{0x4B, false}; return true;  // the keypad's cursor keys
        case 57418: key = PcKey{0x4D, false}; return true;
        case 57419: key = PcKey{0x48, false}; return true;
        case 57420: key = PcKey{0x50, false}; return true;
        case 57421: key = PcKey{0x49, false}; return true;
        case 57422: key = PcKey{0x51, false}; return true;
        case 57423: key = PcKey{0x47, false}; return true;
        case 57424: key = PcKey{0x4F, false}; return true;
        case 57425: key = PcKey{0x52, false}; return true;
        case 57426: key = PcKey{0x53, false}; return true;
        case 57427: key = KeypadCentre; return true;
        default: return false;  // modifier and lock keys, media keys, F13 and above
    }
}

// The cursor keys of CSI and SS3 by their final byte.
bool keyForCursorFinal(char f, PcKey& key) {
    switch (f) {
        case 'A': key = UpKey; return true;
        case 'B': key = DownKey; return true;
        case 'C': key = RightKey; return true;
        case 'D': key = LeftKey; return true;
        case 'H': key = HomeKey; return true;
        case 'F': key = EndKey; return true;
        case 'E':
        case 'G': key = KeypadCentre; return true;  // Begin: xterm's E, the Linux console's G
        case 'P': key = functionKey(1); return true;
        case 'Q': key = functionKey(2); return true;
        case 'R': key = functionKey(3); return true;
        case 'S': key = functionKey(4); return true;
        default: return false;
    }
}

// The VT220 numbered keys (CSI n~).
bool keyForNumber(long n, bool rxvt, PcKey& key, uint8_t& shift) {
    switch (n) {
        case 1:
        case 7: key = HomeKey; return true;  // Find (VT220), Home (rxvt)
        case 2: key = InsKey; return true;
        case 3: key = DelKey; return true;
        case 4:
        case 8: key = EndKey; return true;  // Select (VT220), End (rxvt)
        case 5: key = PgUpKey; return true;
        case 6: key = PgDnKey; return true;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: key = functionKey(int(n - 10)); return true;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: key = functionKey(int(n - 11)); return true;
        case 23:
        case 24: key = functionKey(int(n - 12)); return true;
        default: break;
    }
    // F13-F20: the shifted function keys, counted from Shift+F1, or on rxvt from Shift+F3.
    static const long shifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 8; ++i) {
        if (shifted[i] == n) {
            key = functionKey(i + (rxvt ? 3 : 1));
            shift |= Shift::LeftShift;
            return true;
        }
    }
    return false;
}

// A Unicode code point of kitty's key events and modifyOtherKeys as the US key that
// types it. base is the key's code in the US layout when the terminal says so.
bool keyForCodepoint(long code, PcKey& key, uint8_t& shift) {
    switch (code) {
        case 27: key = EscKey; return true;
        case 13: key = EnterKey; return true;
        case 9: key = TabKey; return true;
        case 8:
        case 127: key = BackspaceKey; return true;
        default: break;
    }
    if (code >= 0x20 && code < 0x7F) {
        uint8_t s = 0;
        if (!kb::keyForCharacter(uint8_t(code), key, s)) return false;
        shift |= s;
        return true;
    }
    return keyForFunctionalCode(code, key, shift);
}

// A character as typed text: printable ASCII as its US key, every other character of
// the code page with scan code 0. False for characters outside the code page.
bool typedCharacter(char32_t u, InputEvent& e) {
    uint8_t c;
    if (u < 0x20 || u == 0x7F || !unicodeToCp437(u, c)) return false;
    PcKey key{0, false};
    uint8_t shift = 0;
    if (c >= 0x20 && c < 0x7F && kb::keyForCharacter(c, key, shift))
        e = keyEvent(key, shift);
    else {
        e = InputEvent{};
        e.code = c;
    }
    e.kind = InputEvent::Kind::Key;
    e.text = true;
    return true;
}

// The parameters of a CSI sequence: up to 8, each with up to 4 sub-parameters (":");
// a missing number is -1.
struct Params {
    static constexpr int Max = 8, MaxSub = 4;
    long value[Max][MaxSub];
    int count = 0;

    explicit Params(const std::string& s, size_t begin, size_t end) {
        for (auto& p : value) std::fill(std::begin(p), std::end(p), -1L);
        if (begin == end) return;
        count = 1;
        int sub = 0;
        for (size_t i = begin; i < end; ++i) {
            const char c = s[i];
            if (c == ';') {
                ++count;
                sub = 0;
            } else if (c == ':') {
                ++sub;
            } else if (c >= '0' && c <= '9' && count <= Max && sub < MaxSub) {
                long& v = value[count - 1][sub];
                v = std::min(std::max(v, 0L) * 10 + (c - '0'), 99999999L);
            }
        }
        count = std::min(count, Max);
    }
    long get(int i, int sub = 0, long fallback = -1) const {
        if (i >= count || value[i][sub] < 0) return fallback;
        return value[i][sub];
    }
};

// A key named by its character (kitty, modifyOtherKeys): a character beyond ASCII
// without Ctrl or Alt is text of the user's layout; everything else acts by its US key.
void codepointKey(long code, uint8_t shift, std::vector<InputEvent>& out) {
    PcKey key;
    if (!(shift & (Shift::Ctrl | Shift::Alt)) && code >= 0x80 && code < 57344) {
        InputEvent e;
        if (typedCharacter(char32_t(code), e)) out.push_back(e);
    } else if (keyForCodepoint(code, key, shift)) {
        out.push_back(keyEvent(key, shift));
    }
}

const std::string PasteEnd = "\x1b[201~";

// The length of the longest start of s, at most n bytes, that does not end inside a
// UTF-8 character.
size_t wholeCharacters(const std::string& s, size_t n) {
    n = std::min(n, s.size());
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(s[n - back]);
        if ((b & 0xC0) == 0x80) continue;
        const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return len > back ? n - back : n;
    }
    return n;
}

}  // namespace

void InputParser::feed(const char* data, size_t size, std::vector<InputEvent>& out) {
    buffer_.append(data, size);
    run(false, out);
}

bool InputParser::pending() const { return !inPaste_ && !buffer_.empty(); }

void InputParser::timeout(std::vector<InputEvent>& out) {
    if (pending()) run(true, out);
}

void InputParser::reset() {
    buffer_.clear();
    paste_.clear();
    inPaste_ = false;
    buttons_ = 0;
}

void InputParser::run(bool final, std::vector<InputEvent>& out) {
    size_t pos = 0;
    while (pos < buffer_.size()) {
        if (inPaste_) {
            const size_t end = buffer_.find(PasteEnd, pos);
            if (end != std::string::npos) {
                paste_.append(buffer_, pos, end - pos);
                pos = end + PasteEnd.size();
                inPaste_ = false;
                InputEvent e;
                e.kind = InputEvent::Kind::Paste;
                e.paste = std::move(paste_);
                paste_.clear();
                out.push_back(std::move(e));
                continue;
            }
            // Keep a tail that may be the start of the end mark; take the rest.
            size_t keep = std::min(PasteEnd.size() - 1, buffer_.size() - pos);
            while (keep > 0 && buffer_.compare(buffer_.size() - keep, keep, PasteEnd, 0, keep) != 0) --keep;
            paste_.append(buffer_, pos, buffer_.size() - keep - pos);
            pos = buffer_.size() - keep;
            while (paste_.size() >= MaxPasteBytes) {
                size_t whole = wholeCharacters(paste_, MaxPasteBytes);
                if (whole == 0) whole = MaxPasteBytes;
                InputEvent e;
                e.kind = InputEvent::Kind::Paste;
                e.paste = paste_.substr(0, whole);
                paste_.erase(0, whole);
                out.push_back(std::move(e));
            }
            break;
        }
        size_t p = pos;
        if (parseAt(p, final, out) == Step::NeedMore) break;
        pos = p;
    }
    buffer_.erase(0, pos);
}

InputParser::Step InputParser::parseAt(size_t& pos, bool final, std::vector<InputEvent>& out) {
    const auto b = static_cast<unsigned char>(buffer_[pos]);
    if (b == EscByte) return parseEscape(pos, final, out);
    if (b >= 0x80) return parseUtf8(pos, final, out);
    ++pos;
    PcKey key;
    uint8_t shift;
    if (keyForByte(b, key, shift)) out.push_back(keyEvent(key, shift));
    return Step::Done;
}

InputParser::Step InputParser::parseUtf8(size_t& pos, bool final, std::vector<InputEvent>& out) {
    const auto lead = static_cast<unsigned char>(buffer_[pos]);
    const size_t len = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (len == 0) {  // a stray continuation byte or no lead byte at all
        ++pos;
        return Step::Done;
    }
    for (size_t k = 1; k < len; ++k) {
        if (pos + k >= buffer_.size()) {
            if (!final) return Step::NeedMore;
            pos = buffer_.size();  // cut off for good: dropped
            return Step::Done;
        }
        if ((static_cast<unsigned char>(buffer_[pos + k]) & 0xC0) != 0x80) {
            pos += k;  // broken: drop what came so far
            return Step::Done;
        }
    }
    size_t i = pos;
    const char32_t u = decodeUtf8(buffer_, i);
    pos += len;
    InputEvent e;
    if (typedCharacter(u, e)) out.push_back(e);
    return Step::Done;
}

InputParser::Step InputParser::parseEscape(size_t& pos, bool final, std::vector<InputEvent>& out) {
    const size_t size = buffer_.size();
    if (pos + 1 >= size) {
        if (!final) return Step::NeedMore;
        ++pos;
        out.push_back(keyEvent(EscKey, 0));
        return Step::Done;
    }
    const char next = buffer_[pos + 1];
    if (next == '[') return parseCsi(pos, final, out);
    if (next == 'O') return parseSs3(pos, final, out);

    // Alt: Esc before a key or before a whole sequence (rxvt's Alt+cursor keys).
    std::vector<InputEvent> inner;
    size_t p = pos + 1;
    if (next == EscByte) {
        // Esc Esc [ A: one level only, so a run of Esc bytes cannot nest deeply.
        const bool sequence = p + 1 < size && (buffer_[p + 1] == '[' || buffer_[p + 1] == 'O');
        if (!sequence && p + 1 >= size && !final) return Step::NeedMore;
        if (sequence) {
            if (parseEscape(p, final, inner) == Step::NeedMore) return Step::NeedMore;
        } else {
            ++p;
            inner.push_back(keyEvent(EscKey, 0));
        }
    } else if (static_cast<unsigned char>(next) >= 0x80) {
        // A character of the layout with Alt: it has no US key to act by, so it is text.
        if (parseUtf8(p, final, inner) == Step::NeedMore) return Step::NeedMore;
    } else {
        PcKey key;
        uint8_t shift;
        ++p;
        if (keyForByte(uint8_t(next), key, shift)) inner.push_back(keyEvent(key, shift));
    }
    pos = p;
    for (InputEvent& e : inner) {
        if (e.kind == InputEvent::Kind::Key && !e.text) {
            e.shift |= Shift::Alt;
            e.code = kb::biosKeyCode(e.key, e.shift);
        }
        out.push_back(e);
    }
    return Step::Done;
}

InputParser::Step InputParser::parseSs3(size_t& pos, bool final, std::vector<InputEvent>& out) {
    const size_t size = buffer_.size();
    size_t i = pos + 2;
    if (i >= size) {
        if (!final) return Step::NeedMore;
        pos = i;  // Alt+O
        out.push_back(keyEvent(PcKey{0x18, false}, Shift::LeftShift | Shift::Alt));
        return Step::Done;
    }
    // Older xterms put the modifier here: Esc O 5 A, Esc O 1;5A.
    const size_t paramsBegin = i;
    while (i < size && i - pos < 16 && ((buffer_[i] >= '0' && buffer_[i] <= '9') || buffer_[i] == ';')) ++i;
    if (i >= size) {
        if (!final && i - pos < 16) return Step::NeedMore;
        pos = size;
        return Step::Done;
    }
    const char f = buffer_[i];
    if (f < 0x40 || f > 0x7E) {  // broken: drop what came
        pos = i;
        return Step::Done;
    }
    pos = i + 1;
    const Params params(buffer_, paramsBegin, i);
    uint8_t shift = shiftFromModifiers(params.count >= 2 ? params.get(1) : params.get(0));
    PcKey key;
    if (keyForCursorFinal(f, key)) {
        out.push_back(keyEvent(key, shift));
        return Step::Done;
    }
    switch (f) {
        case 'a':
            key = UpKey;
            shift |= Shift::Ctrl;
            break;  // rxvt's Ctrl+cursor keys
        case 'b':
            key = DownKey;
            shift |= Shift::Ctrl;
            break;
        case 'c':
            key = RightKey;
            shift |= Shift::Ctrl;
            break;
        case 'd':
            key = LeftKey;
            shift |= Shift::Ctrl;
            break;
        case 'M': key = KeypadEnter; break;  // the application keypad
        case 'j': key = KeypadStar; break;
        case 'k': key = KeypadPlus; break;
        case 'm': key = KeypadMinus; break;
        case 'o': key = KeypadSlash; break;
        case 'n':
            key = KeypadPeriod;
            shift |= Shift::NumLock;
            break;
        default:
            if (f >= 'p' && f <= 'y') {
                key = keypadDigit(f - 'p');
                shift |= Shift::NumLock;
                break;
            }
            return Step::Done;  // unknown
    }
    out.push_back(keyEvent(key, shift));
    return Step::Done;
}

namespace {

// The parts of a CSI sequence before its final byte.
struct CsiShape {
    char privateMark = 0;  // "<", "=", ">" or "?" first, else 0
    size_t paramsBegin = 0, paramsEnd = 0;
    bool intermediates = false;
};

// Reads a CSI sequence of buffer from i (after its "Esc [" at pos): the private mark,
// the parameter bytes, then the intermediate bytes (rxvt's "$" ends them: its Shift
// form); i is left at the final byte, or where the sequence got too long or ended.
CsiShape scanCsi(const std::string& buffer, size_t pos, size_t& i, size_t maxLength) {
    const size_t size = buffer.size();
    CsiShape shape;
    if (buffer[i] == '<' || buffer[i] == '=' || buffer[i] == '>' || buffer[i] == '?') shape.privateMark = buffer[i++];
    shape.paramsBegin = i;
    while (i < size && i - pos <= maxLength && buffer[i] >= 0x30 && buffer[i] <= 0x3F) ++i;
    shape.paramsEnd = i;
    while (i < size && i - pos <= maxLength && buffer[i] >= 0x20 && buffer[i] <= 0x2F) {
        if (buffer[i] == '$' && !shape.privateMark && !shape.intermediates) break;  // rxvt's Shift form
        shape.intermediates = true;
        ++i;
    }
    return shape;
}

// The Linux console's F1-F5: Esc [ [ A ... Esc [ [ E, the second "[" at i; pos is
// moved past the sequence. False when more bytes are needed.
bool consoleFunctionKey(const std::string& buffer, size_t& pos, size_t i, bool final, std::vector<InputEvent>& out) {
    if (i + 1 >= buffer.size()) {
        if (!final) return false;
        pos = buffer.size();
        return true;
    }
    const char f = buffer[i + 1];
    pos = i + 2;
    if (f >= 'A' && f <= 'E') out.push_back(keyEvent(functionKey(f - 'A' + 1), 0));
    return true;
}

// The key a CSI sequence with the final byte f stands for, if any.
void csiKey(char f, const Params& params, bool rxvtFunctionKeys, std::vector<InputEvent>& out) {
    const long p0 = params.get(0);
    uint8_t shift = shiftFromModifiers(params.get(1));
    PcKey key;
    switch (f) {
        case '~':
            if (p0 == 27) {  // modifyOtherKeys: CSI 27 ; modifiers ; code ~
                codepointKey(params.get(2), shift, out);
                return;
            }
            if (keyForNumber(p0, rxvtFunctionKeys, key, shift)) out.push_back(keyEvent(key, shift));
            return;
        case '^':  // rxvt: Ctrl, Shift, Ctrl+Shift with the numbered keys
        case '$':
        case '@':
            shift = f == '^' ? Shift::Ctrl : f == '$' ? Shift::LeftShift : uint8_t(Shift::Ctrl | Shift::LeftShift);
            if (keyForNumber(p0, rxvtFunctionKeys, key, shift)) out.push_back(keyEvent(key, shift));
            return;
        case 'Z': out.push_back(keyEvent(TabKey, uint8_t(shift | Shift::LeftShift))); return;
        case 'a': out.push_back(keyEvent(UpKey, Shift::LeftShift)); return;  // rxvt's Shift+cursor keys
        case 'b': out.push_back(keyEvent(DownKey, Shift::LeftShift)); return;
        case 'c': out.push_back(keyEvent(RightKey, Shift::LeftShift)); return;
        case 'd': out.push_back(keyEvent(LeftKey, Shift::LeftShift)); return;
        case 'u': {
            // kitty: CSI code[:shifted[:base]] ; modifiers[:event] ; text u. A release (event 3)
            // gives nothing; with Ctrl or Alt the key of the US layout counts (base).
            shift = shiftFromModifiers(params.get(1, 0, 1));
            long code = p0;
            const long shifted = params.get(0, 1), base = params.get(0, 2);
            if ((shift & (Shift::Ctrl | Shift::Alt)) && base > 0)
                code = base;
            else if ((shift & Shift::AnyShift) && shifted > 0)
                code = shifted;
            codepointKey(code, shift, out);
            return;
        }
        case 'R':
            if (p0 > 1) return;  // a cursor position report
            [[fallthrough]];
        default:
            if (keyForCursorFinal(f, key)) out.push_back(keyEvent(key, shift));
            return;  // focus reports (I, O) and everything else: nothing
    }
}

}  // namespace

InputParser::Step InputParser::parseCsi(size_t& pos, bool final, std::vector<InputEvent>& out) {
    constexpr size_t MaxLength = 64;
    const size_t size = buffer_.size();
    size_t i = pos + 2;
    if (i >= size) {
        if (!final) return Step::NeedMore;
        pos = i;  // Alt+[
        out.push_back(keyEvent(PcKey{0x1A, false}, Shift::Alt));
        return Step::Done;
    }
    if (buffer_[i] == '[') return consoleFunctionKey(buffer_, pos, i, final, out) ? Step::Done : Step::NeedMore;
    // The X10 mouse: Esc [ M and three bytes, each 32 more than its value.
    if (buffer_[i] == 'M') {
        if (i + 3 >= size) {
            if (!final) return Step::NeedMore;
            pos = size;
            return Step::Done;
        }
        const int cb = static_cast<unsigned char>(buffer_[i + 1]) - 32;
        const int cx = static_cast<unsigned char>(buffer_[i + 2]) - 32;
        const int cy = static_cast<unsigned char>(buffer_[i + 3]) - 32;
        pos = i + 4;
        if (cb >= 0) mouseReport(cb, (cb & 0x63) == 3, cx - 1, cy - 1, out);
        return Step::Done;
    }

    const CsiShape shape = scanCsi(buffer_, pos, i, MaxLength);
    const char privateMark = shape.privateMark;
    const bool intermediates = shape.intermediates;
    if (i >= size || i - pos > MaxLength) {
        if (!final && i - pos <= MaxLength) return Step::NeedMore;
        pos = i;  // too long or cut off for good: dropped
        return Step::Done;
    }
    const char f = buffer_[i];
    if (f != '$' && (f < 0x40 || f > 0x7E)) {  // broken by a control byte: drop what came
        pos = i;
        return Step::Done;
    }
    pos = i + 1;
    const Params params(buffer_, shape.paramsBegin, shape.paramsEnd);

    if (privateMark == '<') {
        if ((f == 'M' || f == 'm') && !intermediates && params.count >= 3) {
            const long b = params.get(0), x = params.get(1), y = params.get(2);
            if (b >= 0 && x >= 1 && y >= 1) mouseReport(int(std::min(b, 255L)), f == 'm', int(x - 1), int(y - 1), out);
        }
        return Step::Done;
    }
    if (privateMark || intermediates) return Step::Done;  // replies and the like: not input

    if (params.get(1, 1) == 3) return Step::Done;  // kitty: a key's release
    if (f == '~' && params.get(0) == 200) {        // a paste begins
        inPaste_ = true;
        paste_.clear();
        return Step::Done;
    }
    csiKey(f, params, options_.rxvtFunctionKeys, out);
    return Step::Done;
}

void InputParser::mouseReport(int b, bool release, int column, int row, std::vector<InputEvent>& out) {
    InputEvent e;
    e.kind = InputEvent::Kind::Mouse;
    e.column = std::max(column, 0);
    e.row = std::max(row, 0);
    if (b & 4) e.shift |= Shift::LeftShift;
    if (b & 8) e.shift |= Shift::Alt;
    if (b & 16) e.shift |= Shift::Ctrl;
    if (b & 128) return;  // buttons 8-11
    const int number = b & 3;
    namespace Buttons = platform::mouse::MouseButtons;
    static const uint16_t bits[3] = {Buttons::Left, Buttons::Middle, Buttons::Right};
    if (b & 64) {  // the wheel: up and down; sideways gives nothing
        if (release || number > 1) return;
        e.action = number == 0 ? InputEvent::MouseAction::WheelUp : InputEvent::MouseAction::WheelDown;
    } else if (b & 32) {
        // Motion reports the button held (3: none), which also mends a lost release.
        e.action = InputEvent::MouseAction::Move;
        if (number == 3)
            buttons_ = 0;
        else
            buttons_ |= bits[number];
    } else if (release) {
        e.action = InputEvent::MouseAction::Release;
        e.button = number == 3 ? buttons_ : bits[number];  // X10 does not say which one
        buttons_ &= uint16_t(~e.button);
    } else {
        if (number == 3) return;
        e.action = InputEvent::MouseAction::Press;
        e.button = bits[number];
        buttons_ |= e.button;
    }
    e.buttons = buttons_;
    out.push_back(e);
}

}  // namespace platform::terminal
