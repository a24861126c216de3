// The calculator accessory: a four-function pocket calculator in a non-modal dialog.
// The one-line display holds the whole arithmetic state and reacts to typed
// characters; the twenty buttons only hand their key character to it by broadcast.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/dialog.h"
#include "views/view.h"

namespace ks {

class Stream;

namespace Command {
// Broadcast by a calculator button to its dialog; the info is the button.
constexpr uint16_t CalcButton = 100;
}  // namespace Command

enum class CalcStatus : uint8_t {
    First = 0,  // the next digit starts a new number
    Valid = 1,  // a number is being typed
    Error = 2,  // the display shows "Error"
};

// Longest number shown (digits and point, without the sign).
constexpr size_t maxCalcDigits = 15;

// The key characters of the twenty buttons, four per row from the top: C, backspace
// (character 27, a left arrow), %, change sign (character 241, ±); the digits with the
// four operators; 0, point, = and +.
extern const uint8_t CalcKeyChars[20];

class CalculatorDisplay : public View {
public:
    CalcStatus status = CalcStatus::First;
    // A length byte and up to 15 characters: the digits and point shown, never the sign.
    uint8_t number[1 + maxCalcDigits] = {};
    char sign = ' ';             // ' ' or '-'
    char pendingOperator = '=';  // '+', '-', '*', '/', '=', '%' or 13
    // The left operand of pendingOperator. Kept in long double precision, which holds
    // every decimal shown exactly enough to compute with it as a decimal; a stream holds
    // it as a SixByteReal.
    long double operand = 0;

    explicit CalculatorDisplay(const Rect& bounds);
    // The view fields, then status, number, sign, pendingOperator and operand.
    explicit CalculatorDisplay(Stream& s);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // Acts on one key character as the calculator's keyboard does, then redraws.
    void calcKey(uint8_t key);
    // Status First, number "0", sign blank, pending operator '='; the operand stays.
    void clear();

    // The digits and point shown.
    std::string_view numberText() const;
    // The sign and number read as a number.
    long double getDisplay() const;
    // Shows a value as it stands: fixed-point with ten decimals, trailing zeros and point
    // trimmed, cut to 15 characters; "Error" when its integer part has more than 15
    // digits.
    void setDisplay(long double value);
    void setError();

    void store(Stream& s) const;

private:
    // Shows operand op r ('+', '-', '*' or '/'); with percent, r is first taken as a
    // percentage of the operand (for '+' and '-') or of 1 (for '*' and '/'). The result is
    // exact for the decimals shown.
    void calculate(char op, bool percent, long double r);
    // Shows a fixed-point text with ten decimals as the display rule says.
    void showFixedText(std::string text);
    void checkFirst();
    void setNumber(std::string_view text);
    void appendChar(uint8_t ch);
};

// The calculator dialog: 24 x 15, the display on top and the 5 x 4 buttons below. A
// click on a button of an inactive calculator both activates it and presses the button.
class Calculator : public Dialog {
public:
    Calculator();
    explicit Calculator(Stream& s) : Dialog(s) {}
};

}  // namespace ks
