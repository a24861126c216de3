// The shared edit and file command numbers that the editors answer, as the application
// shell defines them, under one short name for the editor's tables and dispatch.
#pragma once

#include "app/commands.h"

namespace ks::ShellCommand {
using Command::Clear;
using Command::Copy;
using Command::Cut;
using Command::Paste;
using Command::Save;
using Command::SaveAs;
using Command::Undo;
}  // namespace ks::ShellCommand
