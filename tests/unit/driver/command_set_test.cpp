/*
 * Checks CommandSet, a 256-bit set of command numbers stored eight to a byte, along with its set
 * operators. It also checks the starting values of the global command set, its changed flag and
 * the positional and focused event masks.
 */
#include "driver/command_set.h"

#include <gtest/gtest.h>

#include "driver/event.h"
#include "driver/globals.h"

namespace ks {
namespace {

// Command n lives in bit n%8 of byte n/8: command 9 gives byte 1, bit 1 (0x02), and command 255
// gives byte 31, bit 7 (0x80).
TEST(CommandSet, BitLayoutIsBitNOfByteNDiv8) {
    CommandSet s;
    s.enableCmd(0);
    s.enableCmd(9);
    s.enableCmd(255);
    EXPECT_EQ(s.bytes()[0], 0x01);
    EXPECT_EQ(s.bytes()[1], 0x02);
    EXPECT_EQ(s.bytes()[31], 0x80);
    EXPECT_TRUE(s.has(9));
    EXPECT_FALSE(s.has(8));
}

TEST(CommandSet, CommandsFrom256AreNeverMembers) {
    CommandSet s = CommandSet::all();
    s.enableCmd(256);
    s.disableCmd(256);
    EXPECT_FALSE(s.has(256));
    EXPECT_FALSE(s.has(1000));
    EXPECT_EQ(s, CommandSet::all());  // a disable naming 256 changed nothing
}

TEST(CommandSet, SetOperations) {
    CommandSet a{1, 2, 3};
    CommandSet b{3, 4};
    EXPECT_EQ(a | b, (CommandSet{1, 2, 3, 4}));
    EXPECT_EQ(a & b, (CommandSet{3}));
    a -= b;
    EXPECT_EQ(a, (CommandSet{1, 2}));
    a += 200;
    EXPECT_TRUE(a.has(200));
    EXPECT_FALSE(a.isEmpty());
    EXPECT_TRUE(CommandSet().isEmpty());
}

// Every command from Close through Prev starts disabled, and every other command below 256 starts
// enabled.
TEST(CommandSet, InitialGlobalSetLacksTheWindowCommands) {
    for (int c = 0; c < 256; ++c) {
        const bool window = c >= Command::Close && c <= Command::Prev;
        EXPECT_EQ(commandSet.has(static_cast<uint16_t>(c)), !window) << c;
    }
    EXPECT_FALSE(commandSetChanged);
    EXPECT_EQ(positionalEvents, 0x002F);
    EXPECT_EQ(focusedEvents, 0x0110);
}

}  // namespace
}  // namespace ks
