/*
 * Each named editor global is a reference bound once to a member of the single editorState.
 * resetEditorState can therefore assign a fresh EditorState and restore every global at once, with
 * no reference needing to be rebound.
 */
#include "editor/globals.h"

#include <algorithm>
#include <cstring>

#include "driver/event.h"
#include "platform/host.h"

namespace ks {

uint16_t defEditorDialog(int16_t, void*) { return Command::Cancel; }

EditorState::EditorState()
    : hostClipboardWrite(&platform::host::setClipboardText),
      hostClipboardRead(&platform::host::clipboardText),
      hostClipboardHas(&platform::host::clipboardHasText) {}

EditorState editorState;

void resetEditorState() { editorState = EditorState{}; }

HostClipboardWrite& hostClipboardWrite = editorState.hostClipboardWrite;
HostClipboardRead& hostClipboardRead = editorState.hostClipboardRead;
HostClipboardHas& hostClipboardHas = editorState.hostClipboardHas;

Editor*& clipboard = editorState.clipboard;
EditorDialogFunc& editorDialog = editorState.editorDialog;
uint16_t& editorFlags = editorState.editorFlags;

std::string& findStr = editorState.findStr;
std::string& replaceStr = editorState.replaceStr;

// Text beyond 80 characters is cut off, and the rest of the array is zeroed so the dialog record
// carries no stale bytes; a 100-character string is stored with length 80.
void SearchText::set(std::string_view s) {
    const size_t n = std::min<size_t>(s.size(), maxSearchLength);
    std::memset(text, 0, sizeof text);
    std::memcpy(text, s.data(), n);
    length = static_cast<uint8_t>(n);
}

// The length is clamped because a dialog may have filled the record with a length byte above 80.
std::string SearchText::get() const { return std::string(text, std::min<size_t>(length, maxSearchLength)); }

}  // namespace ks
