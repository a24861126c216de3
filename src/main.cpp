// ksdemo: the demonstration. The host options, the start-up order and the exit outputs
// come with the library (app/hosted_program.h); a graphics start-up failure is reported
// before any window opens, with exit code 1.
#include "app/hosted_program.h"
#include "demo/demo_app.h"

int main(int argc, char** argv) { return ks::runApplication<ks::DemoApp>(argc, argv); }
