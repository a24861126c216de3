// FileDialog: the open/save dialog. An input line for a name or pattern (with history),
// a two-column list of the directory's files and subdirectories, an information pane
// and a column of buttons. A pattern or a directory typed and confirmed re-reads the
// list instead of closing the dialog; only a valid file name closes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/dialog.h"
#include "foundation/owned_string.h"

namespace ks {

class FileInputLine;
class FileListBox;

namespace FileDialogOption {
constexpr uint16_t OkButton = 0x0001;
constexpr uint16_t OpenButton = 0x0002;
constexpr uint16_t ReplaceButton = 0x0004;
constexpr uint16_t ClearButton = 0x0008;
constexpr uint16_t HelpButton = 0x0010;
constexpr uint16_t NoLoadDir = 0x0100;
}  // namespace FileDialogOption

class FileDialog : public Dialog {
public:
    FileInputLine* fileName = nullptr;
    FileListBox* fileList = nullptr;
    std::string wildCard;             // the current name pattern
    OwnedString directory = nullptr;  // the current directory, ending in a backslash

    FileDialog(std::string_view aWildCard, std::string_view aTitle, std::string_view inputName, uint16_t aOptions,
               uint8_t historyId);
    ~FileDialog() override;

    // The chosen name (getFileName) as a length byte and characters.
    void getData(void* rec) override;
    // The controls' data; a pattern in the record re-reads the list for it.
    void setData(const void* rec) override;
    // FileOpen, FileReplace and FileClear end the dialog (if valid agrees).
    void handleEvent(Event& e) override;
    bool valid(uint16_t command) override;

    // The full name the input line stands for, completed from the directory and the
    // pattern.
    std::string getFileName();

private:
    void setDirectory(const std::string& d);
};

}  // namespace ks
