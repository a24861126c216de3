// What the window backend asks of X11 beside SDL.
#pragma once

struct SDL_Window;

namespace platform::host {

// Whether a window manager looks after the window. True where it cannot be told (not
// X11): only on an X server without one (such as a bare Xvfb) is it false, and then
// nobody carries out a request for fullscreen.
bool windowManagerRunning(SDL_Window* window);

}  // namespace platform::host
