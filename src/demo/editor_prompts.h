// The demonstration's editor prompts: the Find and Replace dialogs, and the callback that
// the editors' editorDialog hook calls whenever an editor asks or tells the user
// something (error boxes, the save questions, the "Save file as" file dialog, the
// search dialogs and the replacement question placed clear of the line it is about).
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

namespace ks {

class Dialog;

// History lists of the search texts and of the Save-as names.
constexpr uint8_t findHistoryId = 10;
constexpr uint8_t replaceHistoryId = 11;
constexpr uint8_t saveAsHistoryId = 101;

// "Find": the text to find (80 characters, history 10) and the case and whole-word
// check boxes. Its data record is a FindDialogRec. Not yet inserted anywhere.
Dialog* createFindDialog();
// "Replace": the text to find (history 10), the new text (history 11) and the four
// option check boxes. Its data record is a ReplaceDialogRec.
Dialog* createReplaceDialog();

// Where the "Replace this occurence?" box goes, in desktop coordinates: a 40 by 7 box
// centred under the top of the desktop, moved down near the desktop's bottom when the
// cursor (screen row cursorY) would lie under it or just below it.
Rect replacePromptBounds(int cursorY);

// The editors' hook (install it as editorDialog): shows the box or dialog for the kind
// and answers the command it ended with. Kinds it does not know answer Cancel.
uint16_t editorDialogCallback(int16_t kind, void* info);

}  // namespace ks
