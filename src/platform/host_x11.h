// What the window backend asks of X11 beside SDL.
#pragma once

struct SDL_Window;

namespace platform::host {

// Whether a window manager looks after the window. True where it cannot be told (not
// X11): only on an X server without one (such as a bare Xvfb) is it false, and then
// nobody carries out a request for fullscreen.
bool windowManagerRunning(SDL_Window* window);

// Waiting for the X server directly on its connection. SDL's own wait pumps its queue
// twice before it sleeps and once after, each pump several reads of the connection;
// this wait flushes, looks once at what is queued and sleeps in one poll, so that an
// animating program's wake-ups cost little.
class X11Wait {
public:
    X11Wait() = default;
    X11Wait(const X11Wait&) = delete;
    X11Wait& operator=(const X11Wait&) = delete;
    ~X11Wait() { close(); }
    // False where the window is not on X11 or Xlib cannot be reached (SDL's wait serves).
    bool open(SDL_Window* window);
    void close();
    bool ready() const { return display_ != nullptr; }
    // Sends what is buffered, then waits up to ms for the server. False when nothing came
    // (no event is waiting to be pumped); true when something may have.
    bool wait(unsigned ms);

private:
    void* library_ = nullptr;
    void* display_ = nullptr;
    int fd_ = -1;
    int (*eventsQueued_)(void* display, int mode) = nullptr;
};

}  // namespace platform::host
