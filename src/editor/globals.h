// The editor subsystem's named globals and shared enumerations: the clipboard editor,
// the editorDialog hook through which every editor asks or tells the user something,
// the search settings shared by all editors, and the records exchanged with the find
// and replace dialogs. Each global is a reference into the one EditorState, which
// resetEditorState puts back to its start-up values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

class Editor;

// What an editor asks of the editorDialog hook, and what it passes as info.
//   OutOfMemory    none
//   ReadError      std::string* naming the file
//   WriteError     std::string* naming the file
//   CreateError    std::string* naming the file
//   SaveModify     std::string* naming the file                 answers Yes, No, Cancel
//   SaveUntitled   std::string* (empty)                         answers Yes, No, Cancel
//   SaveAs         std::string* the name, which the hook may replace; Cancel abandons
//   Find           FindDialogRec*, in and out; Cancel abandons
//   SearchFailed   none
//   Replace        ReplaceDialogRec*, in and out; Cancel abandons
//   ReplacePrompt  the cursor in screen coordinates packed into the info value (low
//                  word x, high word y; see packPoint); Yes replaces, Cancel stops,
//                  anything else skips
//   ChangedOnDisk  std::string* naming the file, changed by another program since the
//                  editor read or wrote it; only Yes saves over it
//   PathTooLong    std::string* the full name, longer than a path may be; answers OK
namespace EditorDialogKind {
constexpr int16_t OutOfMemory = 0;
constexpr int16_t ReadError = 1;
constexpr int16_t WriteError = 2;
constexpr int16_t CreateError = 3;
constexpr int16_t SaveModify = 4;
constexpr int16_t SaveUntitled = 5;
constexpr int16_t SaveAs = 6;
constexpr int16_t Find = 7;
constexpr int16_t SearchFailed = 8;
constexpr int16_t Replace = 9;
constexpr int16_t ReplacePrompt = 10;
constexpr int16_t ChangedOnDisk = 11;
constexpr int16_t PathTooLong = 12;
}  // namespace EditorDialogKind

// The search options and the backup switch, as bits of editorFlags.
namespace EditorFlag {
constexpr uint16_t CaseSensitive = 0x0001;
constexpr uint16_t WholeWordsOnly = 0x0002;
constexpr uint16_t PromptOnReplace = 0x0004;
constexpr uint16_t ReplaceAll = 0x0008;
constexpr uint16_t DoReplace = 0x0010;
constexpr uint16_t BackupFiles = 0x0100;
}  // namespace EditorFlag

// Pending work of an editor's deferred update.
namespace UpdateFlag {
constexpr uint8_t Status = 0x01;  // cursor, scroll bars, indicator and commands
constexpr uint8_t Line = 0x02;    // the cursor's line
constexpr uint8_t All = 0x04;     // the whole view
}  // namespace UpdateFlag

// How setCurPtr treats the selection.
namespace SelectMode {
constexpr uint8_t Extend = 0x01;      // keep the anchor, move the other end
constexpr uint8_t WholeLines = 0x02;  // extend to whole lines
}  // namespace SelectMode

// Longest line the editor shows and scrolls to.
constexpr int16_t maxLineLength = 256;
// Largest text an editor holds.
constexpr uint32_t maxBufferSize = 65520;
// Longest search and replacement text.
constexpr int maxSearchLength = 80;

// The hook: a kind and an untyped info, answering a command number.
using EditorDialogFunc = uint16_t (*)(int16_t kind, void* info);

// Answers Command::Cancel to everything: the hook until the application installs its own.
uint16_t defEditorDialog(int16_t kind, void* info);

// The host desktop's clipboard as the editors reach it, in the host's text (UTF-8 with
// LF line ends): Cut and Copy put their text there, Paste takes text another program put
// there, and Paste is enabled while it holds text. By default the platform's; tests may
// put others in their place.
using HostClipboardWrite = void (*)(const std::string& utf8);
using HostClipboardRead = bool (*)(std::string& utf8);
using HostClipboardHas = bool (*)();
extern HostClipboardWrite& hostClipboardWrite;
extern HostClipboardRead& hostClipboardRead;
extern HostClipboardHas& hostClipboardHas;

// The editor used as clipboard, or none.
extern Editor*& clipboard;
extern EditorDialogFunc& editorDialog;
// EditorFlag bits; BackupFiles + PromptOnReplace at start.
extern uint16_t& editorFlags;
// The last search and replacement texts (at most 80 characters each).
extern std::string& findStr;
extern std::string& replaceStr;

// ---- the state behind the globals ----

// The host clipboard's text as this program last put it there or took it from there:
// text there that differs from it came from another program.
struct HostExchange {
    std::string hostText;
    // The text came from the host and the clipboard's selection was made from it as
    // `imported` (so that a paste into the other kind of editor can take it again from
    // the host's text rather than from a conversion that lost characters).
    bool fromHost = false;
    std::string imported;
};

struct EditorState {
    HostClipboardWrite hostClipboardWrite;
    HostClipboardRead hostClipboardRead;
    HostClipboardHas hostClipboardHas;
    Editor* clipboard = nullptr;
    EditorDialogFunc editorDialog = &defEditorDialog;
    uint16_t editorFlags = EditorFlag::BackupFiles | EditorFlag::PromptOnReplace;
    std::string findStr;
    std::string replaceStr;
    HostExchange hostExchange;

    // The platform's clipboard functions.
    EditorState();
};
extern EditorState editorState;

// Puts the editors' globals back to their start-up values; the clipboard editor belongs
// to whoever made it.
void resetEditorState();

// Whether a character belongs to a word: digits, letters A-Z and a-z, and '_'.
constexpr bool isWordChar(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A point carried in a hook's info value: low word x, high word y.
inline void* packPoint(int x, int y) {
    const uint32_t v = static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(v));
}
inline int16_t packedX(const void* info) { return static_cast<int16_t>(reinterpret_cast<uintptr_t>(info) & 0xFFFF); }
inline int16_t packedY(const void* info) {
    return static_cast<int16_t>((reinterpret_cast<uintptr_t>(info) >> 16) & 0xFFFF);
}

// The records exchanged with the find and replace dialogs: laid out as the dialogs'
// data records (an input line's string is a length byte and 80 characters, the check
// boxes' value 16 bits), with no padding.
#pragma pack(push, 1)
struct SearchText {
    uint8_t length = 0;
    char text[maxSearchLength] = {};

    void set(std::string_view s);
    std::string get() const;
};

struct FindDialogRec {
    SearchText find;
    uint16_t options = 0;
};

struct ReplaceDialogRec {
    SearchText find;
    SearchText replace;
    uint16_t options = 0;
};
#pragma pack(pop)

static_assert(sizeof(FindDialogRec) == 83);
static_assert(sizeof(ReplaceDialogRec) == 164);

}  // namespace ks
