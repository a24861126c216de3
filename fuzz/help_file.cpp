// Arbitrary bytes read as a help file: every topic the index leads to (and
// the fallback topic) is laid out at several widths - every line, every
// cross reference. Lines asked for in order must equal the same lines asked
// for again from the start, cross references must lie on a line of the
// topic, and the memory reserve must be back where it was afterwards.
#include "help/help_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "foundation/type_ids.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Topics asked for per input, and lines compared per topic and width: enough
// to reach every part of a small file while keeping each run quick.
constexpr size_t maxContexts = 64;
constexpr int16_t maxCompared = 200;

void layOut(ks::HelpTopic& t) {
    for (int16_t width : {46, 1, 20, 78, 0}) {
        t.setWidth(width);
        int16_t n = t.numLines();
        check(n >= 0);
        std::vector<std::string> lines;
        for (int16_t i = 1; i <= n; ++i) {
            lines.push_back(t.getLine(i));
            check(lines.back().size() <= 257);
        }
        check(t.getLine(int16_t(n + 1)).empty() || n == INT16_MAX);
        // From the start again, backwards: every request restarts.
        for (int16_t i = std::min(n, maxCompared); i >= 1; --i) check(t.getLine(i) == lines[size_t(i - 1)]);
        for (int16_t i = 1; i <= t.getNumCrossRefs(); ++i) {
            ks::Point loc;
            uint8_t length;
            uint16_t ref;
            t.getCrossRef(i, loc, length, ref);
            check(loc.x >= 0);
            check(loc.y >= 1 && (loc.y <= n || n == INT16_MAX));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (ks::registerFoundationTypes(), ks::registerHelpTypes(), true);
    (void)registered;
    const uint32_t avail = ks::memAvail();
    {
        auto* file = new ks::HelpFile(new ks::MemoryStream(data, size));
        check(file->index != nullptr);
        std::vector<uint16_t> contexts = {0, 0xFFFF};
        for (uint16_t i = 0; i < file->index->used && contexts.size() < maxContexts; ++i)
            contexts.push_back(file->index->contexts[i]);
        for (uint16_t context : contexts) {
            ks::HelpTopic* t = file->getTopic(context);
            check(t != nullptr);
            layOut(*t);
            ks::destroy(t);
        }
        ks::destroy(file);
    }
    check(ks::memAvail() == avail);
    return 0;
}
