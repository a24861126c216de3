// The desktop file: "Save desktop" writes the whole state of the desktop to KSDEMO.DSK in
// the current directory and "Retrieve desktop" reads it back: every window with its
// contents, the application palette, the colour dialog's remembered positions and the
// input histories.
//
// The file: the 21-byte signature; the desktop's windows front to back as stream
// objects, ended by a null object; the palette as a stream string; the colour
// positions (one byte n, then n bytes); the history block (a 16-bit size, then the
// bytes).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ks {

class Stream;

constexpr char desktopFileName[] = "KSDEMO.DSK";
// "KS Demo Desktop File" followed by the byte 0x1A, without a length byte.
constexpr size_t desktopSignatureSize = 21;
extern const uint8_t desktopSignature[desktopSignatureSize];

// The messages, each shown in an error box with an OK button.
constexpr char desktopCreateError[] = "Could not create KSDEMO.DSK.";
constexpr char desktopOpenError[] = "Could not open desktop file";
constexpr char desktopSignatureError[] = "Error: Invalid Desktop file.";
constexpr char desktopReadError[] = "Error reading desktop file";

// Every subview of the desktop except its background, the clipboard's window and the
// windows that have no stored form (a Lines window), front to back, then a null object,
// then the application palette.
void storeWindows(Stream& s);
// Asks the desktop whether its windows may close (an unsaved editor asks the user) and
// gives up when it refuses, reading nothing: the result is false. Otherwise closes the
// windows, inserts the stored ones in front of the background in their stored order,
// and takes the palette over (redrawing everything in it); the result is true.
bool loadWindows(Stream& s);

// The whole file on s: signature, windows, colour positions, history.
void writeDesktop(Stream& s);

// Saves the desktop to KSDEMO.DSK. The file is written completely to a temporary file
// that then replaces the old one, so a failure leaves no partial file and the old one
// as it was. Reports "Could not create KSDEMO.DSK." when the file cannot be made or
// written (and the out-of-memory message when memory is low). True when saved.
bool saveDesktop();
// Retrieves the desktop from KSDEMO.DSK: reports a missing or unreadable file, a wrong
// signature and a damaged file with the messages above. True when everything was read
// without an error.
bool retrieveDesktop();
// The same for an opened stream, from its start (the file's own retrieve uses it).
bool retrieveDesktop(Stream& s);

}  // namespace ks
