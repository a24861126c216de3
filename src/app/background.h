// Background: fills the desktop with one pattern character.
#pragma once

#include <cstdint>

#include "views/view.h"

namespace ks {

class Background : public View {
public:
    uint8_t pattern = 0;

    Background(const Rect& bounds, uint8_t aPattern);
    explicit Background(Stream& s);

    void draw() override;
    Palette getPalette() const override;

    void store(Stream& s) const;
};

}  // namespace ks
