// Every layer the demonstration is built of, back at its start-up state before a test:
// the screen closed (the fixture opens it), no program, no clipboard, no colour
// positions, the palette and the hooks as a program that has just started finds them.
#pragma once

#include "app/globals.h"
#include "demo/demo_app.h"
#include "dialogs/globals.h"
#include "driver/globals.h"
#include "editor/globals.h"
#include "foundation/globals.h"
#include "gfxdemo/globals.h"
#include "help/globals.h"
#include "stddlg/globals.h"
#include "views/globals.h"

namespace ks::test {

inline void resetDemoTestState() {
    resetFoundationState();
    resetDriverState();
    resetViewsState();
    resetAppState();
    resetDialogsState();
    resetStdDlgState();
    resetEditorState();
    resetHelpState();
    resetGfxDemoState();
    resetDemoState();
}

}  // namespace ks::test
