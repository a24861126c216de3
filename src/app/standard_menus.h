// The standard File, Edit and Window menu items. Each function builds its chain of
// items and appends `next` after the last one, so an application can add its own.
#pragma once

#include <cstdint>

#include "app/menu.h"

namespace ks {

// Help contexts of the standard items.
namespace HelpContext {
constexpr uint16_t New = 0xFF01;
constexpr uint16_t Open = 0xFF02;
constexpr uint16_t Save = 0xFF03;
constexpr uint16_t SaveAs = 0xFF04;
constexpr uint16_t SaveAll = 0xFF05;
constexpr uint16_t ChangeDir = 0xFF06;
constexpr uint16_t DosShell = 0xFF07;
constexpr uint16_t Exit = 0xFF08;
constexpr uint16_t Undo = 0xFF10;
constexpr uint16_t Cut = 0xFF11;
constexpr uint16_t Copy = 0xFF12;
constexpr uint16_t Paste = 0xFF13;
constexpr uint16_t Clear = 0xFF14;
constexpr uint16_t Tile = 0xFF20;
constexpr uint16_t Cascade = 0xFF21;
constexpr uint16_t CloseAll = 0xFF22;
constexpr uint16_t Resize = 0xFF23;
constexpr uint16_t Zoom = 0xFF24;
constexpr uint16_t Next = 0xFF25;
constexpr uint16_t Prev = 0xFF26;
constexpr uint16_t Close = 0xFF27;
}  // namespace HelpContext

MenuItem* stdFileMenuItems(MenuItem* next);
MenuItem* stdEditMenuItems(MenuItem* next);
MenuItem* stdWindowMenuItems(MenuItem* next);

}  // namespace ks
