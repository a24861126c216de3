#include "editor/globals.h"

#include <algorithm>
#include <cstring>

#include "driver/event.h"
#include "platform/host.h"

namespace ks {

uint16_t defEditorDialog(int16_t, void*) { return Command::Cancel; }

HostClipboardWrite hostClipboardWrite = &platform::host::setClipboardText;
HostClipboardRead hostClipboardRead = &platform::host::clipboardText;
HostClipboardHas hostClipboardHas = &platform::host::clipboardHasText;

Editor* clipboard = nullptr;
EditorDialogFunc editorDialog = &defEditorDialog;
uint16_t editorFlags = EditorFlag::BackupFiles | EditorFlag::PromptOnReplace;
std::string findStr;
std::string replaceStr;

void SearchText::set(std::string_view s) {
    const size_t n = std::min<size_t>(s.size(), maxSearchLength);
    std::memset(text, 0, sizeof text);
    std::memcpy(text, s.data(), n);
    length = static_cast<uint8_t>(n);
}

std::string SearchText::get() const {
    return std::string(text, std::min<size_t>(length, maxSearchLength));
}

}  // namespace ks
