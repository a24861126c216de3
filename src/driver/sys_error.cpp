/*
 * Takes over the operating system's critical-error reports and answers each one by asking the user
 * on the bottom screen row. initSysError saves the previous hook in driverState, installs
 * criticalError and installs the keyboard hook. doneSysError puts the saved hook back and removes
 * the keyboard hook. The installed flag makes repeated calls to either one do nothing. sysError
 * builds one row from the message table and the prompt, swaps it with the bottom row, waits for
 * Enter or Esc, then swaps the old row back.
 */
#include "driver/sys_error.h"

#include <vector>

#include "driver/draw_buffer.h"
#include "driver/event.h"
#include "driver/format_text.h"
#include "driver/globals.h"
#include "driver/keyboard.h"
#include "driver/screen.h"
#include "driver/state.h"
#include "platform/dos.h"
#include "platform/keyboard.h"

namespace ks {

// Indexed directly by the error code, after sysError has mapped codes outside 0-15 to 1;
// formatText fills "%c" with the drive letter.
const char* const sysErrorMessages[16] = {
    "Disk is write-protected in drive %c",
    "Critical disk error on drive %c",
    "Disk is not ready in drive %c",
    "Critical disk error on drive %c",
    "Data integrity error on drive %c",
    "Critical disk error on drive %c",
    "Seek error on drive %c",
    "Unknown media type in drive %c",
    "Sector not found on drive %c",
    "Printer out of paper",
    "Write fault on drive %c",
    "Read fault on drive %c",
    "Hardware failure on drive %c",
    "Bad memory image of FAT detected",
    "Device access error",
    "Insert diskette in drive %c",
};

// sysError places the prompt by its hotTextLength so that it ends one column before the right edge
// of the row.
const char* const sysErrorPrompt = "~Enter~ Retry  ~Esc~ Cancel";

namespace {

// References into driverState, so the flag and the saved hook live in the shared driver state, not
// in this file.
bool& installed = driverState.sysErrorInstalled;
platform::dos::CriticalErrorHook& previousHook = driverState.previousCriticalErrorHook;

// The operating system's report of a disk error during one of its calls.
int criticalError(int code, int drive) { return sysError(code, drive); }

}  // namespace

// The early return keeps a second call from saving criticalError itself as the previous hook,
// which doneSysError would then restore.
void initSysError() {
    if (installed) return;
    previousHook = platform::dos::setCriticalErrorHook(criticalError);
    installKeyboardHook();
    installed = true;
}

void doneSysError() {
    if (!installed) return;
    // Restores the hook saved by initSysError; previousHook is cleared afterwards so a stale hook
    // is not kept.
    platform::dos::setCriticalErrorHook(previousHook);
    previousHook = nullptr;
    removeKeyboardHook();
    installed = false;
}

bool sysErrorInstalled() { return installed; }

int sysError(int code, int drive) {
    // With no screen to draw on, the answer is 1 (cancel), so the failing call gives up instead of
    // waiting on a prompt nobody sees.
    if (screenBuffer == nullptr || screenWidth == 0 || !screenOpen()) return 1;
    if (code < 0 || code > 15) code = 1;  // an unknown code reads as a general disk error
    // Drive 0 gives 'A' and 2 gives 'C'; any number outside 0-25 shows '?'.
    const char letter = (drive >= 0 && drive < 26) ? static_cast<char>('A' + drive) : '?';

    // The row is built off screen at full width, blanked in the low byte of sysColorAttr, with the
    // message drawn from column 0.
    std::vector<Cell> line(screenWidth);
    fillCells(line, ' ', static_cast<uint8_t>(sysColorAttr & 0xFF), line.size());
    const FormatParam param(static_cast<int32_t>(letter));
    putHotText(line, formatText(sysErrorMessages[code], std::span(&param, 1)), sysColorAttr);
    // Example: width 80 and a prompt length of 23 give promptAt 56, so the prompt fills columns
    // 56-78; if the prompt is wider than the row, it is left out.
    const int promptAt = screenWidth - 1 - hotTextLength(sysErrorPrompt);
    if (promptAt >= 0) putHotText(std::span(line).subspan(promptAt), sysErrorPrompt, sysColorAttr);

    // The first swap puts the message on screen and keeps the old bottom row in line; the swap
    // after the key restores it.
    swapBottomRow(line);
    updateScreen();

    // Drops keys typed before the message appeared, so a key meant for the program cannot answer
    // the question.
    platform::keyboard::discardKeys();
    int result;
    // Any other key is ignored; only Enter (0, retry) and Esc (1, cancel) end the wait.
    for (;;) {
        const uint16_t key = platform::keyboard::readKey();
        if (key == Key::Enter) {
            result = 0;
            break;
        }
        if (key == Key::Esc) {
            result = 1;
            break;
        }
    }

    swapBottomRow(line);
    updateScreen();
    return result;
}

}  // namespace ks
