/*
 * Builds the Change Directory dialog and turns its buttons into directory changes. The tree and
 * the input line are filled from the current directory at construction unless NoLoadDir is given.
 * ChangeDir and Revert only move the tree and the line; valid(OK) is the one step that changes the
 * directory and the drive. The dialog carries no data record, so dataSize is 0 and getData and
 * setData do nothing.
 */
#include "stddlg/change_dir_dialog.h"

#include "app/commands.h"
#include "dialogs/button.h"
#include "dialogs/history.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/message_box.h"
#include "platform/dos.h"
#include "stddlg/commands.h"
#include "stddlg/directory_tree.h"
#include "stddlg/path_functions.h"
#include "views/scroll_bar.h"

namespace ks {

namespace dos = platform::dos;

ChangeDirDialog::ChangeDirDialog(uint16_t aOptions, uint16_t historyId)
    : Dialog(Rect(16, 2, 64, 20), "Change Directory") {
    options |= Option::Centered;
    // The line accepts at most maxPathLength characters, the same limit that valid enforces on the
    // expanded path.
    dirInput = new InputLine(Rect(3, 3, 30, 4), static_cast<int16_t>(maxPathLength));
    insert(dirInput);
    insert(new Label(Rect(2, 2, 17, 3), "Directory ~n~ame", dirInput));
    insert(new HistoryButton(Rect(30, 3, 33, 4), dirInput, historyId));
    auto* bar = new ScrollBar(Rect(32, 6, 33, 16));
    insert(bar);
    dirList = new DirectoryTree(Rect(3, 6, 32, 16), bar);
    insert(dirList);
    insert(new Label(Rect(2, 5, 17, 6), "Directory ~t~ree", dirList));
    okButton = new Button(Rect(35, 6, 45, 8), "O~K~", Command::OK, ButtonFlag::Default);
    insert(okButton);
    chDirButton = new Button(Rect(35, 9, 45, 11), "~C~hdir", Command::ChangeDir, ButtonFlag::Normal);
    insert(chDirButton);
    insert(new Button(Rect(35, 12, 45, 14), "~R~evert", Command::Revert, ButtonFlag::Normal));
    if ((aOptions & ChangeDirOption::HelpButton) != 0)
        insert(new Button(Rect(35, 15, 45, 17), "Help", Command::Help, ButtonFlag::Normal));
    // This must run after dirInput and dirList exist, because setUpDialog fills both of them.
    if ((aOptions & ChangeDirOption::NoLoadDir) == 0) setUpDialog();
    selectNext(false);
}

uint16_t ChangeDirDialog::dataSize() { return 0; }
void ChangeDirDialog::getData(void*) {}
void ChangeDirDialog::setData(const void*) {}

void ChangeDirDialog::showDirectory(std::string d) {
    dirInput->setText(withoutTrailingBackslash(std::move(d)));
    dirInput->repaint();
}

void ChangeDirDialog::setUpDialog() {
    // Without the tree there is nothing to fill, so the line is left alone as well.
    if (dirList == nullptr) return;
    const std::string d = getCurDir();
    dirList->newDirectory(d);
    if (dirInput != nullptr) showDirectory(d);
}

void ChangeDirDialog::handleEvent(Event& e) {
    // The base handling runs first, so only command events it did not clear reach the switch
    // below.
    Dialog::handleEvent(e);
    if (e.what != EventKind::CommandEvent) return;
    std::string d;
    switch (e.message.command) {
        // Revert reads the actual current directory, which only a successful OK changes.
        case Command::Revert: d = dos::currentDirectory(); break;
        case Command::ChangeDir:
            d = dirList->focusedPath();
            // The focused line is accepted when it equals drivesText or starts with a valid drive
            // letter; an empty or invalid path returns with the event still uncleared and changes
            // nothing.
            if (d != drivesText && (d.empty() || !driveValid(d[0]))) return;
            break;
        default: return;
    }
    // The tree and the line both get the same form of the path.
    d = withoutTrailingBackslash(d);
    dirList->newDirectory(d);
    showDirectory(d);
    dirList->select();
    // Clearing the event stops any other view from acting on ChangeDir or Revert again.
    clearEvent(e);
}

bool ChangeDirDialog::valid(uint16_t command) {
    // Cancel and every other command always pass; only OK is checked.
    if (command != Command::OK) return true;
    // fexpand turns the typed text into a full path before the length and drive checks.
    const std::string path = withoutTrailingBackslash(dos::fexpand(dirInput->text()));
    if (path.size() > maxPathLength) {
        pathTooLongBox(path);
        return false;
    }
    // The path needs an "X:" drive prefix, and changeDirectory is tried here; any error other than
    // None keeps the dialog open.
    if (path.size() < 2 || path[1] != ':' || dos::changeDirectory(path) != dos::DosError::None) {
        messageBox("Invalid directory.", MessageBoxFlag::Error | MessageBoxFlag::OKButton);
        return false;
    }
    const char letter = path[0];
    // This maps the drive letter to a 0-based number in either case: "d:\work" gives 3, and "C:\"
    // gives 2.
    dos::setCurrentDrive(static_cast<uint8_t>((letter >= 'a' ? letter - 'a' : letter - 'A')));
    return true;
}

ChangeDirDialog* makeChangeDirDialog() {
    auto* d = new ChangeDirDialog(ChangeDirOption::HelpButton, 101);
    d->helpContext = 32;
    return d;
}

}  // namespace ks
