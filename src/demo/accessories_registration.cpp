#include "demo/accessories_registration.h"

#include "demo/ascii_chart.h"
#include "demo/calculator.h"
#include "demo/calendar.h"
#include "demo/puzzle.h"
#include "foundation/type_ids.h"
#include "views/registration.h"

namespace ks {

namespace {

StreamRegistration regPuzzleView = viewRegistration<PuzzleView>(TypeId::PuzzleView);
StreamRegistration regPuzzleWindow = viewRegistration<PuzzleWindow>(TypeId::PuzzleWindow);
StreamRegistration regCalendarView = viewRegistration<CalendarView>(TypeId::CalendarView);
StreamRegistration regCalendarWindow = viewRegistration<CalendarWindow>(TypeId::CalendarWindow);
StreamRegistration regAsciiGrid = viewRegistration<AsciiGrid>(TypeId::AsciiGrid);
StreamRegistration regAsciiReport = viewRegistration<AsciiReport>(TypeId::AsciiReport);
StreamRegistration regAsciiChart = viewRegistration<AsciiChart>(TypeId::AsciiChart);
StreamRegistration regCalculatorDisplay = viewRegistration<CalculatorDisplay>(TypeId::CalculatorDisplay);
StreamRegistration regCalculator = viewRegistration<Calculator>(TypeId::Calculator);

bool registered = false;

}  // namespace

void registerAccessoryTypes() {
    if (registered) return;
    registered = true;
    for (StreamRegistration* r : {&regPuzzleView, &regPuzzleWindow, &regCalendarView, &regCalendarWindow, &regAsciiGrid,
                                  &regAsciiReport, &regAsciiChart, &regCalculatorDisplay, &regCalculator})
        registerType(*r);
}

}  // namespace ks
