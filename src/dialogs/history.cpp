/*
 * Implements the history drop-down. The button records its linked input line's text under its id,
 * builds a window from the line's bounds, runs it modally in its owner and, on OK, copies the
 * list's focused string back into the line. The window frames a list with two keyboard-driven
 * scroll bars; the list reads its strings straight from the history store by id and ends the modal
 * run itself on a choice or a cancel.
 */
#include "dialogs/history.h"

#include <algorithm>

#include "app/history.h"
#include "dialogs/input_line.h"
#include "driver/key_map.h"
#include "foundation/stream.h"
#include "views/group.h"
#include "views/scroll_bar.h"

namespace ks {

namespace {

// 1 active text, 2 inactive text, 3 focused item, 4 selected item, 5 column divider.
constexpr uint8_t historyListPalette[] = {5, 0x06, 0x06, 0x07, 0x06, 0x06};
// 1-3 the frame (passive, active, icons), 4-5 the scroll bars, 6-7 the list.
constexpr uint8_t historyWindowPalette[] = {7, 0x13, 0x13, 0x15, 0x18, 0x19, 0x13, 0x14};
// 1 arrow, 2 sides.
constexpr uint8_t historyButtonPalette[] = {2, 0x16, 0x17};

}  // namespace

// ---- HistoryList ----

HistoryList::HistoryList(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, uint16_t aHistoryId)
    : ListPane(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId) {
    setRange(static_cast<int16_t>(historyCount(historyId)));
    // Item 0 is the text the button has just recorded, so item 1 is the entry before it.
    if (range > 1) focusItem(1);
    if (hScrollBar != nullptr) {
        int longest = 0;
        for (int i = 0; i < range; ++i)
            longest = std::max<int>(longest, static_cast<int>(historyItem(historyId, i).size()));
        // Example: the longest string is 40 characters and the pane is 20 wide; 40 - 20 + 3 gives
        // a range of 1 to 23.
        hScrollBar->setRange(1, longest - size.x + 3);
    }
}

Palette HistoryList::getPalette() const { return historyListPalette; }

std::string HistoryList::getText(int16_t item, int16_t maxLength) {
    std::string s = historyItem(historyId, item);
    // A negative maxLength leaves the string whole.
    if (maxLength >= 0 && s.size() > static_cast<size_t>(maxLength)) s.resize(static_cast<size_t>(maxLength));
    return s;
}

void HistoryList::handleEvent(Event& e) {
    if ((e.what == EventKind::MouseDown && e.mouse.doubleClick != 0) ||
        (e.what == EventKind::KeyDown && e.keyDown.keyCode == Key::Enter)) {
        endModal(Command::OK);
        clearEvent(e);
    } else if ((e.what == EventKind::KeyDown && e.keyDown.keyCode == Key::Esc) ||
               (e.what == EventKind::CommandEvent && e.message.command == Command::Cancel)) {
        endModal(Command::Cancel);
        clearEvent(e);
    } else {
        // Everything else goes to the list's own navigation and scrolling.
        ListPane::handleEvent(e);
    }
}

// ---- HistoryWindow ----

HistoryWindow::HistoryWindow(const Rect& bounds, uint16_t aHistoryId) : Window(bounds, "", 0) {
    flags = WindowFlag::Close;
    createViewer(aHistoryId);
}

Palette HistoryWindow::getPalette() const { return historyWindowPalette; }

void HistoryWindow::createViewer(uint16_t aHistoryId) {
    Rect r = getExtent();
    // Shrunk by one cell on each side so the list sits inside the frame.
    r.grow(-1, -1);
    ScrollBar* h = standardScrollBar(ScrollBarOption::Horizontal | ScrollBarOption::HandleKeyboard);
    ScrollBar* v = standardScrollBar(ScrollBarOption::Vertical | ScrollBarOption::HandleKeyboard);
    viewer = new HistoryList(r, h, v, aHistoryId);
    insert(viewer);
}

std::string HistoryWindow::getSelection() {
    if (viewer == nullptr) return {};
    return viewer->getText(viewer->focused, 255);
}

// ---- HistoryButton ----

HistoryButton::HistoryButton(const Rect& bounds, InputLine* aLink, uint16_t aHistoryId)
    : View(bounds), link(aLink), historyId(aHistoryId) {
    options |= Option::PostProcess;
    // Broadcasts are needed for the ReleasedFocus and RecordHistory handling in handleEvent.
    eventMask |= EventKind::BroadcastEvent;
}

HistoryButton::HistoryButton(Stream& s) : View(s) {
    // The link is read as a peer reference, so it may stay unset until the loading group fills in
    // its peers.
    getPeerViewPtr(s, link);
    historyId = s.readUInt16();
}

void HistoryButton::store(Stream& s) const {
    View::store(s);
    putPeerViewPtr(s, link);
    s.writeUInt16(historyId);
}

Palette HistoryButton::getPalette() const { return historyButtonPalette; }

void HistoryButton::draw() {
    DrawBuffer b;
    fillCells(b, ' ', static_cast<uint8_t>(getColor(2)), static_cast<size_t>(std::clamp<int>(size.x, 0, maxViewWidth)));
    // The text between the "~" marks takes the other colour of the pair packed in 0x0102 (entries
    // 1 and 2).
    putHotText(b, "\xDE~\x19~\xDD", getColor(0x0102));
    writeLine(0, 0, size.x, size.y, b.data());
}

HistoryWindow* HistoryButton::initHistoryWindow(const Rect& bounds) {
    auto* w = new HistoryWindow(bounds, historyId);
    // The drop-down carries the line's help context, so help while it is open matches the line.
    if (link != nullptr) w->helpContext = link->helpContext;
    return w;
}

void HistoryButton::recordHistory(const std::string& text) { historyAdd(historyId, text); }

Rect HistoryButton::historyWindowBounds() const {
    Rect r = link->getBounds();
    // Example: a line at (10,5)-(40,6) grows to (9,4)-(41,13); in a large enough owner, dropping
    // the bottom row gives (9,4)-(41,12).
    r.a.x = static_cast<int16_t>(r.a.x - 1);
    r.b.x = static_cast<int16_t>(r.b.x + 1);
    r.a.y = static_cast<int16_t>(r.a.y - 1);
    r.b.y = static_cast<int16_t>(r.b.y + 7);
    if (owner != nullptr) r.intersect(owner->getExtent());
    r.b.y = static_cast<int16_t>(r.b.y - 1);
    return r;
}

void HistoryButton::handleEvent(Event& e) {
    View::handleEvent(e);
    // Without a linked line there is nothing to record or fill, so only the base handling applies.
    if (link == nullptr) return;
    if (e.what == EventKind::MouseDown ||
        (e.what == EventKind::KeyDown && ctrlToCursorKey(e.keyDown.keyCode) == Key::Down &&
         (link->state & StateFlag::Focused) != 0)) {
        // If the line cannot take the focus, the press is consumed and no list opens.
        if (!link->focus()) {
            clearEvent(e);
            return;
        }
        // Recording first puts the current text at the top of the list the window is about to
        // show.
        recordHistory(link->text());
        HistoryWindow* w = initHistoryWindow(historyWindowBounds());
        if (w != nullptr && owner != nullptr) {
            // The selection is copied back only on OK; any other result leaves the line unchanged.
            if (owner->runModal(w) == Command::OK) {
                link->setText(w->getSelection());
                link->selectAll(true);
                link->repaint();
            }
        }
        // The window is destroyed whatever the outcome, including when there is no owner to run
        // it.
        destroy(w);
        clearEvent(e);
    } else if (e.what == EventKind::BroadcastEvent) {
        // The line's text is saved when that line gives up the focus, or when a RecordHistory
        // broadcast reaches this button.
        if ((e.message.command == Command::ReleasedFocus && e.message.infoPtr == link) ||
            e.message.command == Command::RecordHistory)
            recordHistory(link->text());
    }
}

}  // namespace ks
