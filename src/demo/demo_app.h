// DemoApp: the demonstration's application. It builds the menu bar and the status line,
// puts the clock and heap gadgets on the screen, opens the windows and dialogs the menu
// commands name, answers Help anywhere, keeps Tile and Cascade enabled only when there
// is something to arrange, and ignores every mouse press but a plain left one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/application.h"
#include "foundation/globals.h"

namespace ks {

class ClockView;
class HeapView;

namespace Command {
constexpr uint16_t About = 1002;
constexpr uint16_t Puzzle = 1003;
constexpr uint16_t Calendar = 1004;
constexpr uint16_t AsciiTable = 1005;
constexpr uint16_t OpenCalculator = 1006;
constexpr uint16_t MouseOptions = 1007;
constexpr uint16_t Colors = 1008;
constexpr uint16_t SaveDesktop = 1010;
constexpr uint16_t RetrieveDesktop = 1011;
constexpr uint16_t ShowClip = 1012;
constexpr uint16_t Lines = 1100;
constexpr uint16_t PxlDemo = 189;
}  // namespace Command

// The demonstration's heap: 0x2000 paragraphs (128 KB) for objects and caches. Set
// before the application starts the memory reserve.
constexpr uint16_t demoMaxHeapSize = 0x2000;

// Sets the heap size; a base of DemoApp placed before Application, so that it runs
// before the memory reserve starts.
struct DemoHeapSetting {
    DemoHeapSetting() { maxHeapSize = demoMaxHeapSize; }
};

// The clipboard's edit window (hidden), or none.
extern View*& clipWindow;
// True while a help window is open, so that Help opens no second one.
extern bool& helpInUse;

// The state behind the demonstration's globals. resetDemoState puts it and the
// demonstration's palette back to their start-up values.
struct DemoState {
    View* clipWindow = nullptr;
    bool helpInUse = false;
};
extern DemoState demoState;
void resetDemoState();

class DemoApp : private DemoHeapSetting, public Application {
public:
    ClockView* clock = nullptr;
    HeapView* heap = nullptr;

    DemoApp();

    void getEvent(Event& e) override;
    void filterEvent(Event& e) override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void idle() override;
    void initMenuBar() override;
    void initStatusLine() override;
    void outOfMemory() override;
    void shellUnavailable() override;

    // The handlers of the demonstration's commands.
    void aboutBox();
    void newEditor();
    void openFile();
    void changeDir();
    void puzzle();
    void calendar();
    void asciiTable();
    void calculator();
    void lines();
    void graphicsDemo();
    void mouseOptions();
    void colors();
    void saveDesktop();
    void retrieveDesktop();
    void showClipboard();

    // The Open dialog on a wildcard; the chosen file opens in an editor window.
    void fileOpen(std::string_view wildCard);

private:
    // The command-line arguments: files to open, wildcards for the Open dialog.
    void openCommandLine();
    // A hidden test aid: KSDEMO_TEST_WINDOWS=N opens N plain, tileable windows at
    // start-up, so that the window commands can be tried before the editors exist.
    void openTestWindows();

    // Whether the host clipboard held text at the last idle: Paste follows it.
    bool hostClipboardHadText = false;
};

}  // namespace ks
