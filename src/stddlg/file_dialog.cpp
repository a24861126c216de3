/*
 * Builds the file dialog and decides what a confirmed input means. The constructor lays out the
 * input line, list, info pane and buttons; unless NoLoadDir is given, it reads the pattern into
 * the list and records the current directory. getFileName turns the input into a full name using
 * directory and wildCard. valid acts on that name: it re-reads the list for a pattern or a
 * directory and refuses the command, or it accepts a valid file name. handleEvent ends the modal
 * loop for the file commands, and getData hands the name back.
 */
#include "stddlg/file_dialog.h"

#include <algorithm>

#include "dialogs/button.h"
#include "dialogs/history.h"
#include "dialogs/label.h"
#include "dialogs/message_box.h"
#include "driver/draw_buffer.h"
#include "platform/dos.h"
#include "stddlg/commands.h"
#include "stddlg/file_info_pane.h"
#include "stddlg/file_input_line.h"
#include "stddlg/file_list_box.h"
#include "stddlg/path_functions.h"
#include "views/scroll_bar.h"

namespace ks {

namespace dos = platform::dos;

FileDialog::FileDialog(std::string_view aWildCard, std::string_view aTitle, std::string_view inputName,
                       uint16_t aOptions, uint8_t historyId)
    : Dialog(Rect(15, 1, 64, 20), aTitle) {
    options |= Option::Centered;
    wildCard = std::string(aWildCard.substr(0, maxPathLength));

    fileName = new FileInputLine(Rect(3, 3, 31, 4), static_cast<int16_t>(maxPathLength));
    fileName->setText(wildCard);
    insert(fileName);
    insert(new Label(Rect(2, 2, 3 + hotTextLength(inputName), 3), inputName, fileName));
    insert(new HistoryButton(Rect(31, 3, 34, 4), fileName, historyId));
    auto* bar = new ScrollBar(Rect(3, 14, 34, 15));
    insert(bar);
    fileList = new FileListBox(Rect(3, 6, 34, 14), bar);
    insert(fileList);
    insert(new Label(Rect(2, 5, 8, 6), "~F~iles", fileList));

    Rect r(35, 3, 46, 5);
    // Only the first button added gets the default flag, and each button sits three rows below the
    // one before.
    uint8_t flags = ButtonFlag::Default;
    auto addButton = [&](std::string_view title, uint16_t command) {
        insert(new Button(r, title, command, flags));
        flags = ButtonFlag::Normal;
        r.a.y = static_cast<int16_t>(r.a.y + 3);
        r.b.y = static_cast<int16_t>(r.b.y + 3);
    };
    if ((aOptions & FileDialogOption::OpenButton) != 0) addButton("~O~pen", Command::FileOpen);
    if ((aOptions & FileDialogOption::OkButton) != 0) addButton("O~K~", Command::FileOpen);
    if ((aOptions & FileDialogOption::ReplaceButton) != 0) addButton("~R~eplace", Command::FileReplace);
    if ((aOptions & FileDialogOption::ClearButton) != 0) addButton("~C~lear", Command::FileClear);
    // Cancel is never the default, even when no earlier button was added.
    flags = ButtonFlag::Normal;
    addButton("Cancel", Command::Cancel);
    if ((aOptions & FileDialogOption::HelpButton) != 0) addButton("Help", Command::Help);

    insert(new FileInfoPane(Rect(1, 16, 48, 18)));
    selectNext(false);
    if ((aOptions & FileDialogOption::NoLoadDir) == 0) {
        // The list is read from the bare pattern against the current directory, and that directory
        // is then recorded.
        fileList->readDirectory(wildCard);
        setDirectory(getCurDir());
    }
}

FileDialog::~FileDialog() { freeString(directory); }

void FileDialog::setDirectory(const std::string& d) {
    freeString(directory);
    directory = makeString(d);
}

void FileDialog::handleEvent(Event& e) {
    Dialog::handleEvent(e);
    if (e.what == EventKind::CommandEvent) {
        const uint16_t c = e.message.command;
        if (c == Command::FileOpen || c == Command::FileReplace || c == Command::FileClear) {
            endModal(c);
            clearEvent(e);
        }
    }
}

std::string FileDialog::getFileName() {
    std::string s = fileName->text().substr(0, maxPathLength);
    // A relative input is put under the dialog's directory.
    if (relativePath(s)) s = toString(directory) + s;
    // A name ending in a separator stands for a directory with no name in it yet.
    const bool endsInSeparator = !s.empty() && (s.back() == '\\' || s.back() == '/');
    s = dos::fexpand(s);
    // The trailing separator that fexpand may drop is put back as a backslash, so fsplit below
    // sees an empty name and the pattern gets filled in.
    if (endsInSeparator && !s.empty() && s.back() != '\\') s += '\\';
    std::string path, name, ext;
    dos::fsplit(s, path, name, ext);
    // A name with an extension is returned as it is. A name or an extension alone is returned as
    // it is only when it names an existing directory.
    if (!name.empty() && !ext.empty()) return s;
    if ((!name.empty() || !ext.empty()) && isDir(s)) return s;
    std::string tPath, tName, tExt;
    dos::fsplit(wildCard, tPath, tName, tExt);
    if (name.empty() && ext.empty()) return path + tName + tExt;
    if (name.empty()) return path + tName + ext;
    if (isWild(name)) return path + name + tExt;
    // A pattern like "*.*" leaves only its dot; a trailing dot would name another file
    // on this host, so none is added.
    std::string plainExt = noWildChars(tExt);
    if (plainExt == ".") plainExt.clear();
    return path + name + plainExt;
}

void FileDialog::getData(void* rec) {
    // A name that does not fit is never cut into another file's name: none is given.
    std::string s = getFileName();
    // rec must hold maxPathLength + 1 bytes.
    if (s.size() > maxPathLength) s.clear();
    auto* r = static_cast<uint8_t*>(rec);
    r[0] = static_cast<uint8_t>(s.size());
    std::copy(s.begin(), s.end(), r + 1);  // a length byte, then the characters: no terminator
}

void FileDialog::setData(const void* rec) {
    Dialog::setData(rec);
    const auto* r = static_cast<const uint8_t*>(rec);
    const std::string s(reinterpret_cast<const char*>(r + 1), r[0]);
    // A pattern in the record runs valid with FileInit. That re-reads the list without moving the
    // selection or resetting tooManyReported, and its false result is ignored here.
    if (!s.empty() && isWild(s)) {
        valid(Command::FileInit);
        fileName->select();
    }
}

bool FileDialog::valid(uint16_t command) {
    // Valid always passes, so the dialog opens whatever the input line holds.
    if (command == Command::Valid) return true;
    if (!Dialog::valid(command)) return false;
    const std::string name = getFileName();
    // Cancel and Clear pass without any check of the name.
    if (command == Command::Cancel || command == Command::FileClear) return true;

    auto checkPath = [&](const std::string& dir) {
        if (!pathValid(dir)) {
            messageBox("Invalid drive or directory.", MessageBoxFlag::Error | MessageBoxFlag::OKButton);
            fileName->select();
            return false;
        }
        return true;
    };
    // A path that does not fit is refused, never cut: only the folder of a pattern has
    // to fit, since the pattern itself names no file.
    auto checkLength = [&](const std::string& path) {
        if (withoutTrailingBackslash(path).size() <= maxPathLength) return true;
        pathTooLongBox(path);
        fileName->select();
        return false;
    };
    // For a pattern, its folder must fit and exist; it becomes the directory, and the name and
    // extension become the new wildCard.
    if (isWild(name)) {
        std::string dir, nm, ext;
        dos::fsplit(name, dir, nm, ext);
        if (!checkLength(dir) || !checkPath(dir)) return false;
        setDirectory(dir);
        wildCard = nm + ext;
    } else if (isDir(name)) {
        if (!checkPath(name)) return false;
        // directory keeps a trailing backslash so that wildCard can be appended directly.
        setDirectory(name.back() == '\\' ? name : name + '\\');
    } else if (!checkLength(name)) {
        return false;
    } else if (validFileName(name)) {
        return true;
    } else {
        messageBox("Invalid file name.", MessageBoxFlag::Error | MessageBoxFlag::OKButton);
        return false;
    }
    if (command != Command::FileInit) {
        // A reading the user asked for: a folder too large is reported again.
        fileList->select();
        fileList->tooManyReported = false;
    }
    fileList->readDirectory(toString(directory) + wildCard);
    // Each branch that reaches this point re-reads the list, and returning false keeps the dialog
    // open.
    return false;
}

}  // namespace ks
