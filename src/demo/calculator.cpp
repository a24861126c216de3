#include "demo/calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "demo/real48.h"
#include "dialogs/button.h"
#include "foundation/stream.h"

namespace ks {

const uint8_t CalcKeyChars[20] = {'C', 27,  '%', 241, '7', '8', '9', '/', '4', '5',
                                  '6', '*', '1', '2', '3', '-', '0', '.', '=', '+'};

namespace {

// One entry: the input line's normal text colour of the dialog palette.
constexpr uint8_t displayPalette[] = {1, 19};

constexpr int fixedDecimals = 10;
// A fixed-point text this long or longer has more than 15 integer digits.
constexpr size_t tooLongText = maxCalcDigits + 1 + fixedDecimals + 1;

constexpr uint8_t keyBackspace = 8;
constexpr uint8_t keyEnter = 13;
constexpr uint8_t keyEsc = 27;
constexpr uint8_t keyPlusMinus = 241;

// ---- exact decimal arithmetic ----
//
// The operands are what the display showed (at most 15 digits), read into long doubles.
// A long double gives back any decimal of up to 18 significant digits exactly, so the
// operation is done on those decimals and its result is exact, a quotient to 24
// decimals. No binary noise can then reach what is shown: 2428027 x 8291.2 shows
// 20131257462.4, where the binary product shows 20131257462.400. Values too large for
// this (only from a stream) are computed in long double instead.

using Wide = __int128;

// value = units / 10^scale, 0 <= scale <= maxScale.
struct Decimal {
    Wide units = 0;
    int scale = 0;
};

constexpr int exactDigits = 18;  // significant digits a long double keeps through a round trip
constexpr int maxScale = 24;     // decimals kept; beyond them the value is cut

constexpr Wide wideMax = ~(static_cast<Wide>(1) << 127);

Wide pow10(int k) {
    Wide r = 1;
    while (k-- > 0) r *= 10;
    return r;
}

// r := a x b; false when it would not fit. (Written out: the compiler's overflow check
// for 128 bits needs a runtime routine that not every toolchain links.)
bool multiplied(Wide a, Wide b, Wide& r) {
    const Wide ma = a < 0 ? -a : a;
    const Wide mb = b < 0 ? -b : b;
    if (mb != 0 && ma > wideMax / mb) return false;
    r = a * b;
    return true;
}

// r := a + b; false when it would not fit.
bool added(Wide a, Wide b, Wide& r) {
    if ((b > 0 && a > wideMax - b) || (b < 0 && a < -wideMax - b)) return false;
    r = a + b;
    return true;
}

// Cuts (toward zero) to at most `scale` decimals, and drops trailing zero decimals.
Decimal normalized(Decimal d) {
    if (d.scale > maxScale) {
        d.units /= pow10(d.scale - maxScale);
        d.scale = maxScale;
    }
    while (d.scale > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.scale;
    }
    return d;
}

// The decimal of 18 significant digits nearest to v; none for values that would not fit.
std::optional<Decimal> toDecimal(long double v) {
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0) return Decimal{};
    char text[64];
    // d.ddddddddddddddddde+XX: the sign, 18 digits and the exponent.
    std::snprintf(text, sizeof text, "%.*Le", exactDigits - 1, v);
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    Wide units = 0;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') units = units * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);
    int scale = exactDigits - 1 - exponent;
    if (scale < 0) {
        if (scale < -20) return std::nullopt;  // beyond 10^38
        units *= pow10(-scale);
        scale = 0;
    }
    if (scale > 2 * maxScale) return Decimal{};  // far below what is shown
    return normalized(Decimal{negative ? -units : units, scale});
}

// Both brought to the larger scale; false when a value would not fit.
bool aligned(Decimal& a, Decimal& b) {
    const int scale = std::max(a.scale, b.scale);
    if (!multiplied(a.units, pow10(scale - a.scale), a.units)) return false;
    if (!multiplied(b.units, pow10(scale - b.scale), b.units)) return false;
    a.scale = b.scale = scale;
    return true;
}

std::optional<Decimal> sum(Decimal a, Decimal b, bool subtract) {
    if (!aligned(a, b)) return std::nullopt;
    Decimal r{0, a.scale};
    if (!added(a.units, subtract ? -b.units : b.units, r.units)) return std::nullopt;
    return normalized(r);
}

std::optional<Decimal> product(Decimal a, Decimal b) {
    Decimal r{0, a.scale + b.scale};
    if (!multiplied(a.units, b.units, r.units)) return std::nullopt;
    return normalized(r);
}

// a / b for b not zero, cut to maxScale decimals (at least eleven) by long division.
std::optional<Decimal> quotient(Decimal a, Decimal b) {
    if (!aligned(a, b)) return std::nullopt;
    const bool negative = (a.units < 0) != (b.units < 0);
    const Wide n = a.units < 0 ? -a.units : a.units;
    const Wide d = b.units < 0 ? -b.units : b.units;
    Wide units = n / d;
    Wide rest = n % d;
    int scale = 0;
    for (; scale < maxScale; ++scale) {
        Wide nextRest = 0, nextUnits = 0;
        if (!multiplied(rest, 10, nextRest) || !multiplied(units, 10, nextUnits)) {
            // Eleven decimals, cut, still round correctly to the ten shown.
            if (scale > fixedDecimals) break;
            return std::nullopt;
        }
        units = nextUnits + nextRest / d;
        rest = nextRest % d;
    }
    return normalized(Decimal{negative ? -units : units, scale});
}

// The fixed-point text of d with exactly ten decimals, rounded half away from zero;
// none when the integer part has more than 20 digits (far beyond the display).
std::string fixedText(Decimal d) {
    const bool negative = d.units < 0;
    Wide units = negative ? -d.units : d.units;
    if (d.scale > fixedDecimals) {
        const Wide divisor = pow10(d.scale - fixedDecimals);
        const Wide rest = units % divisor;
        units /= divisor;
        if (2 * rest >= divisor) ++units;
    } else if (!multiplied(units, pow10(fixedDecimals - d.scale), units)) {
        return std::string();
    }
    const Wide one = pow10(fixedDecimals);
    Wide whole = units / one;
    const Wide fraction = units % one;
    if (whole >= pow10(20)) return std::string();
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    std::string decimals(fixedDecimals, '0');
    Wide f = fraction;
    for (int i = fixedDecimals - 1; i >= 0; --i, f /= 10)
        decimals[static_cast<size_t>(i)] = static_cast<char>('0' + static_cast<int>(f % 10));
    return (negative ? "-" : "") + digits + "." + decimals;
}

}  // namespace

CalculatorDisplay::CalculatorDisplay(const Rect& bounds) : View(bounds) {
    options |= Option::Selectable;
    eventMask = EventKind::KeyDown | EventKind::BroadcastEvent;
    clear();
}

CalculatorDisplay::CalculatorDisplay(Stream& s) : View(s) {
    status = static_cast<CalcStatus>(s.readUInt8());
    s.read(number, sizeof number);
    // A damaged length byte would reach beyond the digits.
    if (number[0] > maxCalcDigits) number[0] = maxCalcDigits;
    sign = static_cast<char>(s.readUInt8());
    pendingOperator = static_cast<char>(s.readUInt8());
    SixByteReal r;
    s.read(r.bytes.data(), r.bytes.size());
    operand = fromSixByteReal(r);
}

void CalculatorDisplay::store(Stream& s) const {
    View::store(s);
    s.writeUInt8(static_cast<uint8_t>(status));
    s.write(number, sizeof number);
    s.writeUInt8(static_cast<uint8_t>(sign));
    s.writeUInt8(static_cast<uint8_t>(pendingOperator));
    const SixByteReal r = toSixByteReal(operand);
    s.write(r.bytes.data(), r.bytes.size());
}

Palette CalculatorDisplay::getPalette() const { return displayPalette; }

std::string_view CalculatorDisplay::numberText() const {
    return std::string_view(reinterpret_cast<const char*>(number + 1), number[0]);
}

void CalculatorDisplay::setNumber(std::string_view text) {
    text = text.substr(0, maxCalcDigits);
    number[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), number + 1);
}

void CalculatorDisplay::appendChar(uint8_t ch) {
    // A character beyond the fifteenth is dropped.
    if (number[0] < maxCalcDigits) number[++number[0]] = ch;
}

void CalculatorDisplay::clear() {
    status = CalcStatus::First;
    setNumber("0");
    sign = ' ';
    pendingOperator = '=';
}

void CalculatorDisplay::setError() {
    status = CalcStatus::Error;
    setNumber("Error");
    sign = ' ';
}

void CalculatorDisplay::checkFirst() {
    if (status != CalcStatus::First) return;
    status = CalcStatus::Valid;
    setNumber("0");
    sign = ' ';
}

long double CalculatorDisplay::getDisplay() const {
    std::string text(1, sign);
    text += numberText();
    int errorPosition = 0;
    return textToReal(text, errorPosition);
}

void CalculatorDisplay::setDisplay(long double value) { showFixedText(realToFixedText(value, fixedDecimals)); }

void CalculatorDisplay::showFixedText(std::string text) {
    // No fixed-point text at all (an infinite or undefined result) counts as too long.
    if (text.empty()) {
        setError();
        return;
    }
    if (text[0] == '-') {
        text.erase(0, 1);
        sign = '-';
    } else {
        sign = ' ';
    }
    if (text.size() >= tooLongText) {
        setError();
        return;
    }
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A value that rounds to zero shows as 0, not -0.
    if (text == "0") sign = ' ';
    setNumber(text);
}

void CalculatorDisplay::calculate(char op, bool percent, long double r) {
    // Exactly, on the decimals shown.
    std::optional<Decimal> a = toDecimal(operand);
    std::optional<Decimal> b = toDecimal(r);
    if (a && b && percent) {
        // Of the operand for a sum, of 100 otherwise: the hundredth is exact.
        if (op == '+' || op == '-') b = product(*a, *b);
        if (b) b = normalized(Decimal{b->units, b->scale + 2});
    }
    if (a && b) {
        if (op == '/' && b->units == 0) {
            setError();
            return;
        }
        std::optional<Decimal> result;
        switch (op) {
            case '+': result = sum(*a, *b, false); break;
            case '-': result = sum(*a, *b, true); break;
            case '*': result = product(*a, *b); break;
            default: result = quotient(*a, *b); break;
        }
        if (result) {
            showFixedText(fixedText(*result));
            return;
        }
    }
    // Values beyond the exact decimals: in long double.
    if (percent) r = (op == '+' || op == '-') ? operand * r / 100 : r / 100;
    switch (op) {
        case '+': setDisplay(operand + r); break;
        case '-': setDisplay(operand - r); break;
        case '*': setDisplay(operand * r); break;
        default:
            if (r == 0)
                setError();
            else
                setDisplay(operand / r);
            break;
    }
}

void CalculatorDisplay::calcKey(uint8_t key) {
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (status == CalcStatus::Error && key != 'C') key = ' ';

    switch (key) {
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            checkFirst();
            if (numberText() == "0") number[0] = 0;
            appendChar(key);
            break;
        case '.':
            checkFirst();
            if (numberText().find('.') == std::string_view::npos) appendChar('.');
            break;
        case keyBackspace:
        case keyEsc:
            checkFirst();
            if (number[0] <= 1)
                setNumber("0");
            else
                --number[0];
            break;
        case '_':
        case keyPlusMinus: sign = sign == ' ' ? '-' : ' '; break;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
        case '%':
        case keyEnter: {
            if (status == CalcStatus::Valid) {
                status = CalcStatus::First;
                const char op = pendingOperator;
                if (op == '+' || op == '-' || op == '*' || op == '/') calculate(op, key == '%', getDisplay());
            }
            pendingOperator = static_cast<char>(key);
            operand = getDisplay();
            break;
        }
        case 'C': clear(); break;
        default: break;
    }
    repaint();
}

void CalculatorDisplay::handleEvent(Event& e) {
    View::handleEvent(e);
    if (e.what == EventKind::KeyDown) {
        calcKey(e.keyDown.charCode());
        clearEvent(e);
    } else if (e.what == EventKind::BroadcastEvent && e.message.command == Command::CalcButton) {
        // Only a button's broadcast carries a key; its title is the key character.
        const auto* button = static_cast<const View*>(e.message.infoPtr);
        if (const auto* b = dynamic_cast<const Button*>(button); b != nullptr) {
            const std::string_view title = stringView(b->title);
            if (!title.empty()) calcKey(static_cast<uint8_t>(title[0]));
        }
        clearEvent(e);
    }
}

void CalculatorDisplay::draw() {
    const uint8_t color = static_cast<uint8_t>(getColor(1));
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    DrawBuffer b;
    fillCells(b, ' ', color, static_cast<size_t>(width));
    const std::string_view digits = numberText();
    const int i = width - static_cast<int>(digits.size()) - 2;
    if (i >= 0) b[static_cast<size_t>(i)] = makeCell(static_cast<uint8_t>(sign), color);
    for (size_t k = 0; k < digits.size(); ++k) {
        const int x = i + 1 + static_cast<int>(k);
        if (x >= 0 && x < width) b[static_cast<size_t>(x)] = makeCell(static_cast<uint8_t>(digits[k]), color);
    }
    writeBuf(0, 0, width, 1, b.data());
}

Calculator::Calculator() : Dialog(Rect(5, 3, 29, 18), "Calculator") {
    options |= Option::FirstClick;
    for (int i = 0; i < 20; ++i) {
        const int x = (i % 4) * 5 + 2;
        const int y = (i / 4) * 2 + 4;
        const char title[1] = {static_cast<char>(CalcKeyChars[i])};
        Button* b = new Button(Rect(x, y, x + 5, y + 2), std::string_view(title, 1), Command::CalcButton,
                               ButtonFlag::Broadcast);
        b->options &= static_cast<uint16_t>(~Option::Selectable);
        insert(b);
    }
    insert(new CalculatorDisplay(Rect(3, 2, 21, 3)));
}

}  // namespace ks
