// Message boxes: a modal dialog with a formatted message, a title that names its kind
// and up to four standard buttons; the answer is the command of the button pressed,
// or Cancel for Esc and the close icon.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "driver/format_text.h"
#include "foundation/geometry.h"

namespace ks {

namespace MessageBoxFlag {
// The kind, in the low two bits: the box's title.
constexpr uint16_t Warning = 0x0000;       // "Warning"
constexpr uint16_t Error = 0x0001;         // "Error"
constexpr uint16_t Information = 0x0002;   // "Information"
constexpr uint16_t Confirmation = 0x0003;  // "Confirm"
constexpr uint16_t KindMask = 0x0003;
// Centre the box on the whole program and run it there instead of on the desktop.
constexpr uint16_t InsertInApp = 0x0080;
// The buttons, shown in this order.
constexpr uint16_t YesButton = 0x0100;     // "~Y~es", Command::Yes
constexpr uint16_t NoButton = 0x0200;      // "~N~o", Command::No
constexpr uint16_t OKButton = 0x0400;      // "O~K~", Command::OK
constexpr uint16_t CancelButton = 0x0800;  // "Cancel", Command::Cancel
constexpr uint16_t YesNoCancel = YesButton | NoButton | CancelButton;
constexpr uint16_t OKCancel = OKButton | CancelButton;
}  // namespace MessageBoxFlag

// A 40 by 9 box centred on the desktop (or on the program with InsertInApp), then as
// messageBoxRect.
uint16_t messageBox(std::string_view message, std::span<const FormatParam> params, uint16_t options);
uint16_t messageBox(std::string_view message, uint16_t options);

// Builds the box over `bounds` (in the coordinates of the desktop, or of the program
// with InsertInApp), formats the message with the parameters, centres the buttons on
// the third row from the bottom, focuses the first button, runs the box modally and
// destroys it. Answers Cancel at once when there is neither a desktop nor a program
// to run it in; without a desktop it runs on the program.
uint16_t messageBoxRect(const Rect& bounds, std::string_view message, std::span<const FormatParam> params,
                        uint16_t options);

}  // namespace ks
