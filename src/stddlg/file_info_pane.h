// FileInfoPane: the file dialog's bottom lines: the full pattern being listed, and the
// focused entry's name, size (or "Directory"), date and 12-hour time.
#pragma once

#include <string>

#include "stddlg/file_collection.h"
#include "views/view.h"

namespace ks {

class FileInfoPane : public View {
public:
    SearchRecord searchRecord;  // a copy of the focused entry

    explicit FileInfoPane(const Rect& bounds);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;

    // The second line for a record, as drawn (empty for a record without name).
    static std::string infoLine(const SearchRecord& r);
};

}  // namespace ks
