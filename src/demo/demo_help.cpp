#include "demo/demo_help.h"

#include "app/globals.h"
#include "app/program.h"
#include "dialogs/message_box.h"
#include "foundation/file_stream.h"
#include "help/help_file.h"
#include "help/help_window.h"
#include "platform/dos.h"

namespace ks {

namespace {
// Longest path string of the platform.
constexpr size_t maxPathLength = 255;
}  // namespace

std::string helpFileName() {
    std::string dir, name, ext;
    platform::dos::fsplit(platform::dos::paramStr(0), dir, name, ext);
    // "C:\dir\" loses its backslash; a drive root keeps it.
    if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
    std::string path = dir;
    if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
    path += demoHelpFile;
    platform::dos::SearchRec rec;
    // Read-only, hidden, system and archive entries; never a directory of that name.
    if (platform::dos::findFirst(path, 0x27, rec) != 0) return std::string();
    return platform::dos::fexpand(path).substr(0, maxPathLength);
}

bool openHelp(uint16_t context) {
    if (application == nullptr) return false;
    auto* file = new HelpFile(new FileStream(helpFileName(), FileMode::OpenRead));
    if (!file->stream->ok()) {
        messageBox("Could not open help file.", MessageBoxFlag::Error | MessageBoxFlag::OKButton);
        destroy(file);
        return false;
    }
    // Only read here: a file without the signature (an empty help file) is not
    // written back when the window closes, which on a write-protected drive would
    // raise the critical-error prompt.
    file->modified = false;
    View* w = application->approveView(new HelpWindow(file, context));
    if (w != nullptr) {
        application->runModal(w);
        destroy(w);
    }
    return true;
}

}  // namespace ks
