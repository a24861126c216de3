// What the window backend asks of X11 beside SDL, kept apart from it: Xlib's headers
// define names (Expose, None, Bool) that clash with ours.
#include <SDL.h>
#include <SDL_syswm.h>

#include <poll.h>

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

bool X11Wait::open(SDL_Window* window) {
    close();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    library_ = SDL_LoadObject("libX11.so.6");
    if (!library_) return false;
    eventsQueued_ = reinterpret_cast<int (*)(void*, int)>(SDL_LoadFunction(library_, "XEventsQueued"));
    if (!eventsQueued_) {
        close();
        return false;
    }
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
    return true;
#else
    (void)window;
    return false;
#endif
}

void X11Wait::close() {
    display_ = nullptr;
    fd_ = -1;
    eventsQueued_ = nullptr;
    if (library_) SDL_UnloadObject(library_);
    library_ = nullptr;
}

bool X11Wait::wait(unsigned ms) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!display_) return true;
    if (eventsQueued_(display_, QueuedAfterFlush) > 0) return true;
    pollfd connection{fd_, POLLIN, 0};
    return ::poll(&connection, 1, int(ms)) != 0;  // data, a hang-up, an error or a signal
#else
    (void)ms;
    return true;
#endif
}

}  // namespace platform::host
