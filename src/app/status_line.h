// The status line: the one-row view at the bottom of the screen. It shows the key hints
// of the definition that covers the focused view's help context, turns the keys and
// clicks on those hints into commands, and shows a hint text at its right. The program
// shows it every key and mouse press first, so its keys work inside modal dialogs too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/owned_string.h"
#include "views/view.h"

namespace ks {

struct StatusItem {
    StatusItem* next = nullptr;
    OwnedString text = nullptr;  // "~" around the key name; none: a key that shows nothing
    uint16_t keyCode = 0;
    uint16_t command = 0;
};

struct StatusDef {
    StatusDef* next = nullptr;
    uint16_t min = 0;  // help contexts covered, min .. max inclusive
    uint16_t max = 0;
    StatusItem* items = nullptr;
};

StatusItem* newStatusKey(std::string_view text, uint16_t keyCode, uint16_t command, StatusItem* next);
StatusDef* newStatusDef(uint16_t min, uint16_t max, StatusItem* items, StatusDef* next);

class StatusLine : public View {
public:
    StatusItem* items = nullptr;  // the items in force, or none
    StatusDef* defs = nullptr;

    StatusLine(const Rect& bounds, StatusDef* aDefs);
    explicit StatusLine(Stream& s);
    // Frees every definition and item.
    ~StatusLine() override;

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // ---- new slots ----

    // The text shown after the items for a help context; none here.
    virtual std::string hint(uint16_t aHelpCtx);
    // Follows the help context of the modal view's focus.
    virtual void update();

    void store(Stream& s) const;

private:
    // The item under the mouse while the button is held on the line, so that a repaint
    // meanwhile (the command set changed) keeps it shown pressed.
    StatusItem* pressed_ = nullptr;

    void findItems();
    void drawSelect(StatusItem* selected);
    StatusItem* itemMouseIsIn(Point mouse);
};

}  // namespace ks
