// EditWindow: the window that hosts a file editor, with a horizontal and a vertical
// scroll bar and a position indicator lying on its frame lines (shown only while the
// editor is active). The clipboard is an edit window too: closing it only hides it.
#pragma once

#include <string>
#include <string_view>

#include "views/window.h"

namespace ks {

class FileEditor;

// Narrowest edit window.
constexpr int16_t minEditWindowWidth = 23;

class EditWindow : public Window {
public:
    FileEditor* editor = nullptr;

    EditWindow(const Rect& bounds, std::string_view fileName, int16_t aNumber);
    explicit EditWindow(Stream& s);

    void close() override;
    // "Clipboard" for the clipboard, else the file's name, or "Untitled".
    std::string getTitle(int16_t maxSize) override;
    void handleEvent(Event& e) override;
    void sizeLimits(Point& min, Point& max) override;

    void store(Stream& s) const;
};

// Opens an edit window over the whole desktop for a file (an empty name gives an
// untitled window), with window number 0. The window passes the program's approveView
// (so a file that cannot be loaded gives no window, after the editor's report); it is
// hidden unless visible is set, and inserted into the desktop. Returns the window, or
// none. The name is cut to 255 characters and expanded to a full path by the editor.
EditWindow* openEditor(std::string_view fileName, bool visible);

// Creates the hidden, untitled clipboard window on the desktop; its editor becomes the
// editors' clipboard, keeping no undo information. Returns the window, or none.
EditWindow* createClipboardWindow();

}  // namespace ks
