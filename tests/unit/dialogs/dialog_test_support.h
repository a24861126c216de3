// Helpers shared by the dialog tests: the types, a scripted top group whose palette maps
// every application entry i to attribute i, and a view that records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "dialogs/globals.h"
#include "dialogs/registration.h"
#include "foundation/type_ids.h"
#include "support/scripted_top.h"
#include "views/globals.h"
#include "views/group.h"
#include "views/registration.h"
#include "views/view.h"

namespace ks::dialog_test {

// Every layer a dialog test reaches back at its start-up state.
inline void resetDialogTestState() {
    resetDriverState();
    resetViewsState();
    resetAppState();
    resetDialogsState();
}

inline void ensureDialogTypes() {
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
    if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
}

// The application palette of the tests: 127 entries, entry i gives attribute i.
inline const uint8_t* identityAppPalette() {
    static uint8_t p[1 + 127];
    p[0] = 127;
    for (int i = 1; i <= 127; ++i) p[i] = static_cast<uint8_t>(i);
    return p;
}

// The top of the tree with the identity application palette.
class ScriptedTop : public test::ScriptedGroup {
public:
    ScriptedTop() : ScriptedGroup(identityAppPalette()) {}
};

class DialogTest : public test::ScriptedTreeTest<ScriptedTop> {
protected:
    void registerTypes() override { ensureDialogTypes(); }
    void resetLayers() override { resetDialogTestState(); }

    // The first event of a mouse press at a cell, for handing to a view directly.
    static Event mouseDownAt(int x, int y) {
        return Event::mouseAt(EventKind::MouseDown, Point(x, y), MouseButton::Left);
    }
};

// A selectable view that records the events given to it, may take key events, and may
// refuse commands in valid.
class Recorder : public View {
public:
    std::vector<Event> seen;
    bool takeKeys = false;
    uint16_t refuse = 0xFFFF;  // valid answers false for this command
    explicit Recorder(const Rect& r) : View(r) {
        options |= Option::Selectable;
        eventMask = 0xFFFF;
    }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what == EventKind::Nothing) return;
        seen.push_back(e);
        if (takeKeys && e.what == EventKind::KeyDown) clearEvent(e);
    }
    bool valid(uint16_t command) override { return command != refuse; }
    int count(uint16_t what, uint16_t command) const {
        int n = 0;
        for (const Event& e : seen)
            if (e.what == what && e.message.command == command) ++n;
        return n;
    }
};

}  // namespace ks::dialog_test
