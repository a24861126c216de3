// fontconv: builds the code page 437 glyph tables (8x16, 8x14, 8x8) from the PC screen
// fonts of the console-data package and writes them as a C++ source file.
//
//   fontconv OUTPUT.cpp FONT_DIR
//
// 8x16 is default8x16 as it stands. 8x14 and 8x8 are cp865-8x14 / cp865-8x8, whose
// code page differs from 437 only at 0x9B, 0x9D and 0xAF; those three glyphs are taken
// from Uni2-VGA14 / Uni2-VGA8 through their Unicode tables (U+00A2 cent, U+00A5 yen,
// U+00BB right guillemet).
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct PsfFont {
    int height = 0;
    int count = 0;
    std::vector<uint8_t> glyphs;                 // count * height bytes
    std::vector<std::vector<uint32_t>> unicode;  // per glyph, empty without a table
};

bool readGz(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    uint8_t buf[16384];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = n == 0;
    gzclose(f);
    if (!ok) error = "cannot read " + path;
    return ok;
}

// PSF version 1 (magic 36 04) and version 2 (magic 72 B5 4A 86), with their Unicode tables.
bool parsePsf(const std::vector<uint8_t>& d, PsfFont& font, std::string& error) {
    auto u32 = [&](size_t o) {
        return uint32_t(d[o]) | uint32_t(d[o + 1]) << 8 | uint32_t(d[o + 2]) << 16 | uint32_t(d[o + 3]) << 24;
    };
    size_t tableAt = 0;
    bool hasTable = false, psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        uint8_t mode = d[2];
        font.height = d[3];
        font.count = (mode & 0x01) ? 512 : 256;
        hasTable = (mode & 0x02) != 0;
        size_t end = 4 + size_t(font.count) * font.height;
        if (d.size() < end) return error = "truncated PSF1 font", false;
        font.glyphs.assign(d.begin() + 4, d.begin() + end);
        tableAt = end;
    } else if (d.size() >= 32 && u32(0) == 0x864AB572) {
        psf2 = true;
        uint32_t headerSize = u32(8), flags = u32(12), count = u32(16), bytesPerGlyph = u32(20);
        uint32_t height = u32(24), width = u32(28);
        if (width != 8 || bytesPerGlyph != height) return error = "not an 8-pixel-wide font", false;
        font.height = int(height);
        font.count = int(count);
        hasTable = (flags & 1) != 0;
        size_t end = headerSize + size_t(count) * bytesPerGlyph;
        if (d.size() < end) return error = "truncated PSF2 font", false;
        font.glyphs.assign(d.begin() + headerSize, d.begin() + end);
        tableAt = end;
    } else {
        return error = "not a PSF font", false;
    }
    font.unicode.assign(font.count, {});
    if (!hasTable) return true;
    size_t p = tableAt;
    for (int g = 0; g < font.count && p < d.size(); ++g) {
        bool inSequence = false;  // code points after a sequence marker combine; skip them
        if (!psf2) {
            while (p + 1 < d.size()) {
                uint32_t u = d[p] | d[p + 1] << 8;
                p += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE)
                    inSequence = true;
                else if (!inSequence)
                    font.unicode[g].push_back(u);
            }
        } else {
            while (p < d.size()) {
                uint8_t b = d[p];
                if (b == 0xFF) {
                    ++p;
                    break;
                }
                if (b == 0xFE) {
                    ++p;
                    inSequence = true;
                    continue;
                }
                // one UTF-8 character
                uint32_t u;
                int extra;
                if (b < 0x80)
                    u = b, extra = 0;
                else if ((b & 0xE0) == 0xC0)
                    u = b & 0x1F, extra = 1;
                else if ((b & 0xF0) == 0xE0)
                    u = b & 0x0F, extra = 2;
                else
                    u = b & 0x07, extra = 3;
                ++p;
                for (int i = 0; i < extra && p < d.size(); ++i) u = u << 6 | (d[p++] & 0x3F);
                if (!inSequence) font.unicode[g].push_back(u);
            }
        }
    }
    return true;
}

bool loadFont(const std::string& dir, const std::string& name, PsfFont& font, std::string& error) {
    std::vector<uint8_t> data;
    std::string path = dir + "/" + name + ".psf.gz";
    if (!readGz(path, data, error)) return false;
    if (!parsePsf(data, font, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

int glyphFor(const PsfFont& font, uint32_t codePoint) {
    for (int g = 0; g < font.count; ++g)
        for (uint32_t u : font.unicode[g])
            if (u == codePoint) return g;
    return -1;
}

// The 256 code page 437 glyphs of one size.
bool buildTable(const std::string& dir, const std::string& base, const std::string& patchFrom, int height,
                std::vector<uint8_t>& table, std::string& error) {
    PsfFont font;
    if (!loadFont(dir, base, font, error)) return false;
    if (font.height != height || font.count < 256) {
        error = base + ": expected 256 glyphs of " + std::to_string(height) + " rows";
        return false;
    }
    table.assign(font.glyphs.begin(), font.glyphs.begin() + 256 * height);
    if (patchFrom.empty()) return true;
    PsfFont uni;
    if (!loadFont(dir, patchFrom, uni, error)) return false;
    if (uni.height != height) {
        error = patchFrom + ": expected " + std::to_string(height) + " rows";
        return false;
    }
    const struct {
        uint8_t code;
        uint32_t unicode;
    } patches[] = {{0x9B, 0x00A2}, {0x9D, 0x00A5}, {0xAF, 0x00BB}};
    for (auto p : patches) {
        int g = glyphFor(uni, p.unicode);
        if (g < 0) {
            error = patchFrom + ": no glyph for U+" + std::to_string(p.unicode);
            return false;
        }
        std::copy(uni.glyphs.begin() + g * height, uni.glyphs.begin() + (g + 1) * height,
                  table.begin() + p.code * height);
    }
    return true;
}

void writeTable(std::ofstream& out, const char* name, int height, const std::vector<uint8_t>& t) {
    out << "const uint8_t " << name << "[GlyphCount * " << height << "] = {\n";
    char buf[8];
    for (int c = 0; c < 256; ++c) {
        out << "   ";
        for (int r = 0; r < height; ++r) {
            std::snprintf(buf, sizeof buf, " 0x%02X,", t[c * height + r]);
            out << buf;
        }
        std::snprintf(buf, sizeof buf, "%02X", c);
        out << "  // " << buf << "\n";
    }
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontconv OUTPUT.cpp FONT_DIR\n");
        return 2;
    }
    std::string dir = argv[2], error;
    std::vector<uint8_t> t16, t14, t8;
    if (!buildTable(dir, "default8x16", "", 16, t16, error) ||
        !buildTable(dir, "cp865-8x14", "Uni2-VGA14", 14, t14, error) ||
        !buildTable(dir, "cp865-8x8", "Uni2-VGA8", 8, t8, error)) {
        std::fprintf(stderr, "fontconv: %s\n", error.c_str());
        return 1;
    }
    std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp);
        out << "// Generated by fontconv from the console fonts in " << dir << ". Do not edit.\n"
            << "#include \"platform/fonts.h\"\n\nnamespace platform::fonts {\n\n";
        writeTable(out, "font8x16", 16, t16);
        writeTable(out, "font8x14", 14, t14);
        writeTable(out, "font8x8", 8, t8);
        out << "}  // namespace platform::fonts\n";
        if (!out) {
            std::fprintf(stderr, "fontconv: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "fontconv: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
