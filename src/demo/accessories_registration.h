// Stream registration of the accessories' types.
#pragma once

namespace ks {

// Registers PuzzleView (10010), PuzzleWindow (10011), CalendarView (10020),
// CalendarWindow (10021), AsciiGrid (10030), AsciiReport (10031), AsciiChart (10032),
// CalculatorDisplay (10040) and Calculator (10041). Called once at start-up, after the
// view system's and the dialogs' types; a second call does nothing.
void registerAccessoryTypes();

}  // namespace ks
