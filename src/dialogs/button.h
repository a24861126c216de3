// Button: a titled key with a shadow that issues its command when pressed by mouse,
// by its hot key, by Space while focused, or by Enter as the dialog's default button.
// A focused ordinary button takes the default role while it has the focus.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/owned_string.h"
#include "views/view.h"

namespace ks {

namespace ButtonFlag {
constexpr uint8_t Normal = 0x00;
constexpr uint8_t Default = 0x01;    // the dialog's default button (Enter presses it)
constexpr uint8_t LeftJust = 0x02;   // the title starts at the left instead of centred
constexpr uint8_t Broadcast = 0x04;  // pressing broadcasts the command to the owner
constexpr uint8_t GrabFocus = 0x08;  // a click also selects the button
}  // namespace ButtonFlag

class Button : public View {
public:
    OwnedString title = nullptr;
    uint16_t command = 0;
    uint8_t flags = ButtonFlag::Normal;
    bool amDefault = false;

    // The title is cut to 80 characters. The button starts disabled when its command
    // is disabled.
    Button(const Rect& bounds, std::string_view aTitle, uint16_t aCommand, uint8_t aFlags);
    // Reads the view record, title, command, flags and amDefault; the disabled state
    // follows the current command set.
    explicit Button(Stream& s);
    ~Button() override;

    // drawState(false).
    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void setState(uint16_t bits, bool enable) override;

    // ---- new slot ----

    // Broadcasts RecordHistory to the owner, then issues the command: broadcast to the
    // owner with ButtonFlag::Broadcast, else posted as a command event (info: this
    // button).
    virtual void press();

    // Draws the button up, or down (pressed: shifted right, no shadow).
    void drawState(bool down);
    // Takes (enable) or gives back the default role; nothing for the default button.
    void makeDefault(bool enable);

    void store(Stream& s) const;
};

}  // namespace ks
