// The host's clipboard, through the backend.
#include "platform/host.h"
#include "platform/host_internal.h"

namespace platform::host {

// Without a backend the text is dropped, with no error to report.
void setClipboardText(const std::string& utf8) {
    if (hostState.backend) hostState.backend->setClipboard(utf8);
}

// The text is read into a local first, so utf8 stays as it was whenever this returns false: no
// backend, a failed read, or an empty clipboard.
bool clipboardText(std::string& utf8) {
    std::string text;
    if (!hostState.backend || !hostState.backend->getClipboard(text) || text.empty()) return false;
    utf8 = std::move(text);
    return true;
}

// With no backend this is false; otherwise the backend alone decides.
bool clipboardHasText() { return hostState.backend && hostState.backend->hasClipboard(); }

}  // namespace platform::host
