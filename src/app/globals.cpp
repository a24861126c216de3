/*
 * Holds the single AppState and binds each named global as a reference to its field. Assigning a
 * fresh AppState in resetAppState therefore resets them all at once.
 */
#include "app/globals.h"

#include "app/history.h"

namespace ks {

AppState appState;

void resetAppState() {
    doneHistory();
    appState = AppState{};
}

Program*& application = appState.application;
Desktop*& desktop = appState.desktop;
StatusLine*& statusLine = appState.statusLine;
MenuView*& menuBar = appState.menuBar;
Event& pendingEvent = appState.pendingEvent;

}  // namespace ks
