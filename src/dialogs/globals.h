// The dialog controls' hooks: the host desktop's clipboard as input lines read it. The
// hook is a reference into the one DialogsState, which resetDialogsState puts back to
// its start-up value.
#pragma once

#include <string>

namespace ks {

// The host clipboard's text in the host's form (UTF-8): true with the text when it holds
// some. Shift+Ins in a focused input line pastes it. By default the platform's; tests
// may put another in its place.
using InputLineClipboardRead = bool (*)(std::string& utf8);
extern InputLineClipboardRead& inputLineClipboardRead;

// ---- the state behind the globals ----

struct DialogsState {
    InputLineClipboardRead inputLineClipboardRead;

    // The platform's clipboard.
    DialogsState();
};
extern DialogsState dialogsState;

// Puts the hooks back to the platform's.
void resetDialogsState();

}  // namespace ks
