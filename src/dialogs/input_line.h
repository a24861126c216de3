// InputLine: the one-row editable text field of dialogs. It keeps its own string of at
// most maxLen characters, scrolls sideways with arrow markers when text is hidden,
// selects with Shift and the cursor keys or the mouse, switches between insert and
// overwrite (StateFlag::CursorInsert set = overwrite), pastes the first line of the host
// clipboard's text with Shift+Ins, and exchanges its text with a dialog's data record as
// a length byte followed by the characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "views/view.h"

namespace ks {

class InputLine : public View {
public:
    uint8_t* data = nullptr;  // maxLen + 1 bytes: length byte, then the characters
    int16_t maxLen = 0;
    int16_t curPos = 0;
    int16_t firstPos = 0;
    int16_t selStart = 0;
    int16_t selEnd = 0;

    // maxLen is kept within 0 .. 255 (the length byte's range).
    InputLine(const Rect& bounds, int16_t aMaxLen);
    explicit InputLine(Stream& s);
    ~InputLine() override;

    uint16_t dataSize() override;
    void draw() override;
    void getData(void* rec) override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void setData(const void* rec) override;
    void setState(uint16_t bits, bool enable) override;

    // Selects the whole text (or nothing) with the cursor at the start, and redraws.
    void selectAll(bool enable);
    // Whether the text can scroll by delta: left for a negative delta, right for a
    // positive one.
    bool canScroll(int delta) const;

    // The text as it stands.
    std::string text() const;
    int length() const { return data[0]; }
    // Replaces the text (cut to maxLen) and puts the cursor at its start with nothing
    // selected; does not redraw.
    void setText(std::string_view s);

    void store(Stream& s) const;

private:
    int mouseDelta(const Event& e) const;
    int mousePos(const Event& e) const;
    void deleteSelect();
    void eraseAt(int pos, int n);
    void trackMouse(Event& e);
    void handleKey(Event& e);
    bool editKey(const KeyEventData& key);
    void typeChar(uint8_t c);
    bool paste();
};

}  // namespace ks
