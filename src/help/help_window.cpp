/*
 * Builds the help window and gives it its colours. The constructor makes a centred 50 x 18 window
 * titled "Help", creates horizontal and vertical scroll bars that also take keyboard input, and
 * inserts a viewer covering the window extent pulled in by grow(-2, -1). The viewer receives the
 * help file and the context. viewer() later finds that child again by its type.
 */
#include "help/help_window.h"

#include "help/help_viewer.h"

namespace ks {

namespace {
// The window's eight positions on the demonstration's appended palette entries.
constexpr uint8_t helpWindowPalette[] = {8, 128, 129, 130, 131, 132, 133, 134, 135};
}  // namespace

HelpWindow::HelpWindow(HelpFile* helpFile, uint16_t context) : Window(Rect(0, 0, 50, 18), "Help", 0) {
    options |= Option::Centered;
    Rect r = getExtent();
    r.grow(-2, -1);
    ScrollBar* hBar = standardScrollBar(ScrollBarOption::Horizontal | ScrollBarOption::HandleKeyboard);
    ScrollBar* vBar = standardScrollBar(ScrollBarOption::Vertical | ScrollBarOption::HandleKeyboard);
    insert(new HelpViewer(r, hBar, vBar, helpFile, context));
}

Palette HelpWindow::getPalette() const { return helpWindowPalette; }

HelpViewer* HelpWindow::viewer() const {
    // findFirst hands back a plain View*, so the second cast is needed to return the viewer's own
    // type. It yields nullptr when no child passes the test.
    return dynamic_cast<HelpViewer*>(findFirst([](View* v) { return dynamic_cast<HelpViewer*>(v) != nullptr; }));
}

}  // namespace ks
