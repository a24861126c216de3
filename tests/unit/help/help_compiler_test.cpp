/*
 * Checks that compileHelpSource turns help source text into help file bytes that HelpFile reads
 * back correctly. The source uses ".define", ".topic", ";" comments, "{text:context}" cross
 * references, "{{" and ".." escapes, and lines kept as written when they start with a blank. Each
 * compiled result is opened through a MemoryStream, and the test checks its index, its laid-out
 * lines, its paragraphs and its cross references. Parameterized cases check that each bad source
 * is reported with its line and message. DemoHelp compiles the demonstration's help source once
 * per suite, checks it against the 46-column viewer, and compares it byte for byte with the file
 * the build placed beside the program.
 */
#include "help/help_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/file_stream.h"
#include "foundation/memory_stream.h"
#include "help/help_contexts.h"
#include "help/help_file.h"
#include "help_test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

template <class T>
struct Destroyer {
    // Frees help objects through destroy instead of delete, so unique_ptr can own what getTopic
    // and new HelpFile return.
    void operator()(T* p) const { destroy(p); }
};
using TopicPtr = std::unique_ptr<HelpTopic, Destroyer<HelpTopic>>;
using FilePtr = std::unique_ptr<HelpFile, Destroyer<HelpFile>>;

// Names the source may use without a ".define": Alpha is context 3 and Beta is 0x20, and each must
// get a topic.
const HelpContextName smallTable[] = {{"Alpha", 3}, {"Beta", 0x20}};

FilePtr openBytes(const std::vector<uint8_t>& bytes) { return FilePtr(new HelpFile(new MemoryStream(bytes))); }

// Lays out the topic of the given context at the given width and returns its lines; the TopicPtr
// frees the topic on return.
std::vector<std::string> lines(HelpFile& f, uint16_t context, int16_t width) {
    TopicPtr t(f.getTopic(context));
    t->setWidth(width);
    return test::allLines(*t);
}

std::string errorsOf(const HelpCompilation& c) {
    std::string s;
    // Formats each error as "line: message" so a failed assertion shows every error.
    for (const HelpSourceError& e : c.errors) s += std::to_string(e.line) + ": " + e.message + "\n";
    return s;
}

TEST(HelpCompiler, SourceBecomesTopicsParagraphsAndCrossReferences) {
    const char* source =
        "; a comment\n"
        ".define Gamma 0x40\n"
        ".topic Alpha, 7\n"
        "Running text that\n"
        "joins into {one paragraph:Beta}.\n"
        "\n"
        "\n"
        " kept   as it is\n"
        " {second:Gamma} line\n"
        "; comments do not end a paragraph\n"
        "Back to running text with a {{brace.\n"
        "..dot line\n"
        "\n"
        ".topic Beta\n"
        "\n"
        "Beta text.\n"
        "\n"
        ".topic Gamma 65535\n"
        "Gamma text.\r\n";
    // Alpha and 7 give the first topic two contexts (3 and 7), Beta takes 0x20 from the table, and
    // Gamma takes 0x40 from its ".define" plus the literal 65535.
    HelpCompilation c = compileHelpSource(source, smallTable);
    ASSERT_TRUE(c.ok()) << errorsOf(c);
    EXPECT_EQ(c.topics, 3);
    EXPECT_EQ(c.names.size(), 3u);
    // Names are Alpha, Beta and the defined Gamma; Gamma comes last with the value from its
    // ".define".
    EXPECT_EQ(c.names.back(), (std::pair<std::string, uint16_t>("Gamma", 0x40)));

    FilePtr f = openBytes(c.file);
    ASSERT_TRUE(f->stream->ok());
    // Contexts 3 and 7 share the first topic; the index holds each context.
    ASSERT_EQ(f->index->used, 5);
    // Sorted ascending whatever the source order, so [0]/[1] are Alpha's two contexts and [3]/[4]
    // are Gamma's.
    const uint16_t contexts[] = {3, 7, 0x20, 0x40, 0xFFFF};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f->index->contexts[i], contexts[i]);
    EXPECT_EQ(f->index->positions[0], f->index->positions[1]);
    EXPECT_EQ(f->index->positions[3], f->index->positions[4]);

    // At width 20 the joined running text wraps, the two blank lines become two empty lines,
    // blank-led lines stay as written, "{{" leaves one brace, ".." leaves one dot and joins the
    // running text, and the blank line before ".topic Beta" adds nothing.
    EXPECT_EQ(lines(*f, 7, 20), (std::vector<std::string>{"Running text that ", "joins into one ", "paragraph.", "", "",
                                                          " kept   as it is", " second line", "Back to running text ",
                                                          "with a {brace. .dot ", "line"}));
    EXPECT_EQ(lines(*f, 0x20, 46), (std::vector<std::string>{"Beta text."}));
    // The "\r\n" ending of the last source line leaves no stray character in the text.
    EXPECT_EQ(lines(*f, 0xFFFF, 46), (std::vector<std::string>{"Gamma text."}));

    TopicPtr t(f->getTopic(3));
    t->setWidth(20);
    ASSERT_EQ(t->getNumCrossRefs(), 2);
    // References appear in source order: Beta (0x20), then Gamma (0x40).
    EXPECT_EQ(t->crossRefs[0].ref, 0x20);
    EXPECT_EQ(t->crossRefs[1].ref, 0x40);
    // "one paragraph" spans two lines at width 20; at 46 it stays on one.
    t->setWidth(46);
    // crossRefText counts references from 1.
    EXPECT_EQ(test::crossRefText(*t, 1), "one paragraph");
    EXPECT_EQ(test::crossRefText(*t, 2), "second");
    Point loc;
    uint8_t length;
    uint16_t ref;
    t->getCrossRef(2, loc, length, ref);
    EXPECT_EQ(loc, Point(1, 5));
    // Paragraphs: running text (wrapped, two empty lines after it), the kept
    // lines, running text joined with the dot line.
    std::vector<std::pair<bool, std::string>> paragraphs;
    // Walks the paragraph list and keeps each wrap flag with the raw text, in which every source
    // line ends in '\r'.
    for (const Paragraph* p = t->paragraphs; p != nullptr; p = p->next)
        paragraphs.emplace_back(p->wrap, std::string(reinterpret_cast<const char*>(p->text()), p->size));
    EXPECT_EQ(paragraphs,
              (std::vector<std::pair<bool, std::string>>{{true, "Running text that joins into one paragraph.\r\r\r"},
                                                         {false, " kept   as it is\r second line\r"},
                                                         {true, "Back to running text with a {brace. .dot line\r"}}));
}

// One bad-source case: a name that becomes the test name, the text appended to a valid prefix, the
// expected 1-based error line, and a fragment of the message.
struct BadSource {
    const char* name;
    std::string source;
    int line;
    const char* message;  // part of the error text
};

class HelpCompilerErrors : public testing::TestWithParam<BadSource> {};

TEST_P(HelpCompilerErrors, AreReportedWithTheirLine) {
    const BadSource& b = GetParam();
    std::string source = std::string(".topic Alpha\nA.\n.topic Beta\nB.\n") + b.source;
    HelpCompilation c = compileHelpSource(source, smallTable);
    ASSERT_FALSE(c.ok());
    // A failed compilation produces no file bytes.
    EXPECT_TRUE(c.file.empty());
    bool found = false;
    for (const HelpSourceError& e : c.errors)
        if (e.line == b.line && e.message.find(b.message) != std::string::npos) found = true;
    EXPECT_TRUE(found) << errorsOf(c);
}

INSTANTIATE_TEST_SUITE_P(
    HelpCompiler, HelpCompilerErrors,
    testing::Values(BadSource{"UnknownContext", ".topic Delta\nD.\n", 5, "unknown help context Delta"},
                    BadSource{"ContextTwice", ".topic 3\nAgain.\n", 5, "already has the topic of line 1"},
                    BadSource{"CrossRefLeadsNowhere", ".topic 9\nSee {this:10}.\n", 6, "leads to no topic"},
                    BadSource{"CrossRefUnknownName", ".topic 9\nSee {this:Nope}.\n", 6, "unknown help context Nope"},
                    BadSource{"CrossRefUnclosed", ".topic 9\nSee {this:Beta.\n", 6, "closing }"},
                    BadSource{"CrossRefWithoutTarget", ".topic 9\nSee {this}.\n", 6, "{Text:Context}"},
                    BadSource{"DefinedWithoutTopic", ".define Delta 9\n", 5, "no topic for the help context Delta"},
                    BadSource{"DefineTwice", ".define Alpha 9\n", 5, "already defined"},
                    BadSource{"DefineOutOfRange", ".define Delta 65536\n", 5, "not a help context number"},
                    BadSource{"TopicWithoutText", ".topic 9\n\n", 5, "a topic without text"},
                    BadSource{"TopicWithoutContext", ".topic\nText.\n", 5, "at least one help context"},
                    BadSource{"UnknownDirective", ".topics 9\n", 5, "unknown directive .topics"},
                    BadSource{"NotASCII", ".topic 9\nCaf\xc3\xa9.\n", 6, "printable ASCII"},
                    BadSource{"TabCharacter", ".topic 9\nA\tB\n", 6, "printable ASCII"},
                    BadSource{"KeptLineTooLong", ".topic 9\n " + std::string(256, 'x') + "\n", 6, "at most 255"}),
    [](const testing::TestParamInfo<BadSource>& info) { return std::string(info.param.name); });

TEST(HelpCompiler, KnownContextWithoutTopicIsAnError) {
    HelpCompilation c = compileHelpSource(".topic Alpha\nA.\n", smallTable);
    ASSERT_FALSE(c.ok());
    // Only Alpha gets a topic, so Beta from the table is left without one.
    EXPECT_EQ(c.errors.front().message, "no topic for the help context Beta");
}

TEST(HelpCompiler, TextBeforeTheFirstTopicIsAnError) {
    HelpCompilation c = compileHelpSource("stray\n.topic Alpha\nA.\n.topic Beta\nB.\n", smallTable);
    ASSERT_FALSE(c.ok());
    // The stray text is reported at its own line, 1, before any topic exists.
    EXPECT_EQ(c.errors.front().line, 1);
}

// The demonstration's own help source and the file the build made from it.

fs::path sourceRoot() { return fs::path(KS_SOURCE_DIR); }

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compiles the demonstration source once for all its tests; the shared result lives in the static
// compiled until TearDownTestSuite deletes it.
class DemoHelp : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Called before compiling.
        test::ensureHelpTypes();
        std::string source = readFile(sourceRoot() / "data" / "demohelp.txt");
        compiled = new HelpCompilation(compileHelpSource(source, demoHelpContexts));
    }
    static void TearDownTestSuite() {
        delete compiled;
        compiled = nullptr;
    }
    static bool indexed(const HelpIndex& index, uint16_t context) {
        // binary_search needs the contexts ascending; the next test checks that they are.
        return std::binary_search(index.contexts, index.contexts + index.used, context);
    }
    static inline HelpCompilation* compiled = nullptr;
};

TEST_F(DemoHelp, SourceCompiles) {
    ASSERT_TRUE(compiled->ok()) << errorsOf(*compiled);
    EXPECT_GT(compiled->topics, 40);
}

TEST_F(DemoHelp, EveryNamedContextHasItsOwnTopicAndEveryCrossReferenceATarget) {
    ASSERT_TRUE(compiled->ok());
    FilePtr f = openBytes(compiled->file);
    ASSERT_TRUE(f->stream->ok());
    ASSERT_GT(f->index->used, 0);
    // Strictly ascending, so no context appears twice and the binary search in indexed is valid.
    for (uint16_t i = 1; i < f->index->used; ++i) EXPECT_LT(f->index->contexts[i - 1], f->index->contexts[i]);

    for (const auto& [name, context] : compiled->names) {
        EXPECT_TRUE(indexed(*f->index, context)) << name;
        TopicPtr t(f->getTopic(context));
        // A fallback topic would mean getTopic found no topic of its own for this name.
        ASSERT_FALSE(test::isFallback(*t)) << name;
        t->setWidth(46);
        EXPECT_GT(t->numLines(), 1) << name;
        // The help viewer is 46 columns wide: no line may need scrolling
        // sideways (a wrapped line may end with its blank in column 47).
        for (int16_t i = 1; i <= t->numLines(); ++i) {
            std::string line = t->getLine(i);
            // A wrapped line at the limit may keep its trailing blank as character 47; that blank
            // is dropped before the width check.
            if (line.size() == 47 && line.back() == ' ') line.pop_back();
            EXPECT_LE(line.size(), 46u) << name << " line " << i << ": " << line;
        }
        for (int16_t i = 1; i <= t->getNumCrossRefs(); ++i) {
            const CrossRef& r = t->crossRefs[i - 1];
            EXPECT_TRUE(indexed(*f->index, r.ref)) << name << " cross reference " << i;
            // Each reference lies inside one line of the 46-column viewer, so
            // it is highlighted as a whole.
            Point loc;
            uint8_t length;
            uint16_t ref;
            t->getCrossRef(i, loc, length, ref);
            // loc is 1-based in y and the reference ends inside getLine(loc.y), so it never runs
            // onto the next line.
            EXPECT_LE(size_t(loc.x + length), t->getLine(loc.y).size()) << name << " cross reference " << i;
        }
    }
    // Every context of the program is among the names.
    for (const HelpContextName& k : demoHelpContexts) EXPECT_TRUE(indexed(*f->index, k.value)) << k.name;
    EXPECT_TRUE(f->stream->ok());
}

TEST_F(DemoHelp, BuiltFileBesideTheProgramIsTheCompiledSource) {
    ASSERT_TRUE(compiled->ok());
    // The test program lies in <build>/tests; the help file in <build>.
    fs::path built = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "DEMOHELP.HLP";
    ASSERT_TRUE(fs::exists(built)) << built << " is missing: build the demohelp target";
    std::string text = readFile(built);
    // Byte-for-byte equality, so any change to the source needs a rebuild of the help file.
    EXPECT_TRUE(std::vector<uint8_t>(text.begin(), text.end()) == compiled->file) << built << " is out of date";

    // Read as the demonstration reads it: a buffered file stream.
    FilePtr f(new HelpFile(new BufferedStream(built.string(), FileMode::OpenRead, 1024)));
    ASSERT_TRUE(f->stream->ok());
    for (const HelpContextName& k : demoHelpContexts) {
        TopicPtr t(f->getTopic(k.value));
        EXPECT_FALSE(test::isFallback(*t)) << k.name;
    }
    EXPECT_TRUE(f->stream->ok());
}

}  // namespace
}  // namespace ks
