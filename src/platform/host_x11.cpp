// What the window backend asks of X11 beside SDL, kept apart from it: Xlib's headers
// define names (Expose, None, Bool) that clash with ours.
#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "platform/host_x11.h"

namespace platform::host {

bool windowManagerRunning(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // Xlib's two functions come from the library SDL's X11 driver has loaded already, so
    // that the program does not link it itself.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using SelectionOwner = Window (*)(Display*, Atom);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
    auto selectionOwner = reinterpret_cast<SelectionOwner>(SDL_LoadFunction(xlib, "XGetSelectionOwner"));
    bool running = true;
    if (internAtom && selectionOwner) {
        Display* display = info.info.x11.display;
        // A window manager owns the selection WM_S<screen> (ICCCM).
        const std::string name = "WM_S" + std::to_string(DefaultScreen(display));
        running = selectionOwner(display, internAtom(display, name.c_str(), False)) != None;
    }
    SDL_UnloadObject(xlib);
    return running;
#else
    (void)window;
    return true;
#endif
}

}  // namespace platform::host
