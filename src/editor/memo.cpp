/*
 * Moves a memo's text between streams and dialog data records. Text coming in is copied into the
 * last bytes of the buffer before setBufLen is called. Text going out is written as two runs, the
 * part before the gap and the part after it, so the gap itself is never copied.
 */
#include "editor/memo.h"

#include <cstring>

#include "foundation/stream.h"

namespace ks {

namespace {

// Normal and selected text map to the dialog's list colours.
constexpr uint8_t memoPalette[] = {2, 26, 27};

}  // namespace

Memo::Memo(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator,
           uint16_t aBufSize)
    : Editor(bounds, aHScrollBar, aVScrollBar, aIndicator, aBufSize) {}

// The stored length is read first; text that fits is read into the buffer's last length bytes, and
// a failed read leaves the text empty.
Memo::Memo(Stream& s) : Editor(s) {
    const uint16_t length = s.readUInt16();
    if (buffer != nullptr && length <= bufSize) {
        s.read(buffer + bufSize - length, length);
        setBufLen(s.ok() ? length : 0);
    } else {
        // No room for the text: it is skipped.
        s.seek(s.getPos() + length);
    }
}

// The stream gets bufLen, then curPtr bytes from before the gap, then bufLen - curPtr bytes from
// after it.
void Memo::store(Stream& s) const {
    Editor::store(s);
    s.writeUInt16(bufLen);
    if (buffer == nullptr) return;
    s.write(buffer, curPtr);
    s.write(buffer + curPtr + gapLen, bufLen - curPtr);
}

// Two length bytes plus the whole buffer, so a memo with bufSize 1024 uses a 1026-byte record.
uint16_t Memo::dataSize() { return static_cast<uint16_t>(bufSize + 2); }

// The length goes in little-endian order, low byte first, followed by the text joined across the
// gap and zeroes up to bufSize bytes.
void Memo::getData(void* rec) {
    auto* out = static_cast<uint8_t*>(rec);
    out[0] = static_cast<uint8_t>(bufLen & 0xFF);
    out[1] = static_cast<uint8_t>(bufLen >> 8);
    if (buffer != nullptr) {
        std::memcpy(out + 2, buffer, curPtr);
        std::memcpy(out + 2 + curPtr, buffer + curPtr + gapLen, bufLen - curPtr);
    }
    std::memset(out + 2 + bufLen, 0, static_cast<size_t>(bufSize - bufLen));
}

void Memo::setData(const void* rec) {
    const auto* in = static_cast<const uint8_t*>(rec);
    uint16_t length = static_cast<uint16_t>(in[0] | (in[1] << 8));
    // The length is read low byte first.
    if (length > bufSize) length = bufSize;  // a record that claims more than fits
    if (buffer != nullptr) std::memcpy(buffer + bufSize - length, in + 2, length);
    setBufLen(buffer != nullptr ? length : 0);
}

Palette Memo::getPalette() const { return memoPalette; }

void Memo::handleEvent(Event& e) {
    // Tab returns unhandled so that the dialog gets it and can move the focus.
    if (e.what == EventKind::KeyDown && e.keyDown.keyCode == Key::Tab) return;
    Editor::handleEvent(e);
}

}  // namespace ks
