// FileEditor: an editor bound to a disk file. It loads the file into a buffer of the
// memory reserve's buffer heap that grows and shrinks in steps of 4096 bytes up to
// 65520, saves it (keeping the old file as NAME.BAK when editorFlags asks for backups,
// and never losing the old file on a failure), asks for a name when it has none, and
// asks whether to save changes before it closes. Before it saves over a file that another
// program changed since the editor read or wrote it, it asks whether to.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor.h"
#include "platform/dos.h"

namespace ks {

class FileEditor : public Editor {
public:
    // The full path of the file ("C:\dir\NAME.TXT", up to 255 characters); empty for
    // new text.
    std::string fileName;
    // The file began with a UTF-8 byte order mark: it is written again before the text.
    bool byteOrderMark = false;

    FileEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator,
               std::string_view aFileName);
    explicit FileEditor(Stream& s);
    ~FileEditor() override;

    void handleEvent(Event& e) override;
    bool valid(uint16_t command) override;
    void doneBuffer() override;
    void initBuffer() override;
    bool setBufSize(uint32_t newSize) override;
    void updateCommands() override;

    // Reads fileName into the buffer; false (after the hook's report) when it could
    // not be read or does not fit. The text is empty then. A file of UTF-8 whose
    // characters the code page has is held in the code page, any other as its bytes
    // (rawBytes); an editor already set to bytes keeps them.
    bool loadFile();
    // Writes the text to fileName; false (after the hook's report) on failure, and
    // the old file is left as it was.
    bool saveFile();
    // The bytes saving writes: the text as it is, or as UTF-8.
    std::string fileText() const;
    bool save();
    bool saveAs();

    void store(Stream& s) const;

private:
    // Whether the file may be written: it is as the editor last read or wrote it, it is
    // gone, or the user says so.
    bool mayOverwrite();
    // Remembers the file's modification time and size as they are on the disk now.
    void rememberStamp();

    // The file's modification time and size when the editor last read or wrote it.
    platform::dos::FileStamp diskStamp;
    bool diskStampKnown = false;
};

// The largest file an editor reads: held in the code page, a character of it takes
// at most three bytes of UTF-8 (after a byte order mark).
constexpr uint32_t maxFileSize = 3 * maxBufferSize + 3;

// The buffer size a file editor uses for a text of newSize bytes: 4096 for none, the
// next multiple of 4096 up to 61440, else 65520.
uint32_t fileBufferSize(uint32_t newSize);
// The backup name of a file: its drive, directory and name with the extension .BAK.
std::string backupName(const std::string& fileName);

}  // namespace ks
