// The SDL backend's key tables: SDL's scancodes and modifiers in the PC keyboard's terms.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace platform::host {

// SDL scancode (SDL_Scancode value) -> PC key; false for keys a 101-key keyboard lacks.
bool pcKeyFromSdlScancode(int sdlScancode, keyboard::PcKey& key);
// Shift-state byte from SDL modifier bits (SDL_Keymod), keeping the Insert bit of
// `previous`.
uint8_t shiftStateFromSdlModifiers(uint16_t sdlMod, uint8_t previous);

}  // namespace platform::host
