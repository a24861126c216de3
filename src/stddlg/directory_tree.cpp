/*
 * Builds and shows the change-directory dialog's tree. newDirectory fills a new DirCollection that
 * starts with a Drives line. It then adds either one line per available drive, or the path from
 * the root down to the chosen directory followed by that directory's subdirectories. Each entry
 * carries its display text and the path it stands for, and the collection is handed to the list
 * before cur is focused. DirCollection owns the entries and moves them through streams.
 * DirectoryTree reads them for drawing and for the focused path, and turns double clicks into
 * ChangeDir for the dialog.
 */
#include "stddlg/directory_tree.h"

#include <algorithm>

#include "app/commands.h"
#include "dialogs/button.h"
#include "foundation/memory.h"
#include "foundation/stream.h"
#include "platform/dos.h"
#include "stddlg/change_dir_dialog.h"
#include "stddlg/path_functions.h"

namespace ks {

namespace dos = platform::dos;

namespace {

constexpr char corner = '\xC0';      // 192
constexpr char horizontal = '\xC4';  // 196
constexpr char teeDown = '\xC2';     // 194
constexpr char teeRight = '\xC3';    // 195
// These three-character prefixes go before a name; closeLastLine later rewrites the prefix of the
// tree's final line.
const std::string rootLine = {corner, horizontal, teeDown};
const std::string firstChild = {corner, teeDown, horizontal};
const std::string middleChild = {' ', teeRight, horizontal};
const std::string lastChild = {' ', corner, horizontal};
constexpr std::string_view indentStep = "  ";

}  // namespace

DirEntry* newDirEntry(std::string_view displayText, std::string_view path) {
    // getMem gives raw memory, so the fields are assigned rather than constructed; freeItem
    // releases both strings and then the block.
    auto* e = static_cast<DirEntry*>(getMem(sizeof(DirEntry)));
    e->displayText = makeString(displayText);
    e->path = makeString(path);
    return e;
}

DirCollection::~DirCollection() { freeAll(); }

void DirCollection::freeItem(void* item) {
    auto* e = static_cast<DirEntry*>(item);
    if (e == nullptr) return;
    freeString(e->displayText);
    freeString(e->path);
    freeMem(e);
}

void* DirCollection::getItem(Stream& s) {
    auto* e = static_cast<DirEntry*>(getMem(sizeof(DirEntry)));
    e->displayText = s.readStr();
    e->path = s.readStr();
    return e;
}

void DirCollection::putItem(Stream& s, void* item) const {
    const auto* e = static_cast<const DirEntry*>(item);
    s.writeStr(e->displayText);
    s.writeStr(e->path);
}

DirectoryTree::DirectoryTree(const Rect& bounds, ScrollBar* aScrollBar) : ListBox(bounds, 1, aScrollBar) {}

std::string DirectoryTree::getText(int16_t item, int16_t maxLength) {
    // Out-of-range items and a missing list read as empty text, and a negative maxLength means no
    // limit.
    if (list == nullptr || item < 0 || item >= list->count) return {};
    std::string s = toString(entries()->entry(item)->displayText);
    if (maxLength >= 0 && s.size() > static_cast<size_t>(maxLength)) s.resize(static_cast<size_t>(maxLength));
    return s;
}

// Only the shown directory's line is drawn as selected, wherever the focus is.
bool DirectoryTree::isSelected(int16_t item) { return item == cur; }

std::string DirectoryTree::focusedPath() const {
    if (list == nullptr || focused < 0 || focused >= list->count) return {};
    return toString(entries()->entry(focused)->path);
}

void DirectoryTree::handleEvent(Event& e) {
    // A double click is queued as ChangeDir for the dialog, and the click is cleared so the list
    // box does not also act on it.
    if (e.what == EventKind::MouseDown && e.mouse.doubleClick != 0) {
        Event c = Event::command(Command::ChangeDir);
        putEvent(c);
        clearEvent(e);
        return;
    }
    ListBox::handleEvent(e);
}

void DirectoryTree::setState(uint16_t bits, bool enable) {
    ListBox::setState(bits, enable);
    if ((bits & StateFlag::Focused) != 0) {
        // The owner may be another kind of group, or may have no Chdir button; in either case
        // focus changes touch no button.
        if (auto* d = dynamic_cast<ChangeDirDialog*>(owner); d != nullptr && d->chDirButton != nullptr)
            d->chDirButton->makeDefault(enable);
    }
}

namespace {

// The drives' lines under "Drives"; cur becomes the index of the current drive's line.
void insertDrives(DirCollection* c, int16_t& cur) {
    // The current drive letter, taken as an offset from 'A'.
    const char current = static_cast<char>('A' + dos::currentDrive());
    char previous = 0;
    bool first = true;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // A and B are always listed; from C on, only drives that driveValid accepts are listed.
        if (letter >= 'C' && !driveValid(letter)) continue;
        // Each line is written one drive late, so the last drive found can take lastChild. With
        // drives A, C and D the lines are firstChild A, middleChild C and lastChild D.
        if (previous != 0) {
            c->insert(newDirEntry((first ? firstChild : middleChild) + previous, std::string{previous} + ":\\"));
            first = false;
        }
        // No line is inserted between here and this drive's own insertion, so the present count
        // becomes that line's index. If the current drive is skipped, cur is left as it was.
        if (letter == current) cur = static_cast<int16_t>(c->count);
        previous = letter;
    }
    if (previous != 0) c->insert(newDirEntry(lastChild + previous, std::string{previous} + ":\\"));
}

// A line for the root and for each directory on the way down to dir, each indented one
// step more; path and indent end as the last directory's.
void insertPath(DirCollection* c, const std::string& dir, std::string& path, std::string& indent) {
    // The first three characters, such as C:\, make the root line and its path.
    const std::string root = dir.substr(0, 3);
    c->insert(newDirEntry(rootLine + root, root));
    path = root;
    // For a directory shorter than three characters, min keeps the start at its end, so the loop
    // is skipped.
    size_t from = std::min<size_t>(3, dir.size());
    while (from < dir.size()) {
        size_t end = dir.find('\\', from);
        if (end == std::string::npos) end = dir.size();
        const std::string component = dir.substr(from, end - from);
        // Empty components, from doubled or trailing backslashes, add no line. For C:\A\B the
        // lines are the root, then A under path C:\A, then B under C:\A\B, each indented two
        // spaces more.
        if (!component.empty()) {
            path += component;
            c->insert(newDirEntry(indent + rootLine + component, path));
            path += '\\';
            indent += indentStep;
        }
        from = end + 1;
    }
}

// A line for each subdirectory of path.
void insertSubdirectories(DirCollection* c, const std::string& path, const std::string& indent) {
    bool first = true;
    dos::SearchRec found;
    // The loop ends on the first result other than None, including a failed first search. Only
    // entries whose attribute marks a directory are kept, and names starting with a dot are
    // skipped.
    uint16_t rc = dos::findFirst(path + "*.*", dos::Attr::Directory, found);
    while (rc == dos::DosError::None) {
        if ((found.attr & dos::Attr::Directory) != 0 && !found.name.empty() && found.name[0] != '.') {
            c->insert(newDirEntry(indent + (first ? firstChild : middleChild) + found.name, path + found.name));
            first = false;
        }
        rc = dos::findNext(found);
    }
}

// The last line: a single child reads as a last child, and a directory without
// subdirectories ends its path line with two horizontals instead of the tee.
void closeLastLine(DirCollection* c) {
    // The Drives line is always present, so count - 1 is a valid index.
    DirEntry* last = c->entry(static_cast<int16_t>(c->count - 1));
    std::string text = toString(last->displayText);
    // A corner marks a path line or a first child, and the two characters after it become
    // horizontals. Failing that, a middle child's tee becomes a corner, which turns it into
    // lastChild.
    const size_t at = text.find(corner);
    if (at != std::string::npos) {
        for (size_t i = at + 1; i < at + 3 && i < text.size(); ++i) text[i] = horizontal;
    } else if (const size_t tee = text.find(teeRight); tee != std::string::npos) {
        text[tee] = corner;
    }
    freeString(last->displayText);
    last->displayText = makeString(text);
}

}  // namespace

void DirectoryTree::newDirectory(const std::string& directory) {
    // Longer names are cut to maxPathLength.
    dir = directory.substr(0, maxPathLength);
    auto* c = new DirCollection(5, 5);
    c->insert(newDirEntry(drivesText, drivesText));

    if (dir == drivesText) {
        insertDrives(c, cur);
    } else {
        std::string path;
        std::string indent(indentStep);
        insertPath(c, dir, path, indent);
        // cur is set before the subdirectories are added, so it points at the directory's own
        // line.
        cur = static_cast<int16_t>(c->count - 1);
        insertSubdirectories(c, path, indent);
        closeLastLine(c);
    }
    newList(c);
    focusItem(cur);
}

}  // namespace ks
