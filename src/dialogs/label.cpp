/*
 * Makes a caption that hands the focus to its linked peer. The constructor asks for keystrokes in
 * the pre- and post-process passes and for broadcasts. handleEvent turns a click or the hot key
 * into focusLink, and turns the focus broadcasts into the light flag, which draw uses to choose
 * the highlighted colours. Stream loading and storing keep the link as a peer reference after the
 * static text's own fields.
 */
#include "dialogs/label.h"

#include <algorithm>

#include "dialogs/hot_key.h"
#include "driver/key_map.h"
#include "driver/screen.h"
#include "foundation/stream.h"
#include "views/group.h"

namespace ks {

namespace {
// 1 normal text, 2 highlighted text, 3 normal hot key, 4 highlighted hot key.
constexpr uint8_t labelPalette[] = {4, 0x07, 0x08, 0x09, 0x09};

// Only ASCII letters change; every other byte passes through as it is.
uint8_t upCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }
}  // namespace

Label::Label(const Rect& bounds, std::string_view aText, View* aLink) : StaticText(bounds, aText) {
    link = aLink;
    // Pre- and post-process let the label see keys aimed at the focused view; the plain-letter
    // match below is taken only in the post-process pass.
    options |= Option::PreProcess | Option::PostProcess;
    // Broadcasts carry the ReceivedFocus and ReleasedFocus messages that keep light in step with
    // the link.
    eventMask |= EventKind::BroadcastEvent;
}

Label::Label(Stream& s) : StaticText(s) { getPeerViewPtr(s, link); }

void Label::store(Stream& s) const {
    StaticText::store(s);
    putPeerViewPtr(s, link);
}

Palette Label::getPalette() const { return labelPalette; }

void Label::draw() {
    const int w = std::min<int>(size.x, maxViewWidth);
    if (w <= 0 || size.y <= 0) return;
    // 0x0402 packs palette entries 2 and 4 (highlighted text and hot key) into the low and high
    // bytes; 0x0301 packs entries 1 and 3.
    const uint16_t colors = light ? getColor(0x0402) : getColor(0x0301);
    DrawBuffer b;
    fillCells(b, ' ', static_cast<uint8_t>(colors & 0xFF), static_cast<size_t>(w));
    lockScreenUpdate();
    // Rows below the caption's row stay blank.
    if (size.y > 1) writeLine(0, 1, w, size.y - 1, b.data());
    // The caption starts one cell in, so column 0 stays blank; it needs at least two columns.
    if (text != nullptr && w > 1)
        putHotText(std::span<Cell>(b.data() + 1, static_cast<size_t>(w - 1)), stringView(text), colors);
    writeLine(0, 0, w, 1, b.data());
    unlockScreenUpdate();
}

void Label::focusLink(Event& e) {
    if (link != nullptr && (link->options & Option::Selectable) != 0) link->focus();
    clearEvent(e);
}

void Label::handleEvent(Event& e) {
    StaticText::handleEvent(e);
    if (e.what == EventKind::MouseDown) {
        focusLink(e);
    } else if (e.what == EventKind::KeyDown) {
        const uint8_t c = hotKey(stringView(text));
        if (c == 0) return;
        // A zero Alt code is guarded below, so a key code of 0 can never match it.
        const uint16_t altCode = altKeyCode(c);
        // Alt with the letter works in any pass; the bare letter works only after the focused view
        // has had the key.
        if ((altCode != 0 && e.keyDown.keyCode == altCode) ||
            (owner != nullptr && owner->phase == GroupPhase::PostProcess && upCase(e.keyDown.charCode()) == c))
            focusLink(e);
    } else if (e.what == EventKind::BroadcastEvent &&
               (e.message.command == Command::ReceivedFocus || e.message.command == Command::ReleasedFocus) &&
               link != nullptr) {
        // The flag is recomputed from the link's Focused state on every focus broadcast, whichever
        // view sent it.
        light = (link->state & StateFlag::Focused) != 0;
        repaint();
    }
}

}  // namespace ks
