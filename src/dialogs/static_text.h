// StaticText: a fixed text, word-wrapped into the view's rows. A line break (CR,
// optionally followed by LF) starts a new paragraph; a paragraph that starts with
// character 3 is centred.
#pragma once

#include <string>
#include <string_view>

#include "foundation/owned_string.h"
#include "views/view.h"

namespace ks {

class StaticText : public View {
public:
    OwnedString text = nullptr;

    StaticText(const Rect& bounds, std::string_view aText);
    // Reads the view record and the text.
    explicit StaticText(Stream& s);
    ~StaticText() override;

    void draw() override;
    Palette getPalette() const override;

    // ---- new slot ----

    // The text to show; the text itself here.
    virtual std::string getText();

    void store(Stream& s) const;
};

// Character that makes the paragraph it starts centred.
constexpr char centreMark = '\x03';

}  // namespace ks
