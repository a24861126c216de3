#include "app/history.h"

#include <cstring>

#include "app/globals.h"
#include "foundation/memory.h"
#include "foundation/stream.h"

namespace ks {

namespace {

uint8_t*& block = appState.historyBlock;
uint16_t& usedEnd = appState.historyUsedEnd;

// Scanning for the records of one id: `cur` is the offset of the current string's
// length byte (0 is the empty string standing at the sentinel), -1 when none is left.
struct Scan {
    uint8_t id;
    int cur = 0;
};

void advance(Scan& s) {
    if (s.cur < 0) return;
    int p = s.cur + 1 + block[s.cur];  // past the current string
    while (p + 2 < usedEnd) {
        // A record: 0, id, string.
        const uint8_t recId = block[p + 1];
        const int str = p + 2;
        if (recId == s.id) {
            s.cur = str;
            return;
        }
        p = str + 1 + block[str];
    }
    s.cur = -1;
}

// Removes the record whose string starts at offset str.
void removeAt(int str) {
    const int rec = str - 2;
    const int size = block[str] + 3;
    std::memmove(block + rec, block + rec + size, static_cast<size_t>(usedEnd - (rec + size)));
    usedEnd = static_cast<uint16_t>(usedEnd - size);
}

// Removes the last (oldest) record of the block.
void removeOldest() {
    int p = 1, lastRec = -1;
    while (p + 2 < usedEnd) {
        lastRec = p;
        p = p + 2 + 1 + block[p + 2];
    }
    if (lastRec < 0) {
        usedEnd = 1;
        return;
    }
    usedEnd = static_cast<uint16_t>(lastRec);
}

bool ready() { return block != nullptr; }

}  // namespace

void initHistory() {
    if (block == nullptr) block = static_cast<uint8_t*>(getMem(historySize));
    clearHistory();
}

void doneHistory() {
    freeMem(block);
    block = nullptr;
    usedEnd = 0;
}

void clearHistory() {
    if (!ready()) return;
    block[0] = 0;
    usedEnd = 1;
}

void historyAdd(uint16_t id, std::string_view text) {
    if (!ready()) return;
    std::string s;
    for (char c : text)
        if (c != '\0') s += c;
    if (s.size() > 255) s.resize(255);
    if (s.empty()) return;
    const uint8_t hid = static_cast<uint8_t>(id);
    const int len = static_cast<int>(s.size());

    // Duplicates of the same list go.
    Scan sc{hid};
    advance(sc);
    while (sc.cur >= 0) {
        if (block[sc.cur] == len && std::memcmp(block + sc.cur + 1, s.data(), s.size()) == 0) {
            removeAt(sc.cur);
            sc = Scan{hid};  // scan again from the start: the block is small
        }
        advance(sc);
    }
    // The oldest records make room.
    while (usedEnd + len + 3 >= historySize && usedEnd > 1) removeOldest();
    // Everything moves up; the new record goes in front.
    std::memmove(block + 1 + len + 3, block + 1, static_cast<size_t>(usedEnd - 1));
    block[1] = 0;
    block[2] = hid;
    block[3] = static_cast<uint8_t>(len);
    std::memcpy(block + 4, s.data(), s.size());
    usedEnd = static_cast<uint16_t>(usedEnd + len + 3);
}

int historyCount(uint16_t id) {
    if (!ready()) return 0;
    int n = 0;
    Scan sc{static_cast<uint8_t>(id)};
    for (advance(sc); sc.cur >= 0; advance(sc)) ++n;
    return n;
}

std::string historyItem(uint16_t id, int index) {
    if (!ready() || index < 0) return std::string();
    Scan sc{static_cast<uint8_t>(id)};
    advance(sc);
    for (int i = 0; i < index && sc.cur >= 0; ++i) advance(sc);
    if (sc.cur < 0) return std::string();
    return std::string(reinterpret_cast<const char*>(block + sc.cur + 1), block[sc.cur]);
}

void storeHistory(Stream& s) {
    if (!ready()) {
        // No store: an empty one, so that the file keeps its layout.
        s.writeUInt16(1);
        s.writeUInt8(0);
        return;
    }
    s.writeUInt16(usedEnd);
    s.write(block, usedEnd);
}

// Whether the bytes [0, size) form a sentinel and a chain of whole records.
static bool wellFormed(const uint8_t* b, uint16_t size) {
    if (size < 1 || b[0] != 0) return false;
    int p = 1;
    while (p < size) {
        if (p + 3 > size || b[p] != 0) return false;
        const int next = p + 3 + b[p + 2];
        if (next > size) return false;
        for (int i = p + 3; i < next; ++i)
            if (b[i] == 0) return false;
        p = next;
    }
    return true;
}

void loadHistory(Stream& s) {
    const uint16_t size = s.readUInt16();
    if (!ready()) {
        // Nowhere to put it: skip the bytes.
        for (uint16_t i = 0; i < size && s.ok(); ++i) s.readUInt8();
        return;
    }
    if (size > historySize - 1 || size == 0) {
        // Not from this program: skip what can be skipped and start empty.
        for (uint32_t i = 0; i < size && s.ok(); ++i) s.readUInt8();
        clearHistory();
        return;
    }
    uint8_t tmp[historySize];
    s.read(tmp, size);
    if (!s.ok() || !wellFormed(tmp, size)) {
        clearHistory();
        return;
    }
    std::memcpy(block, tmp, size);
    usedEnd = size;
}

uint16_t historyUsed() { return ready() ? usedEnd : 0; }

}  // namespace ks
