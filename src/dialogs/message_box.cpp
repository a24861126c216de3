/*
 * Builds and runs message boxes. boxOwner picks the group. messageBox centres a fixed rectangle in
 * that group. messageBoxRect fills a dialog with the formatted text and the chosen standard
 * buttons, runs it modally and destroys it. The kind bits index the title table, and the button
 * flags pick rows of the button table in table order.
 */
#include "dialogs/message_box.h"

#include "app/desktop.h"
#include "app/globals.h"
#include "app/program.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/static_text.h"

namespace ks {

namespace {

// Indexed by options & KindMask, which is 0-3, so the index is always in range.
constexpr const char* kindTitles[4] = {"Warning", "Error", "Information", "Confirm"};

struct StandardButton {
    uint16_t flag;
    const char* title;
    uint16_t command;
};
// The buttons are laid out left to right in this order.
constexpr StandardButton standardButtons[4] = {
    {MessageBoxFlag::YesButton, "~Y~es", Command::Yes},
    {MessageBoxFlag::NoButton, "~N~o", Command::No},
    {MessageBoxFlag::OKButton, "O~K~", Command::OK},
    {MessageBoxFlag::CancelButton, "Cancel", Command::Cancel},
};

constexpr int boxWidth = 40, boxHeight = 9;
constexpr int buttonWidth = 10, buttonHeight = 2, buttonGap = 2;

// The group the box runs in: the desktop, or the program with InsertInApp; either one
// stands in when the other is missing.
Group* boxOwner(uint16_t options) {
    Group* app = application;
    Group* desk = desktop;
    if ((options & MessageBoxFlag::InsertInApp) != 0) return app != nullptr ? app : desk;
    return desk != nullptr ? desk : app;
}

}  // namespace

uint16_t messageBox(std::string_view message, std::span<const FormatParam> params, uint16_t options) {
    const Group* owner = boxOwner(options);
    if (owner == nullptr) return Command::Cancel;
    Rect r(0, 0, boxWidth, boxHeight);
    // For an 80 by 25 owner, this moves the box to (20, 8); an owner smaller than the box gives
    // negative offsets.
    r.move((owner->size.x - boxWidth) / 2, (owner->size.y - boxHeight) / 2);
    return messageBoxRect(r, message, params, options);
}

uint16_t messageBox(std::string_view message, uint16_t options) { return messageBox(message, {}, options); }

uint16_t messageBoxRect(const Rect& bounds, std::string_view message, std::span<const FormatParam> params,
                        uint16_t options) {
    Group* owner = boxOwner(options);
    // Checked again here because this function can be called directly.
    if (owner == nullptr) return Command::Cancel;

    auto* dialog = new Dialog(bounds, kindTitles[options & MessageBoxFlag::KindMask]);
    const Point size = dialog->size;
    // The text fills from column 3 to two cells short of the right edge, and stops three rows
    // above the bottom, clear of the button row.
    dialog->insert(new StaticText(Rect(3, 2, size.x - 2, size.y - 3), formatText(message, params)));

    // Starting at minus one gap cancels the gap counted after the last button. With two buttons:
    // -2 + 12 + 12 = 22, so in a 40-wide box x starts at 9 and the second button at 21.
    int total = -buttonGap;
    for (const StandardButton& b : standardButtons)
        if ((options & b.flag) != 0) total += buttonWidth + buttonGap;
    int x = (size.x - total) / 2;
    // In a 9-high box the buttons take rows 6 and 7, above the frame row 8.
    const int y = size.y - 3;
    for (const StandardButton& b : standardButtons) {
        if ((options & b.flag) == 0) continue;
        dialog->insert(
            new Button(Rect(x, y, x + buttonWidth, y + buttonHeight), b.title, b.command, ButtonFlag::Normal));
        x += buttonWidth + buttonGap;
    }
    dialog->selectNext(false);

    const uint16_t result = owner->runModal(dialog);
    // The dialog is destroyed here after runModal returns its ending command.
    destroy(dialog);
    return result;
}

}  // namespace ks
