// The desktop file: a round trip of a desktop with editors and every accessory through
// KSDEMO.DSK restores the same screen, palette, colour positions and histories; the
// file's sections in their order; every failure gives its message and leaves the
// program going; an unsaved editor can stop a retrieve; saving never leaves a partial
// file.
#include "demo/desktop_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/globals.h"
#include "app/history.h"
#include "demo/ascii_chart.h"
#include "demo/calculator.h"
#include "demo/calendar.h"
#include "demo/demo_app.h"
#include "demo/demo_palette.h"
#include "demo/editor_prompts.h"
#include "demo/gadgets.h"
#include "demo/puzzle.h"
#include "demo/type_registration.h"
#include "demo_test_state.h"
#include "dialogs/list_box.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/globals.h"
#include "foundation/collection.h"
#include "foundation/memory.h"
#include "foundation/memory_stream.h"
#include "foundation/type_ids.h"
#include "gfxdemo/lines_window.h"
#include "platform/dos.h"
#include "stddlg/color_items.h"
#include "stddlg/globals.h"
#include "support/test_files.h"
#include "views/list_pane.h"
#include "views/registration.h"
#include "views/view_test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;

// The demonstration with its events from a script. Every time a modal loop asks for an
// event the screen's rows are noted, so that a test can tell which boxes were shown.
// Out of script it answers Esc first, which ends a message box with Cancel.
class ScriptedDemo : public test::Scripted<DemoApp> {
public:
    std::vector<std::vector<std::string>> screens;

    void getEvent(Event& e) override {
        std::vector<std::string> rows;
        for (int y = 0; y < screenHeight; ++y) {
            std::string row;
            for (int x = 0; x < screenWidth; ++x) row += static_cast<char>(cellChar(screenBuffer[y * screenWidth + x]));
            rows.push_back(row);
        }
        screens.push_back(rows);
        Scripted::getEvent(e);
    }
};

// Whether a text stood on the screen while some modal loop (a box) ran.
bool shown(const ScriptedDemo& app, const std::string& text) {
    for (const auto& rows : app.screens)
        for (const std::string& row : rows)
            if (row.find(text) != std::string::npos) return true;
    return false;
}

std::vector<Cell> screenCells() { return std::vector<Cell>(screenBuffer, screenBuffer + screenWidth * screenHeight); }

// The rows where two screens differ, as text and attributes, for a failure's message.
std::string screenDiff(const std::vector<Cell>& a, const std::vector<Cell>& b) {
    std::string out;
    for (int y = 0; y < screenHeight; ++y) {
        bool same = true;
        for (int x = 0; x < screenWidth; ++x)
            same = same && a[size_t(y * screenWidth + x)] == b[size_t(y * screenWidth + x)];
        if (same) continue;
        for (const auto* s : {&a, &b}) {
            out += "row " + std::to_string(y) + ": ";
            for (int x = 0; x < screenWidth; ++x) {
                const uint8_t c = cellChar((*s)[size_t(y * screenWidth + x)]);
                out += c >= 32 && c < 127 ? char(c) : '.';
            }
            out += "\n       ";
            char hex[4];
            for (int x = 0; x < screenWidth; ++x) {
                std::snprintf(hex, sizeof hex, "%02X", cellAttr((*s)[size_t(y * screenWidth + x)]));
                out += hex;
            }
            out += "\n";
        }
    }
    return out;
}

// The desktop's subviews other than the background and the clipboard's hidden window,
// front to back.
std::vector<View*> windows() {
    std::vector<View*> v;
    desktop->forEach([&v](View* p) {
        if (p != desktop->background && p != clipWindow) v.push_back(p);
    });
    return v;
}

class DesktopFileTest : public testing::Test {
protected:
    // The screen without the free-memory count, which shows the heap and not the
    // desktop.
    std::vector<Cell> withoutHeapCount(std::vector<Cell> cells) const {
        const Rect r = app->heap->getBounds();
        for (int y = r.a.y; y < r.b.y; ++y)
            for (int x = r.a.x; x < r.b.x; ++x) cells[size_t(y * screenWidth + x)] = 0;
        return cells;
    }
    std::vector<Cell> desktopCells() const { return withoutHeapCount(screenCells()); }

    ScriptedDemo* app = nullptr;
    fs::path dir;  // drive C: and the current directory

    void SetUp() override {
        test::resetDemoTestState();
        test::ensureScreen();
        ASSERT_NO_FATAL_FAILURE(test::makeDriveC(dir, "ks-desktop-test."));
        app = new ScriptedDemo;
        registerAllStreamTypes();
        editorDialog = &editorDialogCallback;
        clearHistory();
    }
    void TearDown() override {
        destroy(app);
        app = nullptr;
        test::resetDemoTestState();
        dos::resetDos();
        test::removeTempFolder(dir);
    }

    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::vector<uint8_t> readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A desktop file holding the given windows in this order, the palette and the
    // histories; the windows are destroyed.
    void writeDesktopFileOf(std::initializer_list<View*> windows) {
        MemoryStream s;
        s.write(desktopSignature, desktopSignatureSize);
        for (View* w : windows) s.put(w);
        s.put(nullptr);
        s.writeStr(demoPalette());
        s.writeUInt8(0);
        storeHistory(s);
        for (View* w : windows) destroy(w);
        writeBytes(dir / desktopFileName, s.bytes());
    }
    // The files in the folder, hidden temporary ones included.
    std::vector<std::string> filesInDir() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void press(uint16_t keyCode) {
        Event e = Event::key(keyCode);
        app->handleEvent(e);
    }
    void typeText(const std::string& s) {
        for (char c : s) press(static_cast<uint8_t>(c));
    }

    template <class W>
    W* open(W* w) {
        return static_cast<W*>(app->openWindow(w));
    }

    // Closes every window (as a retrieve would) and puts the palette, the colour
    // positions and the histories back to their starting state.
    void clearEverything() {
        desktop->forEach([](View* v) { message(v, EventKind::CommandEvent, Command::Close, nullptr); });
        resetDemoPalette();
        freeColorIndexes(colorIndexes);
        colorIndexes = nullptr;
        clearHistory();
        doneMemory();
        app->redraw();
    }

    // A desktop of one calendar window on June 2031, a changed colour and one history
    // string, written to a file's bytes.
    std::vector<uint8_t> smallDesktopFile() {
        auto* cal = open(new CalendarWindow);
        auto* view = dynamic_cast<CalendarView*>(cal->current);
        view->month = 6;
        view->year = 2031;
        demoPalette()[1] = 0x4E;
        historyAdd(findHistoryId, "needle");
        MemoryStream s;
        writeDesktop(s);
        EXPECT_TRUE(s.ok());
        return s.bytes();
    }
};

TEST_F(DesktopFileTest, RoundTripRestoresTheScreenPaletteColourPositionsAndHistories) {
    std::string text;
    for (int i = 1; i <= 120; ++i) text += "Line " + std::to_string(i) + " of the first file\n";
    writeFile("first.txt", text);
    writeFile("second.txt", "Second file\r\nshort\r\n");
    if (clipWindow == nullptr) clipWindow = createClipboardWindow();
    ASSERT_NE(clipWindow, nullptr);

    auto* one = open(new EditWindow(Rect(0, 0, 44, 16), "first.txt", 1));
    ASSERT_NE(one, nullptr);
    // Far down the file, with a selection, the cursor centred as a search leaves it.
    const auto at = static_cast<uint16_t>(text.find("Line 77"));
    one->editor->setSelect(at, static_cast<uint16_t>(at + 7), false);
    one->editor->trackCursor(true);
    auto* two = open(new EditWindow(Rect(30, 6, 80, 20), "second.txt", 2));
    ASSERT_NE(two, nullptr);
    press(Key::Down);
    press(Key::End);

    auto* cal = open(new CalendarWindow);
    typeText("+++");
    auto* calc = open(new Calculator);
    typeText("12+3");
    auto* puzzle = open(new PuzzleWindow);
    press(Key::Left);
    press(Key::Up);
    auto* chart = open(new AsciiChart);
    press(Key::Right);
    press(Key::Down);
    press(Key::Right);
    ASSERT_TRUE(cal && calc && puzzle && chart);

    demoPalette()[9] = 0x5E;  // active frame of blue windows
    doneMemory();
    app->redraw();
    colorIndexes = newColorIndexes(6);
    colorIndexes->groupIndex = 3;
    colorIndexes->colorIndex[3] = 4;
    historyAdd(findHistoryId, "needle");
    historyAdd(findHistoryId, "haystack");
    historyAdd(replaceHistoryId, "pin");

    const std::vector<Cell> before = screenCells();
    std::vector<std::string> kindsBefore;
    for (View* v : windows()) kindsBefore.push_back(typeid(*v).name());
    const std::vector<uint8_t> paletteBefore(demoPalette(), demoPalette() + 1 + demoPaletteSize);

    EXPECT_TRUE(saveDesktop());
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"KSDEMO.DSK", "first.txt", "second.txt"}));

    clearEverything();
    ASSERT_TRUE(windows().empty());
    ASSERT_EQ(clipWindow->owner, desktop);  // the clipboard's window only hides
    ASSERT_NE(desktopCells(), withoutHeapCount(before));

    EXPECT_TRUE(retrieveDesktop());
    EXPECT_TRUE(app->screens.empty()) << "a box was shown";
    EXPECT_TRUE(desktopCells() == withoutHeapCount(before)) << screenDiff(screenCells(), before);
    EXPECT_EQ(std::vector<uint8_t>(demoPalette(), demoPalette() + 1 + demoPaletteSize), paletteBefore);
    EXPECT_EQ(historyCount(findHistoryId), 2);
    EXPECT_EQ(historyItem(findHistoryId, 0), "haystack");
    EXPECT_EQ(historyItem(findHistoryId, 1), "needle");
    EXPECT_EQ(historyItem(replaceHistoryId, 0), "pin");
    ASSERT_NE(colorIndexes, nullptr);
    EXPECT_EQ(colorIndexes->colorSize, 6);
    EXPECT_EQ(colorIndexes->groupIndex, 3);
    EXPECT_EQ(colorIndexes->colorIndex[3], 4);

    // The same kinds of window in the same order, the clipboard's window still the one
    // the editors use, and not stored: a second round adds no window.
    // The clipboard's window stays where it was, in front of the windows read.
    std::vector<std::string> kindsAfter;
    for (View* v : windows()) kindsAfter.push_back(typeid(*v).name());
    EXPECT_EQ(kindsAfter, kindsBefore);
    EXPECT_EQ(desktop->first(), clipWindow);
    EXPECT_EQ(clipboard, static_cast<EditWindow*>(clipWindow)->editor);
    // A second round: no window more, no memory lost.
    const uint32_t free = memAvail();
    EXPECT_TRUE(saveDesktop());
    EXPECT_TRUE(retrieveDesktop());
    EXPECT_EQ(windows().size(), kindsBefore.size());
    EXPECT_EQ(memAvail(), free);
    EXPECT_TRUE(desktopCells() == withoutHeapCount(before)) << screenDiff(screenCells(), before);
}

TEST_F(DesktopFileTest, FileHoldsSignatureWindowsPaletteColourPositionsAndHistoryInOrder) {
    colorIndexes = newColorIndexes(2);
    colorIndexes->groupIndex = 1;
    colorIndexes->colorIndex[1] = 5;
    const std::vector<uint8_t> bytes = smallDesktopFile();

    ASSERT_GT(bytes.size(), 21u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 21), std::string("KS Demo Desktop File\x1A"));
    EXPECT_EQ(bytes[21] | bytes[22] << 8, TypeId::CalendarWindow);

    // From the end: the history block with its size, the colour positions, the palette
    // string, the null object that ends the windows.
    const uint16_t used = historyUsed();
    size_t end = bytes.size();
    ASSERT_GT(end, used + 2u + 5u + 136u + 2u);
    end -= used;
    EXPECT_EQ(bytes[end - 2] | bytes[end - 1] << 8, used);
    end -= 2;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(end) - 5, bytes.begin() + long(end)),
              (std::vector<uint8_t>{4, 1, 2, 0, 5}));
    end -= 5;
    EXPECT_EQ(bytes[end - 136], demoPaletteSize);
    EXPECT_EQ(bytes[end - 135], 0x4E);
    end -= 136;
    EXPECT_EQ(bytes[end - 2], 0);
    EXPECT_EQ(bytes[end - 1], 0);

    // Without any colour dialog run the positions are one zero byte.
    freeColorIndexes(colorIndexes);
    colorIndexes = nullptr;
    MemoryStream s;
    writeDesktop(s);
    EXPECT_EQ(s.bytes().size(), bytes.size() - 4);
    EXPECT_EQ(s.bytes()[s.bytes().size() - used - 3], 0);
}

// Each damaged or missing file gives its one message, and the program goes on.
TEST_F(DesktopFileTest, FailuresGiveTheirMessageAndLeaveTheProgramGoing) {
    const std::vector<uint8_t> good = smallDesktopFile();
    const size_t windowsEnd = good.size() - historyUsed() - 2 - 1 - 136;  // the null object's end

    std::vector<uint8_t> wrongSignature = good;
    wrongSignature[3] = 'd';
    std::vector<uint8_t> cutInWindows(good.begin(), good.begin() + 30);
    std::vector<uint8_t> cutInPalette(good.begin(), good.begin() + long(windowsEnd) + 40);
    std::vector<uint8_t> cutInHistory(good.begin(), good.end() - 3);
    std::vector<uint8_t> unknownType = good;  // a type id nobody registered
    unknownType[21] = 0x39;
    unknownType[22] = 0x30;
    std::vector<uint8_t> notAView = good;  // a registered type that is no window
    notAView[21] = TypeId::Collection;
    notAView[22] = 0;
    std::vector<uint8_t> shortSignature(good.begin(), good.begin() + 10);

    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;  // none: no file
        const char* message;
        bool desktopKept;  // nothing was closed or read
    };
    const Case cases[] = {
        {"no file", nullptr, desktopOpenError, true},
        {"wrong signature", &wrongSignature, desktopSignatureError, true},
        {"shorter than the signature", &shortSignature, desktopSignatureError, true},
        {"cut in the windows", &cutInWindows, desktopReadError, false},
        {"cut in the palette", &cutInPalette, desktopReadError, false},
        {"cut in the history", &cutInHistory, desktopReadError, false},
        {"unknown window type", &unknownType, desktopReadError, false},
        {"registered type that is no view", &notAView, desktopReadError, false},
    };
    const char* messages[] = {desktopOpenError, desktopSignatureError, desktopReadError, desktopCreateError};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / desktopFileName);
        if (c.bytes != nullptr) writeBytes(dir / desktopFileName, *c.bytes);
        const std::vector<View*> before = windows();
        app->screens.clear();
        EXPECT_FALSE(retrieveDesktop());
        for (const char* m : messages) EXPECT_EQ(shown(*app, m), m == std::string(c.message)) << m;
        EXPECT_EQ(modalTopView, nullptr);
        if (c.desktopKept) {
            EXPECT_EQ(windows(), before);
        }
        // The program goes on: the next retrieve of the good file works.
        writeBytes(dir / desktopFileName, good);
        app->screens.clear();
        EXPECT_TRUE(retrieveDesktop());
        EXPECT_TRUE(app->screens.empty());
        ASSERT_EQ(windows().size(), 1u);
        EXPECT_EQ(dynamic_cast<CalendarView*>(static_cast<Group*>(windows()[0])->current)->year, 2031);
    }
}

// A window record that is damaged inside: what was read before it stays on the desktop.
TEST_F(DesktopFileTest, WindowsBeforeADamagedRecordStay) {
    auto* cal = open(new CalendarWindow);
    ASSERT_NE(cal, nullptr);
    open(new PuzzleWindow);
    MemoryStream s;
    writeDesktop(s);
    std::vector<uint8_t> bytes = s.bytes();
    // The puzzle window (front) comes first; its view record's count of subviews is
    // made absurd.
    ASSERT_EQ(bytes[21] | bytes[22] << 8, TypeId::PuzzleWindow);
    const size_t count = 21 + 2 + 22;  // after the id and the view's 22 bytes
    bytes[count] = 0xFF;
    bytes[count + 1] = 0x7F;
    writeBytes(dir / desktopFileName, bytes);
    EXPECT_FALSE(retrieveDesktop());
    EXPECT_TRUE(shown(*app, desktopReadError));
    for (View* v : windows()) EXPECT_EQ(dynamic_cast<CalendarWindow*>(v), nullptr);
}

// A plain list pane knows no items and cannot be drawn; a file that holds one inside a
// window is damaged. The windows before it stay, the window holding it is not shown.
TEST_F(DesktopFileTest, AWindowHoldingAPlainListPaneIsRefused) {
    auto* odd = new Window(Rect(0, 0, 30, 10), "Odd", 0);
    odd->insert(new ListPane(Rect(1, 1, 20, 8), 1, nullptr, nullptr));
    writeDesktopFileOf({new CalendarWindow, odd});

    EXPECT_FALSE(retrieveDesktop());
    EXPECT_TRUE(shown(*app, desktopReadError));
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_NE(dynamic_cast<CalendarWindow*>(windows()[0]), nullptr);
}

// A list box shows its items as strings: a file whose list box holds a collection of
// other objects is damaged, and its window is not shown.
TEST_F(DesktopFileTest, AListBoxWhoseListIsNoStringCollectionIsRefused) {
    auto* odd = new Window(Rect(0, 0, 40, 12), "Odd", 0);
    auto* box = new ListBox(Rect(1, 1, 30, 10), 1, nullptr);
    auto* items = new Collection(4, 4);
    items->insert(new View(Rect(0, 0, 1, 1)));
    box->newList(items);
    odd->insert(box);
    writeDesktopFileOf({odd});

    EXPECT_FALSE(retrieveDesktop());
    EXPECT_TRUE(shown(*app, desktopReadError));
    EXPECT_TRUE(windows().empty());
}

TEST_F(DesktopFileTest, PaletteOfAnotherLengthChangesOnlyTheEntriesItHas) {
    const std::vector<uint8_t> good = smallDesktopFile();
    resetDemoPalette();
    MemoryStream s;
    s.write(desktopSignature, desktopSignatureSize);
    s.put(nullptr);
    const uint8_t three[] = {3, 0x11, 0x22, 0x33};
    s.write(three, sizeof three);
    s.writeUInt8(0);
    storeHistory(s);
    writeBytes(dir / desktopFileName, s.bytes());
    EXPECT_TRUE(retrieveDesktop());
    EXPECT_EQ(demoPalette()[0], demoPaletteSize);
    EXPECT_EQ(demoPalette()[1], 0x11);
    EXPECT_EQ(demoPalette()[3], 0x33);
    EXPECT_EQ(demoPalette()[4], appPaletteEntries[3]);
    EXPECT_EQ(demoPalette()[demoPaletteSize], 0x1E);
}

// An editor with unsaved changes asks first; Cancel keeps every window and reads
// nothing, not even the histories.
TEST_F(DesktopFileTest, CancellingTheUnsavedEditorsQuestionKeepsTheDesktop) {
    const std::vector<uint8_t> good = smallDesktopFile();
    writeBytes(dir / desktopFileName, good);
    clearEverything();
    writeFile("notes.txt", "notes\n");
    auto* w = open(new EditWindow(Rect(0, 0, 40, 10), "notes.txt", 1));
    ASSERT_NE(w, nullptr);
    typeText("changed ");
    ASSERT_TRUE(w->editor->modified);
    const std::vector<View*> before = windows();
    const std::vector<Cell> screen = desktopCells();

    EXPECT_FALSE(retrieveDesktop());
    EXPECT_TRUE(shown(*app, "C:\\notes.txt has been modified."));
    EXPECT_EQ(windows(), before);
    EXPECT_TRUE(w->editor->modified);
    EXPECT_EQ(historyCount(findHistoryId), 0);
    EXPECT_TRUE(desktopCells() == screen) << screenDiff(screenCells(), screen);

    // Answering No lets the retrieve go on: the editor closes without saving.
    app->command(Command::No);
    app->screens.clear();
    EXPECT_TRUE(retrieveDesktop());
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_NE(dynamic_cast<CalendarWindow*>(windows()[0]), nullptr);
    EXPECT_EQ(historyItem(findHistoryId, 0), "needle");
    EXPECT_EQ(readFile(dir / "notes.txt"), (std::vector<uint8_t>{'n', 'o', 't', 'e', 's', '\n'}));
}

// The current directory on a drive that cannot be written: the message, no file and no
// temporary file left behind.
TEST_F(DesktopFileTest, SavingToAReadOnlyDirectoryLeavesNoFile) {
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    fs::create_directory(dir / "box");
    writeFile("locked/KEEP.TXT", "x");
    // The folder becomes the read-only drive Z: (as the program's own folder outside
    // every drive does) and the current directory.
    ASSERT_TRUE(dos::configureDrives("C=" + (dir / "box").string(), locked.string(), locked.string()));
    ASSERT_TRUE(dos::driveReadOnly('Z'));
    ASSERT_EQ(dos::currentDirectory(), "Z:\\");
    static int criticalCode = -1;
    dos::setCriticalErrorHook([](int code, int) {
        criticalCode = code;
        return 1;  // cancel
    });
    open(new CalendarWindow);

    EXPECT_FALSE(saveDesktop());
    EXPECT_EQ(criticalCode, dos::CriticalError::WriteProtected);
    EXPECT_TRUE(shown(*app, desktopCreateError));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(locked)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"KEEP.TXT"});
}

// With memory low, neither command touches anything: the out-of-memory message.
TEST_F(DesktopFileTest, LowMemoryStopsBothWithTheOutOfMemoryMessage) {
    const std::vector<uint8_t> good = smallDesktopFile();
    writeBytes(dir / desktopFileName, good);
    clearEverything();
    std::vector<void*> blocks;
    while (!lowMemory()) blocks.push_back(getMem(256));

    EXPECT_FALSE(saveDesktop());
    EXPECT_TRUE(shown(*app, "Not enough memory available to"));
    EXPECT_FALSE(shown(*app, desktopCreateError));
    app->screens.clear();
    EXPECT_FALSE(retrieveDesktop());
    EXPECT_TRUE(shown(*app, "Not enough memory available to"));
    EXPECT_FALSE(shown(*app, desktopOpenError));
    for (void* p : blocks) freeMem(p);

    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(readFile(dir / desktopFileName), good);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"KSDEMO.DSK"});
}

// A window whose record cannot be written makes the save fail: the message, and the
// desktop file saved before is still there, whole.
class UnwritableWindow : public Window {
public:
    static constexpr uint16_t typeId = 30001;
    UnwritableWindow() : Window(Rect(0, 0, 20, 6), "Odd", 0) {}
    explicit UnwritableWindow(Stream& s) : Window(s) {}
    void store(Stream& s) const {
        Window::store(s);
        s.error(StreamStatus::WriteError, 0);
    }
};

TEST_F(DesktopFileTest, AFailedSaveKeepsTheFileSavedBefore) {
    static StreamRegistration reg = viewRegistration<UnwritableWindow>(UnwritableWindow::typeId);
    if (findRegistration(UnwritableWindow::typeId) == nullptr) registerType(reg);
    open(new CalendarWindow);
    ASSERT_TRUE(saveDesktop());
    const std::vector<uint8_t> saved = readFile(dir / desktopFileName);
    open(new UnwritableWindow);
    EXPECT_FALSE(saveDesktop());
    EXPECT_TRUE(shown(*app, desktopCreateError));
    EXPECT_EQ(readFile(dir / desktopFileName), saved);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"KSDEMO.DSK"});
}

// Windows without a stored form, a Lines window and a window holding a view of a type
// that is not registered, are left out of the file; the rest is saved and comes back
// with its window numbers.
class UnregisteredView : public View {
public:
    UnregisteredView() : View(Rect(1, 1, 5, 2)) {}
};

TEST_F(DesktopFileTest, WindowsWithoutAStoredFormAreLeftOut) {
    writeFile("a.txt", "first\n");
    writeFile("b.txt", "second\n");
    auto* odd = new Window(Rect(0, 0, 20, 6), "Odd", 0);
    odd->insert(new UnregisteredView);
    ASSERT_NE(open(new EditWindow(Rect(0, 0, 40, 10), "a.txt", 1)), nullptr);
    ASSERT_NE(open(new LinesWindow), nullptr);
    ASSERT_NE(open(new EditWindow(Rect(10, 5, 50, 15), "b.txt", 2)), nullptr);
    ASSERT_NE(open(odd), nullptr);
    ASSERT_NE(open(new CalendarWindow), nullptr);
    ASSERT_NE(open(new LinesWindow), nullptr);

    EXPECT_TRUE(saveDesktop());
    EXPECT_FALSE(shown(*app, desktopCreateError));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"KSDEMO.DSK", "a.txt", "b.txt"}));

    clearEverything();
    ASSERT_TRUE(windows().empty());
    app->screens.clear();
    EXPECT_TRUE(retrieveDesktop());
    EXPECT_TRUE(app->screens.empty()) << "a box was shown";
    const std::vector<View*> w = windows();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_NE(dynamic_cast<CalendarWindow*>(w[0]), nullptr);
    auto* second = dynamic_cast<EditWindow*>(w[1]);
    auto* first = dynamic_cast<EditWindow*>(w[2]);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(first->getTitle(80), "C:\\a.txt");
    EXPECT_EQ(second->getTitle(80), "C:\\b.txt");
    // Alt-2 selects the window numbered 2.
    press(Key::Alt2);
    EXPECT_EQ(desktop->current, second);
}

// An editor of new text is stored without a file name: it comes back as an empty
// Untitled editor with its number, and nothing is reported.
TEST_F(DesktopFileTest, AnUntitledEditorComesBackEmptyWithoutAMessage) {
    auto* untitled = open(new EditWindow(Rect(0, 0, 40, 10), "", 3));
    ASSERT_NE(untitled, nullptr);
    ASSERT_NE(open(new CalendarWindow), nullptr);
    EXPECT_TRUE(saveDesktop());
    clearEverything();
    app->screens.clear();

    EXPECT_TRUE(retrieveDesktop());
    EXPECT_TRUE(app->screens.empty()) << "a box was shown";
    const std::vector<View*> w = windows();
    ASSERT_EQ(w.size(), 2u);
    auto* back = dynamic_cast<EditWindow*>(w[1]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTitle(80), "Untitled");
    EXPECT_EQ(back->number, 3);
    EXPECT_EQ(back->editor->bufLen, 0);
    EXPECT_TRUE(back->editor->isValid);
    EXPECT_FALSE(back->editor->modified);
    // It edits like any new text.
    back->select();
    typeText("abc");
    EXPECT_EQ(back->editor->bufLen, 3);
}

// A calendar can show the years 1 to 9999; a stored calendar outside them, or with a
// month outside 1-12, is damage: the window is refused with the read error.
TEST_F(DesktopFileTest, ACalendarOutsideItsYearsIsRefused) {
    struct Case {
        uint16_t year, month;
        bool accepted;
    };
    const Case cases[] = {
        {0, 1, false},     {0, 12, false}, {10000, 1, false}, {65535, 12, false}, {2031, 0, false},
        {2031, 13, false}, {1, 1, true},   {9999, 12, true},  {2031, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        clearEverything();
        auto* cal = open(new CalendarWindow);
        ASSERT_NE(cal, nullptr);
        auto* view = dynamic_cast<CalendarView*>(cal->current);
        view->year = c.year;
        view->month = c.month;
        MemoryStream s;
        writeDesktop(s);
        writeBytes(dir / desktopFileName, s.bytes());
        clearEverything();
        app->screens.clear();

        EXPECT_EQ(retrieveDesktop(), c.accepted);
        EXPECT_EQ(shown(*app, desktopReadError), !c.accepted);
        ASSERT_EQ(windows().size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            auto* loaded = dynamic_cast<CalendarView*>(static_cast<Group*>(windows()[0])->current);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->year, c.year);
            EXPECT_EQ(loaded->month, c.month);
        }
    }
}

}  // namespace
}  // namespace ks
