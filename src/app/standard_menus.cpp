/*
 * Builds the standard File, Edit and Window item chains. Each chain is written as nested calls
 * where every item's last argument is the item after it, so evaluation runs from the innermost
 * call outward. Each function ends its chain with the `next` it was given, so callers can append
 * their own items or join several chains.
 */
#include "app/standard_menus.h"

#include "app/commands.h"

namespace ks {

// Exit's shown key text and its hot key are given as separate arguments. The text "Alt+X" is only
// displayed, while Key::AltX is what a hot-key search matches.
MenuItem* stdFileMenuItems(MenuItem* next) {
    // clang-format off
    return newItem("~N~ew", "", 0, Command::New, HelpContext::New,
           newItem("~O~pen...", "F3", Key::F3, Command::Open, HelpContext::Open,
           newItem("~S~ave", "F2", Key::F2, Command::Save, HelpContext::Save,
           newItem("S~a~ve as...", "", 0, Command::SaveAs, HelpContext::SaveAs,
           newItem("Save a~l~l", "", 0, Command::SaveAll, HelpContext::SaveAll,
           newLine(
           newItem("~C~hange dir...", "", 0, Command::ChangeDir, HelpContext::ChangeDir,
           newItem("~D~OS shell", "", 0, Command::DosShell, HelpContext::DosShell,
           newItem("E~x~it", "Alt+X", Key::AltX, Command::Quit, HelpContext::Exit, next)))))))));
    // clang-format on
}

// Undo has a hot key, Key::AltBackspace, but an empty key text, so the key works while nothing is
// shown beside the item.
MenuItem* stdEditMenuItems(MenuItem* next) {
    // clang-format off
    return newItem("~U~ndo", "", Key::AltBackspace, Command::Undo, HelpContext::Undo,
           newLine(
           newItem("Cu~t~", "Shift+Del", Key::ShiftDel, Command::Cut, HelpContext::Cut,
           newItem("~C~opy", "Ctrl+Ins", Key::CtrlIns, Command::Copy, HelpContext::Copy,
           newItem("~P~aste", "Shift+Ins", Key::ShiftIns, Command::Paste, HelpContext::Paste,
           newItem("C~l~ear", "Ctrl+Del", Key::CtrlDel, Command::Clear, HelpContext::Clear, next))))));
    // clang-format on
}

// The newLine call puts a separator between the arrangement commands and the per-window commands.
// Like the items, it links to what follows through its argument.
MenuItem* stdWindowMenuItems(MenuItem* next) {
    // clang-format off
    return newItem("~T~ile", "", 0, Command::Tile, HelpContext::Tile,
           newItem("C~a~scade", "", 0, Command::Cascade, HelpContext::Cascade,
           newItem("Cl~o~se all", "", 0, Command::CloseAll, HelpContext::CloseAll,
           newLine(
           newItem("~S~ize/Move", "Ctrl+F5", Key::CtrlF5, Command::Resize, HelpContext::Resize,
           newItem("~Z~oom", "F5", Key::F5, Command::Zoom, HelpContext::Zoom,
           newItem("~N~ext", "F6", Key::F6, Command::Next, HelpContext::Next,
           newItem("~P~revious", "Shift+F6", Key::ShiftF6, Command::Prev, HelpContext::Prev,
           newItem("~C~lose", "Alt+F3", Key::AltF3, Command::Close, HelpContext::Close, next)))))))));
    // clang-format on
}

}  // namespace ks
