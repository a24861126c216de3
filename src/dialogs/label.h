// Label: the caption of another control in the same dialog. Clicking it, or typing
// its hot key, focuses the control it names; it shows highlighted while that control
// has the focus.
#pragma once

#include <string_view>

#include "dialogs/static_text.h"

namespace ks {

class Label : public StaticText {
public:
    View* link = nullptr;  // the labelled view, a peer in the same owner; may be none
    bool light = false;    // the linked view has the focus

    Label(const Rect& bounds, std::string_view aText, View* aLink);
    // Reads the static text's fields and the link as a peer reference.
    explicit Label(Stream& s);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // Focuses the link when it is selectable; clears the event in every case.
    void focusLink(Event& e);

    void store(Stream& s) const;
};

}  // namespace ks
