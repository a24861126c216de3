// Application: a Program that also starts and stops the layers below it (the memory
// reserve, the screen, the event handling, the critical-error handling and the history
// store), and offers the shell escape and the Tile and Cascade commands.
#pragma once

#include <cstdint>
#include <string>

#include "app/program.h"

namespace ks {

// Starts the lower layers in its constructor and stops them in reverse order in its
// destructor. A base of Application placed before Program, so that the services run
// before the program is built and stop after it is gone.
class ApplicationServices {
public:
    ApplicationServices();
    ~ApplicationServices();
    ApplicationServices(const ApplicationServices&) = delete;
    ApplicationServices& operator=(const ApplicationServices&) = delete;

    // Empty when the screen started; otherwise the graphics start-up message.
    std::string screenError;
};

class Application : private ApplicationServices, public Program {
public:
    Application();
    ~Application() override;

    void handleEvent(Event& e) override;

    // ---- new slots ----

    // The rectangle to arrange windows in: the desktop's extent.
    virtual Rect getTileRect();
    // Writes the message shown in the terminal while the shell runs.
    virtual void writeShellMsg();
    // Called when there is no terminal to run the shell in; nothing here.
    virtual void shellUnavailable();

    void tile();
    void cascade();
    // Runs the command interpreter in the starting terminal with the screen and the
    // event handling shut down meanwhile, then redraws everything.
    void dosShell();
    // Opens the screen again at its new size (with the event and critical-error
    // handling around it, as after the shell), then the program takes that size.
    void screenResized() override;

    const std::string& screenStartError() const { return screenError; }
};

}  // namespace ks
