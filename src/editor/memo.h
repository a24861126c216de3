// Memo: an editor used as a dialog control. Its text travels in the dialog's data
// record as a 16-bit length followed by bufSize bytes; Tab is left to the dialog so
// that it moves the focus.
#pragma once

#include "editor/editor.h"

namespace ks {

class Memo : public Editor {
public:
    Memo(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator,
         uint16_t aBufSize);
    explicit Memo(Stream& s);

    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(const void* rec) override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    void store(Stream& s) const;
};

}  // namespace ks
