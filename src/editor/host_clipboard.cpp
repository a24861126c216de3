// Fallbacks for the host clipboard: no clipboard at all. The platform's own definitions
// replace these when it has them.
#include "editor/host_clipboard.h"

namespace platform::host {

__attribute__((weak)) void setClipboardText(const std::string&) {}

__attribute__((weak)) bool clipboardText(std::string& text) {
    text.clear();
    return false;
}

}  // namespace platform::host
