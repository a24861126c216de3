// ChangeDirDialog: picks a new current directory. An input line for the directory
// (with history), the directory tree, and buttons to accept, to move the tree to the
// focused line and to return to the actual current directory. Only OK changes the
// current directory.
#pragma once

#include <cstdint>

#include "dialogs/dialog.h"

namespace ks {

class Button;
class DirectoryTree;
class InputLine;

namespace ChangeDirOption {
constexpr uint16_t NoLoadDir = 0x0001;  // do not fill the dialog when it is built
constexpr uint16_t HelpButton = 0x0002;
}  // namespace ChangeDirOption

class ChangeDirDialog : public Dialog {
public:
    InputLine* dirInput = nullptr;
    DirectoryTree* dirList = nullptr;
    Button* okButton = nullptr;
    Button* chDirButton = nullptr;

    ChangeDirDialog(uint16_t aOptions, uint16_t historyId);

    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(const void* rec) override;
    // ChangeDir moves the tree to the focused line, Revert back to the current directory.
    void handleEvent(Event& e) override;
    // OK changes to the directory typed, or says "Invalid directory." and stays open.
    bool valid(uint16_t command) override;

    // Fills the tree and the line from the current directory.
    void setUpDialog();

private:
    void showDirectory(std::string d);
};

// The demonstration's Change dir dialog: with its help button, history 101 and help
// context 32. Run it with runDialog (no data record).
ChangeDirDialog* makeChangeDirDialog();

}  // namespace ks
