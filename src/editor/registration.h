// Stream registration of the editor types.
#pragma once

namespace ks {

// Registers Editor (70), Memo (71), FileEditor (72), PositionIndicator (73) and
// EditWindow (74). Called once at start-up, after the view system's types.
void registerEditorTypes();

}  // namespace ks
