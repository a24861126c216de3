/*
 * MouseDialog changes the driver's doubleDelay directly while it runs. The scroll bar's change
 * broadcasts set the delay, and Cancel restores oldDelay, which was taken when the dialog was
 * built. runMouseOptions passes mouseReverse to the check box as bit 0 of a MouseOptionsRec and
 * writes it back unless the dialog was cancelled.
 */
#include "demo/mouse_dialog.h"

#include <algorithm>

#include "app/globals.h"
#include "app/program.h"
#include "dialogs/button.h"
#include "dialogs/cluster.h"
#include "dialogs/label.h"
#include "dialogs/string_item.h"
#include "driver/globals.h"
#include "views/scroll_bar.h"

namespace ks {

namespace {

// 1 normal text, 2 highlighted text: the dialog's label colours.
constexpr uint8_t testerPalette[] = {2, 0x07, 0x08};

}  // namespace

DoubleClickTester::DoubleClickTester(const Rect& bounds, std::string_view aText) : StaticText(bounds, aText) {
    clicked = false;
}

// Text colours 1 and 2 map to entries 7 and 8 of the owner's palette, which the dialog uses for
// its label colours.
Palette DoubleClickTester::getPalette() const { return testerPalette; }

void DoubleClickTester::draw() {
    const uint8_t color = static_cast<uint8_t>(getColor(clicked ? 2 : 1));
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    DrawBuffer b;
    fillCells(b, ' ', color, static_cast<size_t>(width));
    putText(b, stringView(text), color);
    writeLine(0, 0, width, 1, b.data());
}

void DoubleClickTester::handleEvent(Event& e) {
    View::handleEvent(e);
    // Every press is cleared so that it goes no further, but only a double click switches the
    // colour.
    if (e.what == EventKind::MouseDown) {
        if (e.mouse.doubleClick != 0) {
            clicked = !clicked;
            repaint();
        }
        clearEvent(e);
    }
}

MouseDialog::MouseDialog() : Dialog(Rect(0, 0, 34, 12), "Mouse options") {
    options |= Option::Centered;
    mouseScrollBar = new ScrollBar(Rect(3, 4, 30, 5));
    mouseScrollBar->setParams(1, 1, 20, 20, 1);
    mouseScrollBar->options |= Option::Selectable;
    // The bar starts at the current delay, so a dialog closed without moving it leaves the delay
    // unchanged.
    mouseScrollBar->setValue(doubleDelay);
    insert(mouseScrollBar);
    insert(new Label(Rect(2, 2, 21, 3), "~M~ouse double click", mouseScrollBar));
    insert(new DoubleClickTester(Rect(3, 3, 30, 4), "Fast       Medium      Slow"));
    insert(new CheckBoxes(Rect(3, 6, 30, 7), newStringItem("~R~everse mouse buttons", nullptr)));
    oldDelay = doubleDelay;
    insert(new Button(Rect(9, 9, 19, 11), "O~K~", Command::OK, ButtonFlag::Default));
    insert(new Button(Rect(21, 9, 31, 11), "Cancel", Command::Cancel, ButtonFlag::Normal));
    selectNext(false);
}

void MouseDialog::handleEvent(Event& e) {
    // The delay is restored before the base class handles Cancel, which undoes any live change
    // made with the scroll bar.
    if (e.what == EventKind::CommandEvent && e.message.command == Command::Cancel) doubleDelay = oldDelay;
    Dialog::handleEvent(e);
    // Only broadcasts from this dialog's own scroll bar change the delay, so double clicks on the
    // tester take effect at once.
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::ScrollBarChanged &&
        e.message.infoPtr == mouseScrollBar) {
        doubleDelay = static_cast<uint16_t>(mouseScrollBar->value);
        clearEvent(e);
    }
}

uint16_t runMouseOptions() {
    if (application == nullptr) return Command::Cancel;
    auto* d = new MouseDialog;
    d->helpContext = 33;
    MouseOptionsRec rec;
    rec.reverse = mouseReverse ? 1 : 0;
    const uint16_t result = application->runDialog(d, &rec);
    // Only bit 0 of the check box data counts as the choice.
    if (result != Command::Cancel) mouseReverse = (rec.reverse & 1) != 0;
    return result;
}

}  // namespace ks
