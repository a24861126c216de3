// How an editor holds the text of a file. A file of UTF-8 whose every character has a
// place in code page 437 is held one code-page byte per character and written back as
// UTF-8; any other file is held as its bytes. The code-page form keeps tab, LF, FF and
// CR as the controls they are; every other byte is the character the screen shows for
// it (0x15 is "§", 0x7F is the house), so held text and file text map one to one and
// an unedited text is written back as exactly the bytes it was read from.
#pragma once

#include <string>
#include <string_view>

namespace platform::textfile {

// The UTF-8 byte order mark some programs put at the start of a file.
inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The Unicode character a held byte stands for in a file.
char32_t heldToUnicode(unsigned char c);
// The held byte for a character of a file; false when it has none (a character the
// code page lacks, or a control other than tab, LF, FF and CR).
bool unicodeToHeld(char32_t u, unsigned char& c);

// Reads a whole file's bytes as code-page text: true with the text in `held` and
// `hasByteOrderMark` set when the file is valid UTF-8 (an optional byte order mark
// first) whose characters all have a held byte; false otherwise (`held` is then
// unspecified) - the file is to be edited as bytes.
bool utf8ToHeld(std::string_view file, std::string& held, bool& hasByteOrderMark);
// Held text as the UTF-8 bytes of a file (appended to `out`).
void appendHeldAsUtf8(std::string& out, std::string_view held);
std::string heldToUtf8(std::string_view held);
// Bytes of a file edited as bytes, as held text for an editor of code-page text: each
// UTF-8 character that has a held byte becomes it; every other byte stays as it is
// (the character the screen showed for it).
std::string bytesToHeld(std::string_view bytes);

// ---- text that leaves or enters the program through the host's clipboard ----

// What a character the code page lacks becomes in held text taken from the host.
inline constexpr char heldStandIn = '?';
// Bytes of a file edited as bytes, as host text: each well-formed UTF-8 sequence as it
// is (the file's own characters), every other byte as the character shown for it. NUL
// becomes a blank, as the screen shows it (host text cannot hold NUL).
std::string bytesToHostText(std::string_view bytes);
// Held text as host text: its UTF-8, NUL as a blank.
std::string heldToHostText(std::string_view held);
// Host text (UTF-8) as held text: each character with a held byte becomes it; every
// other character (one the code page lacks, a control other than tab, LF, FF and CR)
// and every malformed byte becomes heldStandIn.
std::string hostTextToHeld(std::string_view utf8);

}  // namespace platform::textfile
