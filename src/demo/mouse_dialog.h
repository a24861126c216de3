// The mouse options dialog: a scroll bar that sets the double-click delay live, a
// text to try double clicks on, and a check box that swaps the buttons. Cancel puts the
// delay back as it was; the reverse-buttons choice travels in the data record.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogs/dialog.h"
#include "dialogs/static_text.h"

namespace ks {

class ScrollBar;

// A static text that changes its colour on every double click it gets; it takes
// every mouse press, double or not.
class DoubleClickTester : public StaticText {
public:
    bool clicked = false;

    DoubleClickTester(const Rect& bounds, std::string_view aText);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
};

// The data record: bit 0 set means the mouse buttons are reversed.
struct MouseOptionsRec {
    uint16_t reverse = 0;
};

class MouseDialog : public Dialog {
public:
    ScrollBar* mouseScrollBar = nullptr;
    uint16_t oldDelay = 0;  // the double-click delay when the dialog was built

    MouseDialog();

    void handleEvent(Event& e) override;
};

// The demonstration's Mouse command: a MouseDialog with help context 33, run with
// runDialog on the application with the driver's reverse-buttons setting as data;
// OK takes the setting back. Returns the command that ended the dialog.
uint16_t runMouseOptions();

}  // namespace ks
