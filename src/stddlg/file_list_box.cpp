#include "stddlg/file_list_box.h"

#include <algorithm>

#include "dialogs/message_box.h"
#include "foundation/memory.h"
#include "platform/dos.h"
#include "stddlg/commands.h"
#include "stddlg/file_dialog.h"
#include "stddlg/path_functions.h"
#include "views/group.h"

namespace ks {

namespace dos = platform::dos;

namespace {

constexpr uint8_t filesAttr = dos::Attr::ReadOnly | dos::Attr::Archive;
// The ".." made up when find does not deliver one: 1 January 1980, 00:00.
constexpr uint32_t parentTime = 0x00210000;

// Inserts a record in order, growing the array without touching the memory reserve's
// safety margin. False (the record freed) when there is no room.
bool addRecord(FileCollection& c, SearchRecord* r) {
    if (r == nullptr) return false;
    int16_t index = 0;
    if (c.search(r, index)) {
        freeMem(r);
        return true;
    }
    if (c.count >= maxCollectionSize) {
        freeMem(r);
        return false;
    }
    if (c.count == c.limit) {
        // Grows by a quarter: few copies for large directories, and a small peak while
        // the old and the new array are both held.
        const int grown = std::min<int>(c.limit + std::max<int>(c.limit / 4, 5), maxCollectionSize);
        {
            SoftAllocation soft;
            c.setLimit(static_cast<int16_t>(grown));
        }
        if (c.count == c.limit || lowMemory()) {
            // No room for more entries while keeping the reserve's margin.
            freeMem(r);
            return false;
        }
    }
    c.atInsert(index, r);
    return true;
}

}  // namespace

FileListBox::FileListBox(const Rect& bounds, ScrollBar* aScrollBar) : SortedListBox(bounds, 2, aScrollBar) {}

uint16_t FileListBox::dataSize() { return 0; }

void FileListBox::getData(void*) {}

void FileListBox::setData(const void*) {
    if (auto* d = dynamic_cast<FileDialog*>(owner)) readDirectory(toString(d->directory) + d->wildCard);
}

std::string FileListBox::getText(int16_t item, int16_t maxLength) {
    if (list == nullptr || item < 0 || item >= list->count) return {};
    const SearchRecord* r = files()->record(item);
    std::string s(r->nameView());
    if (r->isDirectory()) s += '\\';
    if (maxLength >= 0 && s.size() > static_cast<size_t>(maxLength)) s.resize(static_cast<size_t>(maxLength));
    return s;
}

void FileListBox::focusItem(int16_t item) {
    SortedListBox::focusItem(item);
    if (list != nullptr && item >= 0 && item < list->count)
        message(owner, EventKind::BroadcastEvent, Command::FileFocused, list->at(item));
}

void FileListBox::handleEvent(Event& e) {
    if (e.what == EventKind::MouseDown && e.mouse.doubleClick != 0) {
        Event ok = Event::command(Command::OK);
        putEvent(ok);
        clearEvent(e);
        return;
    }
    SortedListBox::handleEvent(e);
}

const void* FileListBox::getKey(const std::string& text) {
    static SearchRecord key;
    key.attr = ((searchShiftState & 0x03) != 0 || (!text.empty() && text[0] == '.')) ? dos::Attr::Directory : 0;
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    key.setName(upper);
    return &key;
}

bool FileListBox::readDirectory(const std::string& pattern) {
    const std::string expanded = dos::fexpand(pattern.substr(0, maxPathLength));
    std::string dir, name, ext;
    dos::fsplit(expanded, dir, name, ext);
    // The old list goes first: a large directory read again (as the dialog does when it
    // gets its data) would otherwise find only the room the old copy leaves.
    newList(nullptr);
    auto* c = new FileCollection(5, 5);
    bool full = false;

    dos::SearchRec found;
    uint16_t rc = dos::findFirst(expanded, filesAttr, found);
    while (rc == dos::DosError::None && !full) {
        if ((found.attr & dos::Attr::Directory) == 0) full = !addRecord(*c, newSearchRecord(found));
        rc = dos::findNext(found);
    }

    rc = full ? dos::DosError::NoMoreFiles : dos::findFirst(dir + "*.*", dos::Attr::Directory, found);
    while (rc == dos::DosError::None && !full) {
        if ((found.attr & dos::Attr::Directory) != 0 && !found.name.empty() && found.name[0] != '.')
            full = !addRecord(*c, newSearchRecord(found));
        rc = dos::findNext(found);
    }

    if (dir.size() > 4 && !full) {
        SearchRecord* parent = nullptr;
        if (dos::findFirst(dir + "*.*", dos::Attr::Directory, found) == dos::DosError::None &&
            dos::findNext(found) == dos::DosError::None && found.name == "..")
            parent = newSearchRecord(found);
        else
            parent = newSearchRecord(dos::Attr::Directory, parentTime, 0, "..");
        full = !addRecord(*c, parent);
    }
    found.state.reset();

    if (full && !tooManyReported) {
        messageBox("Too many files.", MessageBoxFlag::Warning | MessageBoxFlag::OKButton);
        tooManyReported = true;
    }
    newList(c);
    // The first entry is focused; an empty list focuses none, which the dialog's views
    // learn too (a FileFocused without a record), so that nothing shows the old list.
    Event e = Event::broadcast(Command::FileFocused, c->count > 0 ? c->at(0) : nullptr);
    if (owner != nullptr) owner->handleEvent(e);
    return !full;
}

}  // namespace ks
