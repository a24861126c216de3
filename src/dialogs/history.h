// The history controls: a HistoryButton beside an input line records the line's text in
// the history store under its history id and, on a click or the Down key, drops down a
// HistoryWindow whose HistoryList shows the stored strings of that id; choosing one
// copies it into the line.
#pragma once

#include <cstdint>
#include <string>

#include "views/list_pane.h"
#include "views/window.h"

namespace ks {

class InputLine;

// The list of one history id's strings, newest first.
class HistoryList : public ListPane {
public:
    uint16_t historyId = 0;

    // Shows the id's strings; with two or more, the second (the one before the text just
    // recorded) is focused. The horizontal bar scrolls over the longest string.
    HistoryList(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, uint16_t aHistoryId);

    Palette getPalette() const override;
    std::string getText(int16_t item, int16_t maxLength) override;
    // A double click or Enter ends the modal loop with OK, Esc or Cancel with Cancel.
    void handleEvent(Event& e) override;
};

// The frame around a history list, with only a close icon.
class HistoryWindow : public Window {
public:
    HistoryList* viewer = nullptr;

    HistoryWindow(const Rect& bounds, uint16_t aHistoryId);

    Palette getPalette() const override;

    // ---- new slots ----

    // Makes the list with its two scroll bars inside the frame.
    virtual void createViewer(uint16_t aHistoryId);
    // The focused string (at most 255 characters).
    virtual std::string getSelection();
};

class HistoryButton : public View {
public:
    InputLine* link = nullptr;  // the line it serves
    uint16_t historyId = 0;

    HistoryButton(const Rect& bounds, InputLine* aLink, uint16_t aHistoryId);
    explicit HistoryButton(Stream& s);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // ---- new slots ----

    virtual HistoryWindow* initHistoryWindow(const Rect& bounds);
    virtual void recordHistory(const std::string& text);

    // Where the drop-down goes: the line's bounds widened by one cell on each side and
    // seven rows down, kept inside the owner, less the bottom row.
    Rect historyWindowBounds() const;

    void store(Stream& s) const;
};

}  // namespace ks
