// The shared edit and file command numbers that the editors answer. They belong to the
// application shell; the editor names them through this small adapter so that it
// builds on whichever header of the shell carries them.
#pragma once

#include <cstdint>

namespace ks::ShellCommand {
constexpr uint16_t Cut = 20;
constexpr uint16_t Copy = 21;
constexpr uint16_t Paste = 22;
constexpr uint16_t Undo = 23;
constexpr uint16_t Clear = 24;
constexpr uint16_t Save = 32;
constexpr uint16_t SaveAs = 33;
}  // namespace ks::ShellCommand
