// Critical-error and break handling: disk errors reported while the program runs are
// put to the user on the bottom screen row ("~Enter~ Retry  ~Esc~ Cancel") instead of
// stopping the program; Ctrl-Break and Ctrl-C only set ctrlBreakHit.
#pragma once

#include <cstdint>

namespace ks {

// Messages for the error codes 0-15 ("%c" stands for the drive letter).
extern const char* const sysErrorMessages[16];
extern const char* const sysErrorPrompt;
// Colours of the message line: normal 0x4F, highlight 0x4E.
constexpr uint16_t sysColorAttr = 0x4E4F;

// Takes over the critical-error reports and installs the keyboard hook.
void initSysError();
// Gives them back (nothing when not installed).
void doneSysError();
bool sysErrorInstalled();

// Shows the message for code (0-15) and drive (0 = A:) on the bottom row until the
// user presses Enter (returns 0: retry) or Esc (returns 1: cancel); keys typed before
// the message appeared are thrown away. The row is restored exactly afterwards.
// Without an open screen there is nobody to ask: the answer is 1.
int sysError(int code, int drive);

}  // namespace ks
