/*
 * Fills the dialog's name line from the FileFocused broadcasts. It shows the focused record's
 * name, or a directory's name followed by a backslash and the owning dialog's pattern. It does so
 * only while the line is not selected, so it does not replace text the user is typing.
 */
#include "stddlg/file_input_line.h"

#include "stddlg/commands.h"
#include "stddlg/file_collection.h"
#include "stddlg/file_dialog.h"
#include "views/group.h"

namespace ks {

FileInputLine::FileInputLine(const Rect& bounds, int16_t aMaxLen) : InputLine(bounds, aMaxLen) {
    eventMask |= EventKind::BroadcastEvent;
}

void FileInputLine::handleEvent(Event& e) {
    InputLine::handleEvent(e);
    // A FileFocused without a record, as sent for an empty list, leaves the text as it was.
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::FileFocused &&
        e.message.infoPtr != nullptr && (state & StateFlag::Selected) == 0) {
        const auto* r = static_cast<const SearchRecord*>(e.message.infoPtr);
        std::string s(r->nameView());
        if (r->isDirectory()) {
            s += '\\';
            if (auto* d = dynamic_cast<FileDialog*>(owner)) s += d->wildCard;
        }
        setText(s);
        repaint();
    }
}

}  // namespace ks
