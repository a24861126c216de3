/*
 * Builds the window that holds a FileEditor. The constructor creates two scroll bars and a
 * position indicator on the frame lines, all hidden, plus an editor that fills the interior and is
 * handed all three; the editor shows them while it is active. Streaming adds only the editor
 * pointer to what Window stores. openEditor and createClipboardWindow create such windows on the
 * desktop, and the clipboard window's editor becomes the shared clipboard.
 */
#include "editor/edit_window.h"

#include "app/desktop.h"
#include "app/globals.h"
#include "app/program.h"
#include "editor/commands.h"
#include "editor/file_editor.h"
#include "editor/position_indicator.h"
#include "foundation/stream.h"
#include "platform/dos.h"
#include "views/frame.h"
#include "views/scroll_bar.h"

namespace ks {

EditWindow::EditWindow(const Rect& bounds, std::string_view fileName, int16_t aNumber) : Window(bounds, "", aNumber) {
    options |= Option::Tileable;
    const int w = size.x;
    const int h = size.y;

    // The horizontal bar runs along the bottom frame line from column 18 to two columns short of
    // the right edge, which leaves columns 2-15 for the indicator; the vertical bar sits on the
    // right frame line between the corners.
    auto* hBar = new ScrollBar(Rect(18, h - 1, w - 2, h));
    // Hidden at first: the editor's setState shows the bars and the indicator only while it is
    // active.
    hBar->hide();
    insert(hBar);
    auto* vBar = new ScrollBar(Rect(w - 1, 1, w, h - 1));
    vBar->hide();
    insert(vBar);
    auto* ind = new PositionIndicator(Rect(2, h - 1, 16, h));
    ind->hide();
    insert(ind);

    // The extent shrunk by one on each side is the area inside the frame.
    Rect r = getExtent();
    r.grow(-1, -1);
    editor = new FileEditor(r, hBar, vBar, ind, fileName);
    insert(editor);
}

// dynamic_cast yields null if the stored subview is not a FileEditor, and the methods below check
// editor for null.
EditWindow::EditWindow(Stream& s) : Window(s) { editor = dynamic_cast<FileEditor*>(getSubViewPtr(s)); }

void EditWindow::store(Stream& s) const {
    Window::store(s);
    putSubViewPtr(s, editor);
}

// Closing the clipboard window only hides it, so the clipboard editor and its text stay alive.
void EditWindow::close() {
    if (editor != nullptr && editor->isClipboard())
        hide();
    else
        Window::close();
}

// maxSize is not used; the file name is cut to maxTitleLength instead.
std::string EditWindow::getTitle(int16_t) {
    if (editor == nullptr) return "Untitled";
    std::string title = editor->isClipboard()      ? std::string("Clipboard")
                        : editor->fileName.empty() ? std::string("Untitled")
                                                   : editor->fileName.substr(0, maxTitleLength);
    // A text that is not UTF-8 of code-page characters is edited byte for byte.
    if (editor->rawBytes) title += " (bytes)";
    return title;
}

void EditWindow::handleEvent(Event& e) {
    Window::handleEvent(e);
    // Runs after the window's own handling: the frame is repainted so that it asks getTitle again,
    // and the event is cleared so it goes no further.
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::UpdateTitle) {
        if (frame != nullptr) frame->repaint();
        clearEvent(e);
    }
}

void EditWindow::sizeLimits(Point& min, Point& max) {
    Window::sizeLimits(min, max);
    // Only the minimum width is raised; the other limits stay as Window sets them.
    min.x = minEditWindowWidth;
}

EditWindow* openEditor(std::string_view fileName, bool visible) {
    if (application == nullptr || desktop == nullptr) return nullptr;
    auto* w = new EditWindow(desktop->getExtent(), fileName, 0);
    // A rejected window gives null, so callers must check the result.
    if (application->approveView(w) == nullptr) return nullptr;
    if (!visible) w->hide();
    desktop->insert(w);
    return w;
}

EditWindow* createClipboardWindow() {
    EditWindow* w = openEditor("", false);
    if (w != nullptr && w->editor != nullptr) {
        clipboard = w->editor;
        // The clipboard keeps no undo bytes in its buffer.
        clipboard->canUndo = false;
    }
    return w;
}

}  // namespace ks
