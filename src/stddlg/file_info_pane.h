// FileInfoPane: the file dialog's bottom lines: the full pattern being listed, and the
// focused entry's name, size (or "Directory"), date and 12-hour time; that line is
// blank while the list is empty.
#pragma once

#include <cstdint>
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
    // A file size for the line's nine columns: whole bytes while they fit, otherwise the
    // nearest whole number of K, M, G or T (units of 1024) that fits.
    static std::string sizeText(uint64_t size);
};

}  // namespace ks
