// Dialog: a window that runs modally and ends with a command. Esc cancels it, Enter
// presses its default button, and OK, Cancel, Yes and No end its modal run.
#pragma once

#include <cstdint>
#include <string_view>

#include "views/window.h"

namespace ks {

// The colour schemes a dialog's `palette` field chooses.
enum class DialogPalette : uint16_t { Blue = 0, Cyan = 1, Gray = 2 };

class Dialog : public Window {
public:
    // A movable, closable window without number, gray, that does not follow its
    // owner's size.
    Dialog(const Rect& bounds, std::string_view aTitle);
    // The window's load; a dialog stored without the stream layout mark is made gray
    // and gets the mark.
    explicit Dialog(Stream& s);

    // The 32-entry block of the application palette that `palette` chooses.
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    // True for Cancel without asking the controls; otherwise every control must agree.
    bool valid(uint16_t command) override;
};

}  // namespace ks
