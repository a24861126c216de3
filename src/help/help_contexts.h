// The help contexts of the demonstration: the numbers its menus, windows and
// dialogs carry, under the names that its code and its help source
// (data/demohelp.txt) both use. This list is the one place that gives them
// their values; the help compiler knows these names, refuses a source that
// lacks a topic for any of them, and the program's menus take the constants.
#pragma once

#include <cstdint>

// X(name, value) for every help context of the demonstration.
#define KS_DEMO_HELP_CONTEXTS(X)                                              \
    /* No context of its own: the desktop, editor windows, the Lines        \
       window, the file dialog. */ \
    X(NoContext, 0x0000)                                                      \
    /* A view being moved or resized. */                                      \
    X(Dragging, 0x0001)                                                       \
    /* Windows and dialogs. */                                                \
    X(PuzzleWindow, 0x0003)                                                   \
    X(Calculator, 0x0004) /* the window and its menu item */                  \
    X(CalendarWindow, 0x0005)                                                 \
    X(AsciiChartWindow, 0x0006)                                               \
    X(ChangeDirDialog, 0x0020)                                                \
    X(MouseDialog, 0x0021)                                                    \
    X(ColorDialog, 0x0022)                                                    \
    X(GraphicsDemo, 0xFFFF) /* the dialog and its menu item */                \
    /* The system menu. */                                                    \
    X(SystemMenu, 0x0007)                                                     \
    X(About, 0x0008)                                                          \
    X(Puzzle, 0x0009)                                                         \
    X(Calendar, 0x000A)                                                       \
    X(AsciiTable, 0x000B)                                                     \
    /* File, Edit, Search, Window and Options menus. */                       \
    X(FileMenu, 0x000D)                                                       \
    X(EditMenu, 0x000E)                                                       \
    X(ShowClip, 0x000F)                                                       \
    X(SearchMenu, 0x0010)                                                     \
    X(Find, 0x0011)                                                           \
    X(Replace, 0x0012)                                                        \
    X(SearchAgain, 0x0013)                                                    \
    X(WindowMenu, 0x0014)                                                     \
    X(OptionsMenu, 0x0015)                                                    \
    X(MouseOptions, 0x0016)                                                   \
    X(Colors, 0x0017)                                                         \
    X(SaveDesktop, 0x0018)                                                    \
    X(RetrieveDesktop, 0x0019)                                                \
    /* The standard File items. */                                            \
    X(New, 0xFF01)                                                            \
    X(Open, 0xFF02)                                                           \
    X(Save, 0xFF03)                                                           \
    X(SaveAs, 0xFF04)                                                         \
    X(SaveAll, 0xFF05)                                                        \
    X(ChangeDir, 0xFF06)                                                      \
    X(DosShell, 0xFF07)                                                       \
    X(Exit, 0xFF08)                                                           \
    /* The standard Edit items. */                                            \
    X(Undo, 0xFF10)                                                           \
    X(Cut, 0xFF11)                                                            \
    X(Copy, 0xFF12)                                                           \
    X(Paste, 0xFF13)                                                          \
    X(Clear, 0xFF14)                                                          \
    /* The standard Window items. */                                          \
    X(Tile, 0xFF20)                                                           \
    X(Cascade, 0xFF21)                                                        \
    X(CloseAll, 0xFF22)                                                       \
    X(SizeMove, 0xFF23)                                                       \
    X(Zoom, 0xFF24)                                                           \
    X(Next, 0xFF25)                                                           \
    X(Prev, 0xFF26)                                                           \
    X(Close, 0xFF27)

namespace ks {

namespace DemoHelp {
#define KS_DEMO_HELP_CONSTANT(name, value) constexpr uint16_t name = value;
KS_DEMO_HELP_CONTEXTS(KS_DEMO_HELP_CONSTANT)
#undef KS_DEMO_HELP_CONSTANT
}  // namespace DemoHelp

// A help context's name, as the help source writes it.
struct HelpContextName {
    const char* name;
    uint16_t value;
};

// Every help context of the demonstration, in the order of the list above.
inline constexpr HelpContextName demoHelpContexts[] = {
#define KS_DEMO_HELP_ENTRY(name, value) {#name, value},
    KS_DEMO_HELP_CONTEXTS(KS_DEMO_HELP_ENTRY)
#undef KS_DEMO_HELP_ENTRY
};

}  // namespace ks
