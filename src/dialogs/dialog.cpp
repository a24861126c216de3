/*
 * Supplies Dialog's construction, colour choice and key and command handling. Each colour scheme
 * maps the dialog's 32 palette entries onto one run of consecutive application palette entries.
 * handleEvent lets the window act first, then posts Esc and Enter as Cancel and Default events and
 * ends a modal run on OK, Cancel, Yes or No.
 */
#include "dialogs/dialog.h"

#include <array>

#include "foundation/stream.h"

namespace ks {

namespace {

using DialogPaletteString = std::array<uint8_t, 33>;

// Entry i maps to application entry base + i - 1.
constexpr DialogPaletteString block(uint8_t base) {
    DialogPaletteString p{};
    // Element 0 holds the entry count, as every palette string here begins with its length.
    p[0] = 32;
    // For gray (base 0x20), entry 1 maps to 0x20 and entry 32 to 0x3F.
    for (int i = 1; i <= 32; ++i) p[i] = static_cast<uint8_t>(base + i - 1);
    return p;
}

constexpr DialogPaletteString grayDialogPalette = block(0x20);
constexpr DialogPaletteString cyanDialogPalette = block(0x60);
// The blue block shows its file information pane (entry 30) in the colour of the list
// divider (entry 29).
constexpr DialogPaletteString blueDialogPalette = [] {
    DialogPaletteString p = block(0x40);
    // 0x5C is entry 29's value in this block: 0x40 + 29 - 1.
    p[30] = 0x5C;
    return p;
}();

}  // namespace

Dialog::Dialog(const Rect& bounds, std::string_view aTitle) : Window(bounds, aTitle, 0) {
    options |= Option::NewStreamLayout;
    growMode = 0;
    flags = WindowFlag::Move | WindowFlag::Close;
    palette = static_cast<uint16_t>(DialogPalette::Gray);
}

Dialog::Dialog(Stream& s) : Window(s) {
    // With no stream layout bit set, the stored palette number is overwritten with gray, and the
    // mark is added so a later store writes it.
    if ((options & Option::StreamLayoutMask) == 0) {
        palette = static_cast<uint16_t>(DialogPalette::Gray);
        options |= Option::NewStreamLayout;
    }
}

Palette Dialog::getPalette() const {
    switch (static_cast<DialogPalette>(palette)) {
        case DialogPalette::Blue: return blueDialogPalette.data();
        case DialogPalette::Cyan: return cyanDialogPalette.data();
        default: return grayDialogPalette.data();  // also for a number no scheme has (from a stream)
    }
}

void Dialog::handleEvent(Event& e) {
    // The window gets the event first; the switch then sees whatever kind of event it leaves.
    Window::handleEvent(e);
    switch (e.what) {
        case EventKind::KeyDown:
            if (e.keyDown.keyCode == Key::Esc || e.keyDown.keyCode == Key::Enter) {
                Event put = e.keyDown.keyCode == Key::Esc ? Event::command(Command::Cancel)
                                                          : Event::broadcast(Command::Default);
                // The new event is posted to be delivered later rather than acted on here, and the
                // key itself is consumed.
                putEvent(put);
                clearEvent(e);
            }
            break;
        case EventKind::CommandEvent:
            switch (e.message.command) {
                case Command::OK:
                case Command::Cancel:
                case Command::Yes:
                case Command::No:
                    // Only a modal run is ended; in a modeless dialog these commands stay in the
                    // event and pass on.
                    if ((state & StateFlag::Modal) != 0) {
                        endModal(e.message.command);
                        clearEvent(e);
                    }
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

bool Dialog::valid(uint16_t command) {
    // Skipping the controls' checks lets a dialog holding invalid input still be dismissed.
    if (command == Command::Cancel) return true;
    return Window::valid(command);
}

}  // namespace ks
