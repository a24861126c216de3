#include "editor/file_editor.h"

#include <algorithm>
#include <cstring>

#include "editor/commands.h"
#include "editor/shell_commands.h"
#include "foundation/memory.h"
#include "foundation/stream.h"
#include "platform/dos.h"
#include "platform/text_file.h"

namespace ks {

namespace dos = platform::dos;

namespace {

constexpr uint32_t bufferStep = 4096;
constexpr uint32_t largestStepped = 61440;
constexpr size_t maxFileName = dos::MaxPath;
// In the stored form, the unused low bit of a file editor's buffer size (always a
// multiple of 16) says that the text is edited as bytes. Older readers ignore it.
constexpr uint16_t storedRawBytes = 1;

// Whether a text's first line ends with a lone LF: it is then edited with LF line ends.
bool firstLineEndsWithLf(const uint8_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\r') return false;
        if (text[i] == '\n') return true;
    }
    return false;
}

// Reads `size` bytes, the whole of an open file.
bool readWhole(int handle, uint32_t size, std::string& bytes) {
    bytes.resize(size);
    uint32_t done = 0;
    return size == 0 || (dos::readFile(handle, bytes.data(), size, done) == dos::DosError::None && done == size);
}

// The full name of a file, or false (and the user told) when it does not fit the 255
// characters a path may hold: a name cut to fit would be another file's.
bool expandName(std::string_view name, std::string& expanded) {
    std::string full = dos::fexpand(std::string(name));
    if (full.size() > maxFileName) {
        editorDialog(EditorDialogKind::PathTooLong, &full);
        return false;
    }
    expanded = std::move(full);
    return true;
}

}  // namespace

uint32_t fileBufferSize(uint32_t newSize) {
    if (newSize == 0) return bufferStep;
    if (newSize <= largestStepped) return (newSize + bufferStep - 1) / bufferStep * bufferStep;
    return maxBufferSize;
}

std::string backupName(const std::string& fileName) {
    std::string dir, name, ext;
    dos::fsplit(fileName, dir, name, ext);
    return dir + name + ".BAK";
}

FileEditor::FileEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
                       PositionIndicator* aIndicator, std::string_view aFileName)
    : Editor(bounds, aHScrollBar, aVScrollBar, aIndicator, 0, DeferBuffer{}) {
    startBuffer();
    lfLineEnds = true;  // a new file is UTF-8 with LF line ends
    if (!aFileName.empty()) {
        if (!expandName(aFileName, fileName))
            isValid = false;
        else if (isValid)
            isValid = loadFile();
    }
}

FileEditor::FileEditor(Stream& s) : Editor(s, DeferBuffer{}) {
    const bool storedAsBytes = (bufSize & storedRawBytes) != 0;
    bufSize = 0;
    initBuffer();
    if (buffer != nullptr) {
        isValid = true;
    } else {
        editorDialog(EditorDialogKind::OutOfMemory, nullptr);
        bufSize = 0;
    }
    lock();  // no drawing until the window around it is shown
    setBufLen(0);

    const uint8_t n = s.readUInt8();
    char name[256];
    s.read(name, n);
    fileName.assign(name, n);
    lfLineEnds = true;  // new text, as in a new editor
    // A text edited as bytes stays so; text stored as the code page's is read again
    // as its file now is.
    rawBytes = storedAsBytes && !fileName.empty();
    // A stored name that would reach past 255 characters here opens nothing.
    if (!fileName.empty() && !dos::pathFits(fileName)) {
        std::string full = dos::fexpand(fileName);
        editorDialog(EditorDialogKind::PathTooLong, &full);
        isValid = false;
    }
    // An editor stored without a file name held new text, which is not stored: it comes
    // back as an empty Untitled editor, not as a failed read of no file.
    if (isValid && !fileName.empty()) isValid = loadFile();
    const uint16_t sStart = s.readUInt16();
    const uint16_t sEnd = s.readUInt16();
    const uint16_t cursorAt = s.readUInt16();
    // A file that became shorter than the stored selection is shown from its start.
    if (isValid && sEnd <= bufLen && sStart <= sEnd) {
        setSelect(sStart, sEnd, cursorAt == sStart);
        trackCursor(true);
    }
}

FileEditor::~FileEditor() { FileEditor::doneBuffer(); }

void FileEditor::store(Stream& s) const {
    storeEditor(s, static_cast<uint16_t>(bufSize | (rawBytes ? storedRawBytes : 0)));
    const size_t n = std::min(fileName.size(), maxFileName);
    s.writeUInt8(static_cast<uint8_t>(n));
    s.write(fileName.data(), n);
    s.writeUInt16(selStart);
    s.writeUInt16(selEnd);
    s.writeUInt16(curPtr);
}

// ---- the buffer ----

void FileEditor::initBuffer() {
    // The block starts at 4096 bytes; bufSize stays as it is until the first setBufSize.
    newBuffer(buffer, bufferStep);
}

void FileEditor::doneBuffer() {
    if (buffer != nullptr) disposeBuffer(buffer);
    buffer = nullptr;
}

bool FileEditor::setBufSize(uint32_t newSize) {
    if (buffer == nullptr) return false;
    const uint32_t n = fileBufferSize(newSize);
    if (n == bufSize) return true;
    if (n > bufSize && !ks::setBufferSize(buffer, n)) return false;
    // The text behind the gap and the undo bytes before it move to the new end.
    const uint32_t tail = uint32_t(bufLen) - curPtr + delCount;
    if (tail > 0) std::memmove(buffer + n - tail, buffer + bufSize - tail, tail);
    if (n < bufSize) ks::setBufferSize(buffer, n);
    bufSize = static_cast<uint16_t>(n);
    gapLen = static_cast<uint16_t>(n - bufLen);
    return true;
}

// ---- files ----

bool FileEditor::loadFile() {
    uint16_t length = 0;
    bool loaded = false;
    lfLineEnds = false;
    byteOrderMark = false;
    int handle = -1;
    if (dos::openFile(fileName, dos::OpenMode::Read, handle) != dos::DosError::None) {
        editorDialog(EditorDialogKind::ReadError, &fileName);
    } else {
        int32_t size = 0;
        std::string bytes;
        const bool sizeKnown = dos::fileSize(handle, size) == dos::DosError::None && size >= 0;
        if (sizeKnown && uint32_t(size) > maxFileSize) {
            editorDialog(EditorDialogKind::OutOfMemory, nullptr);
        } else if (!sizeKnown || !readWhole(handle, uint32_t(size), bytes)) {
            editorDialog(EditorDialogKind::ReadError, &fileName);
        } else {
            // The limit counts the text as held: UTF-8 with accents holds fewer bytes.
            std::string held;
            if (rawBytes || !platform::textfile::utf8ToHeld(bytes, held, byteOrderMark)) {
                rawBytes = true;
                byteOrderMark = false;
                held = std::move(bytes);
            }
            if (held.size() > maxBufferSize || !setBufSize(uint32_t(held.size()))) {
                editorDialog(EditorDialogKind::OutOfMemory, nullptr);
            } else {
                length = static_cast<uint16_t>(held.size());
                uint8_t* dest = buffer + bufSize - length;
                if (length > 0) std::memcpy(dest, held.data(), length);
                lfLineEnds = firstLineEndsWithLf(dest, length);
                loaded = true;
                diskStampKnown = dos::getFileStamp(handle, diskStamp) == dos::DosError::None;
            }
        }
        dos::closeFile(handle);
    }
    setBufLen(length);
    return loaded;
}

bool FileEditor::mayOverwrite() {
    if (!diskStampKnown) return true;
    dos::FileStamp now;
    // A file deleted meanwhile is simply written again; other failures are the save's to report.
    if (dos::getFileStamp(fileName, now) != dos::DosError::None || now == diskStamp) return true;
    return editorDialog(EditorDialogKind::ChangedOnDisk, &fileName) == Command::Yes;
}

void FileEditor::rememberStamp() { diskStampKnown = dos::getFileStamp(fileName, diskStamp) == dos::DosError::None; }

std::string FileEditor::fileText() const {
    if (rawBytes) return text();
    std::string out;
    if (byteOrderMark) out = platform::textfile::byteOrderMark;
    platform::textfile::appendHeldAsUtf8(out, text());
    return out;
}

bool FileEditor::saveFile() {
    if (!mayOverwrite()) return false;
    std::string backup;
    if ((editorFlags & EditorFlag::BackupFiles) != 0) {
        backup = backupName(fileName);
        // A file that already has the backup's name is not its own backup.
        if (backup == fileName) backup.clear();
    }

    // The text goes to a temporary file that replaces the old one only when it is
    // completely written; a failure leaves the old file as it was.
    enum class Outcome { Saved, CreateFailed, WriteFailed };
    const std::string bytes = fileText();
    auto attempt = [this, &bytes](const std::string& backupPath) {
        dos::SafeReplace replace;
        if (replace.begin(fileName, backupPath) != dos::DosError::None) return Outcome::CreateFailed;
        const auto size = static_cast<uint32_t>(bytes.size());
        uint32_t done = 0;
        if (size > 0 &&
            (dos::writeFile(replace.handle(), bytes.data(), size, done) != dos::DosError::None || done != size))
            return Outcome::WriteFailed;
        return replace.commit() == dos::DosError::None ? Outcome::Saved : Outcome::WriteFailed;
    };

    Outcome outcome = attempt(backup);
    // A backup that cannot be made is no reason not to save.
    if (outcome == Outcome::WriteFailed && !backup.empty()) outcome = attempt(std::string());
    switch (outcome) {
        case Outcome::CreateFailed: editorDialog(EditorDialogKind::CreateError, &fileName); return false;
        case Outcome::WriteFailed: editorDialog(EditorDialogKind::WriteError, &fileName); return false;
        case Outcome::Saved: break;
    }
    rememberStamp();
    modified = false;
    update(UpdateFlag::Status);
    return true;
}

bool FileEditor::save() { return fileName.empty() ? saveAs() : saveFile(); }

bool FileEditor::saveAs() {
    std::string name = fileName;
    if (editorDialog(EditorDialogKind::SaveAs, &name) == Command::Cancel) return false;
    const std::string oldName = fileName;
    if (!expandName(name, fileName)) return false;
    // What the editor knows of its old file says nothing about another one.
    if (fileName != oldName) diskStampKnown = false;
    message(owner, EventKind::BroadcastEvent, Command::UpdateTitle, nullptr);
    const bool result = saveFile();
    // The clipboard can be saved to a file but keeps no name.
    if (isClipboard()) fileName.clear();
    return result;
}

// ---- the view's slots ----

void FileEditor::handleEvent(Event& e) {
    Editor::handleEvent(e);
    if (e.what != EventKind::CommandEvent) return;
    switch (e.message.command) {
        case ShellCommand::Save: save(); break;
        case ShellCommand::SaveAs: saveAs(); break;
        default: return;
    }
    clearEvent(e);
}

void FileEditor::updateCommands() {
    Editor::updateCommands();
    setCmdState(ShellCommand::Save, true);
    setCmdState(ShellCommand::SaveAs, true);
}

bool FileEditor::valid(uint16_t command) {
    if (command == Command::Valid) return isValid;
    if (!modified) return true;
    const int16_t kind = fileName.empty() ? EditorDialogKind::SaveUntitled : EditorDialogKind::SaveModify;
    switch (editorDialog(kind, &fileName)) {
        case Command::Yes: return save();
        case Command::No: modified = false; return true;
        case Command::Cancel: return false;
        default: return true;
    }
}

}  // namespace ks
