// Helpers shared by the help tests: the types, topics built from paragraphs, and a
// scripted top with a palette for the help window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/memory_stream.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "help/help_file.h"
#include "help/help_topic.h"
#include "views/view_test_support.h"

namespace ks::test {

// The help types (and the foundation's, which damaged files may name) are
// registered once per test program.
inline void ensureHelpTypes() {
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::HelpTopic) == nullptr) registerHelpTypes();
}

struct ParagraphSpec {
    std::string text;
    bool wrap;
};

// A new topic with these paragraphs, laid out for `width`.
inline HelpTopic* makeTopic(const std::vector<ParagraphSpec>& paragraphs, int16_t width) {
    auto* t = new HelpTopic();
    for (const ParagraphSpec& p : paragraphs) t->addParagraph(newParagraph(p.text, p.wrap));
    t->setWidth(width);
    return t;
}

// The top of the tree with an application palette long enough for the help
// window's entries 128-135; entry i gives attribute 0x10 + i.
class HelpTop : public TopGroup {
public:
    Palette getPalette() const override {
        static uint8_t p[1 + 135];
        p[0] = 135;
        for (int i = 1; i <= 135; ++i) p[i] = static_cast<uint8_t>(0x10 + i);
        return p;
    }
};

// Every line of a topic, asked for in increasing order.
inline std::vector<std::string> allLines(HelpTopic& t) {
    std::vector<std::string> lines;
    int16_t n = t.numLines();
    for (int16_t i = 1; i <= n; ++i) lines.push_back(t.getLine(i));
    return lines;
}

// The text a cross reference covers on the line getCrossRef places it on.
inline std::string crossRefText(HelpTopic& t, int16_t i) {
    Point loc;
    uint8_t length = 0;
    uint16_t ref = 0;
    t.getCrossRef(i, loc, length, ref);
    std::string line = t.getLine(loc.y);
    if (loc.x < 0 || size_t(loc.x) > line.size()) return "<column " + std::to_string(loc.x) + " outside the line>";
    return line.substr(size_t(loc.x), length);
}

inline const std::string fallbackLine = " No help available in this context.";

// True when the topic is the fallback topic.
inline bool isFallback(const HelpTopic& t) {
    const Paragraph* p = t.paragraphs;
    return p != nullptr && p->next == nullptr && !p->wrap && t.numRefs == 0 &&
           std::string_view(reinterpret_cast<const char*>(p->text()), p->size) == "\r" + fallbackLine;
}

}  // namespace ks::test
