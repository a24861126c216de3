/*
 * Holds the table of view stream registrations that registerViewTypes hands to registerTypes, and
 * the hook that each loadView call runs once it has built a view, so that a group read at the top
 * of a load gets its afterLoad.
 */
#include "views/registration.h"

#include "foundation/type_ids.h"
#include "views/frame.h"
#include "views/group.h"
#include "views/list_pane.h"
#include "views/scroll_bar.h"
#include "views/scrolling_view.h"
#include "views/view.h"
#include "views/window.h"

namespace ks {

namespace {

StreamRegistration viewTypes[] = {
    viewRegistration<View>(TypeId::View),           viewRegistration<Frame>(TypeId::Frame),
    viewRegistration<ScrollBar>(TypeId::ScrollBar), viewRegistration<ScrollingView>(TypeId::ScrollingView),
    viewRegistration<ListPane>(TypeId::ListPane),   viewRegistration<Group>(TypeId::Group),
    viewRegistration<Window>(TypeId::Window),
};

}  // namespace

void viewLoaded(View* v) {
    if (loadingGroup != nullptr) return;  // the enclosing group load does it at its end
    // dynamic_cast gives null for a view that is not a group, so a plain view read on its own gets
    // no afterLoad call.
    if (auto* g = dynamic_cast<Group*>(v)) g->afterLoad();
}

void registerViewTypes() { registerTypes(viewTypes); }

}  // namespace ks
