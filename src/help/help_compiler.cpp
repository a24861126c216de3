/*
 * Compiles help source text in three passes over one Compiler's state. parse turns lines into
 * topics, each a list of blocks holding a paragraph's text, its cross references with their
 * offsets and the count of empty lines after it. resolve maps every context token and
 * cross-reference target to a number through names_ and builds the one-topic-per-context table.
 * write turns each block into a paragraph and each reference into a topic-wide CrossRef, then
 * writes topics and index through a HelpFile over a memory stream. Errors collect in the
 * HelpCompilation instead of stopping a pass.
 */
#include "help/help_compiler.h"

#include <algorithm>
#include <map>
#include <optional>

#include "foundation/memory_stream.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "help/help_file.h"

namespace ks {

namespace {

constexpr char CR = '\r';

struct SourceRef {
    std::string target;
    int line;
    int32_t offset;  // 0-based, within its paragraph's text
    int length;
};

struct Block {
    bool wrap;
    std::string text;
    int blanksAfter = 0;
    std::vector<SourceRef> refs;
};

struct SourceTopic {
    int line;
    std::vector<std::pair<std::string, int>> contexts;  // token, line
    std::vector<Block> blocks;
};

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

std::optional<uint32_t> parseNumber(std::string_view s) {
    int base = 10;
    // A bare "0x" is too short to count as hex, so it fails as a decimal digit.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // At most 8 digits, so the value cannot overflow 32 bits; callers check the 0 to 65535 range.
    if (s.empty() || s.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * uint32_t(base) + uint32_t(d);
    }
    return v;
}

std::vector<std::string> splitTokens(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        // Blanks, tabs and commas all separate, and runs of them yield no empty tokens.
        if (c == ' ' || c == ',' || c == '\t') {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

class Compiler {
public:
    Compiler(std::span<const HelpContextName> known, HelpCompilation& result) : known_(known), r_(result) {
        for (const HelpContextName& k : known) {
            // A name given twice in the caller's table is an error of the source as a whole; the
            // later value wins in names_, and both entries stay in the listed names.
            if (names_.count(k.name) != 0) error(0, std::string("the context name ") + k.name + " is given twice");
            names_[k.name] = k.value;
            r_.names.emplace_back(k.name, k.value);
        }
    }

    void parse(std::string_view source);
    void resolve();
    void write();

private:
    void error(int line, std::string message) { r_.errors.push_back({line, std::move(message)}); }
    void define(std::string_view rest, int line);
    void startTopic(std::string_view rest, int line);
    void textLine(std::string_view text, int line);
    void appendInline(Block& b, std::string_view text, int line);
    std::optional<uint16_t> lookUp(const std::string& token, int line);

    std::span<const HelpContextName> known_;
    HelpCompilation& r_;
    std::map<std::string, uint16_t> names_;
    std::vector<std::pair<std::string, int>> defined_;  // name, line
    std::vector<SourceTopic> topics_;
    // Resolved, per topic: its contexts; per context: its topic.
    std::vector<std::vector<uint16_t>> topicContexts_;
    std::map<uint16_t, size_t> topicOf_;
};

void Compiler::parse(std::string_view source) {
    int lineNo = 0;
    while (!source.empty()) {
        size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (!line.empty() && line[0] == ';') continue;
        if (!line.empty() && line[0] == '.') {
            if (line.size() > 1 && line[1] == '.') {
                textLine(line.substr(1), lineNo);
                continue;
            }
            // The directive word ends at the first blank or tab, so ".topicX" is an unknown
            // directive rather than .topic.
            std::string_view word = line.substr(0, line.find_first_of(" \t"));
            std::string_view rest = line.substr(word.size());
            if (word == ".define")
                define(rest, lineNo);
            else if (word == ".topic")
                startTopic(rest, lineNo);
            else
                error(lineNo, "unknown directive " + std::string(word));
            continue;
        }
        textLine(line, lineNo);
    }
}

void Compiler::define(std::string_view rest, int line) {
    std::vector<std::string> t = splitTokens(rest);
    // Each failure is recorded and the line ignored, so parsing goes on to find further errors.
    if (t.size() != 2) return error(line, ".define needs a name and a value");
    const std::string& name = t[0];
    if (!isNameStart(name[0]) || !std::all_of(name.begin(), name.end(), isNameChar))
        return error(line, "\"" + name + "\" is not a name");
    std::optional<uint32_t> v = parseNumber(t[1]);
    if (!v || *v > 0xFFFF) return error(line, "\"" + t[1] + "\" is not a help context number (0 to 65535)");
    // This also catches the caller's names, which the constructor put in names_.
    if (names_.count(name) != 0) return error(line, "the name " + name + " is already defined");
    names_[name] = uint16_t(*v);
    defined_.emplace_back(name, line);
    r_.names.emplace_back(name, uint16_t(*v));
}

void Compiler::startTopic(std::string_view rest, int line) {
    SourceTopic t;
    t.line = line;
    for (std::string& token : splitTokens(rest)) t.contexts.emplace_back(std::move(token), line);
    // The topic is kept even so, so that its text lines are not reported as text before the first
    // .topic.
    if (t.contexts.empty()) error(line, ".topic needs at least one help context");
    topics_.push_back(std::move(t));
}

void Compiler::textLine(std::string_view text, int line) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (topics_.empty()) {
        if (!text.empty()) error(line, "text before the first .topic");
        return;
    }
    std::vector<Block>& blocks = topics_.back().blocks;
    if (text.empty()) {
        // Empty lines before a topic's first block have no block to count on and vanish.
        if (!blocks.empty()) ++blocks.back().blanksAfter;
        return;
    }
    bool wrap = text[0] != ' ';
    // A new block starts on the first line, after an empty line, or when the line kind changes;
    // otherwise running text joins with one blank, so "Hello" and "world" make "Hello world".
    if (blocks.empty() || blocks.back().blanksAfter > 0 || blocks.back().wrap != wrap) {
        blocks.push_back(Block{wrap, {}, 0, {}});
    } else if (wrap) {
        blocks.back().text += ' ';
    }
    Block& b = blocks.back();
    appendInline(b, text, line);
    // Kept lines each end in CR; a running block gets its single CR only in write.
    if (!wrap) b.text += CR;
}

void Compiler::appendInline(Block& b, std::string_view text, int line) {
    // Where this line starts in the block, to measure a kept line's length at the end.
    size_t lineStart = b.text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            if (i + 1 < text.size() && text[i + 1] == '{') {
                b.text += '{';
                ++i;
                continue;
            }
            size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) return error(line, "a cross reference without its closing }");
            std::string_view inner = text.substr(i + 1, close - i - 1);
            // The last colon splits, so the shown text may hold colons but the context may not.
            size_t colon = inner.rfind(':');
            if (colon == std::string_view::npos || colon == 0 || colon + 1 == inner.size())
                return error(line, "a cross reference is written {Text:Context}");
            std::string_view shown = inner.substr(0, colon);
            if (shown.find('{') != std::string_view::npos)
                return error(line, "a cross reference inside a cross reference");
            if (shown.size() > 255) return error(line, "a cross reference text longer than 255 characters");
            std::string target(inner.substr(colon + 1));
            while (!target.empty() && target.front() == ' ') target.erase(target.begin());
            while (!target.empty() && target.back() == ' ') target.pop_back();
            // The offset is where the shown text begins in the block, taken before it is appended;
            // in running text it counts the joining blanks.
            b.refs.push_back(SourceRef{target, line, int32_t(b.text.size()), int(shown.size())});
            b.text += shown;
            i = close;
            continue;
        }
        // Tabs and bytes above 126 are rejected here too; the character is dropped and the scan
        // goes on.
        if (c < 32 || c > 126) {
            error(line, "column " + std::to_string(i + 1) + ": only printable ASCII characters are allowed");
            continue;
        }
        b.text += c;
    }
    if (!b.wrap && b.text.size() - lineStart > 255) error(line, "a line kept as it is may hold at most 255 characters");
}

std::optional<uint16_t> Compiler::lookUp(const std::string& token, int line) {
    if (!token.empty() && token[0] >= '0' && token[0] <= '9') {
        std::optional<uint32_t> v = parseNumber(token);
        if (!v || *v > 0xFFFF) {
            error(line, "\"" + token + "\" is not a help context number (0 to 65535)");
            return std::nullopt;
        }
        return uint16_t(*v);
    }
    auto it = names_.find(token);
    if (it == names_.end()) {
        error(line, "unknown help context " + token);
        return std::nullopt;
    }
    return it->second;
}

void Compiler::resolve() {
    topicContexts_.resize(topics_.size());
    for (size_t t = 0; t < topics_.size(); ++t) {
        for (const auto& [token, line] : topics_[t].contexts) {
            std::optional<uint16_t> v = lookUp(token, line);
            if (!v) continue;
            // The first topic to claim a context keeps it; a later claim is reported with the
            // first topic's line and left out of this topic's index entries.
            auto [it, fresh] = topicOf_.emplace(*v, t);
            if (!fresh) {
                error(line, "help context " + token + " already has the topic of line " +
                                std::to_string(topics_[it->second].line));
                continue;
            }
            topicContexts_[t].push_back(*v);
        }
        // Rejecting empty topics here lets write rely on every topic having a last block.
        if (topics_[t].blocks.empty()) error(topics_[t].line, "a topic without text");
    }
    for (const SourceTopic& t : topics_)
        for (const Block& b : t.blocks)
            for (const SourceRef& ref : b.refs) {
                std::optional<uint16_t> v = lookUp(ref.target, ref.line);
                // A target that fails lookUp was already reported there; only a valid context
                // without a topic adds this error.
                if (v && topicOf_.count(*v) == 0)
                    error(ref.line, "the cross reference to " + ref.target + " leads to no topic");
            }
    for (const HelpContextName& k : known_)
        if (topicOf_.count(k.value) == 0) error(0, std::string("no topic for the help context ") + k.name);
    for (const auto& [name, line] : defined_)
        if (topicOf_.count(names_[name]) == 0) error(line, "no topic for the help context " + name);
}

void Compiler::write() {
    if (findRegistration(TypeId::HelpTopic) == nullptr) registerHelpTypes();
    auto* stream = new MemoryStream();
    HelpFile file(stream);
    for (size_t t = 0; t < topics_.size(); ++t) {
        HelpTopic topic;
        int32_t start = 0;
        std::vector<Block>& blocks = topics_[t].blocks;
        // Empty lines after a topic's last paragraph are dropped.
        blocks.back().blanksAfter = 0;
        for (const Block& b : blocks) {
            std::string text = b.text;
            // Running text ends in one CR, then each empty line after the block adds another:
            // "Hello world" with one empty line after becomes "Hello world" CR CR.
            if (b.wrap) text += CR;
            text.append(size_t(b.blanksAfter), CR);
            Paragraph* p = newParagraph(text, b.wrap);
            if (p == nullptr) {
                error(topics_[t].line,
                      "a paragraph is longer than " + std::to_string(maxParagraphSize) + " characters");
                return;
            }
            topic.addParagraph(p);
            for (const SourceRef& ref : b.refs) {
                // Stored offsets count from 1 across the whole topic: a reference at position 5 of
                // a second paragraph, whose first took 12 characters, is stored as 18.
                int32_t offset = start + ref.offset + 1;
                if (offset > INT16_MAX) {
                    error(ref.line, "a cross reference lies beyond character 32767 of its topic");
                    return;
                }
                uint16_t target =
                    names_.count(ref.target) != 0 ? names_[ref.target] : uint16_t(*parseNumber(ref.target));
                if (!topic.addCrossRef(CrossRef{target, int16_t(offset), uint8_t(ref.length)})) {
                    error(ref.line, "no memory for the cross references");
                    return;
                }
            }
            start += int32_t(text.size());
        }
        // The topic's total length is checked after all its paragraphs are built and must not pass
        // 32767.
        if (start > INT16_MAX) {
            error(topics_[t].line, "the topic's text is longer than 32767 characters");
            return;
        }
        for (uint16_t context : topicContexts_[t]) file.recordPositionInIndex(context);
        file.putTopic(topic);
        ++r_.topics;
    }
    file.saveIndex();
    // The stream is checked once, after the index, and only then are its bytes taken, so a failed
    // write leaves the file empty.
    if (!stream->ok()) {
        error(0, "the help file could not be written");
        return;
    }
    r_.file = stream->bytes();
}

}  // namespace

HelpCompilation compileHelpSource(std::string_view source, std::span<const HelpContextName> known) {
    HelpCompilation result;
    Compiler c(known, result);
    c.parse(source);
    // Each later stage runs only if no error has been recorded, so resolve never sees a source
    // that failed to parse and write never sees unresolved names.
    if (result.ok()) c.resolve();
    if (result.ok()) c.write();
    return result;
}

}  // namespace ks
