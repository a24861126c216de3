// Reading a terminal's input: the bytes a terminal sends for keys, the mouse and pasted
// text, turned into the PC keyboard's key codes and mouse events.
//
// The parser understands the escape sequences of xterm and its followers, VT220, rxvt,
// the Linux console, tmux and screen: CSI and SS3 forms, xterm's modifier parameter
// (CSI 1;5A), the VT220 editing keys (CSI 2~), rxvt's CSI 2^ / CSI 2$ / CSI 2@ forms,
// the function keys of each family, the application keypad, Alt as an Esc prefix,
// kitty's CSI u key events and xterm's modifyOtherKeys (CSI 27;mod;code~). The mouse
// is read in the SGR form (CSI < b;x;y M and m) and the older X10 form (CSI M cb cx cy).
// Bracketed paste (CSI 200~ ... CSI 201~) gives one paste event holding the text.
//
// Bytes arrive in reads of any size: a sequence cut anywhere between two reads gives the
// same events as when it arrives whole. A lone Esc cannot be told from the start of a
// sequence until a short time has passed: the parser then reports pending(), and the
// caller calls timeout() once no more bytes came for EscapeWaitMs. Sequences it does
// not know are consumed and give nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace platform::terminal {

struct InputEvent {
    enum class Kind { Key, Mouse, Paste };
    enum class MouseAction { Press, Release, Move, WheelUp, WheelDown };

    Kind kind = Kind::Key;
    // Key and mouse: the shift-state byte while it happens (shift, Ctrl, Alt, and Num
    // Lock for the keypad's digits).
    uint8_t shift = 0;
    // Key: the physical PC key (scan code 0 for a character no key types) and the code
    // the keyboard service stores for it (scan code high, character low; 0: none).
    keyboard::PcKey key;
    uint16_t code = 0;
    // Key: a character the user typed as text (from the keyboard layout or an input
    // method, not a key combination): it is to be inserted, never taken as a command,
    // even where the code page places it below 0x20.
    bool text = false;
    // Mouse: what happened, the cell (0-based), the button it concerns and the buttons
    // held after it (the mouse service's MouseButtons bits).
    MouseAction action = MouseAction::Move;
    int column = 0, row = 0;
    uint16_t button = 0;
    uint16_t buttons = 0;
    // Paste: the pasted text as UTF-8, exactly as the terminal sent it.
    std::string paste;
};

class InputParser {
public:
    // How long a lone Esc may wait for the rest of a sequence.
    static constexpr unsigned EscapeWaitMs = 50;

    struct Options {
        // rxvt numbers its shifted function keys differently: CSI 25~ is Shift+F3 there
        // but Shift+F1 (F13) on the VT220, xterm and the Linux console.
        bool rxvtFunctionKeys = false;
    };

    InputParser() = default;
    explicit InputParser(Options options) : options_(options) {}

    // Takes the next bytes read from the terminal and appends the events they complete.
    void feed(const char* data, size_t size, std::vector<InputEvent>& out);
    void feed(const std::string& bytes, std::vector<InputEvent>& out) { feed(bytes.data(), bytes.size(), out); }
    // True when bytes are held that only a wait can decide (a lone Esc, a cut sequence).
    bool pending() const;
    // No more bytes came within EscapeWaitMs: what is held is taken as it stands (a lone
    // Esc is the Esc key, Esc [ and Esc O are Alt with that key, a cut sequence is
    // dropped).
    void timeout(std::vector<InputEvent>& out);
    // Forgets everything held (a paste under way, the mouse buttons held).
    void reset();

    // Largest paste held in one event: a longer paste arrives as several events.
    static constexpr size_t MaxPasteBytes = 1 << 20;

private:
    enum class Step { Done, NeedMore };
    Step parseAt(size_t& pos, bool final, std::vector<InputEvent>& out);
    Step parseEscape(size_t& pos, bool final, std::vector<InputEvent>& out);
    Step parseCsi(size_t& pos, bool final, std::vector<InputEvent>& out);
    Step parseSs3(size_t& pos, bool final, std::vector<InputEvent>& out);
    Step parseUtf8(size_t& pos, bool final, std::vector<InputEvent>& out);
    void collectPaste(std::vector<InputEvent>& out);
    void run(bool final, std::vector<InputEvent>& out);
    void mouseReport(int b, bool release, int column, int row, std::vector<InputEvent>& out);

    Options options_;
    std::string buffer_;    // bytes not yet turned into events
    bool inPaste_ = false;  // between CSI 200~ and CSI 201~
    std::string paste_;     // the paste so far
    uint16_t buttons_ = 0;  // mouse buttons held
};

}  // namespace platform::terminal
