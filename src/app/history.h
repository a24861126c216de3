// The history store: one fixed block of 1024 bytes, shared by the whole program, that
// keeps the strings input lines remember, in lists told apart by a one-byte history id.
// The newest string comes first, duplicates within a list are removed, and the oldest
// strings (of any list) make way when the block is full.
//
// Layout: block[0] is always 0; from offset 1 on, newest first, each record is a 0 byte,
// the id, and the string (length byte, characters). Strings hold no 0 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

class Stream;

constexpr uint16_t historySize = 1024;

// Allocates the block and empties it; doneHistory gives it back. Both may be called
// again (a second init keeps the block and empties it).
void initHistory();
void doneHistory();
// Empties every list.
void clearHistory();

// Adds s as the newest string of list id (its low byte); empty strings are ignored,
// zero characters are dropped and the string is cut to 255 characters.
void historyAdd(uint16_t id, std::string_view s);
// The number of strings of list id.
int historyCount(uint16_t id);
// The index-th string of list id (0 the newest); empty when there are fewer.
std::string historyItem(uint16_t id, int index);

// The used size (16-bit, the sentinel byte included), then that many bytes.
void storeHistory(Stream& s);
// Reads what storeHistory wrote. A size larger than the block, or records that do not
// fit the layout, leave the store empty.
void loadHistory(Stream& s);

// Bytes in use, the sentinel byte included (tests).
uint16_t historyUsed();

}  // namespace ks
