// The mouse service: a three-button mouse reporting pixel positions in the current
// screen mode.
//
// Changes of the host pointer are delivered at poll points: each change calls the user
// handler (when its event mask matches) with the event bits, the buttons and the pixel
// position, as the mouse interrupt would. On the VGA and EGA modes the service shows
// its own pointer while the show counter is 0 or more (it is composited over the frame
// when presented, never written into display memory); on the VESA modes it cannot, and
// the screen driver draws the pointer itself.
#pragma once

#include <cstdint>

namespace platform::mouse {

// Event bits as the service numbers them (also the user handler's event mask).
namespace MouseEvent {
constexpr uint16_t Moved = 0x0001;
constexpr uint16_t LeftPressed = 0x0002;
constexpr uint16_t LeftReleased = 0x0004;
constexpr uint16_t RightPressed = 0x0008;
constexpr uint16_t RightReleased = 0x0010;
constexpr uint16_t MiddlePressed = 0x0020;
constexpr uint16_t MiddleReleased = 0x0040;
// The wheel turned (wheelMotion() says how far): the ordinary wheel, and a sideways one.
constexpr uint16_t WheelMoved = 0x0080;
constexpr uint16_t HorizontalWheelMoved = 0x0100;
constexpr uint16_t All = 0x01FF;
}  // namespace MouseEvent

// Button bits.
namespace MouseButtons {
constexpr uint16_t Left = 0x0001;
constexpr uint16_t Right = 0x0002;
constexpr uint16_t Middle = 0x0004;
}  // namespace MouseButtons

// The pointer shape the service shows: 16 rows, bit 15 the leftmost pixel. A pixel
// whose AND bit is 0 becomes colour 0, then one whose OR bit is 1 becomes colour 15.
// The hot spot is the top-left pixel.
extern const uint16_t pointerAndMask[16];
extern const uint16_t pointerOrMask[16];

// Whether a mouse is attached (the default); tests and a mouse-less set-up may say no.
void setPresent(bool present);

// Reset and detection: returns the number of buttons (3), or 0 when there is no mouse.
// Afterwards the pointer is hidden (counter -1) in the centre of the screen, the ranges
// cover the current mode's screen and the user handler is removed.
int reset();

// Show and hide the service's pointer: a counter, shown while it is 0 (hide lowers it
// always, show raises it while it is below 0).
void show();
void hide();
int showCounter();

// Current buttons and pixel position; a poll point.
void getState(uint16_t& buttons, int16_t& x, int16_t& y);
// Current state as of the last poll point (no polling).
uint16_t buttons();
int16_t x();
int16_t y();

// Moves the pointer (kept inside the ranges). The user handler is not called for it.
void setPosition(int x, int y);
// Ranges the pointer may move in (inclusive; swapped if given the wrong way round).
void setHorizontalRange(int min, int max);
void setVerticalRange(int min, int max);

// The user handler, called at poll points for each change whose event bits meet the
// mask. A mask of 0 or a null handler removes it.
using UserHandler = void (*)(uint16_t events, uint16_t buttons, int16_t x, int16_t y);
void setUserHandler(uint16_t eventMask, UserHandler handler);

// The notches of the wheel turn being reported, read by the user handler during a call
// with WheelMoved or HorizontalWheelMoved (as the register holding it would be): positive
// towards the user (down) or to the right. 0 outside such a call.
int16_t wheelMotion();

// Whether the service's own pointer is visible now (counter >= 0 in a VGA or EGA mode);
// the presenter composites it at (x(), y()).
bool pointerVisible();

// ---- raising interrupts (the host pump and the script player) ----

// Reports the host pointer: a pixel position in the current mode (clamped to the
// ranges) and the buttons held. Each button that changed and a change of position
// become one call of the user handler, in this order: the move first, then button
// changes left, right, middle (each call with the buttons as they are after it).
// Returns true when anything changed.
bool raiseMouse(int x, int y, uint16_t buttons);
// Reports a turn of the wheel at the pointer's place: dy notches of the ordinary wheel
// (positive down), then dx of the sideways one (positive right); each non-zero turn is
// one call of the user handler. Returns true when anything was reported.
bool raiseWheel(int dx, int dy);

// Back to the mouse as it is plugged in (tests): attached, no button held, hidden at
// (0, 0) with a 640 x 480 range and no handler. Unlike reset(), the call a program
// makes, it also lets go of buttons an earlier test left held.
void resetMouse();

}  // namespace platform::mouse
