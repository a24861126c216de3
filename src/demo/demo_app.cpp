#include "demo/demo_app.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/commands.h"
#include "app/desktop.h"
#include "app/globals.h"
#include "app/menu_view.h"
#include "app/standard_menus.h"
#include "app/status_line.h"
#include "demo/ascii_chart.h"
#include "demo/calculator.h"
#include "demo/calendar.h"
#include "demo/demo_help.h"
#include "demo/demo_palette.h"
#include "demo/desktop_file.h"
#include "demo/editor_prompts.h"
#include "demo/gadgets.h"
#include "demo/mouse_dialog.h"
#include "demo/puzzle.h"
#include "demo/type_registration.h"
#include "dialogs/button.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/static_text.h"
#include "editor/commands.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/globals.h"
#include "editor/registration.h"
#include "foundation/file_stream.h"
#include "foundation/memory.h"
#include "foundation/stream.h"
#include "gfxdemo/graphics_demo.h"
#include "gfxdemo/lines_window.h"
#include "help/help_contexts.h"
#include "help/help_window.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "stddlg/change_dir_dialog.h"
#include "stddlg/color_dialog.h"
#include "stddlg/file_dialog.h"
#include "stddlg/path_functions.h"
#include "views/window.h"

namespace ks {

DemoState demoState;
void resetDemoState() {
    resetDemoPalette();
    demoState = DemoState{};
}

View*& clipWindow = demoState.clipWindow;
bool& helpInUse = demoState.helpInUse;

namespace {

void showError(const char* text) { messageBox(text, MessageBoxFlag::Error | MessageBoxFlag::OKButton); }

// What each command of the demonstration runs.
struct CommandHandler {
    uint16_t command;
    void (DemoApp::*handler)();
};

const CommandHandler commandTable[] = {
    {Command::New, &DemoApp::newEditor},
    {Command::Open, &DemoApp::openFile},
    {Command::ChangeDir, &DemoApp::changeDir},
    {Command::About, &DemoApp::aboutBox},
    {Command::Puzzle, &DemoApp::puzzle},
    {Command::Calendar, &DemoApp::calendar},
    {Command::AsciiTable, &DemoApp::asciiTable},
    {Command::OpenCalculator, &DemoApp::calculator},
    {Command::Lines, &DemoApp::lines},
    {Command::PxlDemo, &DemoApp::graphicsDemo},
    {Command::MouseOptions, &DemoApp::mouseOptions},
    {Command::Colors, &DemoApp::colors},
    {Command::SaveDesktop, &DemoApp::saveDesktop},
    {Command::RetrieveDesktop, &DemoApp::retrieveDesktop},
    {Command::ShowClip, &DemoApp::showClipboard},
};

// Opens an accessory window with its help context.
void openAccessory(Window* w, uint16_t context) {
    w->helpContext = context;
    application->openWindow(w);
}
}  // namespace

DemoApp::DemoApp() {
    initProgram();
    registerAllStreamTypes();

    // The gadgets stand in the program itself, in front of the menu bar and the status
    // line: the clock at the right end of the top row, the heap count at the right end
    // of the bottom row, leaving the last column free.
    Rect r = getExtent();
    r.a.x = static_cast<int16_t>(r.b.x - 9);
    r.b.y = static_cast<int16_t>(r.a.y + 1);
    clock = new ClockView(r);
    clock->growMode = GrowMode::LoX | GrowMode::HiX;  // stays at the right end when the screen resizes
    insert(clock);

    r = getExtent();
    r.a.x = static_cast<int16_t>(r.b.x - 10);
    r.b.x = static_cast<int16_t>(r.b.x - 1);
    r.a.y = static_cast<int16_t>(r.b.y - 1);
    heap = new HeapView(r);
    heap->growMode = GrowMode::All;  // stays in the bottom right corner
    insert(heap);

    disableCommands(CommandSet{Command::Cut, Command::Copy, Command::Paste, Command::Undo, Command::Clear,
                               Command::Save, Command::SaveAs, Command::CloseAll, Command::Find, Command::Replace,
                               Command::SearchAgain});

    // Every editor asks the user through the demonstration's dialogs; the hidden
    // clipboard window's editor becomes the clipboard.
    editorDialog = &editorDialogCallback;
    clipWindow = createClipboardWindow();

    openTestWindows();
    openCommandLine();
}

namespace {

// The screen driver's option: exactly "/1", "/2", "/3", "-1", "-2" or "-3", and only as
// the first parameter.
bool isScreenOption(const std::string& arg) {
    return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-') && arg[1] >= '1' && arg[1] <= '3';
}

// A parameter as a drive path. A host path ("/home/ann/notes.txt") is taken through the
// drive that holds its folder (the folder resolved, links and ".." included); a
// relative one stays relative to the current directory, "/" read as "\". A name ending
// in a separator is a folder: its files are listed by the wildcard "*.*".
std::string commandLinePath(std::string arg) {
    const bool folder = arg.back() == '/' || arg.back() == '\\';
    bool held = false;  // already taken through the drive: the names are held
    if (arg[0] == '/') {
        const size_t slash = arg.find_last_of('/');
        const std::string dir = folder ? arg : arg.substr(0, slash + 1);
        const std::string name = folder ? std::string() : arg.substr(slash + 1);
        std::string dos;
        if (char* resolved = ::realpath(dir.c_str(), nullptr)) {
            held = platform::dos::dosPathForHost(resolved, dos);
            std::free(resolved);
            if (held) {
                if (dos.back() != '\\') dos += '\\';
                arg = dos + platform::dos::heldPath(name);
            }
        }
    }
    // The shell gives names in UTF-8; the program holds them in the code page.
    if (!held) arg = platform::dos::heldPath(arg);
    std::replace(arg.begin(), arg.end(), '/', '\\');
    if (folder && arg.back() != '\\') arg += '\\';
    if (folder) arg += "*.*";
    return arg;
}

}  // namespace

void DemoApp::openCommandLine() {
    for (int i = 1; i <= platform::dos::paramCount(); ++i) {
        const std::string param = platform::dos::paramStr(i);
        if (param.empty() || (i == 1 && isScreenOption(param))) continue;
        const std::string arg = commandLinePath(param);
        // A name whose full path does not fit is refused, never cut into another file's.
        if (!platform::dos::pathFits(arg)) {
            pathTooLongBox(platform::dos::fexpand(arg));
            continue;
        }
        if (arg.find_first_of("?*") != std::string::npos)
            fileOpen(arg);
        else
            openEditor(platform::dos::fexpand(arg), true);
    }
}

void DemoApp::openTestWindows() {
    const char* count = std::getenv("KSDEMO_TEST_WINDOWS");
    if (count == nullptr || desktop == nullptr) return;
    const int n = std::atoi(count);
    for (int i = 1; i <= n && i <= 20; ++i) {
        const std::string title = "Window " + std::to_string(i);
        auto* w = new Window(desktop->getExtent(), title, static_cast<int16_t>(i <= 9 ? i : 0));
        w->options |= Option::Tileable;
        openWindow(w);
    }
}

Palette DemoApp::getPalette() const { return demoPalette(); }

void DemoApp::initMenuBar() {
    Rect r = getExtent();
    r.b.y = static_cast<int16_t>(r.a.y + 1);
    static const char systemTitle[] = {'~', static_cast<char>(0xF0), '~', 0};
    // clang-format off
    Menu* m = newMenu(
        newSubMenu(systemTitle, DemoHelp::SystemMenu, newMenu(
            newItem("~A~bout", "", 0, Command::About, DemoHelp::About,
            newLine(
            newItem("~P~uzzle", "", 0, Command::Puzzle, DemoHelp::Puzzle,
            newItem("Ca~l~endar", "", 0, Command::Calendar, DemoHelp::Calendar,
            newItem("Ascii ~t~able", "", 0, Command::AsciiTable, DemoHelp::AsciiTable,
            newItem("L~i~nes", "", 0, Command::Lines, DemoHelp::NoContext,
            newItem("~C~alculator", "", 0, Command::OpenCalculator, DemoHelp::Calculator,
            newItem("PXL ~D~emo", "", 0, Command::PxlDemo, DemoHelp::GraphicsDemo, nullptr))))))))),
        newSubMenu("~F~ile", DemoHelp::FileMenu, newMenu(stdFileMenuItems(nullptr)),
        newSubMenu("~E~dit", DemoHelp::EditMenu, newMenu(stdEditMenuItems(
            newLine(
            newItem("~S~how clipboard", "", 0, Command::ShowClip, DemoHelp::ShowClip, nullptr)))),
        newSubMenu("~S~earch", DemoHelp::SearchMenu, newMenu(
            newItem("~F~ind...", "", 0, Command::Find, DemoHelp::Find,
            newItem("~R~eplace...", "", 0, Command::Replace, DemoHelp::Replace,
            newItem("~S~earch again", "", 0, Command::SearchAgain, DemoHelp::SearchAgain, nullptr)))),
        newSubMenu("~W~indow", DemoHelp::WindowMenu, newMenu(stdWindowMenuItems(nullptr)),
        newSubMenu("~O~ptions", DemoHelp::OptionsMenu, newMenu(
            newItem("~M~ouse...", "", 0, Command::MouseOptions, DemoHelp::MouseOptions,
            newItem("~C~olors...", "", 0, Command::Colors, DemoHelp::Colors,
            newLine(
            newItem("~S~ave desktop", "", 0, Command::SaveDesktop, DemoHelp::SaveDesktop,
            newItem("~R~etrieve desktop", "", 0, Command::RetrieveDesktop, DemoHelp::RetrieveDesktop, nullptr)))))),
        nullptr)))))));
    // clang-format on
    menuBar = new MenuBar(r, m);
}

void DemoApp::initStatusLine() {
    Rect r = getExtent();
    r.a.y = static_cast<int16_t>(r.b.y - 1);
    // clang-format off
    StatusDef* defs =
        newStatusDef(0, 0xFFFA,
            newStatusKey("~Alt-X~ Exit", Key::AltX, Command::Quit,
            newStatusKey("~F1~ Help", Key::F1, Command::Help,
            newStatusKey("~F3~ Open", Key::F3, Command::Open,
            newStatusKey("~Alt-F3~ Close", Key::AltF3, Command::Close,
            newStatusKey("~F5~ Zoom", Key::F5, Command::Zoom,
            newStatusKey("", Key::F10, Command::Menu,
            newStatusKey("", Key::CtrlF5, Command::Resize, nullptr))))))),
        newStatusDef(0xFFFB, 0xFFFF,
            newStatusKey("Press <Enter> to start or proceed, <Esc> to exit", 0, 0, nullptr),
        nullptr));
    // clang-format on
    statusLine = new StatusLine(r, defs);
}

void DemoApp::outOfMemory() { showError("Not enough memory available to complete operation."); }

void DemoApp::shellUnavailable() {
    showError("Cannot run the command interpreter: the program was not started from a terminal.");
}

void DemoApp::filterEvent(Event& e) {
    // Right and middle presses (alone or with the left button) reach no view, the status
    // line included.
    if (e.what == EventKind::MouseDown && e.mouse.buttons != MouseButton::Left) e.what = EventKind::Nothing;
}

void DemoApp::getEvent(Event& e) {
    Application::getEvent(e);
    // Help is answered here, inside every modal loop, for the focused view; a Help
    // while the help window is open goes on through the tree unanswered.
    if (e.what == EventKind::CommandEvent && e.message.command == Command::Help && !helpInUse) {
        helpInUse = true;
        if (openHelp(activeHelpContext())) clearEvent(e);
        helpInUse = false;
    }
}

void DemoApp::handleEvent(Event& e) {
    Application::handleEvent(e);
    if (e.what != EventKind::CommandEvent) return;
    for (const CommandHandler& h : commandTable) {
        if (h.command != e.message.command) continue;
        if (h.handler != nullptr) (this->*h.handler)();
        clearEvent(e);
        return;
    }
}

void DemoApp::idle() {
    Application::idle();
    if (clock != nullptr) clock->update();
    if (heap != nullptr) heap->update();
    const bool arrangeable = desktop != nullptr && desktop->findFirst([](View* v) {
        return (v->options & Option::Tileable) != 0 && (v->state & StateFlag::Visible) != 0;
    }) != nullptr;
    if (arrangeable)
        enableCommands(CommandSet{Command::Tile, Command::Cascade});
    else
        disableCommands(CommandSet{Command::Tile, Command::Cascade});
    // Another program may put text on the host clipboard at any time: the active editor
    // then enables Paste without waiting for a key.
    const bool hostText = hostClipboardHas != nullptr && hostClipboardHas();
    if (hostText != hostClipboardHadText) {
        hostClipboardHadText = hostText;
        if (auto* w = desktop != nullptr ? dynamic_cast<EditWindow*>(desktop->current) : nullptr;
            w != nullptr && w->editor != nullptr)
            w->editor->updateCommands();
    }
    linesIdle();
}

void DemoApp::aboutBox() {
    auto* d = new Dialog(Rect(0, 0, 40, 11), "About");
    d->options |= Option::CenterX | Option::CenterY;
    d->insert(new StaticText(Rect(1, 1, 39, 7),
                             "\r\x03Kestrel Demo\r\r"
                             "\x03"
                             "Windows of character cells\r\r"
                             "\x03"
                             "drawn in graphics mode"));
    d->insert(new Button(Rect(15, 8, 25, 10), "O~K", Command::OK, ButtonFlag::Default));
    if (approveView(d) != nullptr) {
        desktop->runModal(d);
        destroy(d);
    }
}

void DemoApp::fileOpen(std::string_view wildCard) {
    // The dialog's record is the chosen name: a length byte and the characters. It starts
    // as the wildcard itself, because the dialog re-reads its list for a wild record: a
    // fixed "*.*" would replace a command line's "*.TXT" or "docs\*.*" with every file of
    // the current directory.
    wildCard = wildCard.substr(0, maxPathLength);
    uint8_t name[256] = {static_cast<uint8_t>(wildCard.size())};
    std::memcpy(name + 1, wildCard.data(), wildCard.size());
    auto* d = new FileDialog(wildCard, "Open a file", "~N~ame",
                             FileDialogOption::OpenButton | FileDialogOption::HelpButton, 100);
    if (runDialog(d, name) != Command::Cancel)
        openEditor(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]), true);
}

void DemoApp::newEditor() { openEditor("", true); }
void DemoApp::openFile() { fileOpen("*.*"); }
void DemoApp::changeDir() { runDialog(makeChangeDirDialog(), nullptr); }
void DemoApp::puzzle() { openAccessory(new PuzzleWindow, DemoHelp::PuzzleWindow); }
void DemoApp::calendar() { openAccessory(new CalendarWindow, DemoHelp::CalendarWindow); }
void DemoApp::asciiTable() { openAccessory(new AsciiChart, DemoHelp::AsciiChartWindow); }
void DemoApp::calculator() { openAccessory(new Calculator, DemoHelp::Calculator); }

void DemoApp::lines() {
    // Any number of Lines windows may be open: they go straight onto the desktop.
    auto* w = new LinesWindow;
    w->helpContext = DemoHelp::NoContext;
    if (approveView(w) != nullptr) desktop->insert(w);
}

void DemoApp::graphicsDemo() {
    // It draws with the graphics library's pixels; a screen shown in a terminal has cells.
    if (!platform::display::hasPixelScreen()) {
        messageBox("The graphics demonstration needs a graphics screen.",
                   MessageBoxFlag::Information | MessageBoxFlag::OKButton);
        return;
    }
    auto* d = new GraphicsDemoWindow;
    d->helpContext = DemoHelp::GraphicsDemo;
    runDialog(d, nullptr);
}

void DemoApp::mouseOptions() { runMouseOptions(); }

void DemoApp::colors() {
    // The dialog exchanges a whole 256-byte palette string; the live palette is shorter.
    uint8_t record[256] = {};
    std::memcpy(record, demoPalette(), 1 + demoPaletteSize);
    if (runDialog(makeColorDialog(), record) == Command::Cancel) return;
    std::memcpy(demoPalette() + 1, record + 1, demoPaletteSize);
    doneMemory();  // cached drawings hold the old colours
    redraw();
}

void DemoApp::saveDesktop() { ks::saveDesktop(); }
void DemoApp::retrieveDesktop() { ks::retrieveDesktop(); }

void DemoApp::showClipboard() {
    if (clipWindow == nullptr) return;
    clipWindow->select();
    clipWindow->show();
}

}  // namespace ks
