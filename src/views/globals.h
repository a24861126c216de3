// The view system's named globals. The event masks, the enabled-command set and the
// shadow attribute belong to the driver (driver/globals.h) and are shared from there.
// Each global here is a reference into the one ViewsState, which resetViewsState puts
// back to its start-up values.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/globals.h"
#include "foundation/geometry.h"

namespace ks {

class View;
class Group;

// Smallest window: 16 columns by 6 rows.
extern Point& minWinSize;
// Width and height of the shadow a view with StateFlag::Shadow casts: (2, 1). The
// program may change it for its screen.
extern Point& shadowSize;
// Attribute for a colour index that a palette does not cover: 0xCF.
extern uint8_t& errorAttr;

// The view that runModal is running, or none.
extern View*& modalTopView;

// A reference between siblings read from a stream: filled in with the subview at
// `index` (1 for the front-most) once the whole group is loaded.
struct PendingPeer {
    uint16_t index = 0;
    void* ref = nullptr;                         // address of the referring pointer
    void (*fill)(void* ref, View* v) = nullptr;  // stores v, or none when v has another type
};
using PendingPeers = std::vector<PendingPeer>;

// The group being stored or loaded, while a group store or load is under way.
extern Group*& loadingGroup;
// The sibling references waiting for the group load under way to finish.
extern PendingPeers*& pendingPeers;

// ---- statistics (for tests and benchmarks) ----

// Cells the write engine copied into the buffer of a group without owner (the top of
// the tree, whose buffer is the screen buffer).
extern uint64_t& topCellsWritten;

// ---- the state behind the globals ----

struct ViewsState {
    Point minWinSize{16, 6};
    Point shadowSize{2, 1};
    uint8_t errorAttr = 0xCF;
    View* modalTopView = nullptr;
    Group* loadingGroup = nullptr;
    PendingPeers* pendingPeers = nullptr;
    uint64_t topCellsWritten = 0;
};
extern ViewsState viewsState;

// Puts the view system's globals back to their start-up values; the views themselves
// belong to whoever made them.
void resetViewsState();

}  // namespace ks
