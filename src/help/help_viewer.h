// HelpViewer: shows one help topic as scrollable lines inside the help window,
// highlights its cross references, lets the user pick one with Tab, Shift-Tab or
// the mouse and follows it with Enter or a double click by replacing the topic.
#pragma once

#include <cstdint>

#include "views/scrolling_view.h"

namespace ks {

class HelpFile;
class HelpTopic;
class ScrollBar;

class HelpViewer : public ScrollingView {
public:
    HelpFile* hFile = nullptr;   // owned: closes with the viewer
    HelpTopic* topic = nullptr;  // owned: the topic shown
    int16_t selected = 0;        // the selected cross reference, from 1

    // Shows the topic of the context from the help file, which the viewer takes
    // over; the first cross reference is selected.
    HelpViewer(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, HelpFile* helpFile,
               uint16_t context);
    ~HelpViewer() override;

    // Re-flows the topic to the new width and follows its number of lines.
    void applyBounds(const Rect& r) override;
    void draw() override;
    // Colour indexes: 1 text, 2 cross reference, 3 selected cross reference.
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // Scrolls so that the selected cross reference is in view.
    void scrollToSelected();
    // Replaces the topic by the context's, scrolled to the top, with its first
    // cross reference selected.
    void switchToTopic(uint16_t context);
};

}  // namespace ks
