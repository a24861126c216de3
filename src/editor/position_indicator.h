// PositionIndicator: the line:column display that an edit window draws over the left
// part of its bottom frame line, with a mark when the text was changed.
#pragma once

#include "editor/text_point.h"
#include "views/view.h"

namespace ks {

class Stream;

class PositionIndicator : public View {
public:
    TextPoint location;  // column and line, from 0
    bool modified = false;

    explicit PositionIndicator(const Rect& bounds);
    // Loaded as a plain view: the editor refreshes location and modified.
    explicit PositionIndicator(Stream& s);

    void draw() override;
    Palette getPalette() const override;
    // While the window is dragged the indicator takes the frame's single-line look.
    void setState(uint16_t bits, bool enable) override;

    // Stores both and redraws when either changed.
    void setLocation(TextPoint aLocation, bool aModified);

    void store(Stream& s) const { View::store(s); }
};

}  // namespace ks
