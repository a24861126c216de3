// FileListBox: the file dialog's two-column list of the files and subdirectories that
// match the dialog's pattern, with ".." last outside a drive root.
#pragma once

#include <cstdint>
#include <string>

#include "stddlg/file_collection.h"
#include "stddlg/sorted_list_box.h"

namespace ks {

class FileListBox : public SortedListBox {
public:
    FileListBox(const Rect& bounds, ScrollBar* aScrollBar);

    uint16_t dataSize() override;
    void getData(void* rec) override;
    // Re-reads the directory for the owning dialog's directory and pattern.
    void setData(const void* rec) override;
    void focusItem(int16_t item) override;
    // The entry's name, with a backslash after a directory's.
    std::string getText(int16_t item, int16_t maxLength) override;
    // A double click becomes the command OK.
    void handleEvent(Event& e) override;
    // A record with the typed text upper-cased as name; a directory when the search
    // began with Shift held or the text starts with ".".
    const void* getKey(const std::string& text) override;

    FileCollection* files() const { return static_cast<FileCollection*>(list); }

    // Reads the files matching the pattern (read-only and archive entries), the
    // subdirectories and ".." into a new list. When memory runs short it stops, says
    // "Too many files." (unless tooManyReported) and shows what it read. Broadcasts
    // FileFocused with the first entry to the owner. Returns false when reading stopped
    // early.
    bool readDirectory(const std::string& pattern);

    // "Too many files." has been said. The dialog reads its folder up to three times
    // while it opens (when built, when given its data, and for a pattern in that data)
    // and says it once; it clears this for every reading the user asks for.
    bool tooManyReported = false;
};

}  // namespace ks
