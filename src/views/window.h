// Window: a group with a frame, a title, an optional number 1-9 (Alt+digit), a
// remembered rectangle for unzooming and a choice of three colour schemes. It moves,
// resizes, zooms and closes by mouse and by command, tabs between its controls, and
// enables the window commands while it is selected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/owned_string.h"
#include "views/group.h"

namespace ks {

class Frame;
class ScrollBar;

// The window's abilities.
namespace WindowFlag {
constexpr uint8_t Move = 0x01;
constexpr uint8_t Grow = 0x02;
constexpr uint8_t Close = 0x04;
constexpr uint8_t Zoom = 0x08;
constexpr uint8_t All = 0x0F;
}  // namespace WindowFlag

// The colour schemes a window's `palette` field chooses.
enum class WindowPalette : uint16_t { Blue = 0, Cyan = 1, Gray = 2 };

// Options of Window::standardScrollBar.
namespace ScrollBarOption {
constexpr uint16_t Horizontal = 0x0000;
constexpr uint16_t Vertical = 0x0001;
constexpr uint16_t HandleKeyboard = 0x0002;
}  // namespace ScrollBarOption

// Longest window title kept.
constexpr size_t maxTitleLength = 80;

class Window : public Group {
public:
    uint8_t flags = WindowFlag::All;
    Rect zoomRect;
    int16_t number = 0;
    uint16_t palette = static_cast<uint16_t>(WindowPalette::Blue);
    Frame* frame = nullptr;
    OwnedString title = nullptr;

    Window(const Rect& bounds, std::string_view aTitle, int16_t aNumber);
    explicit Window(Stream& s);
    ~Window() override;

    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void setState(uint16_t bits, bool enable) override;
    // The view's limits with minWinSize as the minimum.
    void sizeLimits(Point& min, Point& max) override;

    // ---- new slots ----

    // Destroys the window if valid(Command::Close) agrees.
    virtual void close();
    // The title (at most 80 characters), or empty; maxSize is not used here.
    virtual std::string getTitle(int16_t maxSize);
    // Makes the frame (frame := a new Frame over the extent).
    virtual void initFrame();
    // Zooms out to the largest size, or back to zoomRect when already there.
    virtual void zoom();

    // A scroll bar along the right edge (ScrollBarOption::Vertical) or the bottom edge,
    // inserted into the window; with HandleKeyboard it also sees keys after the focused
    // view.
    ScrollBar* standardScrollBar(uint16_t barOptions);

    void store(Stream& s) const;
};

}  // namespace ks
