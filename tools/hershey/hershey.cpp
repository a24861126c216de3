// hershey: builds the graphics library's stroked fonts from Hershey font files (.jhf)
// and writes them as a C++ source file.
//
//   hershey OUTPUT.cpp FONT_DIR
//
// A .jhf file holds one glyph per record, in character order from the blank (32): a
// 5-column glyph number, a 3-column count of coordinate pairs, then the pairs, each
// coordinate a character whose distance from 'R' is the value. The first pair is the
// glyph's left and right extent; " R" lifts the pen. A record may continue on the next
// lines; its length comes from the count, not from the line ends.
//
// The library numbers its fonts 1 to 10; each takes the file named below. Files used by
// two numbers are written once.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct FontFile {
    int number;
    const char* file;
};
const FontFile fontFiles[] = {
    {1, "rowmant"},   // triplex
    {2, "rowmans"},   // small
    {3, "futural"},   // sans serif
    {4, "gothgbt"},   // gothic
    {5, "scripts"},   // script
    {6, "rowmans"},   // simplex
    {7, "scriptc"},   // triplex script
    {8, "rowmand"},   // complex
    {9, "gothitt"},   // european
    {10, "timesrb"},  // bold
};

constexpr int FirstChar = 32;
constexpr int CharCount = 95;  // 32 .. 126
constexpr int PenUp = -128;

struct Glyph {
    int left = 0, right = 0;
    std::vector<std::pair<int, int>> points;  // (PenUp, PenUp) lifts the pen
};

struct Font {
    std::vector<Glyph> glyphs;
    int capTop = 0, baseline = 0, descent = 0;
};

bool readFont(const std::string& path, Font& font, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot open " + path, false;
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pos = 0;
    auto skipLineEnds = [&] {
        while (pos < all.size() && (all[pos] == '\n' || all[pos] == '\r')) ++pos;
    };
    // Takes the next character of the record's data, stepping over line ends.
    auto next = [&](char& c) {
        while (pos < all.size() && (all[pos] == '\n' || all[pos] == '\r')) ++pos;
        if (pos >= all.size()) return false;
        c = all[pos++];
        return true;
    };
    while (static_cast<int>(font.glyphs.size()) < CharCount) {
        skipLineEnds();
        if (pos >= all.size()) break;
        if (pos + 8 > all.size()) return error = path + ": truncated record header", false;
        std::string countText = all.substr(pos + 5, 3);
        pos += 8;
        int count = 0;
        for (char c : countText) {
            if (c == ' ') continue;
            if (c < '0' || c > '9') return error = path + ": bad vertex count", false;
            count = count * 10 + (c - '0');
        }
        if (count < 1) return error = path + ": glyph without extent", false;
        Glyph g;
        for (int i = 0; i < count; ++i) {
            char a, b;
            if (!next(a) || !next(b)) return error = path + ": truncated glyph", false;
            if (i == 0) {
                g.left = a - 'R';
                g.right = b - 'R';
            } else if (a == ' ' && b == 'R') {
                g.points.emplace_back(PenUp, PenUp);
            } else {
                int x = a - 'R', y = b - 'R';
                if (x <= PenUp || x > 127 || y <= PenUp || y > 127)
                    return error = path + ": coordinate out of range", false;
                g.points.emplace_back(x, y);
            }
        }
        font.glyphs.push_back(std::move(g));
    }
    if (static_cast<int>(font.glyphs.size()) < CharCount) return error = path + ": fewer than 95 glyphs", false;
    // Vertical metrics from the glyphs themselves: the capital H gives the top of the
    // capitals and the base line, the g the depth of descenders.
    auto extent = [&](char ch, int& lo, int& hi) {
        lo = 127, hi = -127;
        for (auto [x, y] : font.glyphs[size_t(ch - FirstChar)].points)
            if (x != PenUp) lo = std::min(lo, y), hi = std::max(hi, y);
        return lo <= hi;
    };
    int lo, hi;
    if (!extent('H', lo, hi)) return error = path + ": the H has no strokes", false;
    font.capTop = lo;
    font.baseline = hi;
    font.descent = extent('g', lo, hi) ? std::max(hi, font.baseline) : font.baseline;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hershey OUTPUT.cpp FONT_DIR\n");
        return 2;
    }
    std::string dir = argv[2];
    std::map<std::string, Font> fonts;
    for (const auto& f : fontFiles) {
        if (fonts.count(f.file)) continue;
        Font font;
        std::string error;
        if (!readFont(dir + "/" + f.file + ".jhf", font, error)) {
            std::fprintf(stderr, "hershey: %s\n", error.c_str());
            return 1;
        }
        fonts.emplace(f.file, std::move(font));
    }

    std::ostringstream out;
    out << "// Generated by tools/hershey from the Hershey fonts in " << dir << ". Do not edit.\n"
        << "#include \"platform/stroked_font.h\"\n\nnamespace platform::fonts {\n\nnamespace {\n\n";
    for (const auto& [name, font] : fonts) {
        out << "const StrokePoint " << name << "Points[] = {";
        int column = 0;
        for (const auto& g : font.glyphs) {
            for (auto [x, y] : g.points) {
                if (column % 10 == 0) out << "\n   ";
                out << " {" << x << ", " << y << "},";
                ++column;
            }
        }
        if (column == 0) out << "{0, 0}";
        out << "\n};\n\nconst StrokeGlyph " << name << "Glyphs[" << CharCount << "] = {\n";
        size_t first = 0;
        for (size_t i = 0; i < font.glyphs.size(); ++i) {
            const auto& g = font.glyphs[i];
            out << "    {" << g.left << ", " << g.right << ", " << first << ", " << g.points.size() << "},  // "
                << (i + FirstChar == '\\' ? std::string("backslash") : std::string(1, char(i + FirstChar))) << "\n";
            first += g.points.size();
        }
        out << "};\n\n";
    }
    out << "}  // namespace\n\nconst StrokedFont strokedFontTable[StrokedFontCount] = {\n";
    for (const auto& f : fontFiles) {
        const Font& font = fonts.at(f.file);
        out << "    {\"" << f.file << "\", " << FirstChar << ", " << CharCount << ", " << f.file << "Glyphs, " << f.file
            << "Points, " << font.capTop << ", " << font.baseline << ", " << font.descent << "},  // " << f.number
            << "\n";
    }
    out << "};\n\n}  // namespace platform::fonts\n";

    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    if (!file) {
        std::fprintf(stderr, "hershey: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
