/*
 * A window: a group with a frame, a title, a number, a saved zoom rectangle and one of three
 * palette schemes. The stream constructor and store read and write the same fields after the group
 * record, in the same order. Selecting the window also makes it active and enables Next, Prev and
 * the Resize, Close and Zoom commands its flags allow. handleEvent answers those commands, moves
 * focus on Tab and Shift+Tab, and selects the window when a broadcast names its number.
 */
#include "views/window.h"

#include "foundation/stream.h"
#include "views/frame.h"
#include "views/scroll_bar.h"

namespace ks {

namespace {

// Positions: 1 frame passive, 2 frame active, 3 frame icons, 4 scroll bar page,
// 5 scroll bar controls, 6 content normal, 7 content selected, 8 content third colour.
constexpr uint8_t bluePalette[] = {8, 8, 9, 10, 11, 12, 13, 14, 15};
// The leading 8 is the length byte; blue maps positions 1-8 to owner entries 8-15, cyan to 16-23
// and gray to 24-31.
constexpr uint8_t cyanPalette[] = {8, 16, 17, 18, 19, 20, 21, 22, 23};
constexpr uint8_t grayPalette[] = {8, 24, 25, 26, 27, 28, 29, 30, 31};

}  // namespace

Window::Window(const Rect& bounds, std::string_view aTitle, int16_t aNumber) : Group(bounds) {
    state |= StateFlag::Shadow;
    options |= Option::Selectable | Option::TopSelect;
    growMode = GrowMode::All | GrowMode::Rel;
    flags = WindowFlag::All;
    // The title is cut to at most maxTitleLength characters before it is stored.
    title = makeString(aTitle.substr(0, maxTitleLength));
    number = aNumber;
    palette = static_cast<uint16_t>(WindowPalette::Blue);
    initFrame();
    // The frame is inserted only when initFrame produced one.
    if (frame != nullptr) insert(frame);
    zoomRect = getBounds();
}

Window::Window(Stream& s) : Group(s) {
    flags = s.readUInt8();
    zoomRect.a.x = s.readInt16();
    zoomRect.a.y = s.readInt16();
    zoomRect.b.x = s.readInt16();
    zoomRect.b.y = s.readInt16();
    number = s.readInt16();
    palette = s.readUInt16();
    // The frame is stored as a subview reference; dynamic_cast gives none when that view is not a
    // Frame.
    frame = dynamic_cast<Frame*>(getSubViewPtr(s));
    title = s.readStr();
}

Window::~Window() {
    freeString(title);
    title = nullptr;
}

// The field order must match the stream constructor exactly, or loading misreads every field after
// the first difference.
void Window::store(Stream& s) const {
    Group::store(s);
    s.writeUInt8(flags);
    s.writeInt16(zoomRect.a.x);
    s.writeInt16(zoomRect.a.y);
    s.writeInt16(zoomRect.b.x);
    s.writeInt16(zoomRect.b.y);
    s.writeInt16(number);
    s.writeUInt16(palette);
    putSubViewPtr(s, frame);
    s.writeStr(title);
}

Palette Window::getPalette() const {
    switch (static_cast<WindowPalette>(palette)) {
        case WindowPalette::Cyan: return cyanPalette;
        case WindowPalette::Gray: return grayPalette;
        default: return bluePalette;  // also for a number no scheme has (from a stream)
    }
}

void Window::close() {
    // valid may refuse the close; after destroy the window is gone, so callers must not touch it
    // again.
    if (valid(Command::Close)) destroy(this);
}

std::string Window::getTitle(int16_t) { return toString(title); }

void Window::initFrame() { frame = new Frame(getExtent()); }

// For a 40x10 window whose maximum is 80x25, the current bounds are saved and it becomes
// (0,0)-(80,25). A second zoom finds size equal to max and restores the saved bounds.
void Window::zoom() {
    Point min, max;
    sizeLimits(min, max);
    if (size != max) {
        zoomRect = getBounds();
        locate(Rect(Point(0, 0), max));
    } else {
        locate(zoomRect);
    }
}

void Window::sizeLimits(Point& min, Point& max) {
    View::sizeLimits(min, max);
    // The maximum comes from View; only the minimum is replaced.
    min = minWinSize;
}

ScrollBar* Window::standardScrollBar(uint16_t barOptions) {
    const Rect r = getExtent();
    // For an extent of 40x10, a vertical bar gets (39,1)-(40,9) and a horizontal one
    // (2,9)-(38,10), leaving the frame corners free.
    Rect bounds = (barOptions & ScrollBarOption::Vertical) != 0 ? Rect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                                                                : Rect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* bar = new ScrollBar(bounds);
    insert(bar);
    if ((barOptions & ScrollBarOption::HandleKeyboard) != 0) bar->options |= Option::PostProcess;
    return bar;
}

void Window::setState(uint16_t bits, bool enable) {
    Group::setState(bits, enable);
    // The recursive call carries only Active, so it neither recurses again nor reaches the command
    // update.
    if ((bits & StateFlag::Selected) != 0) setState(StateFlag::Active, enable);
    // Commands change when the selection changes, or when exposure changes while the window is
    // selected.
    if ((bits & StateFlag::Selected) != 0 || ((bits & StateFlag::Exposed) != 0 && (state & StateFlag::Selected) != 0)) {
        CommandSet commands{Command::Next, Command::Prev};
        if ((flags & (WindowFlag::Move | WindowFlag::Grow)) != 0) commands += Command::Resize;
        if ((flags & WindowFlag::Close) != 0) commands += Command::Close;
        if ((flags & WindowFlag::Zoom) != 0) commands += Command::Zoom;
        if (enable)
            enableCommands(commands);
        else
            disableCommands(commands);
    }
}

void Window::handleEvent(Event& e) {
    Group::handleEvent(e);
    if (e.what == EventKind::CommandEvent) {
        // A command with no info, or whose info is this window, is meant for this window.
        const bool forMe = e.message.infoPtr == nullptr || e.message.infoPtr == this;
        switch (e.message.command) {
            case Command::Resize:
                if ((flags & (WindowFlag::Move | WindowFlag::Grow)) != 0 && owner != nullptr) {
                    Point min, max;
                    sizeLimits(min, max);
                    dragView(e, dragMode | (flags & (WindowFlag::Move | WindowFlag::Grow)), owner->getExtent(), min,
                             max);
                    clearEvent(e);
                }
                break;
            case Command::Close:
                if ((flags & WindowFlag::Close) != 0 && forMe) {
                    // The copy keeps the original info, because clearEvent overwrites it. A modal
                    // window instead puts the event back as Cancel.
                    Event cancel = e;
                    clearEvent(e);
                    if ((state & StateFlag::Modal) == 0) {
                        close();  // the window may be gone now
                    } else {
                        cancel.message.command = Command::Cancel;
                        putEvent(cancel);
                    }
                }
                break;
            case Command::Zoom:
                if ((flags & WindowFlag::Zoom) != 0 && forMe) {
                    zoom();
                    clearEvent(e);
                }
                break;
            default: break;
        }
    } else if (e.what == EventKind::KeyDown) {
        if (e.keyDown.keyCode == Key::Tab) {
            focusNext(false);
            clearEvent(e);
        } else if (e.keyDown.keyCode == Key::ShiftTab) {
            focusNext(true);
            clearEvent(e);
        }
    } else if (e.what == EventKind::BroadcastEvent && e.message.command == Command::SelectWindowNum &&
               e.message.infoWord() == static_cast<uint16_t>(number) && (options & Option::Selectable) != 0) {
        select();
        clearEvent(e);
    }
}

}  // namespace ks
