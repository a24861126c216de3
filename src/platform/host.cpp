// The host: options, start-up, the pump, presenting and the end of headless runs.
#include "platform/host.h"
#include "platform/utf8.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/recorder.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/timer.h"

namespace platform::host {

namespace {

Options hostOptions;
std::string hostProgramName = "kestrel";
std::unique_ptr<Backend> backend;
bool suspended = false;
bool inPoll = false;
bool exitOutputsWritten = false;
// Whether the script was done at the end of the last delay: a loop of the program's own
// that delays between its key tests is then waiting for input that will never come.
bool scriptDoneAtDelay = false;
bool started = false;
std::chrono::steady_clock::time_point lastPresent;
constexpr auto MinPresentInterval = std::chrono::milliseconds(16);
bool pacedIdleRequested = false;  // the idle step asked for a short wait
bool shownPointer = false;  // the service's pointer as last presented
int16_t shownX = 0, shownY = 0;

// Values of the options that take one.
struct ValueOption {
    const char* name;
    std::string Options::*field;
};
const ValueOption valueOptions[] = {
    {"--script", &Options::scriptFile},
    {"--snap-dir", &Options::snapDir},
    {"--screenshot", &Options::screenshotFile},
    {"--dump-text", &Options::dumpTextFile},
    {"--record", &Options::recordFile},
};

void raiseAltX() {
    uint8_t shift = keyboard::shiftState();
    keyboard::KeyStroke s;
    s.key = {0x2D, false};
    s.shift = uint8_t(shift | keyboard::ShiftFlag::Alt);
    s.code = 0x2D00;
    keyboard::raiseKeyInterrupt(s);
    s.release = true;
    s.code = 0;
    s.shift = shift;
    keyboard::raiseKeyInterrupt(s);
}

// Returns true when a changed frame was presented.
bool presentIfChanged(bool force) {
    if (!backend || suspended) {
        display::clearDirty();
        return false;
    }
    // Anything new to show: display memory, palette or mode, or the service's pointer.
    bool pointer = mouse::pointerVisible();
    int16_t px = mouse::x(), py = mouse::y();
    bool pointerChanged = pointer != shownPointer || (pointer && (px != shownX || py != shownY));
    if (!display::isDirty() && !pointerChanged) return false;
    auto now = std::chrono::steady_clock::now();
    if (!force && now - lastPresent < MinPresentInterval) return false;
    shownPointer = pointer;
    shownX = px;
    shownY = py;
    // The backend knows where it drew the pointer last and refreshes those rows too.
    int first = display::isDirty() ? display::dirtyFirstRow() : 0;
    int end = display::isDirty() ? display::dirtyEndRow() : 0;
    backend->present(first, end);
    display::clearDirty();
    lastPresent = now;
    return true;
}

void writeExitOutputs() {
    if (exitOutputsWritten) return;
    exitOutputsWritten = true;
    recorder::finish();
    if (!hostOptions.dumpTextFile.empty() && !script::writeTextDump(hostOptions.dumpTextFile))
        std::fprintf(stderr, "%s: cannot write %s\n", hostProgramName.c_str(), hostOptions.dumpTextFile.c_str());
    if (!hostOptions.screenshotFile.empty() && !writeScreenshot(hostOptions.screenshotFile))
        std::fprintf(stderr, "%s: cannot write %s\n", hostProgramName.c_str(),
                     hostOptions.screenshotFile.c_str());
}

[[noreturn]] void finishHeadlessRun() {
    writeExitOutputs();
    std::fflush(nullptr);
    if (backend) backend->close();
    std::_Exit(0);
}

void shutdownAtExit() { shutdown(); }

// A script that stopped at a command it could not deliver (a mouse position off the
// screen) ends the run as a script that cannot be read does: its line on standard
// error, nothing else written, exit code 2.
void endIfScriptFailed() {
    if (script::failed().empty()) return;
    std::fprintf(stderr, "ksdemo: %s: %s\n", hostOptions.scriptFile.c_str(), script::failed().c_str());
    std::fflush(nullptr);
    if (backend) backend->close();
    std::_Exit(2);
}

}  // namespace

bool parseOptions(std::vector<std::string>& args, Options& options, std::string& error) {
    std::vector<std::string> rest;
    if (!args.empty()) rest.push_back(args[0]);
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            rest.insert(rest.end(), args.begin() + long(i) + 1, args.end());
            break;
        }
        if (a.rfind("--", 0) != 0) {
            rest.push_back(a);
            continue;
        }
        if (a == "--headless") {
            options.headless = true;
            continue;
        }
        if (a == "--terminal") {
            options.terminal = true;
            continue;
        }
        bool known = false;
        for (const auto& v : valueOptions) {
            std::string name = v.name;
            if (a == name) {
                if (i + 1 >= args.size()) {
                    error = name + " needs a value";
                    return false;
                }
                options.*(v.field) = args[++i];
                known = true;
            } else if (a.rfind(name + "=", 0) == 0) {
                options.*(v.field) = a.substr(name.size() + 1);
                known = true;
            }
            if (known) {
                if ((options.*(v.field)).empty()) {
                    error = name + " needs a value";
                    return false;
                }
                break;
            }
        }
        if (!known) {
            error = "unknown option " + a;
            return false;
        }
    }
    args = rest;
    return true;
}

bool startup(int argc, char** argv, std::string& error) {
    std::vector<std::string> args(argv, argv + argc);
    Options opts;
    if (!parseOptions(args, opts, error)) return false;
    hostOptions = opts;
    exitOutputsWritten = false;  // a new run writes its own dump and screenshot at the end

    std::vector<std::string> params(args.begin() + (args.empty() ? 0 : 1), args.end());
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string exePath = n > 0 ? std::string(exe, size_t(n)) : (argc > 0 ? argv[0] : "");

    if (!display::configureAdapterFromEnvironment()) {
        error = "KSDEMO_ADAPTER must be vga, ega or none, not \"" + dos::getEnv("KSDEMO_ADAPTER") + "\"";
        return false;
    }
    if (!timer::startClockFromEnvironment(opts.headless)) {
        error = "KSDEMO_NOW must look like 2024-05-17T09:30:00";
        return false;
    }
    std::string msg;
    if (!dos::configureDrivesFromEnvironment(&msg)) {
        error = "KSDEMO_DRIVES: " + msg;
        return false;
    }
    dos::setParameters(exePath, params);
    keyboard::installBreakSignalHandler();
    // A write beyond the file size limit then fails with EFBIG, which the disk services
    // report, instead of the signal ending the program with the text unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    if (!opts.scriptFile.empty()) {
        std::vector<script::Command> commands;
        if (!script::loadFile(opts.scriptFile, commands, error)) {
            error = opts.scriptFile + ": " + error;
            return false;
        }
        script::load(std::move(commands));
    }

    int scale = 0;
    if (!parseScale(std::getenv("KSDEMO_SCALE"), scale)) {
        error = "KSDEMO_SCALE must be a whole number from 1 to 8";
        return false;
    }
    backend = opts.headless ? makeHeadlessBackend() : opts.terminal ? makeTerminalBackend() : makeSdlBackend(scale);
    if (!backend->open(error)) {
        // Without a window the program runs in the terminal it was started from.
        const bool inTerminal = !opts.headless && !opts.terminal && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
        backend = inTerminal ? makeTerminalBackend() : nullptr;
        if (backend) error.clear();
        if (!backend || !backend->open(error)) {
            backend.reset();
            return false;
        }
    }
    if (!opts.recordFile.empty() && !recorder::start(opts.recordFile, error)) {
        backend->close();
        backend.reset();
        return false;
    }
    started = true;
    scriptDoneAtDelay = false;
    lastPresent = std::chrono::steady_clock::now();
    std::atexit(shutdownAtExit);
    return true;
}

void shutdown() {
    if (!started) return;
    started = false;
    writeExitOutputs();
    if (backend) backend->close();
    backend.reset();
}

void restoreTerminal() {
    if (backend) backend->restoreTerminal();
}

const Options& options() { return hostOptions; }

void setProgramName(const std::string& name) { hostProgramName = name; }
const std::string& programName() { return hostProgramName; }
bool isHeadless() { return hostOptions.headless; }

void poll() {
    if (inPoll) return;
    inPoll = true;
    timer::raiseTicks();
    if (backend && !suspended) {
        std::vector<HostEvent> events;
        backend->collect(events);
        // Keys first (in order), then the mouse.
        for (const auto& e : events) {
            if (e.kind == HostEvent::Kind::Key) {
                keyboard::KeyStroke s;
                s.key = {e.scan, e.extended};
                s.release = e.release;
                s.shift = e.shift;
                s.code = e.code;
                keyboard::raiseKeyInterrupt(s);
            } else if (e.kind == HostEvent::Kind::Quit) {
                raiseAltX();
            } else if (e.kind == HostEvent::Kind::Expose) {
                display::markAllDirty();
            }
            if (e.kind != HostEvent::Kind::Mouse && e.kind != HostEvent::Kind::Wheel) recorder::record(e);
        }
        for (size_t i = 0; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind == HostEvent::Kind::Wheel) {
                mouse::raiseWheel(e.wheelX, e.wheelY);
                recorder::record(e);
            }
            if (e.kind != HostEvent::Kind::Mouse) continue;
            // A move followed by another move with the same buttons is skipped over (not
            // one before a turn of the wheel, which is reported where the pointer is).
            bool superseded = false;
            for (size_t j = i + 1; j < events.size(); ++j) {
                if (events[j].kind == HostEvent::Kind::Wheel) break;
                if (events[j].kind != HostEvent::Kind::Mouse) continue;
                superseded = events[j].buttons == e.buttons;
                break;
            }
            if (superseded) continue;
            mouse::raiseMouse(e.x, e.y, e.buttons);
            recorder::record(e);
        }
    }
    inPoll = false;
}

bool parseScale(const char* text, int& scale) {
    scale = 0;
    if (!text || !*text) return true;
    if (text[1] != '\0' || text[0] < '1' || text[0] > '8') return false;
    scale = text[0] - '0';
    return true;
}

unsigned idleWaitMs(bool animating, uint64_t microsecondsToTick) {
    if (animating) return PacingIntervalMs;
    return unsigned(std::max<uint64_t>((microsecondsToTick + 999) / 1000, 1));
}

void requestPacedIdle() { pacedIdleRequested = true; }

void idleWait() {
    const bool presented = presentIfChanged(true);
    const bool animating = presented || std::exchange(pacedIdleRequested, false);
    bool delivered = script::detail::step();
    endIfScriptFailed();
    if (hostOptions.headless && (!script::active() || script::finished())) finishHeadlessRun();
    if (!delivered) {
        // A script's wait ends on the very microsecond of its last tick.
        const uint64_t waitLeft = script::detail::microsecondsToWaitEnd();
        const uint64_t pace = PacingIntervalMs * 1000ull;
        if (timer::isVirtualClock()) timer::advance(waitLeft ? std::min(waitLeft, pace) : pace);
        else if (backend && !suspended) backend->waitEvent(idleWaitMs(animating, timer::microsecondsToNextTick()));
        else std::this_thread::sleep_for(std::chrono::milliseconds(PacingIntervalMs));
    }
    poll();
}

void noKeyWaiting() {
    // Only after a delay that found the script done: the event loop's own key test, which
    // comes before its idle step, never ends a run (there the run ends in idleWait, after
    // the idle step, as an empty script or none ends it at the first idle wait).
    if (started && hostOptions.headless && scriptDoneAtDelay) finishHeadlessRun();
}

void present() {
    poll();
    presentIfChanged(false);
}

void suspend() {
    if (suspended) return;
    suspended = true;
    if (backend) backend->hide();
}

void resume() {
    if (!suspended) return;
    suspended = false;
    if (backend) {
        backend->show();
        std::vector<HostEvent> stale;
        backend->collect(stale);  // input typed into the window meanwhile is dropped
    }
    display::markAllDirty();
}


void setClipboardText(const std::string& utf8) {
    if (backend) backend->setClipboard(utf8);
}

bool clipboardText(std::string& utf8) {
    std::string text;
    if (!backend || !backend->getClipboard(text) || text.empty()) return false;
    utf8 = std::move(text);
    return true;
}

bool clipboardHasText() { return backend && backend->hasClipboard(); }

}  // namespace platform::host

namespace platform::timer {

void delay(unsigned ms) {
    host::poll();
    if (isVirtualClock()) {
        advance(uint64_t(ms) * 1000);
        script::detail::step();
        host::endIfScriptFailed();
        host::poll();
        host::scriptDoneAtDelay = script::active() && script::finished();
        return;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        if (now >= end) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, host::PacingIntervalMs)));
        script::detail::step();
        host::endIfScriptFailed();
        host::poll();
    }
    host::poll();
    host::scriptDoneAtDelay = script::active() && script::finished();
}

}  // namespace platform::timer

namespace platform::host {

int frameWidth() { return display::isGraphicsMode() ? display::width() : 640; }
int frameHeight() { return display::isGraphicsMode() ? display::height() : 480; }

PixelRect screenArea(int outputWidth, int outputHeight) {
    PixelRect r;
    if (outputWidth * 3 > outputHeight * 4) {
        r.h = outputHeight;
        r.w = outputHeight * 4 / 3;
    } else {
        r.w = outputWidth;
        r.h = outputWidth * 3 / 4;
    }
    r.x = (outputWidth - r.w) / 2;
    r.y = (outputHeight - r.h) / 2;
    return r;
}

namespace {

// The first output pixel (of an area n long) that shows screen pixel s (of a screen
// length long): the smallest d with d * length / n >= s.
int firstOutputPixel(int s, int length, int n) {
    return int((int64_t(s) * n + length - 1) / length);
}

PixelRect clipped(PixelRect r, int w, int h) {
    int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    r.x = std::max(r.x, 0);
    r.y = std::max(r.y, 0);
    r.w = std::max(x1 - r.x, 0);
    r.h = std::max(y1 - r.y, 0);
    return r;
}

}  // namespace

PixelRect scaledRect(const PixelRect& r, int screenWidth, int screenHeight, const PixelRect& area) {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    PixelRect d;
    d.x = area.x + firstOutputPixel(r.x, screenWidth, area.w);
    d.y = area.y + firstOutputPixel(r.y, screenHeight, area.h);
    d.w = area.x + firstOutputPixel(r.x + r.w, screenWidth, area.w) - d.x;
    d.h = area.y + firstOutputPixel(r.y + r.h, screenHeight, area.h) - d.y;
    return d;
}

bool FrameTracker::update(int firstRow, int endRow, bool pointer, int pointerX, int pointerY,
                          std::vector<PixelRect>& rects) {
    rects.clear();
    const int w = frameWidth(), h = frameHeight();
    const bool graphics = display::isGraphicsMode();
    const uint16_t mode = display::currentMode();
    uint8_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = display::paletteRegister(i);
    const bool whole = !valid_ || mode != mode_ || w != width_ || h != height_ ||
                       std::memcmp(palette, palette_, sizeof palette) != 0;
    const bool pointerMoved = pointer != pointer_ || (pointer && (pointerX != pointerX_ || pointerY != pointerY_));
    if (!whole && pointerMoved) {
        if (pointer_) rects.push_back(clipped({pointerX_, pointerY_, 16, 16}, w, h));
        if (pointer) rects.push_back(clipped({pointerX, pointerY, 16, 16}, w, h));
    }
    pointer_ = pointer;
    pointerX_ = pointerX;
    pointerY_ = pointerY;
    if (whole) {
        valid_ = true;
        mode_ = mode;
        width_ = w;
        height_ = h;
        std::memcpy(palette_, palette, sizeof palette);
        shown_.assign(size_t(w) * size_t(h), 0);
        if (graphics)
            for (int y = 0; y < h; ++y) std::memcpy(&shown_[size_t(y) * size_t(w)], display::row(y), size_t(w));
        rects.push_back({0, 0, w, h});
        return true;
    }
    if (!graphics) return false;  // text mode shows black, which never changes

    // The changed rows, compared with what was shown, gathered into bands: rows a few
    // apart share one rectangle as wide as their changes together.
    constexpr int MergeGap = 8;
    PixelRect band;
    int bandEnd = -1;  // row after the band's last changed row
    auto flush = [&] {
        if (bandEnd >= 0) rects.push_back(band);
    };
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, h);
    for (int y = firstRow; y < endRow; ++y) {
        const uint8_t* now = display::row(y);
        uint8_t* was = &shown_[size_t(y) * size_t(w)];
        if (std::memcmp(now, was, size_t(w)) == 0) continue;
        int a = 0, b = w;
        while (now[a] == was[a]) ++a;
        while (now[b - 1] == was[b - 1]) --b;
        std::memcpy(was + a, now + a, size_t(b - a));
        if (bandEnd >= 0 && y - bandEnd < MergeGap) {
            int x1 = std::max(band.x + band.w, b);
            band.x = std::min(band.x, a);
            band.w = x1 - band.x;
            band.h = y + 1 - band.y;
        } else {
            flush();
            band = {a, y, b - a, 1};
        }
        bandEnd = y + 1;
    }
    flush();

    // Many small pieces cost more in calls than one rectangle around them all.
    constexpr size_t MaxRects = 16;
    if (rects.size() > MaxRects) {
        PixelRect all = rects.front();
        for (const auto& r : rects) {
            if (r.empty()) continue;
            int x1 = std::max(all.x + all.w, r.x + r.w), y1 = std::max(all.y + all.h, r.y + r.h);
            all.x = std::min(all.x, r.x);
            all.y = std::min(all.y, r.y);
            all.w = x1 - all.x;
            all.h = y1 - all.y;
        }
        rects.assign(1, all);
    }
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    return false;
}

namespace {

// Screen pixels [x0, x0 + n) of row y through colors, with the pointer composited.
void screenLine(int y, int x0, int n, bool graphics, const uint32_t colors[16], bool pointer, int pointerX,
                int pointerY, uint32_t* line) {
    if (!graphics) {
        std::fill_n(line, n, colors[0]);  // text mode shows black
        return;
    }
    const uint8_t* src = display::row(y) + x0;
    for (int x = 0; x < n; ++x) line[x] = colors[src[x] & 15];
    if (pointer && y >= pointerY && y < pointerY + 16) {
        const int row = y - pointerY;
        const int a = std::max(pointerX, x0), b = std::min(pointerX + 16, x0 + n);
        for (int x = a; x < b; ++x) {
            const uint16_t bit = uint16_t(0x8000 >> (x - pointerX));
            uint8_t v = src[x - x0] & 15;
            if (!(mouse::pointerAndMask[row] & bit)) v = 0;
            if (mouse::pointerOrMask[row] & bit) v = 15;
            line[x - x0] = colors[v];
        }
    }
}

}  // namespace

void paintScaled(const PixelRect& rect, const uint32_t colors[16], bool pointer, int pointerX, int pointerY,
                 uint32_t* output, int pitch, const PixelRect& area) {
    const int w = frameWidth(), h = frameHeight();
    const PixelRect r = clipped(rect, w, h);
    if (r.empty() || area.empty()) return;
    const PixelRect d = scaledRect(r, w, h, area);
    if (d.w <= 0) return;
    const bool graphics = display::isGraphicsMode();
    // One screen row through the palette, then stretched across and repeated down.
    static std::vector<uint32_t> line;
    static std::vector<int> columns;
    line.resize(size_t(r.w));
    const int repeat = area.w % w == 0 ? area.w / w : 0;  // whole factor across, if any
    if (!repeat) {
        columns.resize(size_t(d.w));
        for (int i = 0; i < d.w; ++i) columns[size_t(i)] = int(int64_t(d.x - area.x + i) * w / area.w) - r.x;
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        const int top = area.y + firstOutputPixel(y, h, area.h), bottom = area.y + firstOutputPixel(y + 1, h, area.h);
        if (top == bottom) continue;  // a row the reduction leaves out
        screenLine(y, r.x, r.w, graphics, colors, pointer, pointerX, pointerY, line.data());
        uint32_t* out = output + size_t(top) * size_t(pitch) + size_t(d.x);
        if (repeat == 1) {
            std::memcpy(out, line.data(), size_t(d.w) * 4);
        } else if (repeat == 2) {  // the default scale
            for (int x = 0; x < r.w; ++x) out[2 * x] = out[2 * x + 1] = line[size_t(x)];
        } else if (repeat) {
            uint32_t* o = out;
            for (int x = 0; x < r.w; ++x)
                for (int k = 0; k < repeat; ++k) *o++ = line[size_t(x)];
        } else {
            for (int i = 0; i < d.w; ++i) out[i] = line[size_t(columns[size_t(i)])];
        }
        for (int oy = top + 1; oy < bottom; ++oy)
            std::memcpy(output + size_t(oy) * size_t(pitch) + size_t(d.x), out, size_t(d.w) * 4);
    }
}

namespace {

// a and b mixed byte by byte: b's share is weight / 256.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    if (weight == 0 || a == b) return a;
    const uint32_t keep = 256 - weight;
    const uint32_t evens = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const uint32_t odds = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return evens | odds;
}

}  // namespace

void SharpScaler::buildAxis(std::vector<Tap>& taps, int screenLength, int areaLength) {
    taps.assign(size_t(std::max(areaLength, 0)), Tap{});
    if (screenLength <= 0 || areaLength <= 0) return;
    const int64_t factor = std::max(1, areaLength / screenLength);
    const int64_t enlarged = int64_t(screenLength) * factor;
    for (int i = 0; i < areaLength; ++i) {
        // The centre of output pixel i in enlarged pixels, in 1/256: (i + 1/2) * enlarged
        // / areaLength - 1/2.
        const int64_t u = std::max<int64_t>((2 * i + 1) * enlarged * 256 / (2 * int64_t(areaLength)) - 128, 0);
        int64_t p = u >> 8;
        uint32_t weight = uint32_t(u & 255);
        if (p >= enlarged - 1) {
            p = enlarged - 1;
            weight = 0;
        }
        Tap& t = taps[size_t(i)];
        t.a = int(p / factor);
        t.b = int((p + (weight ? 1 : 0)) / factor);
        t.weight = t.a == t.b ? 0 : weight;  // both enlarged pixels show the same screen pixel
    }
}

void SharpScaler::prepare(int screenWidth, int screenHeight, const PixelRect& area) {
    if (screenWidth == screenWidth_ && screenHeight == screenHeight_ && area.x == area_.x && area.y == area_.y &&
        area.w == area_.w && area.h == area_.h)
        return;
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    area_ = area;
    buildAxis(columns_, screenWidth, area.w);
    buildAxis(rows_, screenHeight, area.h);
}

namespace {

// The output pixels [first, end) of an axis whose taps reach into screen pixels
// [from, to): the taps' pixels only grow along the axis.
std::pair<int, int> tapRange(const std::vector<SharpScaler::Tap>& taps, int from, int to) {
    const auto first = std::partition_point(taps.begin(), taps.end(), [&](const SharpScaler::Tap& t) {
        return (t.weight ? t.b : t.a) < from;
    });
    const auto end = std::partition_point(first, taps.end(), [&](const SharpScaler::Tap& t) { return t.a < to; });
    return {int(first - taps.begin()), int(end - taps.begin())};
}

}  // namespace

PixelRect SharpScaler::outputRect(const PixelRect& rect) const {
    const PixelRect r = clipped(rect, screenWidth_, screenHeight_);
    if (r.empty() || area_.empty()) return {};
    const auto [x0, x1] = tapRange(columns_, r.x, r.x + r.w);
    const auto [y0, y1] = tapRange(rows_, r.y, r.y + r.h);
    return PixelRect{area_.x + x0, area_.y + y0, x1 - x0, y1 - y0};
}

bool SharpScaler::screenPixel(const PixelRect& area, int outputX, int outputY, int& x, int& y) const {
    if (area.empty() || area.x != area_.x || area.y != area_.y || area.w != area_.w || area.h != area_.h)
        return false;
    const Tap& tx = columns_[size_t(std::clamp(outputX - area.x, 0, area.w - 1))];
    const Tap& ty = rows_[size_t(std::clamp(outputY - area.y, 0, area.h - 1))];
    x = tx.weight >= 128 ? tx.b : tx.a;
    y = ty.weight >= 128 ? ty.b : ty.a;
    return true;
}

void SharpScaler::paint(const PixelRect& rect, const uint32_t colors[16], bool pointer, int pointerX, int pointerY,
                        uint32_t* output, int pitch) const {
    const PixelRect d = outputRect(rect);
    if (d.empty()) return;
    const int x0 = d.x - area_.x, x1 = x0 + d.w;
    // The screen columns these output columns read.
    const int s0 = columns_[size_t(x0)].a, s1 = columns_[size_t(x1 - 1)].b + 1;
    const bool graphics = display::isGraphicsMode();
    // Screen rows through the palette, the last two kept: consecutive output rows mostly
    // read the same ones.
    static std::vector<uint32_t> lines[2];
    int held[2] = {-1, -1};
    int older = 0;
    auto lineOf = [&](int y) -> const uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == y) {
                older = k ^ 1;
                return lines[k].data();
            }
        const int k = older;
        older ^= 1;
        held[k] = y;
        lines[k].resize(size_t(s1 - s0));
        screenLine(y, s0, s1 - s0, graphics, colors, pointer, pointerX, pointerY, lines[k].data());
        return lines[k].data();
    };
    for (int oy = d.y - area_.y; oy < d.y - area_.y + d.h; ++oy) {
        const Tap& ty = rows_[size_t(oy)];
        const uint32_t* top = lineOf(ty.a);
        const uint32_t* bottom = ty.weight ? lineOf(ty.b) : top;
        uint32_t* out = output + size_t(area_.y + oy) * size_t(pitch) + size_t(area_.x);
        for (int ox = x0; ox < x1; ++ox) {
            const Tap& tx = columns_[size_t(ox)];
            const uint32_t upper = mix(top[tx.a - s0], top[tx.b - s0], tx.weight);
            const uint32_t lower = ty.weight ? mix(bottom[tx.a - s0], bottom[tx.b - s0], tx.weight) : upper;
            out[ox] = mix(upper, lower, ty.weight);
        }
    }
}

void renderFrame(std::vector<uint32_t>& pixels, int& width, int& height, bool withPointer) {
    const uint8_t* mem = nullptr;
    uint8_t pal[16];
    bool have = display::isGraphicsMode() && display::lastFrame(mem, width, height, pal);
    if (!have) {
        width = 640;
        height = 480;
        pixels.assign(size_t(width) * size_t(height), 0);
        return;
    }
    uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = display::egaColorToRgb(pal[i]);
    pixels.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgb[mem[i] & 15];
    if (withPointer && mouse::pointerVisible()) {
        int px = mouse::x(), py = mouse::y();
        for (int r = 0; r < 16; ++r) {
            int y = py + r;
            if (y < 0 || y >= height) continue;
            for (int c = 0; c < 16; ++c) {
                int x = px + c;
                if (x < 0 || x >= width) continue;
                uint16_t bit = uint16_t(0x8000 >> c);
                uint8_t v = mem[size_t(y) * size_t(width) + size_t(x)] & 15;
                if (!(mouse::pointerAndMask[r] & bit)) v = 0;
                if (mouse::pointerOrMask[r] & bit) v = 15;
                pixels[size_t(y) * size_t(width) + size_t(x)] = rgb[v];
            }
        }
    }
}

namespace {
void (*beforeScreenshot)() = nullptr;
void (*afterScreenshot)() = nullptr;

bool writeScreenshotFile(const std::string& path);
}  // namespace

void setScreenshotHooks(void (*before)(), void (*after)()) {
    beforeScreenshot = before;
    afterScreenshot = after;
}

bool writeScreenshot(const std::string& path) {
    if (beforeScreenshot) beforeScreenshot();
    const bool ok = writeScreenshotFile(path);
    if (afterScreenshot) afterScreenshot();
    return ok;
}

namespace {

bool writeScreenshotFile(const std::string& path) {
    const uint8_t* mem = nullptr;
    int width = 640, height = 480;
    uint8_t pal[16];
    std::vector<uint8_t> black;
    if (!display::lastFrame(mem, width, height, pal)) {
        width = 640, height = 480;
        black.assign(size_t(width) * size_t(height), 0);
        mem = black.data();
        std::memcpy(pal, display::standardPalette, sizeof pal);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> line(size_t(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = display::egaColorToRgb(pal[i]);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = mem + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            uint32_t c = rgb[src[x] & 15];
            line[size_t(x) * 3] = uint8_t(c >> 16);
            line[size_t(x) * 3 + 1] = uint8_t(c >> 8);
            line[size_t(x) * 3 + 2] = uint8_t(c);
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

// The backend of runs without a window: no events, nothing shown, a clipboard in memory.
namespace {
class HeadlessBackend : public Backend {
public:
    bool open(std::string&) override { return true; }
    void close() override {}
    void collect(std::vector<HostEvent>&) override {}
    void waitEvent(unsigned) override {}
    void present(int, int) override {}
    void setClipboard(const std::string& utf8) override { clipboard_ = utf8; }
    bool getClipboard(std::string& utf8) override {
        utf8 = clipboard_;
        return !clipboard_.empty();
    }
    bool hasClipboard() override { return !clipboard_.empty(); }

private:
    std::string clipboard_;
};
}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::host
