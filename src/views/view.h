// View: the base of everything visible. A rectangle of cells inside its owner group,
// with state and option bits, a palette, a help context and a text cursor; the write
// engine that carries its cells through the owners' caches into the screen buffer;
// focus, event and modal-loop basics, the enabled-command operations and the stream
// form.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/command_set.h"
#include "driver/draw_buffer.h"
#include "driver/event.h"
#include "foundation/base_object.h"
#include "foundation/geometry.h"
#include "views/globals.h"

namespace ks {

class Stream;
class Group;

namespace StateFlag {
constexpr uint16_t Visible = 0x0001;        // shown when its owner is shown
constexpr uint16_t CursorVisible = 0x0002;  // the text cursor shows while focused
constexpr uint16_t CursorInsert = 0x0004;   // tall cursor
constexpr uint16_t Shadow = 0x0008;         // casts a shadow
constexpr uint16_t Active = 0x0010;         // belongs to the active window
constexpr uint16_t Selected = 0x0020;       // its owner's current view
constexpr uint16_t Focused = 0x0040;        // selected, and every owner too
constexpr uint16_t Dragging = 0x0080;       // being moved or resized
constexpr uint16_t Disabled = 0x0100;       // takes no positional or focused events
constexpr uint16_t Modal = 0x0200;          // runs its own event loop
constexpr uint16_t Exposed = 0x0800;        // it and all its owners are shown
}  // namespace StateFlag

namespace Option {
constexpr uint16_t Selectable = 0x0001;
constexpr uint16_t TopSelect = 0x0002;
constexpr uint16_t FirstClick = 0x0004;
constexpr uint16_t Framed = 0x0008;
constexpr uint16_t PreProcess = 0x0010;
constexpr uint16_t PostProcess = 0x0020;
constexpr uint16_t Buffered = 0x0040;
constexpr uint16_t Tileable = 0x0080;
constexpr uint16_t CenterX = 0x0100;
constexpr uint16_t CenterY = 0x0200;
constexpr uint16_t Centered = 0x0300;
constexpr uint16_t Validate = 0x0400;
constexpr uint16_t NewStreamLayout = 0x1000;
constexpr uint16_t StreamLayoutMask = 0x3000;
}  // namespace Option

// How boundsAfterResize follows a change of the owner's size.
namespace GrowMode {
constexpr uint8_t LoX = 0x01;  // left edge follows the owner's right edge
constexpr uint8_t LoY = 0x02;  // top edge follows the owner's bottom edge
constexpr uint8_t HiX = 0x04;  // right edge follows the right edge
constexpr uint8_t HiY = 0x08;  // bottom edge follows the bottom edge
constexpr uint8_t All = 0x0F;
constexpr uint8_t Rel = 0x10;  // the edges named keep their relative position
}  // namespace GrowMode

namespace DragMode {
constexpr uint8_t Move = 0x01;
constexpr uint8_t Grow = 0x02;
constexpr uint8_t LimitLoX = 0x10;
constexpr uint8_t LimitLoY = 0x20;
constexpr uint8_t LimitHiX = 0x40;
constexpr uint8_t LimitHiY = 0x80;
constexpr uint8_t LimitAll = 0xF0;
}  // namespace DragMode

namespace HelpContext {
constexpr uint16_t NoContext = 0;
constexpr uint16_t Dragging = 1;  // what activeHelpContext gives while a view is dragged
}  // namespace HelpContext

// A palette: a length byte, then the entries. Entry i (1-based) maps colour index i to
// an index of the owner's palette, or, at the top of the chain, to an attribute. A view
// without palette (none, or length 0) passes indexes through unchanged.
using Palette = const uint8_t*;

class View : public BaseObject {
public:
    Group* owner = nullptr;
    View* nextSibling = nullptr;
    Point origin;
    Point size;
    Point cursor;
    uint8_t growMode = 0;
    uint8_t dragMode = 0;
    uint16_t helpContext = 0;
    uint16_t state = 0;
    uint16_t options = 0;
    uint16_t eventMask = 0;

    explicit View(const Rect& bounds);
    // Reads the 22-byte view record; owner and nextSibling stay none.
    explicit View(Stream& s);
    // Takes the view out of its owner if it is still in one. Use destroy(view), which
    // runs shutDown first, so that the hiding goes through the derived types' setState.
    ~View() override;

    // ---- virtual operations, in slot order ----

    // The first step of destruction while the whole object is still alive: hides the
    // view and removes it from its owner.
    virtual void shutDown();
    // Called after a group load has linked every view (nothing here).
    virtual void afterLoad();
    // The bounds the view takes when its owner's size changed by delta (the owner's
    // size is already the new one).
    virtual void boundsAfterResize(Rect& r, Point delta);
    // Sets the bounds and redraws.
    virtual void applyBounds(const Rect& r);
    // Bytes the view takes in a data record.
    virtual uint16_t dataSize();
    // Fills the view with blanks in colour index 1.
    virtual void draw();
    // Ends the modal loop of modalView with the command.
    virtual void endModal(uint16_t command);
    // Runs the view's modal loop; a plain view returns Command::Cancel at once.
    virtual uint16_t execute();
    virtual void getData(void* rec);
    // Asks the owner for the next event (the program answers).
    virtual void getEvent(Event& e);
    // HelpContext::Dragging while dragged, else helpContext.
    virtual uint16_t activeHelpContext();
    virtual Palette getPalette() const;
    // A mouse press focuses a selectable view; the press is cleared unless the view
    // wants the first click.
    virtual void handleEvent(Event& e);
    // Pushes an event back through the owner.
    virtual void putEvent(Event& e);
    virtual void setData(const void* rec);
    virtual void setState(uint16_t bits, bool enable);
    virtual void sizeLimits(Point& min, Point& max);
    virtual bool valid(uint16_t command);
    // Places the screen's text cursor for this view, or hides it.
    virtual void updateCursor();

    // ---- geometry ----

    Rect getBounds() const { return Rect(origin, origin + size); }
    Rect getExtent() const { return Rect(Point(0, 0), size); }
    // origin := r.a, size := r.b - r.a; nothing is redrawn.
    void setBounds(const Rect& r);
    // The part of the view its owner lets it write into, in its own coordinates.
    Rect getClipRect() const;
    // Moves or resizes the view, clamping the size to sizeLimits, and redraws what
    // it uncovered.
    void locate(Rect r);
    void moveTo(int x, int y);
    // Moves or resizes the view by mouse (from a MouseDown) or by keyboard.
    void dragView(Event& e, uint8_t mode, const Rect& limits, Point minSize, Point maxSize);
    Point toGlobal(Point p) const;
    Point toLocal(Point p) const;
    // Whether a screen position lies in the view.
    bool containsPoint(Point p) const;

    // ---- state ----

    bool hasState(uint16_t bits) const { return (state & bits) == bits; }
    void show();
    void hide();
    void showCursor();
    void hideCursor();
    void blockCursor();
    void setCursor(int x, int y);
    void drawCursor();

    // ---- drawing ----

    // Redraws the view if some cell of it can reach the screen or a cache.
    void repaint();
    // Whether some cell of the view can reach the screen or a group cache.
    bool exposed() const;
    void drawShow(View* stopAt);
    void drawHide(View* stopAt);
    void drawUnderView(bool withShadow, View* stopAt);
    // Redraws the owner's views behind this one, inside r.
    void drawUnderRect(const Rect& r, View* stopAt);
    // Writes w x h cells, row after row (no screen update lock of its own).
    void writeBuf(int x, int y, int w, int h, const Cell* cells);
    // Writes the same w cells on each of h rows.
    void writeLine(int x, int y, int w, int h, const Cell* cells);
    // Writes the text in colour index `color`, one row.
    void writeStr(int x, int y, std::string_view text, uint8_t color);
    // Two colour indexes (low and high byte) mapped to attributes; a zero low byte
    // gives errorAttr, a zero high byte stays 0.
    uint16_t getColor(uint16_t colors) const;
    // A colour index mapped through the palettes of the view and its owners.
    uint8_t mapColor(uint8_t index) const;

    // ---- events ----

    // what := Nothing and info := this view, so that message can tell who answered.
    void clearEvent(Event& e);
    // Reads events until one of `kinds` or MouseUp; false when it stopped at MouseUp.
    bool mouseEvent(Event& e, uint16_t kinds);
    // Reads events until a KeyDown.
    void keyEvent(Event& e);

    // ---- the enabled commands ----

    static bool commandEnabled(uint16_t command);
    static void enableCommands(const CommandSet& s);
    static void disableCommands(const CommandSet& s);
    static void setCommands(const CommandSet& s);
    static CommandSet getCommands();
    static void enableCommand(uint16_t command) { enableCommands(CommandSet{command}); }
    static void disableCommand(uint16_t command) { disableCommands(CommandSet{command}); }

    // ---- focus and order ----

    void select();
    // Focuses the view and its owners; false when a view that validates refused to
    // let the focus go.
    bool focus();
    // The view whose modal loop runs now.
    View* modalView();
    // The view behind this one, or none for the back-most.
    View* nextPeer() const;
    // The view in front of this one in the ring (the back-most for the front-most).
    View* prevSibling() const;
    void bringToFront();
    // Moves the view in front of target (to the back for none), redrawing what changed.
    void placeBefore(View* target);

    // ---- streams ----

    // The 22-byte record, with Active, Selected, Focused and Exposed left out.
    void store(Stream& s) const;
    // A reference to a sibling in the group being stored: its position from the front,
    // 0 for none.
    static void putPeerViewPtr(Stream& s, const View* v);
    // Reads such a reference; the pointer is filled in when the group load finishes
    // (none when it names no view of type T).
    template <class T>
    static void getPeerViewPtr(Stream& s, T*& ref) {
        ref = nullptr;
        registerPeer(s, &ref, [](void* r, View* v) { *static_cast<T**>(r) = dynamic_cast<T*>(v); });
    }

private:
    // Reads a sibling index and, during a group load, puts the reference on the list
    // that the load fills in at its end.
    static void registerPeer(Stream& s, void* ref, void (*fill)(void*, View*));
    void moveGrow(Point p, Point s, const Rect& limits, Point minSize, Point maxSize, uint8_t mode);
    void dragByKeys(Event& e, uint8_t mode, const Rect& limits, Point minSize, Point maxSize);
};

// Disposes of a view: shutDown (hide, leave the owner; a group also destroys its
// subviews), then the destructor and the memory. Accepts none.
void destroy(View* v);

// Sends an event to a view and tells who answered: none when receiver is none or the
// event came back uncleared, otherwise the info the handler left (its own address when
// it called clearEvent).
void* message(View* receiver, uint16_t what, uint16_t command, void* info);
// The same for an owner, usable where Group is only declared (message(owner, ...)).
void* message(Group* receiver, uint16_t what, uint16_t command, void* info);

}  // namespace ks
