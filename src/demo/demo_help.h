// Context help for the demonstration: finding the help file beside the program and
// running the help window on a help context.
#pragma once

#include <cstdint>
#include <string>

namespace ks {

// The name of the help file.
inline constexpr char demoHelpFile[] = "DEMOHELP.HLP";

// The full name of DEMOHELP.HLP in the program's own folder ("C:\dir\DEMOHELP.HLP"),
// or empty when it is not there.
std::string helpFileName();

// Opens the help file read-only and runs a help window on the context modally in the
// program, destroying it afterwards. False when the file could not be opened or read
// (the user has then been told "Could not open help file.") or there is no program to
// show it in: nothing was shown.
bool openHelp(uint16_t context);

}  // namespace ks
