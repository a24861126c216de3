#include "demo/demo_app.h"

#include <cstdlib>

#include "app/commands.h"
#include "app/desktop.h"
#include "app/globals.h"
#include "app/menu_view.h"
#include "app/registration.h"
#include "app/standard_menus.h"
#include "app/status_line.h"
#include "demo/accessories_registration.h"
#include "demo/demo_help.h"
#include "demo/demo_palette.h"
#include "demo/gadgets.h"
#include "dialogs/button.h"
#include "dialogs/control_registration.h"
#include "dialogs/dialog.h"
#include "dialogs/message_box.h"
#include "dialogs/registration.h"
#include "dialogs/static_text.h"
#include "editor/commands.h"
#include "editor/registration.h"
#include "foundation/file_stream.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "help/help_contexts.h"
#include "help/help_file.h"
#include "help/help_window.h"
#include "platform/dos.h"
#include "views/registration.h"
#include "views/window.h"


namespace ks {

View* clipWindow = nullptr;
bool helpInUse = false;

namespace {

void showError(const char* text) { messageBox(text, MessageBoxFlag::Error | MessageBoxFlag::OKButton); }

// Each type registers once, however often the application is built.
void registerAllTypes() {
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
    if (findRegistration(TypeId::MenuBar) == nullptr) registerMenuTypes();
    if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
    registerControlTypes();
    if (findRegistration(TypeId::Background) == nullptr) registerAppTypes();
    if (findRegistration(TypeId::HelpTopic) == nullptr) registerHelpTypes();
    registerAccessoryTypes();
    if (findRegistration(TypeId::Editor) == nullptr) registerEditorTypes();
}

// What each command of the demonstration runs. A command whose window or dialog is
// not built yet has no handler: it is taken and nothing happens.
struct CommandHandler {
    uint16_t command;
    void (DemoApp::*handler)();
};

const CommandHandler commandTable[] = {
    {Command::New, nullptr},              // an untitled editor window
    {Command::Open, nullptr},             // the Open dialog on "*.*"
    {Command::ChangeDir, nullptr},        // the change-directory dialog
    {Command::About, &DemoApp::aboutBox},
    {Command::Puzzle, nullptr},           // the puzzle window
    {Command::Calendar, nullptr},         // the calendar window
    {Command::AsciiTable, nullptr},       // the ASCII chart
    {Command::OpenCalculator, nullptr},   // the calculator
    {Command::Lines, nullptr},            // a Lines window
    {Command::PxlDemo, nullptr},          // the graphics demonstration
    {Command::MouseOptions, nullptr},     // the mouse options dialog
    {Command::Colors, nullptr},           // the colour dialog
    {Command::SaveDesktop, nullptr},      // save the desktop file
    {Command::RetrieveDesktop, nullptr},  // retrieve the desktop file
    {Command::ShowClip, nullptr},         // show the clipboard window
};
}  // namespace

DemoApp::DemoApp() {
    initProgram();
    registerAllTypes();

    // The gadgets stand in the program itself, in front of the menu bar and the status
    // line: the clock at the right end of the top row, the heap count at the right end
    // of the bottom row, leaving the last column free.
    Rect r = getExtent();
    r.a.x = static_cast<int16_t>(r.b.x - 9);
    r.b.y = static_cast<int16_t>(r.a.y + 1);
    clock = new ClockView(r);
    insert(clock);

    r = getExtent();
    r.a.x = static_cast<int16_t>(r.b.x - 10);
    r.b.x = static_cast<int16_t>(r.b.x - 1);
    r.a.y = static_cast<int16_t>(r.b.y - 1);
    heap = new HeapView(r);
    insert(heap);

    disableCommands(CommandSet{Command::Cut, Command::Copy, Command::Paste, Command::Undo, Command::Clear,
                               Command::Save, Command::SaveAs, Command::CloseAll, Command::Find, Command::Replace,
                               Command::SearchAgain});

    openTestWindows();
    openCommandLine();
}

void DemoApp::openCommandLine() {
    for (int i = 1; i <= platform::dos::paramCount(); ++i) {
        std::string arg = platform::dos::paramStr(i);
        if (arg.empty() || arg[0] == '/' || arg[0] == '-') continue;  // the screen driver's options
        arg = arg.substr(0, 79);
        if (arg.back() == '\\') arg += "*.*";
        // Files and wildcards open editor windows and the Open dialog once those exist.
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
    menuBar = new MenuBar(r, m);
}

void DemoApp::initStatusLine() {
    Rect r = getExtent();
    r.a.y = static_cast<int16_t>(r.b.y - 1);
    StatusDef* defs =
        newStatusDef(0, 0xFFFA,
            newStatusKey("~Alt-X~ Exit", 0x2D00, Command::Quit,
            newStatusKey("~F1~ Help", 0x3B00, Command::Help,
            newStatusKey("~F3~ Open", 0x3D00, Command::Open,
            newStatusKey("~Alt-F3~ Close", 0x6A00, Command::Close,
            newStatusKey("~F5~ Zoom", 0x3F00, Command::Zoom,
            newStatusKey("", 0x4400, Command::Menu,
            newStatusKey("", 0x6200, Command::Resize, nullptr))))))),
        newStatusDef(0xFFFB, 0xFFFF,
            newStatusKey("Press <Enter> to start or proceed, <Esc> to exit", 0, 0, nullptr),
        nullptr));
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
    const bool arrangeable =
        desktop != nullptr && desktop->findFirst([](View* v) {
            return (v->options & Option::Tileable) != 0 && (v->state & StateFlag::Visible) != 0;
        }) != nullptr;
    if (arrangeable)
        enableCommands(CommandSet{Command::Tile, Command::Cascade});
    else
        disableCommands(CommandSet{Command::Tile, Command::Cascade});
}

void DemoApp::aboutBox() {
    auto* d = new Dialog(Rect(0, 0, 40, 11), "About");
    d->options |= Option::CenterX | Option::CenterY;
    d->insert(new StaticText(Rect(1, 1, 39, 7),
                             "\r\x03Kestrel Demo\r\r"
                             "\x03" "Windows of character cells\r\r"
                             "\x03" "drawn in graphics mode"));
    d->insert(new Button(Rect(15, 8, 25, 10), "O~K", Command::OK, ButtonFlag::Default));
    if (approveView(d) != nullptr) {
        desktop->runModal(d);
        destroy(d);
    }
}

std::string DemoApp::helpFileName() {
    std::string dir, name, ext;
    platform::dos::fsplit(platform::dos::paramStr(0), dir, name, ext);
    if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
    const std::string path = dir + "\\DEMOHELP.HLP";
    platform::dos::SearchRec rec;
    if (platform::dos::findFirst(path, 0x27, rec) != 0) return std::string();
    return platform::dos::fexpand(path).substr(0, 79);
}

}  // namespace ks
