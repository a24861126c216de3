// Frame: the border of a window, with its title, number, close and zoom icons and
// resize corner; it draws joints where framed subviews of the window meet its lines,
// and moves, resizes, zooms and closes the window by mouse.
#pragma once

#include <cstdint>
#include <string>

#include "views/view.h"

namespace ks {

class Window;

// What the frame shows pressed.
namespace FrameIcon {
constexpr uint16_t None = 0;
constexpr uint16_t Close = 1;  // the close icon is held down
constexpr uint16_t Zoom = 2;   // the zoom icon is held down
}  // namespace FrameIcon

class Frame : public View {
public:
    uint16_t iconState = FrameIcon::None;

    explicit Frame(const Rect& bounds);
    explicit Frame(Stream& s);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    // A change of Active or Dragging redraws the frame.
    void setState(uint16_t bits, bool enable) override;

    // Row y of the frame as cells: `kind` 0 top, 1 middle, 2 bottom; `active` picks the
    // double-line set. Framed, visible subviews of the window in front of the frame add
    // their joints.
    void frameLine(DrawBuffer& b, int y, int kind, bool active, uint8_t color) const;

private:
    Window* window() const;
    // Follows the mouse on an icon of the top row (columns [x1, x2]) while the button is
    // held, showing it pressed; true when it was released on the icon.
    bool trackIcon(Event& e, int x1, int x2, uint16_t pressed);
    void dragWindow(Event& e, uint8_t mode);
    void putTitle(DrawBuffer& b, const std::string& title, int width, uint8_t titleColor);
    void putIcons(DrawBuffer& b, Window* w, int width, uint16_t cFrame);
};

}  // namespace ks
