// The colour dialog's editing views: ColorSelector, a grid of the 16 foreground or 8
// background colours, and ColorDisplay, a sample text in the attribute being edited.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/owned_string.h"
#include "views/view.h"

namespace ks {

enum class ColorSelectorKind : uint8_t { Background = 0, Foreground = 1 };

class ColorSelector : public View {
public:
    uint8_t color = 0;
    ColorSelectorKind selType = ColorSelectorKind::Foreground;

    ColorSelector(const Rect& bounds, ColorSelectorKind kind);

    // Rows of four colours, three cells each, in their own attributes (raw, no palette);
    // the chosen one marked with character 8.
    void draw() override;
    void handleEvent(Event& e) override;

    // The largest colour: 15 for the foreground, 7 for the background.
    uint8_t maxColor() const { return selType == ColorSelectorKind::Foreground ? 15 : 7; }

private:
    void colorChanged();
};

class ColorDisplay : public View {
public:
    uint8_t* color = nullptr;    // the palette byte being edited
    OwnedString text = nullptr;  // the sample text, never empty

    ColorDisplay(const Rect& bounds, std::string_view aText);
    ~ColorDisplay() override;

    void draw() override;
    // Foreground and background changes rewrite their nibble of the byte.
    void handleEvent(Event& e) override;

    // ---- new slot ----

    // Edits another palette byte and tells the grids its colours.
    virtual void setColor(uint8_t* aColor);
};

}  // namespace ks
