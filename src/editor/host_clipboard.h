// The host desktop's clipboard, as the platform offers it: Cut and Copy also put their
// text there, and Paste first takes text that another program put there. The text
// crosses in code page 437 (converted to and from UTF-8 by the platform). Without a
// window (headless) there is no host clipboard: clipboardText answers false.
//
// The platform supplies these; the editor layer carries fallbacks that do nothing, for
// builds whose platform has no clipboard.
#pragma once

#include <string>

namespace platform::host {

// Puts text on the host's clipboard.
void setClipboardText(const std::string& text);
// The host clipboard's text; false when it holds none.
bool clipboardText(std::string& text);

}  // namespace platform::host
