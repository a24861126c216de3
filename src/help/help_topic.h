// HelpTopic: one topic of a help file - paragraphs of text and cross
// references - laid out into lines for a given width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base_object.h"
#include "foundation/geometry.h"

namespace ks {

class Stream;

// A paragraph and its text, allocated as one block on the heap: the record,
// then `size` bytes of text. A CR (13) ends a line inside the text. With
// `wrap` the text is re-flowed to the topic's width; without it every line
// is kept as it is.
struct Paragraph {
    Paragraph* next;
    bool wrap;
    uint16_t size;

    uint8_t* text() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* text() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};

// Longest paragraph text. Offsets into a paragraph are 16-bit signed, so a
// longer one could not be walked.
constexpr uint16_t maxParagraphSize = 0x7FFF;

// A new paragraph holding a copy of the text (next = none), or none when the
// text is longer than maxParagraphSize or the heap cannot hold it.
Paragraph* newParagraph(std::string_view text, bool wrap);
// Gives a paragraph's block back; accepts none. Does not follow `next`.
void disposeParagraph(Paragraph* p);

// A cross reference: the help context it leads to, the 1-based position of
// its first character in the topic's text (all paragraphs joined in order)
// and its number of characters.
struct CrossRef {
    uint16_t ref;
    int16_t offset;
    uint8_t length;
};

class HelpTopic : public BaseObject {
public:
    Paragraph* paragraphs = nullptr;
    int16_t numRefs = 0;
    CrossRef* crossRefs = nullptr;
    int16_t width = 0;
    // The position after the last line getLine answered: line number,
    // paragraph and offset in it. lastLine 32767 means nothing is cached.
    int16_t lastOffset = 0;
    int16_t lastLine = 32767;
    Paragraph* lastParagraph = nullptr;

    // An empty topic.
    HelpTopic();
    // Loads a topic. Damaged data (negative counts, a paragraph or a table
    // longer than the rest of the stream, a cross reference outside the text)
    // puts the stream into an error state; so does a heap too full for the
    // topic. Whatever was read stays owned by the topic.
    explicit HelpTopic(Stream& s);
    ~HelpTopic() override;
    void store(Stream& s) const;

    // Appends a paragraph (its `next` becomes none); the topic owns it.
    void addParagraph(Paragraph* p);
    // Appends a cross reference; false when the heap cannot hold the table.
    bool addCrossRef(CrossRef ref);

    // The width lines are laid out for. A change of width forgets the line
    // cache, which only holds for the width it was filled under.
    void setWidth(int16_t w);
    // The number of lines of all paragraphs at the current width (at most
    // 32767).
    int16_t numLines() const;
    // Line n (from 1), or an empty string past the end. Requests for
    // increasing line numbers continue from the previous one; anything else
    // starts again at the first paragraph.
    std::string getLine(int16_t n);

    int16_t getNumCrossRefs() const { return numRefs; }
    // Cross reference i (from 1): its location (column from 0, line from 1,
    // the numbering of getLine), length and target. An i outside 1..numRefs
    // gives location (0, 0), length 0 and target 0.
    void getCrossRef(int16_t i, Point& loc, uint8_t& length, uint16_t& ref) const;

    // Cuts the next line from paragraph p at offset and advances offset past
    // it. The line loses a final CR.
    std::string wrapText(const Paragraph& p, int& offset) const;

    // The total length of all paragraphs' texts.
    int32_t textSize() const;

private:
    // How many characters of p from offset wrapText takes as the next line.
    int lineLength(const Paragraph& p, int offset) const;
    void freeAll();
};

}  // namespace ks
