/*
 * Checks formatText, which expands printf-like conversions from a list of FormatParam values into
 * a string of at most maxFormattedLength characters. A width cuts as well as pads: a right-aligned
 * field keeps the last characters and a left-aligned field keeps the first. A conversion written
 * as %n# moves the parameter index. Parameters past the end of the list read as zero or as an
 * empty string.
 */
#include "driver/format_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace ks {
namespace {

// Wraps formatText so each case can pass a braced parameter list inline.
std::string fmt(std::string_view format, std::vector<FormatParam> params = {}) { return formatText(format, params); }

// For example, "%0#%d %d %0#%d" with {1, 2} reads entry 0, then entry 1, then jumps back to entry
// 0, giving "1 2 1".
TEST(FormatText, Conversions) {
    struct Case {
        const char* format;
        std::vector<FormatParam> params;
        const char* expected;
    } cases[] = {
        {"%-5s|", {"ab"}, "ab   |"},
        {"%5s|", {"abcdefg"}, "cdefg|"},
        {"%-3s|", {"abcdefg"}, "abc|"},
        {"%5s|", {"ab"}, "   ab|"},
        {"%04x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%X", {0xBEEF}, "BEEF"},
        {"%d", {-12}, "-12"},
        {"%3d", {-1234}, "234"},
        {"%05d", {42}, "00042"},
        {"%-4d|", {7}, "7   |"},
        {"%d", {INT32_MIN}, "-2147483648"},
        {"%c%C", {'h', 'i'}, "hi"},
        {"[%s]", {static_cast<const char*>(nullptr)}, "[]"},
        {"%1#%d %0#%d", {7, 9}, "9 7"},
        {"%0#%d %d %0#%d", {1, 2}, "1 2 1"},
        {"100%%", {}, "100%"},
        {"50%", {}, "50"},
        {"a%qb%d", {5, 6}, "ab6"},  // an unknown letter uses up its entry
        {"%s and %d", {"x", 3}, "x and 3"},
        {"plain", {}, "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(fmt(c.format, c.params), c.expected) << c.format;
}

TEST(FormatText, MissingEntriesReadAsZero) {
    EXPECT_EQ(fmt("%d-%s-%d", {4}), "4--0");
    EXPECT_EQ(fmt("%9#%d"), "0");
}

TEST(FormatText, ResultStopsAt255Characters) {
    const std::string long200(200, 'a');
    const std::string r = fmt("%s%s", {std::string_view(long200), std::string_view(long200)});
    // Two 200-character strings make 400 characters, which are cut to maxFormattedLength.
    EXPECT_EQ(r.size(), maxFormattedLength);
    EXPECT_EQ(fmt(std::string(300, 'b')).size(), maxFormattedLength);
    EXPECT_EQ(fmt("%255s", {"x"}).size(), 255u);
}

TEST(FormatText, CopyOfFileListLine) {
    // The file dialog's information line mixes every conversion.
    const std::string r = fmt(" %-12s %-9d %3s %2d, %4d  %2d:%02d%cm", {"README.TXT", 1234, "Jan", 5, 1994, 3, 7, 'p'});
    EXPECT_EQ(r, " README.TXT   1234      Jan  5, 1994   3:07pm");
}

}  // namespace
}  // namespace ks
