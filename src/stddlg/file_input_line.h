// FileInputLine: the file dialog's name line; while the user is elsewhere in the
// dialog it shows the focused entry (a directory with the pattern after it).
#pragma once

#include "dialogs/input_line.h"

namespace ks {

class FileInputLine : public InputLine {
public:
    FileInputLine(const Rect& bounds, int16_t aMaxLen);

    void handleEvent(Event& e) override;
};

}  // namespace ks
