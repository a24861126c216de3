// Display memory, palette, the adapter's answers and graphics start-up.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/graphics.h"

namespace dp = platform::display;
namespace gr = platform::graphics;

namespace {

// Counts calls to detectVesa so the test can check that InitGraph asked the user driver exactly
// once; the test zeroes it before that InitGraph.
int vesaDetectCalls = 0;

// The screen driver's VESA detection, written from the controller information block.
int detectVesa() {
    ++vesaDetectCalls;
    uint8_t block[256] = {};
    // An answer other than 0x004F, as an EGA card gives, or a block not starting with "VESA"
    // counts as no VESA BIOS and returns GraphError::Error.
    if (dp::vesaControllerInfo(block) != 0x004F || std::memcmp(block, "VESA", 4) != 0) return gr::GraphError::Error;
    // Bytes 14 to 17 of the block are joined little-endian, so byte 14 is the lowest, into a
    // real-mode far pointer that realModePointer turns into a host pointer to the mode list.
    uint32_t far = uint32_t(block[14] | block[15] << 8 | block[16] << 16 | block[17] << 24);
    auto* list = static_cast<const uint16_t*>(dp::realModePointer(far));
    if (!list) return gr::GraphError::Error;
    int best = 0;
    // The list ends at 0xFFFF; finding 0x0104 in it answers 1, the mode the test later sees
    // chosen, with a 1023 by 767 maximum.
    for (const uint16_t* m = list; *m != 0xFFFF; ++m)
        if (*m == 0x0104) best = 1;
    return best;
}

class Graphics : public testing::Test {
protected:
    // Each test starts on a VGA card in text mode, whatever ran before it.
    void SetUp() override { dp::resetDisplay(); }
    // CloseGraph runs before resetDisplay, so graphics left on by a test never carry into the next
    // one.
    void TearDown() override {
        gr::CloseGraph();
        dp::resetDisplay();
    }
};

TEST(Display, ModeSetClearsMemoryAndLoadsTheStandardPalette) {
    dp::setAdapter(dp::Adapter::Vga);
    ASSERT_TRUE(dp::setMode(dp::Mode::Vga640x480));
    EXPECT_EQ(dp::width(), 640);
    EXPECT_EQ(dp::height(), 480);
    // The last pixel and palette register 3 are changed so the next mode set can be seen to clear
    // memory and reload the palette.
    dp::row(479)[639] = 9;
    dp::setPaletteRegister(3, 0x3F);
    ASSERT_TRUE(dp::setMode(dp::Mode::Vesa1024x768));
    EXPECT_EQ(dp::width(), 1024);
    EXPECT_EQ(dp::row(767)[1023], 0);
    EXPECT_EQ(dp::paletteRegister(3), 3);
    EXPECT_EQ(dp::paletteRegister(6), 20);
    EXPECT_EQ(dp::egaColorToRgb(20), 0xAA5500u);  // brown
    EXPECT_EQ(dp::egaColorToRgb(56), 0x555555u);
    EXPECT_EQ(dp::egaColorToRgb(63), 0xFFFFFFu);
    EXPECT_EQ(dp::egaColorToRgb(1), 0x0000AAu);
    // A row past the last one has no memory and answers nullptr rather than a pointer.
    EXPECT_EQ(dp::row(768), nullptr);
}

TEST(Display, EgaCardHasOnlyItsModeAndNoVesaBios) {
    dp::setAdapter(dp::Adapter::Ega);
    EXPECT_FALSE(dp::setMode(dp::Mode::Vga640x480));
    EXPECT_TRUE(dp::setMode(dp::Mode::Ega640x350));
    uint8_t block[256] = {};
    EXPECT_NE(dp::vesaControllerInfo(block), 0x004F);
    dp::setAdapter(dp::Adapter::None);
    EXPECT_FALSE(dp::setMode(dp::Mode::Ega640x350));
    dp::setAdapter(dp::Adapter::Vga);
}

TEST(Display, DirtyRowsCollectTheChangedRange) {
    dp::setAdapter(dp::Adapter::Vga);
    dp::setMode(dp::Mode::Vga640x480);
    dp::clearDirty();
    EXPECT_FALSE(dp::isDirty());
    uint64_t before = dp::changeCount();
    dp::markDirty(100, 116);
    dp::markDirty(32, 48);
    // The dirty range is the union of every mark: first row 32, end row 480, an end one past the
    // last row.
    dp::markDirty(470, 999);  // clipped to the screen
    EXPECT_TRUE(dp::isDirty());
    EXPECT_EQ(dp::dirtyFirstRow(), 32);
    EXPECT_EQ(dp::dirtyEndRow(), 480);
    EXPECT_GT(dp::changeCount(), before);
    dp::clearDirty();
    // A palette change recolours every pixel, so the whole screen from row 0 to 480 becomes dirty.
    dp::setPaletteRegister(1, 9);
    EXPECT_EQ(dp::dirtyFirstRow(), 0);
    EXPECT_EQ(dp::dirtyEndRow(), 480);
}

TEST(Display, LastFrameSurvivesTheReturnToTextMode) {
    dp::setAdapter(dp::Adapter::Vga);
    dp::setMode(dp::Mode::Ega640x350);
    dp::row(10)[20] = 12;
    dp::setMode(dp::Mode::Text);
    const uint8_t* px;
    int w, h;
    uint8_t pal[16];
    // lastFrame still returns the graphics frame's size, pixels and palette after text mode is
    // set.
    ASSERT_TRUE(dp::lastFrame(px, w, h, pal));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 350);
    EXPECT_EQ(px[10 * 640 + 20], 12);
}

TEST_F(Graphics, DetectionPicksVgaWithoutAUserDriver) {
    ASSERT_GE(gr::RegisterDriver(gr::egaVgaDriver), 0);
    int driver = gr::GraphDriver::Detect, mode = 0;
    gr::InitGraph(driver, mode, "");
    ASSERT_EQ(gr::GraphResult(), gr::GraphError::Ok);
    // With only egaVgaDriver registered on a VGA card, detection answers driver 9 and VgaHi, and
    // the display switches to 640 by 480.
    EXPECT_EQ(driver, 9);
    EXPECT_EQ(mode, gr::GraphMode::VgaHi);
    EXPECT_EQ(gr::GetMaxX(), 639);
    EXPECT_EQ(gr::GetMaxY(), 479);
    EXPECT_EQ(dp::currentMode(), dp::Mode::Vga640x480);
}

TEST_F(Graphics, VesaUserDriverIsAskedFirstAndGetsItsMode) {
    ASSERT_GE(gr::RegisterDriver(gr::egaVgaDriver), 0);
    int number = gr::InstallUserDriver(gr::vesa16Driver.name, detectVesa);
    ASSERT_GE(number, gr::GraphDriver::FirstUserDriver);
    // Registering the linked driver by the installed user driver's name returns that same driver
    // number.
    EXPECT_EQ(gr::RegisterDriver(gr::vesa16Driver), number);
    vesaDetectCalls = 0;
    int driver = 0, mode = 0;
    gr::InitGraph(driver, mode, "");
    EXPECT_EQ(gr::GraphResult(), 0);
    EXPECT_EQ(vesaDetectCalls, 1);
    EXPECT_EQ(driver, number);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(gr::GetMaxX(), 1023);
    EXPECT_EQ(gr::GetMaxY(), 767);

    // On an EGA card the VESA detection answers "not present" and EGA is chosen.
    gr::CloseGraph();
    dp::setAdapter(dp::Adapter::Ega);
    driver = 0;
    gr::InitGraph(driver, mode, "");
    EXPECT_EQ(gr::GraphResult(), 0);
    EXPECT_EQ(driver, 3);
    EXPECT_EQ(mode, gr::GraphMode::EgaHi);
    EXPECT_EQ(gr::GetMaxY(), 349);
    EXPECT_EQ(detectVesa(), gr::GraphError::Error);
    gr::InstallUserDriver(gr::vesa16Driver.name, nullptr);  // later tests: no detection
}

TEST_F(Graphics, NoAdapterFailsWithNotDetected) {
    gr::RegisterDriver(gr::egaVgaDriver);
    dp::setAdapter(dp::Adapter::None);
    int driver = 0, mode = 0;
    gr::InitGraph(driver, mode, "");
    int r = gr::GraphResult();
    // With no adapter the error is -2, and the driver variable also receives -2.
    EXPECT_EQ(r, -2);
    EXPECT_EQ(driver, -2);
    EXPECT_STREQ(gr::GraphErrorMsg(r), "Graphics hardware not detected");
    EXPECT_EQ(gr::GraphResult(), 0);  // read once
    EXPECT_FALSE(dp::isGraphicsMode());
}

TEST_F(Graphics, UnregisteredUserDriverIsNotFound) {
    int number = gr::InstallUserDriver("OTHER16", [] { return 0; });
    int driver = 0, mode = 0;
    gr::InitGraph(driver, mode, "");
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::FileNotFound);
    gr::InstallUserDriver("OTHER16", nullptr);
    EXPECT_EQ(gr::InstallUserDriver("OTHER16", nullptr), number);  // same name, same number
    // A linked driver whose name matches no known driver is refused as invalid.
    EXPECT_EQ(gr::RegisterDriver(gr::LinkedDriver{"BOGUS"}), gr::GraphError::InvalidDriver);
    // An error number without a message of its own gets the generic text.
    EXPECT_STREQ(gr::GraphErrorMsg(-11), "Graphics error");
}

TEST_F(Graphics, SetModeClearsAndEmptyBarPaintsColourZero) {
    gr::RegisterDriver(gr::egaVgaDriver);
    int driver = 0, mode = 0;
    gr::InitGraph(driver, mode, "");
    ASSERT_EQ(gr::GraphResult(), 0);
    // Every pixel is set to 7 first, so the colour-0 bar stands out.
    for (int y = 0; y < 480; ++y) std::memset(dp::row(y), 7, 640);
    dp::clearDirty();
    gr::SetFillStyle(gr::FillPattern::EmptyFill, 0);
    // Both corners are inclusive: columns 8 to 15 and rows 16 to 31 are painted, and the dirty end
    // row is 32.
    gr::Bar(8, 16, 15, 31);
    EXPECT_EQ(gr::GetPixel(8, 16), 0u);
    EXPECT_EQ(gr::GetPixel(15, 31), 0u);
    EXPECT_EQ(gr::GetPixel(16, 31), 7u);
    EXPECT_EQ(gr::GetPixel(15, 32), 7u);
    EXPECT_EQ(dp::dirtyFirstRow(), 16);
    EXPECT_EQ(dp::dirtyEndRow(), 32);
    EXPECT_EQ(gr::GetPixel(0, 479), 7u);  // reading row by row changes nothing
    // SetGraphMode clears the screen again, so a pixel outside the bar reads 0.
    gr::SetGraphMode(mode);
    EXPECT_EQ(gr::GraphResult(), 0);
    EXPECT_EQ(gr::GetPixel(100, 100), 0u);
    gr::RestoreCrtMode();
    EXPECT_EQ(dp::currentMode(), dp::Mode::Text);
    gr::SetGraphMode(mode);
    EXPECT_EQ(dp::currentMode(), dp::Mode::Vga640x480);
    // Mode 7 does not exist for this driver, so SetGraphMode reports InvalidMode.
    gr::SetGraphMode(7);
    EXPECT_EQ(gr::GraphResult(), gr::GraphError::InvalidMode);
}

}  // namespace
