// HelpWindow: the centred 50 x 18 window titled "Help" that holds a help viewer
// with the window's standard scroll bars. Its colours are the application
// palette's entries 128-135, which the demonstration appends for it.
#pragma once

#include <cstdint>

#include "views/window.h"

namespace ks {

class HelpFile;
class HelpViewer;

class HelpWindow : public Window {
public:
    // A window on the help file (taken over by the viewer) showing the topic of
    // the context. The owner centres it when it is inserted.
    HelpWindow(HelpFile* helpFile, uint16_t context);

    // Frame passive, frame active, frame icons, scroll bar page, scroll bar
    // controls, text, cross reference, selected cross reference.
    Palette getPalette() const override;

    // The viewer inside (none once it is gone), for callers that look at the
    // topic shown.
    HelpViewer* viewer() const;
};

}  // namespace ks
