// The calculator: the worked key sequences and edge cases, results against an
// independent exact arithmetic, the dialog's buttons and keys, and the stream form.
#include <cmath>
#include <string>

#include "demo/accessories_registration.h"
#include "demo/calculator.h"
#include "demo/real48.h"
#include "dialogs/button.h"
#include "dialogs/registration.h"
#include "foundation/memory_stream.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

using test::appAttr;

constexpr uint16_t keyEsc = Key::Esc;
constexpr uint16_t keyEnter = Key::Enter;

class CalculatorTest : public test::ViewTest {
protected:
    Calculator* calc = nullptr;
    CalculatorDisplay* display = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
        registerAccessoryTypes();
        calc = new Calculator;
        top->insert(calc);
        display = dynamic_cast<CalculatorDisplay*>(calc->current);
        ASSERT_NE(display, nullptr);
    }

    Event key(uint16_t code) {
        Event e = Event::key(code);
        top->handleEvent(e);
        return e;
    }
    // Types the characters; '\b' is Backspace, '\x1B' Esc, '\r' Enter.
    void type(std::string_view keys) {
        for (char c : keys) {
            if (c == '\b')
                key(Key::Backspace);
            else if (c == '\x1B')
                key(keyEsc);
            else if (c == '\r')
                key(keyEnter);
            else
                key(static_cast<uint8_t>(c));
        }
    }
    // The display's row on the screen (the dialog is at (5, 3), the display at (3, 2)
    // in it), without the blanks around it.
    std::string shown() const {
        const std::string row = text(5, 8, 26);
        const size_t first = row.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : row.substr(first, row.find_last_not_of(' ') + 1 - first);
    }
    // Key sequences, each typed from a cleared calculator, and what the display then
    // shows.
    struct Typed {
        const char* keys;
        const char* display;
    };
    void expectShown(std::initializer_list<Typed> cases) {
        for (const Typed& c : cases) {
            type("C");
            display->operand = 0;
            type(c.keys);
            EXPECT_EQ(shown(), c.display) << c.keys;
        }
    }
    // A click on button i (row i / 4, column i % 4), released where it was pressed.
    void clickButton(int i) {
        const int x = 5 + (i % 4) * 5 + 2 + 2;
        const int y = 3 + (i / 4) * 2 + 4;
        pressOn(top, {x, y}, {}, {x, y});
    }
};

TEST_F(CalculatorTest, DialogLayoutButtonsAndFocus) {
    EXPECT_EQ(calc->getBounds(), Rect(5, 3, 29, 18));
    EXPECT_EQ(calc->getTitle(80), "Calculator");
    EXPECT_NE(calc->options & Option::FirstClick, 0);
    EXPECT_EQ(display->getBounds(), Rect(3, 2, 21, 3));
    EXPECT_EQ(display->eventMask, EventKind::KeyDown | EventKind::BroadcastEvent);
    EXPECT_TRUE(display->hasState(StateFlag::Focused));
    int buttons = 0;
    calc->forEach([&](View* v) {
        auto* b = dynamic_cast<Button*>(v);
        if (b == nullptr) return;
        const int i = 19 - buttons++;  // front to back: the last inserted first
        const int x = (i % 4) * 5 + 2, y = (i / 4) * 2 + 4;
        EXPECT_EQ(b->getBounds(), Rect(x, y, x + 5, y + 2)) << i;
        EXPECT_EQ(stringView(b->title), std::string(1, static_cast<char>(CalcKeyChars[i]))) << i;
        EXPECT_EQ(b->command, Command::CalcButton);
        EXPECT_EQ(b->flags, ButtonFlag::Broadcast);
        EXPECT_EQ(b->options & Option::Selectable, 0);
    });
    EXPECT_EQ(buttons, 20);
    // The display: "0" one column before the right edge, in the input line's colour.
    EXPECT_EQ(text(5, 8, 26), "                0 ");
    EXPECT_EQ(attr(8, 5), appAttr(0x1F + 19));
    // The buttons show their key characters: row 0 holds C, the left arrow, % and ±.
    EXPECT_EQ(ch(5 + 2 + 2, 3 + 4), 'C');
    EXPECT_EQ(ch(5 + 7 + 2, 3 + 4), 27);
    EXPECT_EQ(ch(5 + 17 + 2, 3 + 4), 241);
}

TEST_F(CalculatorTest, WorkedSequencesAndEdgeCases) {
    expectShown({
        {"2+3=", "5"},
        {"50+10%", "55"},  // 10 % of 50 added
        {"100*5%", "5"},
        {"200-10%", "180"},
        {"50/10%", "500"},
        {"8/0=", "Error"},
        {"1/3=", "0.3333333333"},
        {"2/3=", "0.6666666667"},
        {"10/4=", "2.5"},
        {"200/2=", "100"},
        {"2+3*4=", "20"},  // left to right
        {"2+3==", "5"},    // the second = computes nothing
        {"2+3=+1=", "6"},
        {"2+3\r", "5"},                           // Enter is =
        {"1234567890123456", "123456789012345"},  // a sixteenth digit is dropped
        {"..", "0."},
        {"1.2.3", "1.23"},
        {"12\b", "1"},
        {"7\b", "0"},
        {"5+\b", "0"},    // backspace right after an operator
        {"12\x1B", "1"},  // Esc is backspace
        {"2+3=_", "-5"},  // sign change after a result
        {"2+3=_7", "7"},  // then a digit starts a new, positive number
        {"2+3=_+1=", "-4"},
        {"4_+1=", "-3"},
        {"3-3=", "0"},
        {"0-5=", "-5"},
        {"5_*0=", "0"},                   // no negative zero
        {"99999999*99999999=", "Error"},  // 16 integer digits
        {"999999999999999+1=", "Error"},
        {"99999999999999+1=", "100000000000000"},
        {"24691357802469/2=", "12345678901234."},  // cut to 15 characters
        {"123456/7=", "17636.571428571"},
        {"7859.758*1208.5=", "9498517.543"},
        {"0.1+0.2=", "0.3"},
        {"12C", "0"},
        {"12c", "0"},
    });
}

TEST_F(CalculatorTest, ResultsShowTheComputedValueAsItStands) {
    // The display rule applies to the result itself: ten decimals, trimmed, cut to 15
    // characters, with no rounding at the fifteenth digit before it; the binary noise
    // of the arithmetic stays out of sight.
    expectShown({
        {"999999999999999+0.6=", "999999999999999"},  // 15 integer digits fit
        {"999999999999999_-0.6=", "-999999999999999"},
        {"123456789012345*1.1=", "135802467913579"},  // ...579.5, cut, not rounded up
        {"123456789012345_*1.1=", "-135802467913579"},
        {"9999999999999.9+0.05=", "9999999999999.9"},  // 9999999999999.95, cut
        {"0.1+0.2=", "0.3"},
        {"0.3-0.1=", "0.2"},
        {"1/3=", "0.3333333333"},
        {"2/3=", "0.6666666667"},
        {"2/3*3=", "2.0000000001"},  // the operand is 0.6666666667, the value shown
        {"1_/3=", "-0.3333333333"},
        {"5-7.25=", "-2.25"},
        {"0.1_-0.2=", "-0.3"},
        {"7859.758*1208.5=", "9498517.543"},  // a double would show 9498517.5429999
        {"1234567.1+0.2=", "1234567.3"},
        {"2428027_*8291.2_=", "20131257462.4"},  // binary noise would show 20131257462.400
        {"4058.66*6408220=", "26008786185.2"},
        {"2235737_+187332533744.91=", "187330298007.91"},
        {"2259106377.5095-8288.391=", "2259098089.1185"},
        {"1000000000000/0.1=", "10000000000000"},
        {"200000000000000/1.1=", "181818181818181"},
        {"999999999999999/3=", "333333333333333"},
        {"1/2048=", "0.0004882813"},  // a tie at the eleventh decimal rounds away from zero
        {"33.3+7%=", "35.631"},
        {"98765432.1*3=", "296296296.3"},
        {"4.35*100=", "435"},
        {"1.15*1.15=", "1.3225"},
        {"999999999999999+1=", "Error"},  // 16 integer digits
        {"999999999999999_-1=", "Error"},
        {"999999999999999*10=", "Error"},
        {"1/0.00000000001=", "100000000000"},
        {"1/0.0000000000001=", "10000000000000"},
        {"0.0000000000001_*1=", "0"},  // rounds to zero: no "-0"
        {"0.0000000000001*1=", "0"},
        {"5_*0=", "0"},
        {"0_*5=", "0"},
    });
}

// An operand read from a stream is a binary value, not a decimal that was shown: it is
// computed with all the same, and one beyond any display gives "Error", not a crash.
TEST_F(CalculatorTest, OperandsFromAStreamAreComputedToo) {
    struct Case {
        long double operand;
        char op;
        const char* keys;
        const char* display;
    };
    const Case cases[] = {
        {fromSixByteReal(toSixByteReal(0.1)), '+', "1=", "1.1"},
        {fromSixByteReal(toSixByteReal(1.0 / 3.0)), '*', "3=", "1"},
        {1e30L, '-', "1=", "Error"},
        {1e38L, '/', "0.5=", "Error"},
        {-1e38L, '*', "0.0000000000001=", "Error"},
        {1e30L, '/', "2=", "Error"},
    };
    for (const Case& c : cases) {
        type("C");
        display->operand = c.operand;
        display->pendingOperator = c.op;
        type(c.keys);
        EXPECT_EQ(shown(), c.display) << c.keys;
    }
}

TEST_F(CalculatorTest, ErrorStateIgnoresAllButClear) {
    type("8/0=");
    ASSERT_EQ(shown(), "Error");
    EXPECT_EQ(display->status, CalcStatus::Error);
    EXPECT_EQ(display->sign, ' ');
    type("5+_.\b\x1B=%");
    key(0x00F1);  // ±
    EXPECT_EQ(shown(), "Error");
    EXPECT_EQ(display->status, CalcStatus::Error);
    clickButton(4);  // 7
    EXPECT_EQ(shown(), "Error");
    clickButton(0);  // the C button
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(display->status, CalcStatus::First);
    type("6*7=");
    EXPECT_EQ(shown(), "42");
}

TEST_F(CalculatorTest, StatusFollowsTheKeys) {
    EXPECT_EQ(display->status, CalcStatus::First);
    EXPECT_EQ(display->pendingOperator, '=');
    type("\b");
    EXPECT_EQ(display->status, CalcStatus::Valid);
    type("4");
    type("*");
    EXPECT_EQ(display->status, CalcStatus::First);
    EXPECT_EQ(display->pendingOperator, '*');
    EXPECT_EQ(display->operand, 4.0);
    type("_");
    EXPECT_EQ(display->status, CalcStatus::First);  // the sign alone does not start a number
    EXPECT_EQ(shown(), "-4");
    type("\r");
    EXPECT_EQ(display->pendingOperator, 13);
    EXPECT_EQ(display->operand, -4.0);
}

// Exact decimal arithmetic for checking: the value n / 10^scale.
struct Decimal {
    __int128 n = 0;
    int scale = 0;
};
__int128 pow10(int k) {
    __int128 r = 1;
    while (k-- > 0) r *= 10;
    return r;
}
std::string digits(__int128 v) {
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}
std::string typed(const Decimal& d) {
    std::string s = digits(d.n < 0 ? -d.n : d.n);
    if (d.scale > 0) {
        if (static_cast<int>(s.size()) <= d.scale) s.insert(0, static_cast<size_t>(d.scale + 1) - s.size(), '0');
        s.insert(s.size() - static_cast<size_t>(d.scale), ".");
    }
    return s + (d.n < 0 ? "_" : "");
}
// The display text of a result of v units of the tenth decimal: fixed-point with ten
// decimals, "Error" from 16 integer digits on, trimmed, cut to 15 characters, no "-0".
std::string displayText(__int128 v) {
    const bool negative = v < 0;
    std::string text = digits(negative ? -v : v);
    if (text.size() <= 10) text.insert(0, 11 - text.size(), '0');
    text.insert(text.size() - 10, ".");
    if (text.size() >= 27) return "Error";
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    text = text.substr(0, 15);
    return (negative && text != "0" ? "-" : "") + text;
}
// What the display must show for a op b: the exact result rounded half away from zero
// to ten decimals, shown by the display rule.
std::string expected(const Decimal& a, char op, const Decimal& b) {
    __int128 p = 0, q = 1;
    const int scale = std::max(a.scale, b.scale);
    switch (op) {
        case '+': p = a.n * pow10(scale - a.scale) + b.n * pow10(scale - b.scale), q = pow10(scale); break;
        case '-': p = a.n * pow10(scale - a.scale) - b.n * pow10(scale - b.scale), q = pow10(scale); break;
        case '*': p = a.n * b.n, q = pow10(a.scale + b.scale); break;
        case '/':
            if (b.n == 0) return "Error";
            p = a.n * pow10(b.scale), q = b.n * pow10(a.scale);
            if (q < 0) p = -p, q = -q;
            break;
    }
    const bool negative = p < 0;
    const __int128 scaled = (negative ? -p : p) * pow10(10);
    __int128 units = scaled / q;
    if (2 * (scaled % q) >= q) ++units;
    return displayText(negative ? -units : units);
}

TEST_F(CalculatorTest, ResultsAgreeWithExactArithmetic) {
    uint32_t seed = 20240517;
    auto next = [&](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    auto operand = [&]() {
        Decimal d;
        const uint32_t kind = next(3);
        if (kind == 0) {
            d.n = next(10000000);  // an integer of up to 7 digits
        } else if (kind == 1) {
            d.scale = 1 + static_cast<int>(next(3));  // up to 4 integer and 3 decimal digits
            d.n = next(10000) * pow10(d.scale) + next(static_cast<uint32_t>(pow10(d.scale)));
        } else {
            // Up to 14 digits with up to 8 decimals: results that are cut or overflow.
            d.scale = static_cast<int>(next(9));
            d.n = static_cast<__int128>(next(10000000)) * 10000000 + next(10000000);
        }
        if (next(4) == 0) d.n = -d.n;
        if (next(40) == 0) d.n = 0;
        return d;
    };
    for (int i = 0; i < 600; ++i) {
        const Decimal a = operand(), b = operand();
        const char op = "+-*/"[next(4)];
        type("C");
        type(typed(a));
        type(std::string(1, op));
        type(typed(b));
        type("=");
        ASSERT_EQ(shown(), expected(a, op, b)) << typed(a) << " " << op << " " << typed(b);
    }
}

TEST_F(CalculatorTest, EscAndEnterActOnTheDisplayNotTheDialog) {
    type("12");
    EXPECT_EQ(key(keyEsc).what, EventKind::Nothing);
    EXPECT_EQ(shown(), "1");
    EXPECT_TRUE(top->pushed.empty());  // no Cancel command put back
    type("+2");
    EXPECT_EQ(key(keyEnter).what, EventKind::Nothing);
    EXPECT_EQ(shown(), "3");
    EXPECT_TRUE(top->pushed.empty());  // no Default broadcast put back
    // Every key is consumed, meaningful or not.
    EXPECT_EQ(key('x').what, EventKind::Nothing);
    EXPECT_EQ(key(Key::F1).what, EventKind::Nothing);
}

TEST_F(CalculatorTest, ButtonsHandTheirCharacterToTheDisplay) {
    // 7, 8, the point, 0, +, 1, =: button indexes into CalcKeyChars.
    for (int i : {4, 5, 17, 16, 19, 12, 18}) clickButton(i);
    EXPECT_EQ(shown(), "79");  // 78.0 + 1
    clickButton(3);            // ±
    EXPECT_EQ(shown(), "-79");
    clickButton(13);  // 2
    clickButton(1);   // backspace
    EXPECT_EQ(shown(), "0");
    clickButton(2);  // % with pending '=' computes nothing
    EXPECT_EQ(shown(), "0");
    EXPECT_TRUE(display->hasState(StateFlag::Focused));  // buttons never take the focus
}

TEST_F(CalculatorTest, ClickOnAnInactiveCalculatorActivatesAndPresses) {
    auto* other = new Window(Rect(40, 0, 70, 10), "Other", 0);
    top->insert(other);
    ASSERT_EQ(top->current, other);
    clickButton(4);  // 7
    EXPECT_EQ(top->current, calc);
    EXPECT_EQ(shown(), "7");
}

TEST_F(CalculatorTest, DisplayShowsTheSignBeforeTheNumber) {
    type("5_");
    EXPECT_EQ(text(5, 8, 26), "               -5 ");
    type("C1234567890.12345");
    EXPECT_EQ(text(5, 8, 26), "  1234567890.1234 ");
}

TEST_F(CalculatorTest, StoredDisplayKeepsItsStateAndOperand) {
    type("100+25");
    MemoryStream viewOnly;
    viewOnly.put(display);
    const std::vector<uint8_t>& b = viewOnly.bytes();
    ASSERT_EQ(b.size(), 2u + 22u + 25u);
    EXPECT_EQ(b[24], static_cast<uint8_t>(CalcStatus::Valid));
    EXPECT_EQ(b[25], 2);  // the length of "25"
    EXPECT_EQ(b[26], '2');
    EXPECT_EQ(b[27], '5');
    EXPECT_EQ(b[41], ' ');
    EXPECT_EQ(b[42], '+');
    const std::vector<uint8_t> hundred = {0x87, 0, 0, 0, 0, 0x48};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 43, b.end()), hundred);

    auto* loaded = test::streamCopy(calc);
    ASSERT_NE(loaded, nullptr);
    destroy(calc);
    top->insert(loaded);
    calc = loaded;
    display = dynamic_cast<CalculatorDisplay*>(loaded->current);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->operand, 100.0);
    EXPECT_EQ(shown(), "25");
    type("=");
    EXPECT_EQ(shown(), "125");
    // A loaded calculator still works by its buttons.
    clickButton(12);  // 1
    EXPECT_EQ(shown(), "1");
}

TEST_F(CalculatorTest, DamagedNumberLengthIsCut) {
    MemoryStream s;
    display->store(s);
    std::vector<uint8_t> bytes = s.bytes();
    bytes[22 + 1] = 200;  // the length byte of number
    MemoryStream in(bytes);
    CalculatorDisplay loaded(in);
    EXPECT_EQ(loaded.numberText().size(), maxCalcDigits);
}

}  // namespace
}  // namespace ks
