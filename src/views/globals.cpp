/*
 * Defines the single ViewsState and binds each named global to one of its fields, so
 * resetViewsState restores them all with one assignment.
 */
#include "views/globals.h"

namespace ks {

ViewsState viewsState;

void resetViewsState() { viewsState = ViewsState{}; }

Point& minWinSize = viewsState.minWinSize;
Point& shadowSize = viewsState.shadowSize;
uint8_t& errorAttr = viewsState.errorAttr;

View*& modalTopView = viewsState.modalTopView;

Group*& loadingGroup = viewsState.loadingGroup;
PendingPeers*& pendingPeers = viewsState.pendingPeers;

uint64_t& topCellsWritten = viewsState.topCellsWritten;

}  // namespace ks
