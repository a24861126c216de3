// Stream registration of the application shell's types.
#pragma once

namespace ks {

// Background (30) and Desktop (31).
void registerAppTypes();
// MenuBar (40), MenuBox (41), StatusLine (42) and MenuPopup (43).
void registerMenuTypes();

}  // namespace ks
