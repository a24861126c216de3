#include "views/globals.h"

namespace ks {

Point minWinSize(16, 6);
Point shadowSize(2, 1);
uint8_t errorAttr = 0xCF;

View* modalTopView = nullptr;

Group* loadingGroup = nullptr;
PendingPeers* pendingPeers = nullptr;

uint64_t topCellsWritten = 0;

}  // namespace ks
