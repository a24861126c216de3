// File and folder names: UTF-8 on the host, held in the code page by the program, with
// escapes for host names that have no exact held form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/dos.h"
#include "support/test_files.h"

namespace ds = platform::dos;
namespace fs = std::filesystem;

namespace {

using ks::test::readText;
using ks::test::writeText;

std::string readHandle(int h) {
    char buf[64];
    uint32_t n = 0;
    if (ds::readFile(h, buf, sizeof buf, n) != 0) return "<read failed>";
    return std::string(buf, n);
}

TEST(Names, HostNamesAndTheirHeldForms) {
    const struct {
        std::string host;
        std::string held;
    } cases[] = {
        {"notes.txt", "notes.txt"},
        {"my notes, v2+x=1.txt", "my notes, v2+x=1.txt"},
        {"caf\xC3\xA9.txt", "caf\x82.txt"},  // é
        {"\xC3\x9C"
         "ber \xC2\xBD.txt",
         "\x9A"
         "ber \xAB.txt"},                          // Ü, ½
        {"\xCE\xB1\xC3\x9F.txt", "\xE0\xE1.txt"},  // αß are in the code page
        {"prix\xE2\x82\xAC.txt",
         "prix\xFE"
         "E282AC;.txt"},  // € is not
        {"\xE6\x97\xA5\xE6\x9C\xAC",
         "\xFE"
         "E697A5E69CAC;"},  // one escape for a run
        {"a\xE2\x82\xAC"
         "b\xE2\x82\xAC",
         "a\xFE"
         "E282AC;b\xFE"
         "E282AC;"},
        {"bad\xFF\xC3.txt",
         "bad\xFE"
         "FFC3;.txt"},  // not UTF-8
        {"\xC0\xAF",
         "\xFE"
         "C0AF;"},  // overlong "/"
        {"\xED\xA0\x80",
         "\xFE"
         "EDA080;"},  // a surrogate
        {"tab\there",
         "tab\xFE"
         "09;here"},  // controls
        {"10:30 a\\b*?.txt",
         "10\xFE"
         "3A;30 a\xFE"
         "5C;b\xFE"
         "2A3F;.txt"},
        {"\xE2\x98\xBA",
         "\xFE"
         "E298BA;"},  // the smiley is a control byte when held
        {"\xE2\x8C\x82",
         "\xFE"
         "E28C82;"},  // the house (0x7F)
        {"\xE2\x96\xA0.txt",
         "\xFE"
         "E296A0;.txt"},  // the stand-in itself
        {".hidden\xE2\x82\xAC",
         ".hidden\xFE"
         "E282AC;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(ds::heldName(c.host), c.held);
        EXPECT_EQ(ds::hostName(c.held), c.host);
    }
}

TEST(Names, EscapesThatHeldNamesNeverHoldAreTakenAsTyped) {
    const struct {
        std::string held;
        std::string host;
    } cases[] = {
        {"\xFE.txt", "\xE2\x96\xA0.txt"},  // a lone stand-in
        {"\xFE"
         "E282AC",
         "\xE2\x96\xA0"
         "E282AC"},                  // no ";"
        {"\xFE;", "\xE2\x96\xA0;"},  // no bytes
        {"\xFE"
         "E28;",
         "\xE2\x96\xA0"
         "E28;"},  // half a byte
        {"\xFE"
         "2E2E;",
         "\xE2\x96\xA0"
         "2E2E;"},  // ".." never comes from an escape
        {"\xFE"
         "2F;",
         "\xE2\x96\xA0"
         "2F;"},  // nor "/"
        {"\xFE"
         "00;",
         "\xE2\x96\xA0"
         "00;"},  // nor NUL
        {"\xFE"
         "e282ac;",
         "\xE2\x82\xAC"},  // small hex digits read too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        EXPECT_EQ(ds::hostName(c.held), c.host);
    }
}

TEST(Names, CommandLinePathsKeepTheirSeparatorsAndWildcards) {
    const struct {
        std::string host;
        std::string held;
    } cases[] = {
        {"caf\xC3\xA9.txt", "caf\x82.txt"},
        {"docs/r\xC3\xA9sum\xC3\xA9/*.t?t", "docs/r\x82sum\x82/*.t?t"},
        {"D:\\caf\xC3\xA9\\prix\xE2\x82\xAC.txt",
         "D:\\caf\x82\\prix\xFE"
         "E282AC;.txt"},
        {"/tmp/\xFF/",
         "/tmp/\xFE"
         "FF;/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(ds::heldPath(c.host), c.held);
    }
}

// A box as drive C: with names of every kind.
class HeldNames : public testing::Test {
protected:
    void SetUp() override {
        ds::resetDos();
        ASSERT_NO_FATAL_FAILURE(ks::test::makeTempFolder(box, "ksdemo-names-"));
        fs::create_directories(box / "r\xC3\xA9sum\xC3\xA9s");  // résumés
        writeText(box / "r\xC3\xA9sum\xC3\xA9s" / "caf\xC3\xA9.txt", "cafe");
        writeText(box / "r\xC3\xA9sum\xC3\xA9s" / "prix\xE2\x82\xAC.txt", "euro");
        writeText(box / "r\xC3\xA9sum\xC3\xA9s" / "bad\xFF.txt", "bad");
        fs::create_directories(box / "outside");
        ASSERT_TRUE(ds::configureDrives("C=" + box.string(), (box / "r\xC3\xA9sum\xC3\xA9s").string(), ""));
    }
    void TearDown() override {
        ds::resetDos();
        ks::test::removeTempFolder(box);
    }
    fs::path box;
};

TEST_F(HeldNames, FindCurrentDirectoryAndHostPathsAreHeld) {
    EXPECT_EQ(ds::currentDirectory(), "C:\\r\x82sum\x82s");
    std::vector<std::string> names;
    ds::SearchRec r;
    for (uint16_t e = ds::findFirst("*.*", 0x21, r); e == 0; e = ds::findNext(r)) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"bad\xFE"
                                               "FF;.txt",
                                               "caf\x82.txt",
                                               "prix\xFE"
                                               "E282AC;.txt"}));
    // Patterns match the held names: "?" is one held character.
    ASSERT_EQ(ds::findFirst("CAF?.*", 0x21, r), 0);
    EXPECT_EQ(r.name, "caf\x82.txt");
    ASSERT_EQ(ds::findFirst("C:\\*.*", ds::Attr::Directory, r), 0);
    EXPECT_EQ(r.name, "outside");
    ASSERT_EQ(ds::findNext(r), 0);
    EXPECT_EQ(r.name, "r\x82sum\x82s");
    std::string dos;
    ASSERT_TRUE(ds::dosPathForHost((box / "r\xC3\xA9sum\xC3\xA9s" / "prix\xE2\x82\xAC.txt").string(), dos));
    EXPECT_EQ(dos,
              "C:\\r\x82sum\x82s\\prix\xFE"
              "E282AC;.txt");
}

TEST_F(HeldNames, ListedNamesOpenAndTypedNamesReachTheDiskAsUtf8) {
    for (const auto& [held, text] : std::vector<std::pair<std::string, std::string>>{{"caf\x82.txt", "cafe"},
                                                                                     {"prix\xFE"
                                                                                      "E282AC;.txt",
                                                                                      "euro"},
                                                                                     {"bad\xFE"
                                                                                      "FF;.txt",
                                                                                      "bad"}}) {
        SCOPED_TRACE(held);
        int h = -1;
        ASSERT_EQ(ds::openFile(held, ds::OpenMode::Read, h), 0);
        EXPECT_EQ(readHandle(h), text);
        ds::closeFile(h);
    }
    // Saved back under a listed name: the same host file, nothing new beside it.
    ASSERT_EQ(ds::replaceFile("prix\xFE"
                              "E282AC;.txt",
                              "new", 3),
              0);
    EXPECT_EQ(readText(box / "r\xC3\xA9sum\xC3\xA9s" / "prix\xE2\x82\xAC.txt"), "new");
    // Typed code-page names become UTF-8 names.
    int h = -1;
    ASSERT_EQ(ds::createFile("C:\\\x8Atude \x9C.txt", 0, h), 0);  // "ètude £.txt"
    ds::closeFile(h);
    EXPECT_TRUE(fs::exists(box / "\xC3\xA8tude \xC2\xA3.txt"));
    ASSERT_EQ(ds::makeDirectory("C:\\na\xA8ve"), 0);  // "na¿ve"
    EXPECT_TRUE(fs::is_directory(box / "na\xC2\xBFve"));
    ASSERT_EQ(ds::renameFile("caf\x82.txt", "th\x82.txt"), 0);
    EXPECT_TRUE(fs::exists(box / "r\xC3\xA9sum\xC3\xA9s" / "th\xC3\xA9.txt"));
    ASSERT_EQ(ds::changeDirectory("C:\\na\xA8ve"), 0);
    EXPECT_EQ(ds::currentDirectory(), "C:\\na\xA8ve");
    std::string host;
    ASSERT_EQ(ds::hostPath("C:\\r\x82sum\x82s", host), 0);
    EXPECT_EQ(host, (box / "r\xC3\xA9sum\xC3\xA9s").string());
}

TEST_F(HeldNames, EscapesNeitherLeaveTheBoxNorLengthenTheLimit) {
    std::string host;
    // An escape of ".." or "/" is a name of its own, never a step out.
    ASSERT_EQ(ds::hostPath("C:\\\xFE"
                           "2E2E;\\outside",
                           host),
              0);
    EXPECT_EQ(host, (box /
                     "\xE2\x96\xA0"
                     "2E2E;" /
                     "outside")
                        .string());
    ASSERT_EQ(ds::hostPath("C:\\\xFE"
                           "2F;outside",
                           host),
              0);
    EXPECT_EQ(host, (box / "\xE2\x96\xA0"
                           "2F;outside")
                        .string());
    // The limit counts held characters: 252 accented letters fit as a path of 255
    // (504 bytes on the host); one more is refused.
    EXPECT_EQ(ds::hostPath("C:\\" + std::string(252, '\x82'), host), 0);
    EXPECT_EQ(host.size(), box.string().size() + 1 + 504);
    EXPECT_EQ(ds::hostPath("C:\\" + std::string(253, '\x82'), host), ds::DosError::PathNotFound);
    // A host name whose held form is too long for a path cannot be reached: not listed.
    fs::create_directories(box / "long");
    writeText(box / "long" / std::string(127, '\xFF'), "x");
    ds::SearchRec r;
    EXPECT_EQ(ds::findFirst("C:\\long\\*.*", 0x21, r), ds::DosError::NoMoreFiles);
}

}  // namespace
