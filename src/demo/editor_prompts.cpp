/*
 * Builds the Find and Replace dialogs and answers the editors' dialog hook: editorDialogCallback
 * picks a message box, the "Save file as" dialog or a search dialog by kind, and returns the
 * command that ended it. For the error and question boxes, info points to the file name as a
 * std::string. For Find and Replace, info is passed on as the dialog's data record. Every dialog
 * goes through the local runDialog, which destroys the dialog and answers Cancel when there is no
 * application.
 */
#include "demo/editor_prompts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/globals.h"
#include "app/program.h"
#include "dialogs/button.h"
#include "dialogs/cluster.h"
#include "dialogs/dialog.h"
#include "dialogs/history.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/message_box.h"
#include "dialogs/string_item.h"
#include "editor/globals.h"
#include "stddlg/file_dialog.h"
#include "stddlg/path_functions.h"

namespace ks {

namespace {

constexpr uint16_t errorBox = MessageBoxFlag::Error | MessageBoxFlag::OKButton;
constexpr uint16_t questionBox = MessageBoxFlag::Information | MessageBoxFlag::YesNoCancel;

// An input line for a search text with its label and history button.
InputLine* addSearchLine(Dialog* d, int y, int width, std::string_view label, int labelEnd, uint8_t historyId) {
    // The line sits at column 3 on row y, its label one row above it, and the three-cell history
    // button just right of it. For Find (y 3, width 29) the line spans columns 3 to 32, the button
    // 32 to 35 and the label row 2.
    auto* line = new InputLine(Rect(3, y, 3 + width, y + 1), maxSearchLength);
    d->insert(line);
    d->insert(new Label(Rect(2, y - 1, labelEnd, y), label, line));
    d->insert(new HistoryButton(Rect(3 + width, y, 6 + width, y + 1), line, historyId));
    return line;
}

// A null info gives an empty name, so the boxes can still be formatted. The static keeps the
// returned reference valid after the call.
const std::string& fileNameOf(void* info) {
    static const std::string none;
    return info != nullptr ? *static_cast<const std::string*>(info) : none;
}

uint16_t errorAbout(std::string_view message, void* info) {
    const FormatParam p[] = {fileNameOf(info)};
    return messageBox(message, p, errorBox);
}

// The dialog built by the caller is destroyed here when there is no application to run it, so it
// is not left behind.
uint16_t runDialog(Dialog* d, void* data) {
    if (application == nullptr) {
        destroy(d);
        return Command::Cancel;
    }
    return application->runDialog(d, data);
}

// The "Save file as" dialog on the name the info points to; the name is replaced by the
// chosen one when the dialog is accepted.
uint16_t saveAsDialog(void* info) {
    // Without a name there is nothing to edit or replace, so the dialog is not built.
    if (info == nullptr) return Command::Cancel;
    auto& name = *static_cast<std::string*>(info);
    auto* d = new FileDialog("*.*", "Save file as", "~N~ame", FileDialogOption::OkButton, saveAsHistoryId);
    // The record holds a length byte followed by the text, zero-filled. It is at least
    // maxPathLength + 1 bytes, or the dialog's own data size if that is larger, so the dialog
    // never reads past it. Longer names are cut to maxPathLength.
    std::vector<uint8_t> rec(std::max<size_t>(maxPathLength + 1, d->dataSize()), 0);
    const size_t n = std::min(name.size(), maxPathLength);
    rec[0] = static_cast<uint8_t>(n);
    std::memcpy(rec.data() + 1, name.data(), n);
    const uint16_t result = runDialog(d, rec.data());
    // Any ending command other than Cancel takes the name back, using the length byte the dialog
    // left in rec[0].
    if (result != Command::Cancel) name.assign(reinterpret_cast<const char*>(rec.data() + 1), rec[0]);
    return result;
}

}  // namespace

Dialog* createFindDialog() {
    auto* d = new Dialog(Rect(0, 0, 38, 12), "Find");
    d->options |= Option::CenterX | Option::CenterY;
    addSearchLine(d, 3, 29, "~T~ext to find", 15, findHistoryId);
    d->insert(new CheckBoxes(Rect(3, 5, 35, 7),
                             newStringItem("~C~ase sensitive", newStringItem("~W~hole words only", nullptr))));
    d->insert(new Button(Rect(14, 9, 24, 11), "O~K~", Command::OK, ButtonFlag::Default));
    d->insert(new Button(Rect(26, 9, 36, 11), "Cancel", Command::Cancel, ButtonFlag::Normal));
    d->selectNext(false);
    return d;
}

Dialog* createReplaceDialog() {
    auto* d = new Dialog(Rect(0, 0, 40, 16), "Replace");
    d->options |= Option::CenterX | Option::CenterY;
    addSearchLine(d, 3, 31, "~T~ext to find", 15, findHistoryId);
    addSearchLine(d, 6, 31, "~N~ew text", 12, replaceHistoryId);
    d->insert(new CheckBoxes(
        Rect(3, 8, 37, 12),
        newStringItem("~C~ase sensitive",
                      newStringItem("~W~hole words only",
                                    newStringItem("~P~rompt on replace", newStringItem("~R~eplace all", nullptr))))));
    d->insert(new Button(Rect(17, 13, 27, 15), "O~K~", Command::OK, ButtonFlag::Default));
    d->insert(new Button(Rect(28, 13, 38, 15), "Cancel", Command::Cancel, ButtonFlag::Normal));
    d->selectNext(false);
    return d;
}

Rect replacePromptBounds(int cursorY) {
    Rect r(0, 1, 40, 8);
    if (desktop == nullptr) return r;
    // The box is centred across the desktop: on an 80-column desktop it spans columns 20 to 60.
    r.move((desktop->size.x - 40) / 2, 0);
    // t is one screen row below the box's bottom edge. If the desktop's row 0 is screen row 1, the
    // box's bottom is row 8 in desktop coordinates, which is screen row 9, so t.y is 10.
    Point t = desktop->toGlobal(r.b);
    t.y = static_cast<int16_t>(t.y + 1);
    // The cursor's line would be covered by the box or lie just under it.
    if (cursorY <= t.y) r.move(0, desktop->size.y - r.b.y - 2);
    return r;
}

uint16_t editorDialogCallback(int16_t kind, void* info) {
    switch (kind) {
        case EditorDialogKind::OutOfMemory: return messageBox("Not enough memory for this operation.", errorBox);
        case EditorDialogKind::ReadError: return errorAbout("Error reading file %s.", info);
        case EditorDialogKind::WriteError: return errorAbout("Error writing file %s.", info);
        case EditorDialogKind::CreateError: return errorAbout("Error creating file %s.", info);
        case EditorDialogKind::SaveModify: {
            const FormatParam p[] = {fileNameOf(info)};
            return messageBox("%s has been modified. Save?", p, questionBox);
        }
        case EditorDialogKind::ChangedOnDisk: {
            const FormatParam p[] = {fileNameOf(info)};
            return messageBox("%s has been changed by another program. Save anyway?", p,
                              MessageBoxFlag::Warning | MessageBoxFlag::YesButton | MessageBoxFlag::NoButton);
        }
        case EditorDialogKind::SaveUntitled: return messageBox("Save untitled file?", questionBox);
        case EditorDialogKind::SaveAs: return saveAsDialog(info);
        case EditorDialogKind::Find: return info != nullptr ? runDialog(createFindDialog(), info) : Command::Cancel;
        case EditorDialogKind::SearchFailed: return messageBox("Search string not found.", errorBox);
        case EditorDialogKind::Replace:
            return info != nullptr ? runDialog(createReplaceDialog(), info) : Command::Cancel;
        // The path box only informs the user, so this kind always answers OK.
        case EditorDialogKind::PathTooLong: pathTooLongBox(fileNameOf(info)); return Command::OK;
        case EditorDialogKind::ReplacePrompt:
            // The cursor's screen row is unpacked from info by packedY, and the box is placed so
            // it does not cover that row.
            return messageBoxRect(replacePromptBounds(packedY(info)), "Replace this occurence?", {}, questionBox);
        default: return Command::Cancel;
    }
}

}  // namespace ks
