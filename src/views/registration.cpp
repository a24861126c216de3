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

void viewLoaded(View* v) {
    if (loadingGroup != nullptr) return;  // the enclosing group load does it at its end
    if (auto* g = dynamic_cast<Group*>(v)) g->afterLoad();
}

void registerViewTypes() {
    static StreamRegistration view = viewRegistration<View>(TypeId::View);
    static StreamRegistration frame = viewRegistration<Frame>(TypeId::Frame);
    static StreamRegistration scrollBar = viewRegistration<ScrollBar>(TypeId::ScrollBar);
    static StreamRegistration scrollingView = viewRegistration<ScrollingView>(TypeId::ScrollingView);
    static StreamRegistration listPane = viewRegistration<ListPane>(TypeId::ListPane);
    static StreamRegistration group = viewRegistration<Group>(TypeId::Group);
    static StreamRegistration window = viewRegistration<Window>(TypeId::Window);
    registerType(view);
    registerType(frame);
    registerType(scrollBar);
    registerType(scrollingView);
    registerType(listPane);
    registerType(group);
    registerType(window);
}

}  // namespace ks
