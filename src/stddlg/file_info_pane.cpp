#include "stddlg/file_info_pane.h"

#include <algorithm>

#include "driver/format_text.h"
#include "platform/dos.h"
#include "stddlg/commands.h"
#include "stddlg/file_dialog.h"
#include "stddlg/path_functions.h"
#include "views/group.h"

namespace ks {

namespace {

// The information pane entry of the dialog palette.
constexpr uint8_t infoPanePalette[] = {1, 0x1E};

constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The width of the size column of the line.
constexpr size_t sizeColumns = 9;

}  // namespace

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) { eventMask |= EventKind::BroadcastEvent; }

Palette FileInfoPane::getPalette() const { return infoPanePalette; }

std::string FileInfoPane::sizeText(uint64_t size) {
    std::string s = std::to_string(size);
    if (s.size() <= sizeColumns) return s;
    // Even the largest 64-bit size is 8 digits of T, so the loop always ends with a fit.
    uint64_t unit = 1;
    for (const char letter : {'K', 'M', 'G', 'T'}) {
        unit *= 1024;
        const uint64_t rounded = size / unit + (size % unit >= unit / 2 ? 1 : 0);
        s = std::to_string(rounded) + letter;
        if (s.size() <= sizeColumns) break;
    }
    return s;
}

std::string FileInfoPane::infoLine(const SearchRecord& r) {
    if (r.name[0] == 0) return {};
    const uint16_t date = static_cast<uint16_t>(r.time >> 16);
    const uint16_t time = static_cast<uint16_t>(r.time & 0xFFFF);
    const int month = (date >> 5) & 0x0F;
    const int hour = (time >> 11) & 0x1F;
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const std::string name(r.nameView());
    // The size goes in as text: the format's numbers are 32-bit.
    const std::string sizeOrDir = r.isDirectory() ? std::string("Directory") : sizeText(r.size);
    const FormatParam params[] = {
        FormatParam(name),
        FormatParam(sizeOrDir),
        FormatParam(month >= 1 && month <= 12 ? months[month - 1] : ""),
        FormatParam(static_cast<int32_t>(date & 0x1F)),
        FormatParam(static_cast<int32_t>((date >> 9) + 1980)),
        FormatParam(static_cast<int32_t>(hour12)),
        FormatParam(static_cast<int32_t>((time >> 5) & 0x3F)),
        FormatParam(static_cast<int32_t>(hour >= 12 ? 'p' : 'a')),
    };
    return formatText(" %-12s %-9s %3s %2d, %4d  %2d:%02d%cm", params);
}

void FileInfoPane::draw() {
    const uint8_t color = static_cast<uint8_t>(getColor(1));
    const int width = std::clamp<int>(size.x, 0, maxViewWidth);
    DrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        fillCells(b, ' ', color, static_cast<size_t>(width));
        if (y == 0) {
            if (auto* d = dynamic_cast<FileDialog*>(owner)) {
                const std::string path =
                    platform::dos::fexpand(toString(d->directory) + d->wildCard).substr(0, maxPathLength);
                if (width > 1) putText(std::span(b).subspan(1), path, color);
            }
        } else if (y == 1) {
            putText(b, infoLine(searchRecord), color);
        }
        writeBuf(0, y, width, 1, b.data());
    }
}

void FileInfoPane::handleEvent(Event& e) {
    View::handleEvent(e);
    if (e.what == EventKind::BroadcastEvent && e.message.command == Command::FileFocused) {
        // Without a record the list is empty: the pane keeps no entry of an old list.
        if (e.message.infoPtr != nullptr)
            copyRecord(searchRecord, *static_cast<const SearchRecord*>(e.message.infoPtr));
        else
            searchRecord = SearchRecord();
        repaint();
    }
}

}  // namespace ks
