/*
 * Holds the one dialogs state; the exported hook reference aliases its field, so a reset restores
 * the hook.
 */
#include "dialogs/globals.h"

#include "platform/host.h"

namespace ks {

DialogsState::DialogsState() : inputLineClipboardRead(&platform::host::clipboardText) {}

DialogsState dialogsState;

void resetDialogsState() { dialogsState = DialogsState{}; }

InputLineClipboardRead& inputLineClipboardRead = dialogsState.inputLineClipboardRead;

}  // namespace ks
