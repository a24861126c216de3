#include "demo/calculator.h"

#include <algorithm>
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

double CalculatorDisplay::getDisplay() const {
    std::string text(1, sign);
    text += numberText();
    int errorPosition = 0;
    return textToReal(text, errorPosition);
}

void CalculatorDisplay::setDisplay(double value) {
    std::string text = realToFixedText(value, fixedDecimals);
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

void CalculatorDisplay::calcKey(uint8_t key) {
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (status == CalcStatus::Error && key != 'C') key = ' ';

    switch (key) {
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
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
    case keyPlusMinus:
        sign = sign == ' ' ? '-' : ' ';
        break;
    case '+': case '-': case '*': case '/': case '=': case '%': case keyEnter: {
        if (status == CalcStatus::Valid) {
            status = CalcStatus::First;
            double r = getDisplay();
            if (key == '%') {
                if (pendingOperator == '+' || pendingOperator == '-')
                    r = operand * r / 100;
                else if (pendingOperator == '*' || pendingOperator == '/')
                    r = r / 100;
            }
            switch (pendingOperator) {
            case '+': setDisplay(operand + r); break;
            case '-': setDisplay(operand - r); break;
            case '*': setDisplay(operand * r); break;
            case '/':
                if (r == 0)
                    setError();
                else
                    setDisplay(operand / r);
                break;
            default: break;
            }
        }
        pendingOperator = static_cast<char>(key);
        operand = getDisplay();
        break;
    }
    case 'C':
        clear();
        break;
    default:
        break;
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
