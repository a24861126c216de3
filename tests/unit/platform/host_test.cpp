// Host options, start-up and the end of headless runs.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "platform/timer.h"

namespace hs = platform::host;
namespace fs = std::filesystem;

namespace {

TEST(HostOptions, AreTakenOutOfTheParameters) {
    std::vector<std::string> args = {
        "ksdemo",    "/1",           "--headless", "--script",    "s.txt",   "--snap-dir=out",
        "notes.txt", "--screenshot", "end.png",    "--dump-text", "end.txt", "--record=rec.txt",
        "--",        "--literal"};
    hs::Options o;
    std::string error;
    ASSERT_TRUE(hs::parseOptions(args, o, error)) << error;
    EXPECT_EQ(args, (std::vector<std::string>{"ksdemo", "/1", "notes.txt", "--literal"}));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.snapDir, "out");
    EXPECT_EQ(o.screenshotFile, "end.png");
    EXPECT_EQ(o.dumpTextFile, "end.txt");
    EXPECT_EQ(o.recordFile, "rec.txt");

    hs::Options d;
    std::vector<std::string> none = {"ksdemo", "x"};
    ASSERT_TRUE(hs::parseOptions(none, d, error));
    EXPECT_FALSE(d.headless);
    EXPECT_EQ(d.snapDir, ".");

    const struct {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"ksdemo", "--script"}, "--script needs a value"},
        {{"ksdemo", "--snap-dir="}, "--snap-dir needs a value"},
        {{"ksdemo", "--fullscreen"}, "unknown option --fullscreen"},
    };
    for (auto b : bad) {
        hs::Options x;
        auto a = b.args;
        EXPECT_FALSE(hs::parseOptions(a, x, error));
        EXPECT_EQ(error, b.error);
    }
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

const uint16_t cells[] = {0x1F48, 0x1F69};  // "Hi"

bool twoCells(platform::display::TextPlane& plane) {
    plane.columns = 2;
    plane.rows = 1;
    plane.cells = cells;
    return true;
}

// Starts the host and opens a screen, as a program does first.
void startProgram(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    if (!hs::startup(int(argv.size()), argv.data(), error)) {
        std::fprintf(stderr, "startup: %s\n", error.c_str());
        std::exit(3);
    }
    platform::display::setMode(platform::display::Mode::Vga640x480);
    platform::script::setGrid(80, 30, 16);
    platform::display::setTextPlane(twoCells);
}

// What a program does: start the host, open a screen, then read input until it ends.
[[noreturn]] void runProgram(std::vector<std::string> args, int* keysRead) {
    startProgram(args);
    for (;;) {
        if (platform::keyboard::keyPressed()) {
            platform::keyboard::readKey();
            ++*keysRead;
            std::ofstream(args.back() + ".count") << *keysRead;
        } else {
            hs::idleWait();
        }
    }
}

class HeadlessRun : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ksdemo-host-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HeadlessRun, EndsAtTheFirstIdleWaitWithoutAScriptAndWritesTheScreen) {
    std::string dump = (dir / "end.txt").string(), shot = (dir / "end.png").string();
    int keys = 0;
    EXPECT_EXIT(runProgram({"ksdemo", "--headless", "--dump-text", dump, "--screenshot", shot, dump}, &keys),
                testing::ExitedWithCode(0), "");
    EXPECT_EQ(slurp(dump), "Hi\n\n1F1F\n");
    EXPECT_GT(fs::file_size(shot), 0u);
}

TEST_F(HeadlessRun, EndsOnceTheLastCommandIsConsumed) {
    std::ofstream(dir / "play.txt") << "key a\nsnap one\ntype bc\nwait 5\nsnap two\n";
    std::string dump = (dir / "end.txt").string();
    int keys = 0;
    EXPECT_EXIT(runProgram({"ksdemo", "--headless", "--script", (dir / "play.txt").string(), "--snap-dir", dir.string(),
                            "--dump-text", dump, dump},
                           &keys),
                testing::ExitedWithCode(0), "");
    EXPECT_EQ(slurp(dump + ".count"), "3");
    EXPECT_TRUE(fs::exists(dir / "one.png"));
    EXPECT_EQ(slurp(dir / "one.txt"), "Hi\n\n1F1F\n");
    EXPECT_EQ(slurp(dir / "two.txt"), "Hi\n\n1F1F\n");
    EXPECT_EQ(slurp(dir / "one.png"), slurp(dir / "two.png"));

    // The same run again gives the same files.
    fs::path again = dir / "again";
    fs::create_directories(again);
    std::string dump2 = (again / "end.txt").string();
    EXPECT_EXIT(runProgram({"ksdemo", "--headless", "--script", (dir / "play.txt").string(), "--snap-dir",
                            again.string(), "--dump-text", dump2, dump2},
                           &keys),
                testing::ExitedWithCode(0), "");
    for (const char* f : {"one.png", "one.txt", "two.png", "two.txt"}) EXPECT_EQ(slurp(dir / f), slurp(again / f)) << f;
    EXPECT_EQ(slurp(dump), slurp(dump2));
}

// A run that started and shut down before (as a test or an embedding program may do in
// one process) does not keep the next run from writing its screen at the end.
// A script's wait ends on the very microsecond its last tick comes: the idle steps of
// the virtual clock stop there instead of running past it to the next 10 ms, so that a
// long recording played back keeps the tick count (and the clock) it was recorded with.
TEST_F(HeadlessRun, WaitsEndExactlyOnTheirTicks) {
    std::ofstream(dir / "play.txt") << "wait 18\nkey a\nwait 1\nkey b\nwait 7\nkey c\n";
    const std::string times = (dir / "times.txt").string();
    auto program = [&] {
        std::vector<std::string> args = {"ksdemo", "--headless", "--script", (dir / "play.txt").string()};
        ::setenv("KSDEMO_NOW", "2024-05-17T09:30:00", 1);  // (in the child only)
        startProgram(args);
        std::ofstream out(times);
        for (;;) {
            if (platform::keyboard::keyPressed()) {
                platform::keyboard::readKey();
                out << platform::timer::elapsedMicroseconds() << "\n" << std::flush;
            } else {
                hs::idleWait();
            }
        }
    };
    EXPECT_EXIT(program(), testing::ExitedWithCode(0), "");
    // A tick is 65536 / 1193182 seconds; 09:30:00 lies 39,867 us into one. The keys come
    // on the 18th, 19th and 26th tick after it (rounded up to a whole microsecond).
    EXPECT_EQ(slurp(times), "948791\n1003717\n1388194\n");
}

TEST_F(HeadlessRun, ASecondRunInTheSameProcessWritesItsOwnScreen) {
    std::string first = (dir / "first.txt").string(), second = (dir / "second.txt").string();
    int keys = 0;
    auto twoRuns = [&] {
        std::vector<std::string> args = {"ksdemo", "--headless", "--dump-text", first};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::string error;
        if (!hs::startup(int(argv.size()), argv.data(), error)) std::exit(3);
        platform::display::setTextPlane(twoCells);
        hs::shutdown();
        runProgram({"ksdemo", "--headless", "--dump-text", second, second}, &keys);
    };
    EXPECT_EXIT(twoRuns(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(slurp(first), "Hi\n\n1F1F\n");
    EXPECT_EQ(slurp(second), "Hi\n\n1F1F\n");
}

// A counter in memory shared with the child process of a death test.
class SharedCounter {
public:
    SharedCounter() {
        void* p = ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        value_ = p == MAP_FAILED ? nullptr : static_cast<volatile int*>(p);
        if (value_) *value_ = 0;
    }
    ~SharedCounter() {
        if (value_) ::munmap(const_cast<int*>(value_), sizeof(int));
    }
    bool ok() const { return value_ != nullptr; }
    volatile int* get() const { return value_; }
    int value() const { return *value_; }

private:
    volatile int* value_;
};

// The event loop's shape: a key test, and when it finds none the idle step (counted in
// *idleSteps), then the idle wait.
[[noreturn]] void runEventLoop(std::vector<std::string> args, volatile int* idleSteps) {
    startProgram(args);
    for (;;) {
        if (platform::keyboard::keyPressed()) {
            platform::keyboard::readKey();
        } else {
            *idleSteps = *idleSteps + 1;
            hs::idleWait();
        }
    }
}

// A program that, after its first key, animates in a loop of its own: each pass ends with
// a millisecond's delay and the key-waiting test, and a key ends the loop. It counts its
// passes in *passes; a loop that does not end gives up after 1000 passes with exit code 5.
[[noreturn]] void runAnimation(std::vector<std::string> args, volatile int* passes) {
    startProgram(args);
    platform::keyboard::readKey();
    for (int pass = 1; pass <= 1000; ++pass) {
        *passes = pass;
        platform::timer::delay(1);
        if (platform::keyboard::keyPressed()) std::exit(4);
    }
    std::exit(5);
}

TEST_F(HeadlessRun, EndsInALoopThatTestsForKeysOnceTheScriptIsDone) {
    // The script's last command, a wait of two ticks, passes during the loop: the run
    // starts at 09:30:00, 40 ms into a tick, so the count moves on twice 70 ms later.
    std::ofstream(dir / "play.txt") << "key a\nwait 2\n";
    std::string dump = (dir / "end.txt").string(), shot = (dir / "end.png").string();
    SharedCounter passes;
    ASSERT_TRUE(passes.ok());
    auto run = [&] {
        ::setenv("KSDEMO_NOW", "2024-05-17T09:30:00", 1);  // (in the child only)
        runAnimation({"ksdemo", "--headless", "--script", (dir / "play.txt").string(), "--dump-text", dump,
                      "--screenshot", shot},
                     passes.get());
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(slurp(dump), "Hi\n\n1F1F\n");
    EXPECT_GT(fs::file_size(shot), 0u);
    // It ended at the key test of the pass whose delay completed the wait (which began
    // when the first pass's delay found the key read).
    EXPECT_EQ(passes.value(), 70);
}

TEST_F(HeadlessRun, TheEventLoopsKeyTestLeavesTheEndToTheIdleWait) {
    // The script is done from the start (it is empty, or its last key is read): the run
    // ends in the idle wait, after the idle step, not at the key test before it.
    std::ofstream(dir / "empty.txt") << "# nothing\n";
    std::ofstream(dir / "key.txt") << "key a\n";
    for (const char* script : {"empty.txt", "key.txt"}) {
        SharedCounter idleSteps;
        ASSERT_TRUE(idleSteps.ok());
        EXPECT_EXIT(runEventLoop({"ksdemo", "--headless", "--script", (dir / script).string()}, idleSteps.get()),
                    testing::ExitedWithCode(0), "");
        EXPECT_EQ(idleSteps.value(), std::string(script) == "empty.txt" ? 1 : 2) << script;
    }
}

TEST_F(HeadlessRun, ABadScriptStopsTheStart) {
    std::ofstream(dir / "bad.txt") << "key a\nfly away\n";
    int keys = 0;
    EXPECT_EXIT(runProgram({"ksdemo", "--headless", "--script", (dir / "bad.txt").string(), "x"}, &keys),
                testing::ExitedWithCode(3), "line 2: unknown command fly");
}

TEST(HostOptions, KsdemoScaleIsAWholeNumberFromOneToEight) {
    const struct {
        const char* text;
        bool ok;
        int scale;
    } cases[] = {
        {nullptr, true, 0}, {"", true, 0},    {"1", true, 1},    {"4", true, 4},    {"8", true, 8},
        {"0", false, 0},    {"9", false, 0},  {"abc", false, 0}, {"1.5", false, 0}, {"2x", false, 0},
        {"02", false, 0},   {"-2", false, 0}, {" 2", false, 0},
    };
    for (const auto& c : cases) {
        int scale = -1;
        EXPECT_EQ(hs::parseScale(c.text, scale), c.ok) << (c.text ? c.text : "(unset)");
        if (c.ok) {
            EXPECT_EQ(scale, c.scale) << c.text;
        }
    }
}

// Idle: until the next tick; animating: one pacing interval. Never a wait of 0, which
// would spin.
TEST(HostIdle, TheWaitLastsUntilTheNextTickUnlessSomethingAnimates) {
    EXPECT_EQ(hs::idleWaitMs(true, 54925), hs::PacingIntervalMs);
    EXPECT_EQ(hs::idleWaitMs(false, 54925), 55u);
    EXPECT_EQ(hs::idleWaitMs(false, 3000), 3u);
    EXPECT_EQ(hs::idleWaitMs(false, 1), 1u);
    EXPECT_EQ(hs::idleWaitMs(false, 0), 1u);
}

TEST(HostStartup, ABadKsdemoScaleStopsTheStart) {
    std::vector<std::string> args = {"ksdemo", "--headless"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    ::setenv("KSDEMO_SCALE", "1.5", 1);
    EXPECT_FALSE(hs::startup(int(argv.size()), argv.data(), error));
    ::unsetenv("KSDEMO_SCALE");
    EXPECT_EQ(error, "KSDEMO_SCALE must be a whole number from 1 to 8");
}

// A mouse position off the screen can be known only once the program has set its mode:
// the run stops at that command with its line on standard error and exit code 2, and
// writes no screen dump as if it had ended well.
TEST_F(HeadlessRun, AMousePositionOffTheScreenStopsTheRunWithItsLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"key a\nclick 0 30\n", "line 2: click 0 30 lies outside the screen of 80 x 30 cells"},
        {"move 79 29\npress pixel 640 0\n", "line 2: press pixel 640 0 lies outside the screen of 640 x 480 pixels"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "off.txt") << c.script;
        std::string dump = (dir / "end.txt").string();
        int keys = 0;
        EXPECT_EXIT(
            runProgram({"ksdemo", "--headless", "--script", (dir / "off.txt").string(), "--dump-text", dump, dump},
                       &keys),
            testing::ExitedWithCode(2), c.message);
        EXPECT_FALSE(fs::exists(dump));
    }
}

// An adapter the host does not know and a script that is a folder stop the start with a
// message, instead of running as a VGA card and with an empty script.
TEST_F(HeadlessRun, AnUnknownAdapterOrAFolderAsScriptStopsTheStart) {
    const struct {
        const char* adapter;
        std::string script;
        const char* error;
    } cases[] = {
        {"cga", "", "KSDEMO_ADAPTER must be vga, ega or none, not \"cga\""},
        {"vga", dir.string(), "is a folder, not a script"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"ksdemo", "--headless"};
        if (!c.script.empty()) args.insert(args.end(), {"--script", c.script});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::string error;
        ::setenv("KSDEMO_ADAPTER", c.adapter, 1);
        EXPECT_FALSE(hs::startup(int(argv.size()), argv.data(), error));
        ::unsetenv("KSDEMO_ADAPTER");
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    platform::display::setAdapter(platform::display::Adapter::Vga);
}

TEST(HostStartup, ParametersSeenByTheProgramAndAnInvalidNow) {
    std::vector<std::string> args = {"ksdemo", "--headless", "/2", "--snap-dir", "snaps", "FILE.TXT"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    ::setenv("KSDEMO_NOW", "2024-99-01T00:00:00", 1);
    EXPECT_FALSE(hs::startup(int(argv.size()), argv.data(), error));
    EXPECT_NE(error.find("KSDEMO_NOW"), std::string::npos);
    ::setenv("KSDEMO_NOW", "2024-05-17T09:30:00", 1);
    ASSERT_TRUE(hs::startup(int(argv.size()), argv.data(), error)) << error;
    ::unsetenv("KSDEMO_NOW");
    EXPECT_TRUE(hs::isHeadless());
    EXPECT_TRUE(platform::timer::isVirtualClock());
    EXPECT_EQ(platform::timer::getTime().minute, 30);
    EXPECT_EQ(platform::dos::paramCount(), 2);
    EXPECT_EQ(platform::dos::paramStr(1), "/2");
    EXPECT_EQ(platform::dos::paramStr(2), "FILE.TXT");
    EXPECT_EQ(platform::dos::paramStr(0).substr(1, 2), ":\\");
    hs::shutdown();
}

}  // namespace
