// The view system's own start, run once before the application is built.
#pragma once

namespace ks {

// Installs the timer hook that makes the text cursor blink, and removes it when the
// program exits.
void startViews();

}  // namespace ks
