#include "app/globals.h"

namespace ks {

Program* application = nullptr;
Desktop* desktop = nullptr;
StatusLine* statusLine = nullptr;
MenuView* menuBar = nullptr;
Event pendingEvent;

}  // namespace ks
