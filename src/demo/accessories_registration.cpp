/*
 * Pairs each accessory view and window class with its stream type id in one static table and hands
 * the whole table to registerTypes, so that a stream can rebuild any of these objects from its id.
 */
#include "demo/accessories_registration.h"

#include "demo/ascii_chart.h"
#include "demo/calculator.h"
#include "demo/calendar.h"
#include "demo/puzzle.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

namespace {

StreamRegistration accessoryTypes[] = {
    viewRegistration<PuzzleView>(TypeId::PuzzleView),
    viewRegistration<PuzzleWindow>(TypeId::PuzzleWindow),
    viewRegistration<CalendarView>(TypeId::CalendarView),
    viewRegistration<CalendarWindow>(TypeId::CalendarWindow),
    viewRegistration<AsciiGrid>(TypeId::AsciiGrid),
    viewRegistration<AsciiReport>(TypeId::AsciiReport),
    viewRegistration<AsciiChart>(TypeId::AsciiChart),
    viewRegistration<CalculatorDisplay>(TypeId::CalculatorDisplay),
    viewRegistration<Calculator>(TypeId::Calculator),
};

}  // namespace

void registerAccessoryTypes() { registerTypes(accessoryTypes); }

}  // namespace ks
