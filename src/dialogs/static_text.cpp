#include "dialogs/static_text.h"

#include <algorithm>
#include <string>

#include "driver/screen.h"
#include "foundation/stream.h"

namespace ks {

namespace {
constexpr uint8_t staticTextPalette[] = {1, 0x06};
constexpr char cr = '\r';
constexpr char lf = '\n';

// The end of the line starting at i in a row w wide: after the last word that fits,
// before a CR, or at w characters for a word wider than the whole row.
int lineEnd(const std::string& s, int i, int w) {
    const int n = static_cast<int>(s.size());
    int p = i;
    int j;
    do {
        j = p;
        while (p < n && s[p] == ' ') ++p;
        while (p < n && s[p] != ' ' && s[p] != cr) ++p;
    } while (!(p >= n || p >= i + w || s[p] == cr));
    if (p > i + w) p = j > i ? j : i + w;
    return p;
}

// Where the next line starts after a line ending at p: past the blanks and a CR (with
// its LF); a CR also ends the centring.
int nextLine(const std::string& s, int p, bool& centre) {
    const int n = static_cast<int>(s.size());
    while (p < n && s[p] == ' ') ++p;
    if (p < n && s[p] == cr) {
        centre = false;
        ++p;
        if (p < n && s[p] == lf) ++p;
    }
    return p;
}

}  // namespace

StaticText::StaticText(const Rect& bounds, std::string_view aText) : View(bounds) { text = makeString(aText); }

StaticText::StaticText(Stream& s) : View(s) { text = s.readStr(); }

StaticText::~StaticText() {
    freeString(text);
    text = nullptr;
}

void StaticText::store(Stream& s) const {
    View::store(s);
    s.writeStr(text);
}

Palette StaticText::getPalette() const { return staticTextPalette; }

std::string StaticText::getText() { return toString(text); }

void StaticText::draw() {
    const int w = std::min<int>(size.x, maxViewWidth);
    if (w <= 0 || size.y <= 0) return;
    const uint8_t color = static_cast<uint8_t>(getColor(1));
    const std::string s = getText();
    // Positions are 0-based here: p is the next character to read, n the length.
    const int n = static_cast<int>(s.size());
    int p = 0;
    bool centre = false;
    DrawBuffer b;
    lockScreenUpdate();
    for (int y = 0; y < size.y; ++y) {
        fillCells(b, ' ', color, static_cast<size_t>(w));
        if (p < n) {
            if (s[p] == centreMark) {
                centre = true;
                ++p;
            }
            const int i = p;
            p = lineEnd(s, i, w);
            const int len = p - i;
            const int x = centre ? (w - len) / 2 : 0;
            copyToCells(std::span<Cell>(b).subspan(static_cast<size_t>(x)),
                        reinterpret_cast<const uint8_t*>(s.data() + i), color, static_cast<size_t>(len));
            p = nextLine(s, p, centre);
        }
        writeLine(0, y, w, 1, b.data());
    }
    unlockScreenUpdate();
}

}  // namespace ks
