// Cells, draw buffers and the routines that fill them: characters, strings and byte
// runs, the "~" hot-key highlighting rule, a word fill and console output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ks {

// One screen cell: character in the low byte, attribute in the high byte (foreground
// colour in the low nibble, background in the high nibble). Bit 15 marks a graphic
// cell, painted from the off-screen bitmap (index in bits 0-12); bit 14 marks a
// graphic cell that lies in a shadow.
using Cell = uint16_t;

namespace CellFlag {
constexpr Cell Graphic = 0x8000;
constexpr Cell GraphicShadow = 0x4000;
constexpr Cell GraphicIndex = 0x1FFF;
}  // namespace CellFlag

constexpr Cell makeCell(uint8_t ch, uint8_t attr) { return static_cast<Cell>(ch | (attr << 8)); }
constexpr uint8_t cellChar(Cell c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t cellAttr(Cell c) { return static_cast<uint8_t>(c >> 8); }

// The widest line a view can have.
constexpr int maxViewWidth = 132;
using DrawBuffer = std::array<Cell, maxViewWidth>;

// Low byte the normal attribute, high byte the highlight attribute.
constexpr uint16_t makeHotAttr(uint8_t normal, uint8_t highlight) {
    return static_cast<uint16_t>(normal | (highlight << 8));
}

// The routines write into `dest` from its first cell; pass a subspan to start further
// in (std::span(buffer).subspan(x)). Counts beyond the end of `dest` are cut to it.

// Cell i gets byte i of `src` as character, and `attr` as attribute unless attr is 0
// (then the attribute byte is kept).
void copyToCells(std::span<Cell> dest, const uint8_t* src, uint8_t attr, size_t count);
// Fills count cells: with ch and attr both non-zero whole cells; attr 0 sets only the
// characters; ch 0 sets only the attributes (and so changes nothing when attr is 0 too).
void fillCells(std::span<Cell> dest, uint8_t ch, uint8_t attr, size_t count);
// copyToCells with the characters of a string.
void putText(std::span<Cell> dest, std::string_view text, uint8_t attr);
// Writes the text's characters, starting in the normal attribute (low byte of attrs);
// every "~" is skipped and swaps the normal and highlight attributes.
void putHotText(std::span<Cell> dest, std::string_view text, uint16_t attrs);
// Cells that putHotText writes: the length less the number of "~" characters.
int hotTextLength(std::string_view text);
// Stores value in count consecutive words.
void fillWords(std::span<uint16_t> words, size_t count, uint16_t value);
// Writes the characters to the standard output, without adding a newline.
void writeConsole(std::string_view text);

}  // namespace ks
