// hello: the smallest Kestrel program. A menu bar with File > Exit, a status line and
// one window that shows a few lines of text; Alt-X leaves.
#include "app/application.h"
#include "app/globals.h"
#include "app/hosted_program.h"
#include "app/menu.h"
#include "app/menu_view.h"
#include "app/status_line.h"
#include "dialogs/static_text.h"
#include "views/window.h"

using namespace ks;

class HelloApp : public Application {
public:
    HelloApp() {
        // Runs the hooks below and inserts the desktop, the status line and the menu bar.
        initProgram();

        auto* window = new Window(Rect(15, 6, 65, 14), "Hello", 1);
        Rect inside = window->getExtent();
        inside.grow(-2, -2);
        window->insert(new StaticText(inside, "\003Hello, world!\r\r\003This window is a Kestrel view."));
        openWindow(window);
    }

    // Menus and controls are written nested as they appear on the screen.
    // clang-format off
    void initMenuBar() override {
        Rect r = getExtent();
        r.b.y = static_cast<int16_t>(r.a.y + 1);
        menuBar = new MenuBar(r, newMenu(
            newSubMenu("~F~ile", HelpContext::NoContext, newMenu(
                newItem("E~x~it", "Alt-X", Key::AltX, Command::Quit, HelpContext::NoContext, nullptr)),
            nullptr)));
    }

    void initStatusLine() override {
        Rect r = getExtent();
        r.a.y = static_cast<int16_t>(r.b.y - 1);
        statusLine = new StatusLine(r, newStatusDef(0, 0xFFFF,
            newStatusKey("~Alt-X~ Exit", Key::AltX, Command::Quit,
            newStatusKey("~F10~ Menu", Key::F10, Command::Menu, nullptr)),
            nullptr));
    }
    // clang-format on
};

int main(int argc, char** argv) { return runApplication<HelloApp>(argc, argv); }
