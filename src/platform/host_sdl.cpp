// The window backend: SDL2.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/host_sdl_keys.h"
#include "platform/host_x11.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform::host {

namespace {

class SdlBackend : public Backend {
public:
    // scale: the window's whole factor, or 0 for the largest that fits the desktop.
    explicit SdlBackend(int scale) : scale_(scale) {}
    ~SdlBackend() override { close(); }

    bool open(std::string& error) override {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT stays ours
        // The frame is painted straight into the window's own pixels (on X11 a shared
        // memory image), scaled by our code, and only the changed rectangles are sent to
        // the server. A window surface backed by an accelerated renderer would mean
        // starting a software OpenGL first (100-200 ms before the first frame) on a
        // machine without a graphics processor. The user's environment setting wins.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        // Without a display SDL would fall back to its offscreen or dummy driver and the
        // program would run where nobody sees it.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (((!x11 || !*x11) && (!wayland || !*wayland)) || invisibleDriver(asked)) {
            error = NoDisplay;
            return false;
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        initialised_ = true;
        if (invisibleDriver(SDL_GetCurrentVideoDriver())) {
            error = NoDisplay;
            return false;
        }
        int w = 640, h = 480;
        fitScale(w, h);
        // The window stays hidden until there is a graphics screen to show, so that a
        // graphics start-up failure is reported without a window ever appearing.
        window_ =
            SDL_CreateWindow(programName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * windowScale_,
                             h * windowScale_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        sizedForWidth_ = w;
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        x11Wait_.open(window_);
        SDL_ShowCursor(SDL_DISABLE);  // hidden over our window only
        SDL_StartTextInput();
        shift_ = shiftStateFromSdlModifiers(uint16_t(SDL_GetModState()), 0);
        keyboard::setShiftState(shift_);
        return true;
    }

    // Safe to enter again while it runs (an X error inside SDL_Quit makes Xlib exit the
    // process, and the exit closes the backend once more): everything is forgotten
    // before it is torn down, so the second call finds nothing to do.
    void close() override {
        SDL_Surface* staging = std::exchange(staging_, nullptr);
        SDL_Window* window = std::exchange(window_, nullptr);
        const bool initialised = std::exchange(initialised_, false);
        x11Wait_.close();
        if (staging) SDL_FreeSurface(staging);
        if (window) SDL_DestroyWindow(window);
        if (initialised) SDL_Quit();
    }

    void collect(std::vector<HostEvent>& out) override {
        // Pumping reads the display server's connection, several system calls each time,
        // and a pass of the program's loop reaches its poll points microseconds apart:
        // the queue is pumped when PumpInterval has gone by since it was pumped or seen
        // quiet by a wait (so input waits no longer than that), and at least every
        // LongestUnpumped for SDL's own periodic work (the screen saver kept off).
        const auto now = std::chrono::steady_clock::now();
        if (now - std::max(lastPump_, quietAt_) >= PumpInterval || now - lastPump_ >= LongestUnpumped) {
            SDL_PumpEvents();
            lastPump_ = now;
        }
        std::vector<SDL_Event>& events = pending_;
        events.clear();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) events.push_back(e);
        for (size_t i = 0; i < events.size(); ++i) {
            const SDL_Event& ev = events[i];
            switch (ev.type) {
                case SDL_QUIT: out.push_back(HostEvent{HostEvent::Kind::Quit}); break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                        frame_.invalidate();  // the server lost the window's pixels or the size changed
                        out.push_back(HostEvent{HostEvent::Kind::Expose});
                    }
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        syncModifiers(out);
                        clipboardKnown_ = false;  // text may have been copied in another program
                    }
                    break;
                case SDL_CLIPBOARDUPDATE: clipboardKnown_ = false; break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    const SDL_Event* text = ownTypedText(events, i);
                    if (text) ++i;
                    key(ev.key, text, out);
                    break;
                }
                case SDL_TEXTINPUT: typedText(ev.text.text, out); break;
                case SDL_MOUSEMOTION: mouseAt(ev.motion.x, ev.motion.y, buttons_, out); break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    uint16_t bit = ev.button.button == SDL_BUTTON_LEFT     ? mouse::MouseButtons::Left
                                   : ev.button.button == SDL_BUTTON_RIGHT  ? mouse::MouseButtons::Right
                                   : ev.button.button == SDL_BUTTON_MIDDLE ? mouse::MouseButtons::Middle
                                                                           : 0;
                    if (!bit) break;
                    buttons_ = uint16_t(ev.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit);
                    mouseAt(ev.button.x, ev.button.y, buttons_, out);
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    // Whole notches, the fractions of a smooth wheel or touchpad added up until
                    // they make one. SDL counts up as positive (already turned round when the
                    // user asked for natural scrolling); the mouse service counts towards the
                    // user.
                    wheelX_ += ev.wheel.preciseX;
                    wheelY_ += ev.wheel.preciseY;
                    HostEvent w{HostEvent::Kind::Wheel};
                    w.wheelX = int(wheelX_);
                    w.wheelY = -int(wheelY_);
                    wheelX_ -= float(int(wheelX_));
                    wheelY_ -= float(int(wheelY_));
                    if (w.wheelX != 0 || w.wheelY != 0) out.push_back(w);
                    break;
                }
                default: break;
            }
        }
    }

    void waitEvent(unsigned ms) override {
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        if (!x11Wait_.ready()) {
            SDL_WaitEventTimeout(nullptr, int(ms));  // pumps the queue before and after waiting
            lastPump_ = std::chrono::steady_clock::now();
            return;
        }
        if (x11Wait_.wait(ms))
            lastPump_ = {};  // the next poll point pumps what came
        else
            quietAt_ = std::chrono::steady_clock::now();
    }

    // The window follows a screen of another size and shows itself once there is
    // something to show.
    void followScreen(int w) {
        if (display::isGraphicsMode() && w != sizedForWidth_) {
            // A screen of another size: the window follows (the user's own size is kept
            // as long as the screen keeps its width; a fullscreen window keeps the screen).
            int ww = w, wh = w * 3 / 4;
            fitScale(ww, wh);
            if (!fullscreen()) {
                SDL_SetWindowSize(window_, ww * windowScale_, wh * windowScale_);
                SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
            sizedForWidth_ = w;
            frame_.invalidate();
        }
        if (!visible_ && !hidden_) {
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
            visible_ = true;
            frame_.invalidate();
        }
    }

    // 32-bit window pixels are painted in place; any other depth through a 32-bit copy
    // that SDL converts. Null when that copy cannot be made.
    SDL_Surface* paintTarget(SDL_Surface* surface) {
        if (surface->format->BytesPerPixel == 4) return surface;
        if (!staging_ || staging_->w != surface->w || staging_->h != surface->h) {
            if (staging_) SDL_FreeSurface(staging_);
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
        }
        return staging_;
    }

    void present(int firstRow, int endRow) override {
        if (!window_) return;
        if (!display::isGraphicsMode() && !visible_) return;
        const int w = frameWidth(), h = frameHeight();
        followScreen(w);
        screenW_ = w;
        screenH_ = h;
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || surface->w <= 0 || surface->h <= 0) return;
        if (surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_) {
            surface_ = surface;
            surfaceW_ = surface->w;
            surfaceH_ = surface->h;
            frame_.invalidate();
        }
        const bool pointer = mouse::pointerVisible();
        const int px = mouse::x(), py = mouse::y();
        const PixelRect area = screenArea(surface->w, surface->h);
        // Whole factors on both axes: plain pixel blocks, painted cheaply and only where
        // pixels changed; else the sharp scale (the EGA screen's rows at 4:3 too).
        const bool blocks = area.w % w == 0 && area.h % h == 0;
        const bool whole = frame_.update(firstRow, endRow, pointer, px, py, rects_, blocks ? &runs_ : nullptr);
        if (rects_.empty()) return;

        SDL_Surface* target = paintTarget(surface);
        if (!target) return;
        uint32_t colors[16];
        for (int i = 0; i < 16; ++i) {
            const uint32_t rgb = display::colorToRgb(uint8_t(i));
            colors[i] = SDL_MapRGB(target->format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
        }
        if (!blocks) sharp_.prepare(w, h, area);
        updates_.clear();
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        auto* pixels = static_cast<uint32_t*>(target->pixels);
        const int pitch = target->pitch / 4;
        if (whole) {
            // Everything, the bars included.
            const uint32_t black = SDL_MapRGB(target->format, 0, 0, 0);
            for (int y = 0; y < target->h; ++y) std::fill_n(pixels + size_t(y) * size_t(pitch), target->w, black);
            updates_.push_back(SDL_Rect{0, 0, target->w, target->h});
        }
        if (blocks && !whole) paintRuns(runs_, colors, pointer, px, py, pixels, pitch, area);
        for (const PixelRect& r : rects_) {
            if (blocks && whole)
                paintScaled(r, colors, pointer, px, py, pixels, pitch, area);
            else if (!blocks)
                sharp_.paint(r, colors, pointer, px, py, pixels, pitch);
            if (!whole) {
                const PixelRect d = blocks ? scaledRect(r, w, h, area) : sharp_.outputRect(r);
                if (!d.empty()) updates_.push_back(SDL_Rect{d.x, d.y, d.w, d.h});
            }
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (target != surface)
            for (SDL_Rect u : updates_) SDL_BlitSurface(target, &u, surface, &u);
        if (whole)
            SDL_UpdateWindowSurface(window_);
        else if (!updates_.empty())
            SDL_UpdateWindowSurfaceRects(window_, updates_.data(), int(updates_.size()));
    }

    void hide() override {
        hidden_ = true;
        if (window_ && visible_) SDL_HideWindow(window_);
        visible_ = false;
    }
    void show() override {
        hidden_ = false;  // shown again with the next frame, painted whole
        frame_.invalidate();
    }

    void setClipboard(const std::string& utf8) override {
        SDL_SetClipboardText(utf8.c_str());
        clipboardKnown_ = false;
    }
    bool getClipboard(std::string& utf8) override {
        if (!SDL_HasClipboardText()) return false;
        char* text = SDL_GetClipboardText();
        if (!text) return false;
        utf8 = text;
        SDL_free(text);
        return !utf8.empty();
    }
    // Asking the desktop may mean a round trip to the program holding the selection, so
    // the answer is kept until the clipboard or the focus changes, or for a second.
    bool hasClipboard() override {
        const uint64_t now = SDL_GetTicks64();
        if (!clipboardKnown_ || now - clipboardAskedAt_ >= 1000) {
            clipboardHas_ = SDL_HasClipboardText() == SDL_TRUE;
            clipboardKnown_ = true;
            clipboardAskedAt_ = now;
        }
        return clipboardHas_;
    }

private:
    bool clipboardKnown_ = false;
    bool clipboardHas_ = false;
    uint64_t clipboardAskedAt_ = 0;
    static constexpr const char* NoDisplay = "cannot open a window: no display (use --headless for scripted runs)";
    static constexpr int MaxScale = 8;

    // SDL's video drivers that show nothing on a desktop.
    static bool invisibleDriver(const char* name) {
        return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                        std::strcmp(name, "evdev") == 0);
    }

    // The largest whole factor up to the one asked for (any, when none was) whose window
    // fits the desktop's usable area.
    void fitScale(int w, int h) {
        windowScale_ = scale_ > 0 ? scale_ : MaxScale;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            while (windowScale_ > 1 && (w * windowScale_ > usable.w || h * windowScale_ > usable.h)) --windowScale_;
        }
    }

    bool fullscreen() const {
        return window_ && (handFullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
    }

    // Alt+Enter and F11: the window fills the desktop (the picture at 4:3 between black
    // bars) or comes back to its size. The desktop's own fullscreen (the window
    // manager's) is a resize like any other. Without a window manager nobody carries out
    // SDL's request, so the window is laid over the whole display by hand.
    void toggleFullscreen() {
        if (handFullscreen_) {
            handFullscreen_ = false;
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        } else if (fullscreen()) {
            SDL_SetWindowFullscreen(window_, 0);
        } else if (windowManagerRunning(window_)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) return;
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            handFullscreen_ = true;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            SDL_RaiseWindow(window_);
        }
        frame_.invalidate();
    }

    // Whether a key belongs to the host: it never reaches the program, its release
    // neither. Toggles on the press (not on the keyboard's repeats).
    bool hostKey(const SDL_KeyboardEvent& k) {
        const SDL_Scancode sc = k.keysym.scancode;
        if (k.type == SDL_KEYUP) {
            if (sc != hostKeyDown_) return false;
            hostKeyDown_ = SDL_SCANCODE_UNKNOWN;
            return true;
        }
        const bool altEnter = (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (k.keysym.mod & KMOD_ALT);
        if (sc != SDL_SCANCODE_F11 && !altEnter) return false;
        hostKeyDown_ = sc;
        if (!k.repeat) toggleFullscreen();
        return true;
    }

    void mouseAt(int wx, int wy, uint16_t buttons, std::vector<HostEvent>& out) {
        int ww, wh;
        SDL_GetWindowSize(window_, &ww, &wh);
        const PixelRect r = screenArea(ww, wh);
        if (r.empty()) return;
        HostEvent e{HostEvent::Kind::Mouse};
        // The screen pixel the window shows at the pointer: a block at whole factors, the
        // sharp scale's dominant pixel between them.
        const bool blocks = r.w % screenW_ == 0 && r.h % screenH_ == 0;
        if (blocks || !sharp_.screenPixel(r, wx, wy, e.x, e.y)) {
            e.x = std::clamp((wx - r.x) * screenW_ / r.w, 0, std::max(screenW_ - 1, 0));
            e.y = std::clamp((wy - r.y) * screenH_ / r.h, 0, std::max(screenH_ - 1, 0));
        }
        e.buttons = buttons;
        out.push_back(e);
    }

    void syncModifiers(std::vector<HostEvent>&) {
        shift_ = shiftStateFromSdlModifiers(uint16_t(SDL_GetModState()), keyboard::shiftState());
        keyboard::setShiftState(shift_);
    }

    void key(const SDL_KeyboardEvent& k, const SDL_Event* text, std::vector<HostEvent>& out) {
        if (hostKey(k)) return;
        keyboard::PcKey pc;
        if (!pcKeyFromSdlScancode(int(k.keysym.scancode), pc)) return;
        uint16_t mod = uint16_t(k.keysym.mod);
        // SDL reports a modifier key's own state only after its event; take it from the key.
        shift_ = shiftStateFromSdlModifiers(mod, keyboard::shiftState());
        HostEvent e{HostEvent::Kind::Key};
        e.scan = pc.scan;
        e.extended = pc.extended;
        e.release = k.type == SDL_KEYUP;
        e.shift = modifierKeyState(pc, e.release, shift_);
        if (!e.release) {
            // The character comes from the layout's text that came with the press. With
            // text input on, a dead key (or a key an input method takes) has none: its
            // composed character arrives later as SDL_TEXTINPUT, so the key stores nothing.
            const bool altGr = (mod & KMOD_RALT) && text;
            const bool textComesApart = SDL_IsTextInputActive() || k.keysym.sym == SDLK_UNKNOWN;
            e.code = keyboard::layoutKeyCode(pc, e.shift, text ? text->text.text : nullptr, altGr, textComesApart);
            if (altGr) e.shift &= uint8_t(~(keyboard::ShiftFlag::Ctrl | keyboard::ShiftFlag::Alt));
            if (pc.scan == 0x46 && pc.extended && !(e.shift & keyboard::ShiftFlag::Ctrl)) return;  // Pause
        }
        out.push_back(e);
    }

    // The shift byte as it is while a modifier key goes down or up.
    static uint8_t modifierKeyState(keyboard::PcKey pc, bool release, uint8_t shift) {
        uint8_t bit = 0;
        if (pc.scan == 0x2A)
            bit = keyboard::ShiftFlag::LeftShift;
        else if (pc.scan == 0x36)
            bit = keyboard::ShiftFlag::RightShift;
        else if (pc.scan == 0x1D)
            bit = keyboard::ShiftFlag::Ctrl;
        else if (pc.scan == 0x38)
            bit = keyboard::ShiftFlag::Alt;
        if (!bit) return shift;
        return release ? uint8_t(shift & ~bit) : uint8_t(shift | bit);
    }

    // Text without a key (dead keys, compose sequences, an input method): typed
    // characters with scan code 0.
    void typedText(const char* utf8, std::vector<HostEvent>& out) {
        std::vector<uint16_t> codes;
        keyboard::typedTextCodes(utf8, codes);
        for (uint16_t code : codes) {
            HostEvent e{HostEvent::Kind::Key};
            e.scan = 0;
            e.shift = shift_;
            e.code = code;
            out.push_back(e);
            e.release = true;
            e.code = 0;
            out.push_back(e);
        }
    }

    int scale_;
    int windowScale_ = 2;
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's pixels as last painted
    int surfaceW_ = 0, surfaceH_ = 0;
    SDL_Surface* staging_ = nullptr;  // 32-bit copy for windows of another depth
    FrameTracker frame_;
    std::vector<PixelRun> runs_;  // the changed pixels of the frame being presented
    static constexpr std::chrono::microseconds PumpInterval{1000};
    static constexpr std::chrono::milliseconds LongestUnpumped{50};
    std::chrono::steady_clock::time_point lastPump_, quietAt_;
    X11Wait x11Wait_;
    std::vector<SDL_Event> pending_;  // the events taken by one collect
    SharpScaler sharp_;
    SDL_Scancode hostKeyDown_ = SDL_SCANCODE_UNKNOWN;  // a host key held down
    bool handFullscreen_ = false;                      // laid over the display by hand (no window manager)
    SDL_Rect windowed_{};                              // the window's place and size before that
    std::vector<PixelRect> rects_;
    std::vector<SDL_Rect> updates_;
    int screenW_ = 640, screenH_ = 480;
    int sizedForWidth_ = 640;  // screen width the window size was chosen for
    bool visible_ = false;     // the window is on the desktop
    bool hidden_ = false;      // hidden around the shell escape
    uint16_t buttons_ = 0;
    uint8_t shift_ = 0;
    float wheelX_ = 0, wheelY_ = 0;  // parts of a wheel notch not yet reported
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(int scale) { return std::make_unique<SdlBackend>(scale); }

}  // namespace platform::host
