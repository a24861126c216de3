// The editor's command numbers: the search commands (82-84, enabled and disabled by
// the editors) and the editing commands (500 and up, always enabled) that the key map
// produces. The shared edit and file commands (Cut, Copy, Paste, Undo, Clear, Save,
// SaveAs) come from the application shell.
#pragma once

#include <cstdint>

#include "driver/event.h"

namespace ks {

namespace Command {
constexpr uint16_t Find = 82;
constexpr uint16_t Replace = 83;
constexpr uint16_t SearchAgain = 84;

constexpr uint16_t CharLeft = 500;
constexpr uint16_t CharRight = 501;
constexpr uint16_t WordLeft = 502;
constexpr uint16_t WordRight = 503;
constexpr uint16_t LineStart = 504;
constexpr uint16_t LineEnd = 505;
constexpr uint16_t LineUp = 506;
constexpr uint16_t LineDown = 507;
constexpr uint16_t PageUp = 508;
constexpr uint16_t PageDown = 509;
constexpr uint16_t TextStart = 510;
constexpr uint16_t TextEnd = 511;
constexpr uint16_t NewLine = 512;
constexpr uint16_t BackSpace = 513;
constexpr uint16_t DelChar = 514;
constexpr uint16_t DelWord = 515;
constexpr uint16_t DelStart = 516;
constexpr uint16_t DelEnd = 517;
constexpr uint16_t DelLine = 518;
constexpr uint16_t InsMode = 519;
constexpr uint16_t StartSelect = 520;
constexpr uint16_t HideSelect = 521;
constexpr uint16_t IndentMode = 522;
// Broadcast by a file editor whose name changed, so that its window shows the new title.
constexpr uint16_t UpdateTitle = 523;
}  // namespace Command

}  // namespace ks
