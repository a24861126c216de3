// The SDL backend's key tables: SDL's scancodes and modifiers in the PC keyboard's terms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/keyboard.h"

union SDL_Event;

namespace platform::host {

// SDL scancode (SDL_Scancode value) -> PC key; false for keys a 101-key keyboard lacks.
bool pcKeyFromSdlScancode(int sdlScancode, keyboard::PcKey& key);
// Shift-state byte from SDL modifier bits (SDL_Keymod), keeping the Insert bit of
// `previous`.
uint8_t shiftStateFromSdlModifiers(uint16_t sdlMod, uint8_t previous);
// For the key press at events[i]: the text event that carries its own character (the
// next event, when it is text), or null. A modifier or lock key types nothing: text right
// after one comes by itself (from an input method or a compose sequence) and is typed as
// such, not lost with the key.
const SDL_Event* ownTypedText(const std::vector<SDL_Event>& events, size_t i);

}  // namespace platform::host
