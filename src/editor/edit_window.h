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

}  // namespace ks
