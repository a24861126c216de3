// DirectoryTree: the change-directory dialog's list that draws the path from the drive
// root down to a directory, and that directory's subdirectories, with line-drawing
// characters; or the list of drives. DirEntry and DirCollection hold its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/list_box.h"
#include "foundation/collection.h"
#include "foundation/owned_string.h"

namespace ks {

struct DirEntry {
    OwnedString displayText = nullptr;  // tree characters and the name as shown
    OwnedString path = nullptr;         // the directory it stands for
};

// A new entry on the ordinary heap.
DirEntry* newDirEntry(std::string_view displayText, std::string_view path);

class DirCollection : public Collection {
public:
    DirCollection(int16_t aLimit, int16_t aDelta) : Collection(aLimit, aDelta) {}
    ~DirCollection() override;

    DirEntry* entry(int16_t i) const { return static_cast<DirEntry*>(at(i)); }

    void freeItem(void* item) override;
    // Entries travel as two stream strings, the display text first.
    void* getItem(Stream& s) override;
    void putItem(Stream& s, void* item) const override;
};

// The top line of every tree, and the path that stands for the list of drives.
constexpr std::string_view drivesText = "Drives";

class DirectoryTree : public ListBox {
public:
    std::string dir;  // the directory shown
    int16_t cur = 0;  // the line of that directory, drawn as selected

    DirectoryTree(const Rect& bounds, ScrollBar* aScrollBar);

    std::string getText(int16_t item, int16_t maxLength) override;
    bool isSelected(int16_t item) override;
    // A double click becomes the command ChangeDir.
    void handleEvent(Event& e) override;
    // While the tree has the focus, the dialog's Chdir button plays the default role.
    void setState(uint16_t bits, bool enable) override;

    DirCollection* entries() const { return static_cast<DirCollection*>(list); }
    // The path of the focused line ("" without lines).
    std::string focusedPath() const;

    // Builds the lines for a directory ("X:\dir\sub", with or without a trailing
    // backslash) or for "Drives", and focuses the directory's own line.
    void newDirectory(const std::string& directory);
};

}  // namespace ks
