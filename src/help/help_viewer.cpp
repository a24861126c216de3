/*
 * Shows one help topic in a scrolling view, marks its cross references and lets the user pick and
 * follow them. The viewer owns the help file and the current topic; the topic is laid out for the
 * view's width on construction, on bounds changes and on each draw, and its line count sets the
 * vertical scroll limit. selected is the 1-based number of the highlighted reference: Tab and
 * Shift+Tab cycle it, and Enter or a double click follows it through switchToTopic.
 */
#include "help/help_viewer.h"

#include <algorithm>
#include <span>
#include <string>

#include "help/help_file.h"
#include "help/help_topic.h"
#include "views/group.h"

namespace ks {

namespace {
// Text, cross reference and selected cross reference, into the window's palette.
constexpr uint8_t helpViewerPalette[] = {3, 6, 7, 8};
}  // namespace

HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, HelpFile* helpFile,
                       uint16_t context)
    : ScrollingView(bounds, aHScrollBar, aVScrollBar) {
    options |= Option::Selectable;
    growMode = GrowMode::HiX | GrowMode::HiY;
    hFile = helpFile;
    // getTopic always answers a topic, at worst the fallback one, so topic is never null.
    topic = hFile->getTopic(context);
    topic->setWidth(size.x);
    // The horizontal limit stays at 78 columns; only the line count follows the topic.
    setLimit(78, topic->numLines());
    selected = 1;
}

HelpViewer::~HelpViewer() {
    destroy(hFile);
    destroy(topic);
}

Palette HelpViewer::getPalette() const { return helpViewerPalette; }

void HelpViewer::applyBounds(const Rect& r) {
    ScrollingView::applyBounds(r);
    topic->setWidth(size.x);
    // A new width changes how many lines the text wraps into.
    setLimit(limit.x, topic->numLines());
}

void HelpViewer::draw() {
    const auto normal = static_cast<uint8_t>(getColor(1));
    const auto keyword = static_cast<uint8_t>(getColor(2));
    const auto selKeyword = static_cast<uint8_t>(getColor(3));
    topic->setWidth(size.x);
    const int width = std::min<int>(size.x, maxViewWidth);

    // The first cross reference at or below the top row; none are left to mark
    // when the topic has none.
    const int16_t numRefs = topic->getNumCrossRefs();
    int16_t k = 0;
    Point loc;
    uint8_t length = 0;
    uint16_t ref = 0;
    bool refsLeft = numRefs > 0;
    if (refsLeft) {
        // Moves to the first reference whose 1-based line lies below delta.y, the 0-based top row;
        // if all lie above, k stops at the last one, whose line matches no row.
        do {
            ++k;
            topic->getCrossRef(k, loc, length, ref);
        } while (k != numRefs && loc.y <= delta.y);
    }

    for (int i = 1; i <= size.y; ++i) {
        DrawBuffer b;
        std::span<Cell> row(b.data(), size_t(width));
        fillCells(row, ' ', normal, size_t(width));
        const int lineNo = i + delta.y;
        // Rows ask for ascending lines, so getLine continues from its cache; the cap fits its
        // 16-bit argument.
        const std::string line = topic->getLine(static_cast<int16_t>(std::min(lineNo, 32767)));
        if (delta.x >= 0 && line.size() > size_t(delta.x))
            putText(row, std::string_view(line).substr(size_t(delta.x), size_t(width)), normal);

        while (refsLeft && loc.y == lineNo) {
            // Only the part right of the left edge is marked.
            int col = loc.x;
            int count = length;
            // Example: column 5, length 8 and delta.x 8 mark 5 cells from the left edge.
            if (col < delta.x) {
                count -= delta.x - col;
                col = delta.x;
            }
            const int from = col - delta.x;
            if (count > 0 && from < width)
                fillCells(row.subspan(size_t(from)), 0, k == selected ? selKeyword : keyword, size_t(count));
            // One line may hold several references, so this repeats until the next one lies
            // further down.
            ++k;
            if (k <= numRefs)
                topic->getCrossRef(k, loc, length, ref);
            else
                refsLeft = false;
        }
        writeLine(0, i - 1, width, 1, b.data());
    }
}

void HelpViewer::scrollToSelected() {
    if (selected < 1 || selected > topic->getNumCrossRefs()) return;
    Point loc;
    uint8_t n = 0;
    uint16_t ref = 0;
    topic->getCrossRef(selected, loc, n, ref);
    Point d = delta;
    // Example: column 70, length 10, a 60-column view and d.x 0 give d.x 21.
    if (loc.x < d.x)
        d.x = loc.x;
    else if (loc.x + n > d.x + size.x)
        d.x = static_cast<int16_t>(loc.x + n - size.x + 1);
    if (loc.y <= d.y) d.y = static_cast<int16_t>(loc.y - 1);
    if (d.y + size.y < loc.y) d.y = static_cast<int16_t>(loc.y - size.y);
    if (d != delta) scrollTo(d.x, d.y);
}

void HelpViewer::switchToTopic(uint16_t context) {
    destroy(topic);
    topic = hFile->getTopic(context);
    topic->setWidth(size.x);
    scrollTo(0, 0);
    setLimit(limit.x, topic->numLines());
    selected = 1;
    repaint();
}

void HelpViewer::handleEvent(Event& e) {
    ScrollingView::handleEvent(e);
    const int16_t numRefs = topic->getNumCrossRefs();
    switch (e.what) {
        case EventKind::KeyDown:
            switch (e.keyDown.keyCode) {
                case Key::Tab:
                    if (numRefs > 0) {
                        if (++selected > numRefs) selected = 1;
                        scrollToSelected();
                    }
                    break;
                case Key::ShiftTab:
                    if (numRefs > 0) {
                        if (--selected < 1) selected = numRefs;
                        scrollToSelected();
                    }
                    break;
                case Key::Enter:
                    // With no cross references selected stays 1, above numRefs, so Enter does
                    // nothing.
                    if (selected <= numRefs) {
                        Point loc;
                        uint8_t length = 0;
                        uint16_t ref = 0;
                        topic->getCrossRef(selected, loc, length, ref);
                        switchToTopic(ref);
                    }
                    break;
                case Key::Esc: {
                    Event close = Event::command(Command::Close);
                    putEvent(close);
                    break;
                }
                // Other keys return here, neither repainted nor cleared.
                default: return;
            }
            repaint();
            clearEvent(e);
            break;
        case EventKind::MouseDown: {
            // The pointer as a column and a 0-based line of the topic.
            const Point m = toLocal(e.mouse.where) + delta;
            for (int16_t i = 1; i <= numRefs; ++i) {
                Point loc;
                uint8_t length = 0;
                uint16_t ref = 0;
                topic->getCrossRef(i, loc, length, ref);
                // loc.y counts lines from 1, m.y from 0.
                if (loc.y == m.y + 1 && m.x >= loc.x && m.x < loc.x + length) {
                    selected = i;
                    repaint();
                    if (e.mouse.doubleClick != 0) switchToTopic(ref);
                    clearEvent(e);
                    break;
                }
            }
            break;
        }
        case EventKind::CommandEvent:
            // Close ends the run only when the owner is modal; otherwise the event is left as it
            // is.
            if (e.message.command == Command::Close && owner != nullptr && (owner->state & StateFlag::Modal) != 0) {
                endModal(Command::Close);
                clearEvent(e);
            }
            break;
        default: break;
    }
}

}  // namespace ks
