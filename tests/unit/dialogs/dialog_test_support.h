// Helpers shared by the dialog tests: the types, a scripted top group whose palette maps
// every application entry i to attribute i, and the view that records what reaches it.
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
#include "views/view_test_support.h"

namespace ks::dialog_test {

// Every layer a dialog test reaches back at its start-up state.
inline void resetDialogTestState() {
    resetDriverState();
    resetViewsState();
    resetAppState();
    resetDialogsState();
}

inline void ensureDialogTypes() {
    test::ensureViewTypes();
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
};

// The view tests' recorder: a selectable view that records the events given to it.
using test::Recorder;

}  // namespace ks::dialog_test
