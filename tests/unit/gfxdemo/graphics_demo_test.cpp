// The graphics demonstration run headless on the virtual clock: every step drawn in
// turn (with a screenshot of each left in the build tree, gfxdemo_steps/), each keeping
// to its viewport, the pixel step showing its pixels and erasing all it drew, the
// palette restored, and the dialog's keys: Enter for the next step, Esc and Enter
// ending a looping step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/globals.h"
#include "driver/screen.h"
#include "gfxdemo/globals.h"
#include "gfxdemo/graphics_demo.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

namespace kb = platform::keyboard;
namespace tm = platform::timer;

// Stores keys into the keyboard buffer from the timer interrupt: each after the given
// number of further ticks. A looping step sees it at the end of a pass.
class KeysAfterTicks {
public:
    KeysAfterTicks(std::vector<std::pair<int, uint16_t>> keys) : keys_(std::move(keys)) {
        hook_.handler = &tick;
        hook_.context = this;
        tm::installHook(hook_);
    }
    ~KeysAfterTicks() { tm::removeHook(hook_); }
    size_t delivered() const { return next_; }

private:
    static void tick(tm::TimerHook& h) {
        auto* self = static_cast<KeysAfterTicks*>(h.context);
        if (self->next_ < self->keys_.size() && ++self->ticks_ >= self->keys_[self->next_].first) {
            kb::storeKey(self->keys_[self->next_++].second);
            self->ticks_ = 0;
        }
        tm::passOn(h);
    }
    tm::TimerHook hook_;
    std::vector<std::pair<int, uint16_t>> keys_;
    size_t next_ = 0;
    int ticks_ = 0;
};

// The top group reads keys from the keyboard buffer as the driver does, so that a key
// a looping step left waiting reaches the dialog next.
class KeyboardTop : public test::TopGroup {
protected:
    bool liveEvent(Event& e) override {
        if (!kb::keyPressed()) return false;
        e = Event::key(kb::readKey());
        return true;
    }
};

class GraphicsDemo : public test::ViewTest {
protected:
    void SetUp() override {
        test::ViewTest::SetUp();
        tm::startClock({2024, 5, 17, 9, 30, 0}, true);
        kb::discardKeys();
        SetMaxima();
    }
    void TearDown() override {
        kb::discardKeys();
        test::ViewTest::TearDown();
    }
    void SetMaxima() {
        maxX = (screenWidth - 4) * 8;
        maxY = (screenHeight - 4) * fontHeight;
    }
    // The area every step keeps to: the header's viewport.
    bool inArea(int x, int y) const { return x >= 16 && x <= maxX && y >= 3 * fontHeight && y <= maxY; }
    static std::vector<uint8_t> screen() {
        std::vector<uint8_t> s;
        for (int y = 0; y < platform::display::height(); ++y)
            s.insert(s.end(), platform::display::row(y), platform::display::row(y) + platform::display::width());
        return s;
    }
    static void noise(uint32_t seed) {
        for (int y = 0; y < platform::display::height(); ++y)
            for (int x = 0; x < platform::display::width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                platform::display::row(y)[x] = uint8_t(seed >> 27 & 15);
            }
    }
    // Runs the demonstration's dialog modally under a top that reads the keyboard, at
    // `step`, with `enters` Enter keys waiting and `later` keys stored from the timer:
    // how it ended, how many events the top had to make up, how many later keys came.
    struct DialogRun {
        uint16_t ended;
        int overruns;
        size_t delivered;
    };
    static DialogRun runDialog(uint16_t step, int enters, std::vector<std::pair<int, uint16_t>> later = {}) {
        auto* top2 = new KeyboardTop;
        auto* dialog = new GraphicsDemoWindow;
        demoStep = step;
        for (int i = 0; i < enters; ++i) kb::storeKey(Key::Enter);
        KeysAfterTicks keys(std::move(later));
        const DialogRun run{top2->runModal(dialog), top2->overruns, keys.delivered()};
        destroy(dialog);
        destroy(top2);
        return run;
    }
    int maxX = 0, maxY = 0;
};

TEST_F(GraphicsDemo, EveryStepDrawsInsideItsAreaAndLeavesAScreenshot) {
    const std::filesystem::path dir = "gfxdemo_steps";
    std::filesystem::create_directories(dir);
    demoStep = 0;
    std::vector<std::vector<uint8_t>> pictures;
    for (uint16_t n = 0; n <= 24; ++n) {
        noise(n + 1);
        const std::vector<uint8_t> before = screen();
        {
            KeysAfterTicks keys({{3, Key::Enter}});  // ends a looping step after a few passes
            runStep(n);
        }
        EXPECT_EQ(demoStep, n + 1);
        const std::vector<uint8_t> after = screen();
        int inside = 0;
        for (int y = 0; y < platform::display::height(); ++y)
            for (int x = 0; x < platform::display::width(); ++x) {
                const size_t i = size_t(y) * platform::display::width() + x;
                if (inArea(x, y))
                    inside += after[i] != 0;
                else if (after[i] != before[i])
                    ADD_FAILURE() << "step " << n << " drew outside at " << x << "," << y;
            }
        EXPECT_GT(inside, 500) << "step " << n << " drew little";
        for (size_t k = 0; k < pictures.size(); ++k) EXPECT_NE(after, pictures[k]) << "steps " << k << " and " << n;
        pictures.push_back(after);
        char name[32];
        std::snprintf(name, sizeof name, "step_%02d.png", int(n));
        EXPECT_TRUE(platform::host::writeScreenshot((dir / name).string()));
        // The palette step gives the palette back.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(platform::display::paletteRegister(i), platform::display::standardPalette[i]);
        kb::discardKeys();
        // The viewport is the whole screen again, without clipping.
        platform::graphics::ViewPortType v;
        platform::graphics::GetViewSettings(v);
        EXPECT_EQ(v.x1, 0);
        EXPECT_EQ(v.x2, platform::graphics::GetMaxX());
        EXPECT_FALSE(v.clip);
    }
}

// The steps on the other screens: EGA (640 x 350, 14-row cells, tall pixels) and the
// VESA screens. Each keeps to its area there too. The VGA screen is restored after.
TEST(GraphicsDemoScreens, EveryStepKeepsToItsAreaOnEgaAndVesa) {
    struct Screen {
        platform::display::Adapter adapter;
        std::vector<std::string> params;
        int width, height;
    };
    const Screen screens[] = {{platform::display::Adapter::Ega, {}, 640, 350},
                              {platform::display::Adapter::Vga, {"/1"}, 800, 600},
                              {platform::display::Adapter::Vga, {"/2"}, 1024, 768}};
    tm::startClock({2024, 5, 17, 9, 30, 0}, true);
    for (const Screen& sc : screens) {
        resetScreenForTests();
        platform::display::setAdapter(sc.adapter);
        platform::dos::setParameters("/ksdemo", sc.params);
        std::string error;
        ASSERT_TRUE(openScreen(error)) << error;
        ASSERT_EQ(platform::display::width(), sc.width);
        ASSERT_EQ(platform::display::height(), sc.height);
        const int maxX = (screenWidth - 4) * 8, maxY = (screenHeight - 4) * fontHeight;
        for (uint16_t n = 0; n <= 24; ++n) {
            for (int y = 0; y < sc.height; ++y)
                for (int x = 0; x < sc.width; ++x) platform::display::row(y)[x] = uint8_t((x * 7 + y * 3 + n) & 15);
            {
                KeysAfterTicks keys({{2, Key::Enter}});
                runStep(n);
            }
            kb::discardKeys();
            int inside = 0, outside = 0;
            for (int y = 0; y < sc.height; ++y)
                for (int x = 0; x < sc.width; ++x) {
                    const uint8_t p = platform::display::row(y)[x];
                    if (x >= 16 && x <= maxX && y >= 3 * fontHeight && y <= maxY)
                        inside += p != 0;
                    else
                        outside += p != uint8_t((x * 7 + y * 3 + n) & 15);
                }
            EXPECT_EQ(outside, 0) << sc.width << " x " << sc.height << " step " << n;
            EXPECT_GT(inside, 300) << sc.width << " x " << sc.height << " step " << n;
        }
    }
    resetScreenForTests();
    platform::display::setAdapter(platform::display::Adapter::Vga);
    platform::dos::setParameters("/ksdemo", {});
    std::string error;
    ASSERT_TRUE(openScreen(error)) << error;
    ASSERT_EQ(screenWidth, 80);
}

// Watches the pixel step's drawing area at every timer tick, that is whenever time
// passes: what a frame shown then, or a snapshot, would hold. Once the area has held
// pixels and is black again, it stores Enter, which ends the step; it gives up (with
// Enter too) after twenty seconds.
class PixelWatch {
public:
    PixelWatch(int x1, int y1, int x2, int y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
        hook_.handler = &tick;
        hook_.context = this;
        tm::installHook(hook_);
    }
    ~PixelWatch() { tm::removeHook(hook_); }
    int mostSeen = 0;         // the most pixels the area held at a tick
    bool blackAgain = false;  // black at a tick after it had held pixels

private:
    static void tick(tm::TimerHook& h) {
        auto* self = static_cast<PixelWatch*>(h.context);
        int lit = 0;
        for (int y = self->y1_; y <= self->y2_; ++y)
            for (int x = self->x1_; x <= self->x2_; ++x) lit += platform::display::row(y)[x] != 0;
        self->mostSeen = std::max(self->mostSeen, lit);
        if (!self->stored_ && ((self->mostSeen > 0 && lit == 0) || ++self->ticks_ > 364)) {
            self->blackAgain = lit == 0;
            kb::storeKey(Key::Enter);
            self->stored_ = true;
        }
        tm::passOn(h);
    }
    tm::TimerHook hook_;
    int x1_, y1_, x2_, y2_;
    int ticks_ = 0;
    bool stored_ = false;
};

TEST_F(GraphicsDemo, PixelStepShowsItsPixelsAndThenErasesExactlyThose) {
    // The drawing area: inside the border, above the prompt bar (th = 8).
    const int th = 8;
    const int x1 = 17, y1 = th + 3 * fontHeight + 5, x2 = maxX - 1, y2 = maxY - th - 5;
    demoStep = 7;
    {
        PixelWatch watch(x1, y1, x2, y2);
        runStep(7);
        // Many of the 2000 pixels were on show at once (not plotted and erased between
        // two frames), and the erase pass took every one of them away again.
        EXPECT_GT(watch.mostSeen, 1000);
        EXPECT_TRUE(watch.blackAgain);
    }
    EXPECT_EQ(demoStep, 8);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) ASSERT_EQ(platform::display::row(y)[x], 0) << x << "," << y;
}

TEST_F(GraphicsDemo, EscDuringALoopingStepEndsTheDemonstration) {
    const DialogRun run = runDialog(2, 1, {{3, Key::Esc}});
    EXPECT_EQ(run.ended, Command::Cancel);
    EXPECT_EQ(demoStep, 3);
    EXPECT_EQ(run.delivered, 1u);
    EXPECT_EQ(run.overruns, 0);
}

TEST_F(GraphicsDemo, EnterDuringALoopingStepRunsTheNextAtOnce) {
    EXPECT_EQ(runDialog(2, 1, {{3, Key::Enter}, {3, Key::Esc}}).ended, Command::Cancel);
    EXPECT_EQ(demoStep, 4);  // steps 2 and 3 ran
}

TEST_F(GraphicsDemo, EnterAfterTheLastStepClosesTheDialog) {
    const DialogRun run = runDialog(24, 2);
    EXPECT_EQ(run.ended, Command::Cancel);
    EXPECT_EQ(demoStep, 25);
    EXPECT_EQ(run.overruns, 0);
}

TEST_F(GraphicsDemo, DialogCoversMostOfTheScreenWithABlackInterior) {
    auto* dialog = new GraphicsDemoWindow;
    EXPECT_EQ(dialog->getBounds(), Rect(1, 1, screenWidth - 3, screenHeight - 4));
    EXPECT_EQ(dialog->getTitle(80), "PXL DEMO");
    EXPECT_EQ(dialog->flags & WindowFlag::Move, 0);
    EXPECT_EQ(demoStep, 0);
    top->insert(dialog);
    // The interior: inside the frame, which runs along columns 1 and screenWidth - 5
    // and rows 1 and screenHeight - 5.
    for (int y = 2; y < screenHeight - 5; ++y)
        for (int x = 2; x < screenWidth - 5; ++x) {
            EXPECT_EQ(ch(x, y), ' ');
            EXPECT_EQ(attr(x, y), 0x01);
        }
    destroy(dialog);
}

}  // namespace
}  // namespace ks
