#include "help/help_topic.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory.h"
#include "foundation/stream.h"
#include "help/globals.h"

namespace ks {

namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;
constexpr int16_t noLine = 32767;
// A line without a CR is cut after this many characters.
constexpr int maxLineScan = 256;
// Bytes a cross reference takes in the file.
constexpr int32_t crossRefBytes = 5;

bool isBlank(uint8_t c) { return c == ' ' || c == CR || c == LF; }

Paragraph* allocParagraph(uint16_t size, bool wrap) {
    if (size > maxParagraphSize) return nullptr;
    Paragraph* p;
    {
        SoftAllocation soft;
        p = static_cast<Paragraph*>(getMem(sizeof(Paragraph) + size));
    }
    if (p == nullptr) return nullptr;
    p->next = nullptr;
    p->wrap = wrap;
    p->size = size;
    return p;
}

}  // namespace

Paragraph* newParagraph(std::string_view text, bool wrap) {
    if (text.size() > maxParagraphSize) return nullptr;
    Paragraph* p = allocParagraph(uint16_t(text.size()), wrap);
    if (p != nullptr && !text.empty()) std::memcpy(p->text(), text.data(), text.size());
    return p;
}

void disposeParagraph(Paragraph* p) { freeMem(p); }

HelpTopic::HelpTopic() = default;

HelpTopic::HelpTopic(Stream& s) {
    // Nothing in a topic may claim more bytes than the stream still holds:
    // that bounds every allocation by the size of the file.
    int32_t remaining = s.getSize() - s.getPos();
    auto damaged = [&s] { s.error(StreamStatus::ReadError, 0); };

    int16_t count = s.readInt16();
    remaining -= 2;
    if (!s.ok()) return;
    if (count < 0) {
        damaged();
        return;
    }
    Paragraph** tail = &paragraphs;
    for (int16_t i = 0; i < count; ++i) {
        uint16_t size = s.readUInt16();
        bool wrap = s.readBool();
        remaining -= 3;
        if (!s.ok()) return;
        if (size > maxParagraphSize || int32_t(size) > remaining) {
            damaged();
            return;
        }
        Paragraph* p = allocParagraph(size, wrap);
        if (p == nullptr) {
            s.error(StreamStatus::Error, streamNoMemory);
            return;
        }
        s.read(p->text(), size);
        remaining -= size;
        *tail = p;
        tail = &p->next;
        if (!s.ok()) return;
    }

    int16_t refs = s.readInt16();
    remaining -= 2;
    if (!s.ok()) return;
    if (refs < 0 || int32_t(refs) * crossRefBytes > remaining) {
        damaged();
        return;
    }
    if (refs > 0) {
        {
            SoftAllocation soft;
            crossRefs = static_cast<CrossRef*>(getMem(size_t(refs) * sizeof(CrossRef)));
        }
        if (crossRefs == nullptr) {
            s.error(StreamStatus::Error, streamNoMemory);
            return;
        }
        numRefs = refs;
        int32_t total = textSize();
        for (int16_t i = 0; i < refs; ++i) {
            CrossRef& r = crossRefs[i];
            r.ref = s.readUInt16();
            r.offset = s.readInt16();
            r.length = s.readUInt8();
            if (!s.ok()) return;
            // A cross reference must start inside the text, or it could not
            // be placed on any line.
            if (r.offset < 1 || r.offset > total) {
                damaged();
                return;
            }
        }
    }
}

HelpTopic::~HelpTopic() { freeAll(); }

void HelpTopic::freeAll() {
    while (paragraphs != nullptr) {
        Paragraph* next = paragraphs->next;
        disposeParagraph(paragraphs);
        paragraphs = next;
    }
    freeMem(crossRefs);
    crossRefs = nullptr;
    numRefs = 0;
    lastParagraph = nullptr;
    lastLine = noLine;
}

void HelpTopic::store(Stream& s) const {
    int16_t count = 0;
    for (const Paragraph* p = paragraphs; p != nullptr; p = p->next) ++count;
    s.writeInt16(count);
    for (const Paragraph* p = paragraphs; p != nullptr; p = p->next) {
        s.writeUInt16(p->size);
        s.writeBool(p->wrap);
        s.write(p->text(), p->size);
    }
    s.writeInt16(numRefs);
    for (int16_t i = 0; i < numRefs; ++i) {
        const CrossRef& r = crossRefs[i];
        if (crossRefHandler != nullptr)
            crossRefHandler(s, r.ref);
        else
            s.writeUInt16(r.ref);
        s.writeInt16(r.offset);
        s.writeUInt8(r.length);
    }
}

void HelpTopic::addParagraph(Paragraph* p) {
    if (p == nullptr) return;
    p->next = nullptr;
    Paragraph** tail = &paragraphs;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = p;
}

bool HelpTopic::addCrossRef(CrossRef ref) {
    if (numRefs == INT16_MAX) return false;
    CrossRef* fresh;
    {
        SoftAllocation soft;
        fresh = static_cast<CrossRef*>(getMem(size_t(numRefs + 1) * sizeof(CrossRef)));
    }
    if (fresh == nullptr) return false;
    if (numRefs > 0) std::memcpy(fresh, crossRefs, size_t(numRefs) * sizeof(CrossRef));
    fresh[numRefs] = ref;
    freeMem(crossRefs);
    crossRefs = fresh;
    ++numRefs;
    return true;
}

void HelpTopic::setWidth(int16_t w) {
    if (w == width) return;
    width = w;
    lastLine = noLine;
}

int32_t HelpTopic::textSize() const {
    int32_t total = 0;
    for (const Paragraph* p = paragraphs; p != nullptr; p = p->next) total += p->size;
    return total;
}

int HelpTopic::lineLength(const Paragraph& p, int offset) const {
    const uint8_t* t = p.text();
    int size = p.size;
    if (offset >= size) return 0;
    // A width below one would cut empty lines for ever.
    int w = std::max<int>(width, 1);

    // Up to and including the first CR, within the paragraph and the scan limit.
    int limit = std::min(size - offset, maxLineScan);
    int n = limit;
    bool endsWithCR = false;
    if (const void* cr = std::memchr(t + offset, CR, size_t(limit))) {
        n = int(static_cast<const uint8_t*>(cr) - (t + offset)) + 1;
        endsWithCR = true;
    }
    // A line whose text before its CR fits the width is never re-flowed:
    // the search for a blank below must not run past the CR.
    if (endsWithCR && n - 1 <= w) return n;
    if (n < w || !p.wrap) return n;

    // Break after the last blank at or before character `width` of the rest
    // (counting from 0); a word longer than the width is cut after `width`
    // characters.
    int j = offset + w;
    if (j >= size) {
        j = size;
    } else {
        while (j > offset && !isBlank(t[j])) --j;
        j = j == offset ? offset + w : j + 1;
    }
    if (j == offset) j = offset + w;
    return j - offset;
}

std::string HelpTopic::wrapText(const Paragraph& p, int& offset) const {
    int n = lineLength(p, offset);
    std::string line;
    if (n > 0) {
        const char* start = reinterpret_cast<const char*>(p.text()) + offset;
        line.assign(start, size_t(n));
        if (line.back() == char(CR)) line.pop_back();
        offset += n;
    }
    return line;
}

int16_t HelpTopic::numLines() const {
    int16_t count = 0;
    for (const Paragraph* p = paragraphs; p != nullptr; p = p->next) {
        for (int offset = 0; offset < p->size;) {
            offset += lineLength(*p, offset);
            if (++count == INT16_MAX) return count;
        }
    }
    return count;
}

std::string HelpTopic::getLine(int16_t n) {
    int k;
    const Paragraph* p;
    int offset;
    if (lastLine < n) {
        k = n - lastLine;
        p = lastParagraph;
        offset = lastOffset;
    } else {
        k = n;
        p = paragraphs;
        offset = 0;
    }
    lastLine = n;
    for (; p != nullptr; p = p->next, offset = 0) {
        while (offset < p->size) {
            int len = lineLength(*p, offset);
            if (--k == 0) {
                std::string line = wrapText(*p, offset);
                lastOffset = int16_t(offset);
                lastParagraph = const_cast<Paragraph*>(p);
                return line;
            }
            offset += len;
        }
    }
    // Past the end: the cached position is not that of line n, so the next
    // request starts again from the first paragraph.
    lastLine = noLine;
    return std::string();
}

void HelpTopic::getCrossRef(int16_t i, Point& loc, uint8_t& length, uint16_t& ref) const {
    if (i < 1 || i > numRefs) {
        loc = Point(0, 0);
        length = 0;
        ref = 0;
        return;
    }
    const CrossRef& r = crossRefs[i - 1];
    int32_t target = r.offset;
    int32_t line = 0;
    int32_t paragraphOffset = 0;
    int offset = 0;
    int32_t lineStart = 0;
    const Paragraph* p = paragraphs;
    while (p != nullptr && paragraphOffset + offset < target) {
        if (offset >= p->size) {
            paragraphOffset += p->size;
            p = p->next;
            offset = 0;
            continue;
        }
        lineStart = paragraphOffset + offset;
        offset += lineLength(*p, offset);
        if (line < INT16_MAX) ++line;
    }
    loc = Point(int(target - lineStart - 1), int(line));
    length = r.length;
    ref = r.ref;
}

}  // namespace ks
