/*
 * Implements an editor view over a gap buffer. The text lies in buffer with a gap of gapLen bytes
 * at curPtr: positions below curPtr index the buffer directly, and later ones lie gapLen bytes
 * further on. setSelect moves the cursor by sliding bytes across the gap. insertBuffer replaces
 * the selection at the gap, keeping replaced bytes at the gap's end (delCount) and counting typed
 * bytes (insCount) for one step of undo. Every change records flags through update, and doUpdate
 * later redraws and refreshes the scroll bars, the indicator and the commands. The clipboard
 * functions move selections between editors and the host clipboard, converting line ends and the
 * kind of text.
 */
#include "editor/editor.h"

#include <algorithm>
#include <cstring>

#include "driver/screen.h"
#include "editor/commands.h"
#include "editor/position_indicator.h"
#include "editor/shell_commands.h"
#include "foundation/memory.h"
#include "foundation/stream.h"
#include "platform/text_file.h"
#include "views/scroll_bar.h"

namespace ks {

namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;
constexpr uint8_t Tab = 9;

// Normal text maps to the window's entry 6, selected text to entry 7.
constexpr uint8_t editorPalette[] = {2, 6, 7};

}  // namespace

// ---- construction ----

Editor::Editor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator,
               uint16_t aBufSize)
    : View(bounds) {
    // construct only sets fields; startBuffer then allocates the buffer and empties the text.
    construct(aHScrollBar, aVScrollBar, aIndicator, aBufSize);
    startBuffer();
}

Editor::Editor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator,
               uint16_t aBufSize, DeferBuffer)
    : View(bounds) {
    // This variant leaves the buffer unallocated; allocating it is left to the code that chose
    // this constructor.
    construct(aHScrollBar, aVScrollBar, aIndicator, aBufSize);
}

void Editor::construct(ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator,
                       uint16_t aBufSize) {
    // The editor grows with its owner's right and bottom edges, so it keeps filling the window on
    // resize.
    growMode = GrowMode::HiX | GrowMode::HiY;
    options |= Option::Selectable;
    eventMask = EventKind::MouseDown | EventKind::KeyDown | EventKind::CommandEvent | EventKind::BroadcastEvent |
                EventKind::MouseWheel;
    showCursor();
    hScrollBar = aHScrollBar;
    vScrollBar = aVScrollBar;
    indicator = aIndicator;
    bufSize = aBufSize;
    canUndo = true;
}

Editor::Editor(Stream& s) : View(s) {
    readFields(s);
    initBuffer();
    if (buffer != nullptr) {
        isValid = true;
    } else {
        editorDialog(EditorDialogKind::OutOfMemory, nullptr);
        // With no buffer, bufSize 0 makes setBufLen clamp every length to 0, and isValid is not
        // set, so valid() refuses the view.
        bufSize = 0;
    }
    // No drawing until the view is shown: the window around it is still being loaded.
    lock();
    // Runs while locked, so its update flags wait until setState unlocks the view on exposure.
    setBufLen(0);
}

Editor::Editor(Stream& s, DeferBuffer) : View(s) { readFields(s); }

// The reads must follow the order storeEditor writes: view fields, the three peer pointers, a
// 16-bit bufSize, then one byte for canUndo.
void Editor::readFields(Stream& s) {
    // Desktop files written before the wheel existed store masks without it.
    eventMask |= EventKind::MouseWheel;
    getPeerViewPtr(s, hScrollBar);
    getPeerViewPtr(s, vScrollBar);
    getPeerViewPtr(s, indicator);
    bufSize = s.readUInt16();
    canUndo = s.readBool();
}

void Editor::startBuffer() {
    initBuffer();
    if (buffer != nullptr) {
        isValid = true;
    } else {
        editorDialog(EditorDialogKind::OutOfMemory, nullptr);
        bufSize = 0;
    }
    setBufLen(0);
}

Editor::~Editor() {
    Editor::doneBuffer();
    // Clears the shared clipboard pointer if it names this editor, so no other editor keeps using
    // a destroyed clipboard.
    if (clipboard == this) clipboard = nullptr;
}

void Editor::store(Stream& s) const { storeEditor(s, bufSize); }

// storedBufSize lets a caller write a size other than the current bufSize.
void Editor::storeEditor(Stream& s, uint16_t storedBufSize) const {
    View::store(s);
    putPeerViewPtr(s, hScrollBar);
    putPeerViewPtr(s, vScrollBar);
    putPeerViewPtr(s, indicator);
    s.writeUInt16(storedBufSize);
    s.writeUInt8(canUndo ? 1 : 0);
}

void Editor::initBuffer() { buffer = static_cast<uint8_t*>(memAlloc(bufSize)); }

void Editor::doneBuffer() {
    if (buffer != nullptr) freeMem(buffer);
    buffer = nullptr;
}

// Here the buffer cannot grow: a request succeeds only up to the bufSize already allocated, and
// insertBuffer reports false as out of memory.
bool Editor::setBufSize(uint32_t newSize) { return newSize <= bufSize; }

// ---- the view's slots ----

Palette Editor::getPalette() const { return editorPalette; }

bool Editor::valid(uint16_t) { return isValid; }

void Editor::applyBounds(const Rect& r) {
    setBounds(r);
    // Keeps delta within 0..limit-size. Example: limit.y 100, delta.y 80 and a new size.y of 30
    // give delta.y 70; a text shorter than the view gives 0.
    delta.x = std::max(0, std::min<int32_t>(delta.x, limit.x - size.x));
    delta.y = std::max(0, std::min<int32_t>(delta.y, limit.y - size.y));
    update(UpdateFlag::All);
}

void Editor::setState(uint16_t bits, bool enable) {
    View::setState(bits, enable);
    // The switch matches exact bit values, so a call that sets several bits at once reaches
    // neither case.
    switch (bits) {
        case StateFlag::Active:
            if (hScrollBar != nullptr) hScrollBar->setState(StateFlag::Visible, enable);
            if (vScrollBar != nullptr) vScrollBar->setState(StateFlag::Visible, enable);
            if (indicator != nullptr) indicator->setState(StateFlag::Visible, enable);
            // When Active is cleared, this runs with the view inactive, so setCmdState disables
            // each command it touches.
            updateCommands();
            break;
        case StateFlag::Exposed:
            if (enable) unlock();
            break;
        default: break;
    }
}

void Editor::setCmdState(uint16_t command, bool enable) {
    // A command is enabled only while this editor is active; in every other case it is disabled.
    if (enable && (state & StateFlag::Active) != 0)
        enableCommand(command);
    else
        disableCommand(command);
}

void Editor::updateCommands() {
    // Undo is offered while kept changes exist, that is until the cursor next moves.
    setCmdState(ShellCommand::Undo, delCount != 0 || insCount != 0);
    // The clipboard does not offer Cut, Copy or Paste for itself, since clipCopy and clipPaste
    // refuse when this is the clipboard.
    if (!isClipboard()) {
        setCmdState(ShellCommand::Cut, hasSelection());
        setCmdState(ShellCommand::Copy, hasSelection());
        // Paste is offered when the clipboard has a selection or, if the hook is set, the host
        // clipboard reports text.
        setCmdState(ShellCommand::Paste, clipboard != nullptr && (clipboard->hasSelection() ||
                                                                  (hostClipboardHas != nullptr && hostClipboardHas())));
    }
    setCmdState(ShellCommand::Clear, hasSelection());
    setCmdState(Command::Find, true);
    setCmdState(Command::Replace, true);
    setCmdState(Command::SearchAgain, true);
}

// ---- the text ----

std::string Editor::text() const {
    // Joins the bytes before the gap with the bufLen - curPtr bytes after it. Example: curPtr 4,
    // gapLen 100, bufLen 10 takes buffer bytes 0-3 and 104-109.
    std::string s;
    if (buffer == nullptr) return s;
    s.reserve(bufLen);
    s.append(reinterpret_cast<const char*>(buffer), curPtr);
    s.append(reinterpret_cast<const char*>(buffer) + curPtr + gapLen, bufLen - curPtr);
    return s;
}

std::string Editor::selectedText() const {
    // The cursor is always at one end of the selection, so the selected bytes lie on one side of
    // the gap and can be copied in one piece.
    if (buffer == nullptr || selEnd <= selStart) return {};
    return std::string(reinterpret_cast<const char*>(buffer) + bufPtr(selStart), selEnd - selStart);
}

// Treats the buffer as holding length bytes of text at its end, after a gap that starts at
// position 0, and resets the cursor, selection, scrolling and undo counts. Example: three line
// breaks give limit.y 4.
void Editor::setBufLen(uint16_t length) {
    if (length > bufSize) length = bufSize;
    bufLen = length;
    gapLen = static_cast<uint16_t>(bufSize - length);
    selStart = 0;
    selEnd = 0;
    curPtr = 0;
    curPos = TextPoint(0, 0);
    delta = TextPoint(0, 0);
    drawLine = 0;
    drawPtr = 0;
    delCount = 0;
    insCount = 0;
    const uint16_t lines = buffer != nullptr ? countLines(buffer + gapLen, length) : 0;
    limit = TextPoint(maxLineLength, int32_t(lines) + 1);
    modified = false;
    update(UpdateFlag::All);
}

bool Editor::insertText(const void* text, uint32_t length, bool selectText) {
    const uint8_t* p = static_cast<const uint8_t*>(text);
    // Replaces the selection at the cursor; undo is recorded only when canUndo is set, and
    // selectText leaves the inserted bytes selected.
    return insertBuffer(&p, 0, length, canUndo, selectText);
}

// ---- navigation ----

uint16_t Editor::countLines(const uint8_t* block, uint32_t count) const {
    // Counts break bytes with memchr over one contiguous block, so callers pass ranges that do not
    // cross the gap.
    const uint8_t br = lineBreakChar();
    uint32_t lines = 0;
    const uint8_t* end = block + count;
    for (const uint8_t* q = block; q < end;) {
        q = static_cast<const uint8_t*>(std::memchr(q, br, static_cast<size_t>(end - q)));
        if (q == nullptr) break;
        ++lines;
        ++q;
    }
    return static_cast<uint16_t>(lines);
}

uint16_t Editor::lineStart(uint16_t p) const {
    // Scans back from p for the break byte. When lines do not end in LF, an LF right after the
    // break belongs to the break: a break at 2 followed by LF at 3 gives a start of 4.
    const uint8_t br = lineBreakChar();
    uint32_t i = std::min(p, bufLen);
    while (i > 0) {
        --i;
        if (bufChar(static_cast<uint16_t>(i)) == br) {
            uint32_t s = i + 1;
            if (!lfLineEnds && s < bufLen && bufChar(static_cast<uint16_t>(s)) == LF) ++s;
            return static_cast<uint16_t>(s);
        }
    }
    return 0;
}

// Returns the position of the line's break byte, or bufLen. It searches the part before the gap up
// to curPtr, then continues after the gap and subtracts gapLen to get a text position.
uint16_t Editor::lineEnd(uint16_t p) const {
    const uint8_t br = lineBreakChar();
    if (p >= bufLen) return bufLen;
    // The text before the gap, then the text after it.
    if (p < curPtr) {
        const void* hit = std::memchr(buffer + p, br, curPtr - p);
        if (hit != nullptr) return static_cast<uint16_t>(static_cast<const uint8_t*>(hit) - buffer);
        p = curPtr;
    }
    const void* hit = std::memchr(buffer + p + gapLen, br, bufLen - p);
    if (hit != nullptr) return static_cast<uint16_t>(static_cast<const uint8_t*>(hit) - buffer - gapLen);
    return bufLen;
}

uint16_t Editor::nextChar(uint16_t p) const {
    if (p >= bufLen) return bufLen;
    // Steps over CR LF as one character, so the cursor never lands between the two bytes.
    if (!lfLineEnds && p + 1 < bufLen && bufChar(p) == CR && bufChar(static_cast<uint16_t>(p + 1)) == LF)
        return static_cast<uint16_t>(p + 2);
    return static_cast<uint16_t>(p + 1);
}

uint16_t Editor::prevChar(uint16_t p) const {
    // Positions 0 and 1 step back to 0; a position beyond the text only clamps to bufLen.
    if (p <= 1) return 0;
    if (p > bufLen) return bufLen;
    if (!lfLineEnds && bufChar(static_cast<uint16_t>(p - 2)) == CR && bufChar(static_cast<uint16_t>(p - 1)) == LF)
        return static_cast<uint16_t>(p - 2);
    return static_cast<uint16_t>(p - 1);
}

uint16_t Editor::nextWord(uint16_t p) const {
    while (p < bufLen && isWordChar(bufChar(p))) p = nextChar(p);
    while (p < bufLen && !isWordChar(bufChar(p))) p = nextChar(p);
    return p;
}

uint16_t Editor::prevWord(uint16_t p) const {
    while (p > 0 && !isWordChar(bufChar(static_cast<uint16_t>(p - 1)))) p = prevChar(p);
    while (p > 0 && isWordChar(bufChar(static_cast<uint16_t>(p - 1)))) p = prevChar(p);
    return p;
}

// Gives the screen column of p within its line. A tab moves to the next multiple of 8: (count|7)+1
// turns 3 into 8 and 8 into 16.
int32_t Editor::charPos(uint16_t lineStartPos, uint16_t p) const {
    int32_t count = 0;
    for (uint16_t i = lineStartPos; i < p && i < bufLen; ++i) {
        if (bufChar(i) == Tab)
            count = (count | 7) + 1;
        else
            ++count;
    }
    return count;
}

// The inverse of charPos: it stops at target, a break byte or the end of the text.
uint16_t Editor::charPtr(uint16_t lineStartPos, int target) const {
    const uint8_t br = lineBreakChar();
    int pos = 0;
    uint16_t p = lineStartPos;
    while (pos < target && p < bufLen) {
        const uint8_t c = bufChar(p);
        if (c == br) break;
        if (c == Tab)
            pos = (pos | 7) + 1;
        else
            ++pos;
        ++p;
    }
    // A tab that jumps past target steps back onto the tab. Example: a tab at the line start with
    // target 5 gives pos 8 and p 1, then p 0.
    if (pos > target) --p;
    return p;
}

// Moves count lines and keeps the screen column through charPos and charPtr; if the line start
// does not change, p comes back as it was.
uint16_t Editor::lineMove(uint16_t p, int count) const {
    const uint16_t start = lineStart(p);
    const int column = charPos(start, p);
    uint16_t i = start;
    for (; count < 0; ++count) i = prevLine(i);
    for (; count > 0; --count) i = nextLine(i);
    if (i != start) return charPtr(i, column);
    return p;
}

// ---- cursor and selection ----

void Editor::setSelect(uint16_t newStart, uint16_t newEnd, bool cursorAtStart) {
    // The end is clamped to the text and the start to at most the end.
    newEnd = std::min(newEnd, bufLen);
    newStart = std::min(newStart, newEnd);
    const uint16_t target = cursorAtStart ? newStart : newEnd;
    uint8_t flags = UpdateFlag::Status;
    // Full redraw only if the selection changes and it is not empty both before and after; moving
    // an empty selection from 3..3 to 7..7 refreshes only the status.
    if ((newStart != selStart || newEnd != selEnd) && (newStart != newEnd || selStart != selEnd))
        flags = UpdateFlag::All;
    if (target != curPtr) {
        // Moving forward copies the n bytes after the gap down to its start and counts their lines
        // there; moving back counts first, because the copy may overlap and overwrite the source.
        if (target > curPtr) {
            const uint16_t n = static_cast<uint16_t>(target - curPtr);
            std::memmove(buffer + curPtr, buffer + curPtr + gapLen, n);
            curPos.y += countLines(buffer + curPtr, n);
        } else {
            const uint16_t n = static_cast<uint16_t>(curPtr - target);
            curPos.y -= countLines(buffer + target, n);
            std::memmove(buffer + target + gapLen, buffer + target, n);
        }
        curPtr = target;
        drawLine = curPos.y;
        drawPtr = lineStart(target);
        curPos.x = charPos(drawPtr, target);
        // The kept undo bytes belong at the old gap position, so any cursor move drops them.
        delCount = 0;
        insCount = 0;
        setBufSize(bufLen);
    }
    selStart = newStart;
    selEnd = newEnd;
    update(flags);
}

// The anchor is the end that stays fixed: p itself without Extend; with Extend, the end away from
// the cursor. Example: cursor at selStart 10, selEnd 20, p 5 selects 5..20 with the cursor at 5.
void Editor::setCurPtr(uint16_t p, uint8_t selectMode) {
    p = std::min(p, bufLen);
    uint16_t anchor;
    if ((selectMode & SelectMode::Extend) == 0)
        anchor = p;
    else if (curPtr == selStart)
        anchor = selEnd;
    else
        anchor = selStart;
    if (p < anchor) {
        // WholeLines widens both ends to whole-line boundaries through prevLine and nextLine.
        if ((selectMode & SelectMode::WholeLines) != 0) {
            p = prevLine(nextLine(p));
            anchor = nextLine(prevLine(anchor));
        }
        setSelect(p, anchor, true);
    } else {
        if ((selectMode & SelectMode::WholeLines) != 0) {
            p = nextLine(p);
            anchor = prevLine(nextLine(anchor));
        }
        setSelect(anchor, p, false);
    }
}

void Editor::startSelect() {
    // The selection collapses first, so the selection being started begins at the cursor.
    hideSelect();
    selecting = true;
}

void Editor::hideSelect() {
    selecting = false;
    setSelect(curPtr, curPtr, false);
}

void Editor::toggleInsMode() {
    overwrite = !overwrite;
    // The cursor shape's state is flipped together with overwrite.
    setState(StateFlag::CursorInsert, (state & StateFlag::CursorInsert) == 0);
}

// ---- editing ----

bool Editor::insertBuffer(const uint8_t* const* source, uint32_t offset, uint32_t length, bool allowUndo,
                          bool selectText) {
    // Any edit ends keyboard selection.
    selecting = false;
    const uint32_t selLen = static_cast<uint32_t>(selEnd - selStart);
    if (selLen == 0 && length == 0) return true;

    // delLen counts the selected bytes that must be kept for undo. With the cursor at selStart all
    // of them are kept. At selEnd the last insCount bytes were typed since the cursor moved and
    // are not kept: insCount 3 and selLen 5 give 2.
    uint32_t delLen = 0;
    if (allowUndo) {
        if (curPtr == selStart)
            delLen = selLen;
        else if (selLen > insCount)
            delLen = selLen - insCount;
    }

    // The space needed after the edit: the text plus all kept undo bytes. Example: bufLen 100,
    // delCount 4, selLen 10, delLen 10, length 3 give 107.
    const uint32_t newSize = uint32_t(bufLen) + delCount - selLen + delLen + length;
    // Only a request beyond the present need is checked, first against maxBufferSize and then
    // through setBufSize.
    if (newSize > uint32_t(bufLen) + delCount && (newSize > maxBufferSize || !setBufSize(newSize))) {
        editorDialog(EditorDialogKind::OutOfMemory, nullptr);
        // The selection collapses; the cursor stays on it, at its start when it was there.
        selStart = selEnd = curPtr;
        update(UpdateFlag::All);
        return false;
    }

    // Counted before any bytes move, while the selection is still in place.
    const uint32_t selLines = countLines(buffer + bufPtr(selStart), selLen);
    if (curPtr == selEnd) {
        // The selection lies before the gap. The part of it that was not typed since
        // the cursor last moved (its first delLen bytes) goes in front of the undo
        // bytes already kept, so that the undo area stays in text order.
        if (allowUndo) {
            if (delLen > 0) std::memmove(buffer + curPtr + gapLen - delCount - delLen, buffer + selStart, delLen);
            insCount = static_cast<uint16_t>(insCount - (selLen - delLen));
        }
        curPtr = selStart;
        curPos.y -= int32_t(selLines);
    }
    // (With the cursor at the selection's start the selection lies just behind the gap
    // and simply becomes part of it, after the older undo bytes.)
    if (delta.y > curPos.y) delta.y = std::max<int32_t>(delta.y - int32_t(selLines), curPos.y);

    // The source is read through *source only after setBufSize, so a source given as &buffer, as
    // undo passes it, is read through the buffer pointer as it is now.
    if (length > 0) std::memmove(buffer + curPtr, *source + offset, length);
    const uint32_t lines = countLines(buffer + curPtr, length);
    curPtr = static_cast<uint16_t>(curPtr + length);
    // When the selection is longer than the insert, the 32-bit difference wraps, and the 16-bit
    // cast still gives the right result. Example: selLen 5 and length 2 shrink bufLen by 3 and
    // widen the gap by 3.
    bufLen = static_cast<uint16_t>(bufLen + length - selLen);
    gapLen = static_cast<uint16_t>(gapLen - (length - selLen));
    curPos.y += int32_t(lines);
    drawLine = curPos.y;
    drawPtr = lineStart(curPtr);
    curPos.x = charPos(drawPtr, curPtr);
    // With selectText, selStart stays at the start of the inserted bytes, so they end up selected.
    if (!selectText) selStart = curPtr;
    selEnd = curPtr;
    if (allowUndo) {
        delCount = static_cast<uint16_t>(delCount + delLen);
        insCount = static_cast<uint16_t>(insCount + length);
    }
    limit.y += int32_t(lines) - int32_t(selLines);
    delta.y = std::max(0, std::min<int32_t>(delta.y, limit.y - size.y));
    // The clipboard is never marked modified.
    if (!isClipboard()) modified = true;
    setBufSize(uint32_t(bufLen) + delCount);
    // Only the cursor's line is redrawn when no line breaks were removed or added.
    update(selLines == 0 && lines == 0 ? UpdateFlag::Line : UpdateFlag::All);
    return true;
}

void Editor::deleteRange(uint16_t from, uint16_t to, bool selectionFirst) {
    // Example: from 3, to 8, cursor at 5: bytes 5..8 are deleted first, then 3..5.
    if (selectionFirst && hasSelection()) {
        deleteSelect();
        return;
    }
    setSelect(curPtr, to, true);
    deleteSelect();
    setSelect(from, curPtr, false);
    deleteSelect();
}

void Editor::newLine() {
    const uint16_t p = lineStart(curPtr);
    uint16_t i = p;
    while (i < curPtr && (bufChar(i) == ' ' || bufChar(i) == Tab)) ++i;
    std::string indent;
    for (uint16_t k = p; k < i; ++k) indent.push_back(static_cast<char>(bufChar(k)));
    const std::string_view nl = newLineText();
    insertText(nl.data(), static_cast<uint32_t>(nl.size()), false);
    if (autoIndent) insertText(indent.data(), static_cast<uint32_t>(indent.size()), false);
}

void Editor::undo() {
    if (delCount == 0 && insCount == 0) return;
    // Selects the insCount bytes typed before the cursor and replaces them with the delCount kept
    // bytes at the gap's end, recording no undo; the restored text stays selected.
    selStart = static_cast<uint16_t>(curPtr - insCount);
    selEnd = curPtr;
    const uint16_t n = delCount;
    delCount = 0;
    insCount = 0;
    insertBuffer(&buffer, uint32_t(curPtr) + gapLen - n, n, false, true);
}

// ---- the clipboard ----

bool Editor::insertFrom(Editor* editor) {
    if (editor == nullptr) return false;
    const uint32_t length = static_cast<uint32_t>(editor->selEnd - editor->selStart);
    // Same line ends and same kind of text, or nothing selected: the bytes are copied straight
    // from the other editor's buffer.
    if ((editor->lfLineEnds == lfLineEnds && editor->rawBytes == rawBytes) || length == 0)
        return insertBuffer(&editor->buffer, editor->bufPtr(editor->selStart), length, canUndo, isClipboard());
    // Code-page text goes into a text of bytes as the UTF-8 its file would hold; bytes
    // come into code-page text as the characters they encode, or as they were shown.
    std::string moved = editor->selectedText();
    // The kind of text is converted first, then the line ends.
    if (editor->rawBytes != rawBytes)
        moved = rawBytes ? platform::textfile::heldToUtf8(moved) : platform::textfile::bytesToHeld(moved);
    const std::string converted = convertLineEnds(moved, editor->lfLineEnds, lfLineEnds);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(converted.data());
    return insertBuffer(&p, 0, static_cast<uint32_t>(converted.size()), canUndo, isClipboard());
}

void Editor::setRawBytes(bool enable) {
    if (rawBytes == enable) return;
    auto convert = [enable](const std::string& t) {
        return enable ? platform::textfile::heldToUtf8(t) : platform::textfile::bytesToHeld(t);
    };
    // The three parts are converted separately, so the selection's new bounds are the lengths of
    // the converted parts. Example: 3 bytes before the selection that become 5 put its start at 5.
    const std::string all = text();
    const std::string before = convert(all.substr(0, selStart));
    const std::string selected = convert(all.substr(selStart, selEnd - selStart));
    const std::string converted = before + selected + convert(all.substr(selEnd));
    rawBytes = enable;
    // The selection stays selected. A text that no longer fits (bytes grow as UTF-8)
    // is dropped: this is only done to the clipboard, whose text is a copy.
    setBufLen(0);
    if (insertText(converted.data(), static_cast<uint32_t>(converted.size()), false))
        setSelect(static_cast<uint16_t>(before.size()), static_cast<uint16_t>(before.size() + selected.size()), false);
    else
        setBufLen(0);
    // The owner's window repaints its title, which shows " (bytes)" for a text of bytes.
    if (owner != nullptr) message(owner, EventKind::BroadcastEvent, Command::UpdateTitle, nullptr);
}

bool Editor::clipCopy() {
    if (clipboard == nullptr || clipboard == this) return false;
    // The clipboard holds what is copied into it in the same kind of text, so that
    // bytes copied within a file of bytes come back unchanged.
    if (hasSelection()) clipboard->setRawBytes(rawBytes);
    const bool result = clipboard->insertFrom(this);
    selecting = false;
    update(UpdateFlag::Status);
    // Text that reaches the clipboard is sent to the host clipboard as well.
    if (result) exportToHost();
    return result;
}

void Editor::clipCut() {
    // The selection is deleted only if the copy succeeded.
    if (clipCopy()) deleteSelect();
}

namespace {

// Shared record of the last text exchanged with the host, which lets importFromHost tell its own
// exports apart from new host text.
HostExchange& hostExchange() { return editorState.hostExchange; }

}  // namespace

// Records the text sent, so that a later import of the same host text leaves the clipboard as it
// is.
void Editor::exportToHost() const {
    if (!hasSelection()) return;
    // The host's text is UTF-8 with LF line ends: a text of bytes goes as the file's own
    // characters, code-page text as the characters shown.
    const std::string t = convertLineEnds(selectedText(), lfLineEnds, true);
    HostExchange& ex = hostExchange();
    ex.hostText = rawBytes ? platform::textfile::bytesToHostText(t) : platform::textfile::heldToHostText(t);
    ex.fromHost = false;
    ex.imported.clear();
    if (hostClipboardWrite != nullptr) hostClipboardWrite(ex.hostText);
}

void Editor::importFromHost(const Editor& receiver) {
    if (clipboard == nullptr) return;
    std::string t;
    if (hostClipboardRead == nullptr || !hostClipboardRead(t) || t.empty()) return;
    HostExchange& ex = hostExchange();
    // fresh means new host text or an empty clipboard. again means the same text was imported
    // before for a receiver of the other kind and the clipboard still holds exactly that import,
    // so it is imported again in this receiver's kind.
    const bool fresh = t != ex.hostText || !clipboard->hasSelection();
    const bool again =
        !fresh && ex.fromHost && clipboard->rawBytes != receiver.rawBytes && clipboard->selectedText() == ex.imported;
    // Otherwise the clipboard keeps its own text, so bytes copied inside the program come back
    // unchanged.
    if (!fresh && !again) return;
    // The clipboard takes the receiver's kind of text: a text of bytes keeps the host's
    // UTF-8 as it is, code-page text shows characters it lacks as a stand-in. Any of
    // CR LF, CR and LF becomes the clipboard's own line end.
    std::string converted = convertLineEnds(convertLineEnds(t, false, true), true, clipboard->lfLineEnds);
    if (!receiver.rawBytes) converted = platform::textfile::hostTextToHeld(converted);
    // Changes the clipboard's kind before the insert, which replaces its selection with the
    // converted text and leaves that text selected.
    clipboard->setRawBytes(receiver.rawBytes);
    ex.hostText = t;
    ex.fromHost = true;
    ex.imported = converted;
    clipboard->insertText(converted.data(), static_cast<uint32_t>(converted.size()), true);
}

void Editor::clipPaste() {
    if (clipboard == nullptr || clipboard == this) return;
    // The host's text may replace the clipboard's selection before that selection is pasted.
    importFromHost(*this);
    insertFrom(clipboard);
}

// Examples: "a\r\nb\rc" to LF gives "a\nb\nc", and "a\nb\r\n" to CR LF gives "a\r\nb\r\n". The
// reserve leaves room for one added CR per 16 bytes.
std::string convertLineEnds(std::string_view text, bool fromLf, bool toLf) {
    if (fromLf == toLf) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    if (toLf) {
        // CR LF and a lone CR become LF.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                out.push_back('\n');
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                out.push_back(text[i]);
            }
        }
    } else {
        // Each LF becomes CR LF (one already preceded by CR stays as it is).
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
            out.push_back(text[i]);
        }
    }
    return out;
}

// ---- scrolling and drawing ----

void Editor::scrollTo(int x, int y) {
    // Clamps into 0..limit-size, or to 0 for a text smaller than the view, and redraws only on a
    // change.
    x = std::max(0, std::min<int>(x, limit.x - size.x));
    y = std::max(0, std::min<int>(y, limit.y - size.y));
    if (x != delta.x || y != delta.y) {
        delta = TextPoint(x, y);
        update(UpdateFlag::All);
    }
}

void Editor::trackCursor(bool center) {
    // Centering puts the cursor's row in the middle: curPos.y 30 and size.y 25 scroll to 18.
    // Otherwise the view moves the least it can: with delta.y 0, the same cursor gives max(6, 0),
    // which is 6.
    if (center)
        scrollTo(curPos.x - size.x + 1, curPos.y - size.y / 2);
    else
        scrollTo(std::max<int32_t>(curPos.x - size.x + 1, std::min(delta.x, curPos.x)),
                 std::max<int32_t>(curPos.y - size.y + 1, std::min(delta.y, curPos.y)));
}

uint16_t Editor::getMousePtr(Point mouse) {
    // The mouse point is clamped into the view. The row becomes a line by moving from drawPtr, the
    // start of line drawLine, and the column becomes a position through charPtr.
    Point m = toLocal(mouse);
    m.x = static_cast<int16_t>(std::max(0, std::min<int>(m.x, size.x - 1)));
    m.y = static_cast<int16_t>(std::max(0, std::min<int>(m.y, size.y - 1)));
    return charPtr(lineMove(drawPtr, m.y + delta.y - drawLine), m.x + delta.x);
}

void Editor::unlock() {
    // Locks nest: pending updates run only when the last lock goes.
    if (lockCount > 0) {
        --lockCount;
        if (lockCount == 0) doUpdate();
    }
}

void Editor::update(uint8_t flags) {
    // Flags pile up while the view is locked and are applied on the last unlock.
    updateFlags |= flags;
    if (lockCount == 0) doUpdate();
}

// All repaints the whole view, Line redraws only the cursor's row, and otherwise only the cursor,
// scroll bars, indicator and commands are refreshed.
void Editor::doUpdate() {
    if (updateFlags == 0) return;
    // A cursor out of sight stays just outside the view (the distance may exceed
    // what a cell coordinate holds).
    setCursor(std::clamp<int32_t>(curPos.x - delta.x, -1, size.x), std::clamp<int32_t>(curPos.y - delta.y, -1, size.y));
    if ((updateFlags & UpdateFlag::All) != 0) {
        repaint();
    } else if ((updateFlags & UpdateFlag::Line) != 0 && exposed()) {
        lockScreenUpdate();
        drawLines(curPos.y - delta.y, 1, lineStart(curPtr));
        unlockScreenUpdate();
    }
    if (hScrollBar != nullptr) hScrollBar->setParams(delta.x, 0, limit.x - size.x, size.x / 2, 1);
    if (vScrollBar != nullptr) vScrollBar->setParams(delta.y, 0, limit.y - size.y, size.y - 1, 1);
    if (indicator != nullptr) indicator->setLocation(curPos, modified);
    if ((state & StateFlag::Active) != 0) updateCommands();
    updateFlags = 0;
}

void Editor::draw() {
    if (drawLine != delta.y) {
        // drawPtr caches the start of line drawLine, so it is moved relative to that line instead
        // of rescanning from the top.
        drawPtr = lineMove(drawPtr, delta.y - drawLine);
        drawLine = delta.y;
    }
    drawLines(0, size.y, drawPtr);
}

void Editor::drawLines(int y, int count, uint16_t p) {
    // Normal colour in the low byte and selected colour in the high byte, as formatLine splits
    // them.
    const uint16_t colors = getColor(0x0201);
    // The line up to the last column shown: at most maxLineLength columns from the
    // left edge of the text, and never less than the view's width.
    Cell cells[maxLineLength + maxViewWidth];
    // Each line is formatted from text column 0 up to width, and the part from left is written.
    // Example: delta.x 10 and size.x 80 give width 90 and left 10, which write cells 10-89.
    const int width = std::min<int>(delta.x + size.x, maxLineLength + maxViewWidth);
    const int left = std::max(0, std::min<int>(delta.x, width - size.x));
    for (; count > 0; --count, ++y) {
        formatLine(cells, p, width, colors);
        writeBuf(0, y, std::min<int>(size.x, width - left), 1, cells + left);
        p = nextLine(p);
    }
}

void Editor::formatLine(Cell* cells, uint16_t p, int width, uint16_t colors) const {
    const uint8_t normal = static_cast<uint8_t>(colors & 0xFF);
    const uint8_t selected = static_cast<uint8_t>(colors >> 8);
    const uint8_t br = lineBreakChar();
    int c = 0;
    uint8_t attr = normal;
    for (uint16_t i = p; c < width; ++i) {
        // The colour is chosen before the end-of-line checks, so padding after the line takes the
        // colour of the next position, and a selection that spans the break fills the rest of the
        // row.
        attr = (i >= selStart && i < selEnd) ? selected : normal;
        if (i >= bufLen) break;
        const uint8_t ch = bufChar(i);
        if (ch == br) break;
        if (ch == Tab) {
            // A tab fills blanks up to the next multiple of 8: a tab at column 3 fills columns
            // 3-7.
            do {
                cells[c++] = makeCell(' ', attr);
            } while (c < width && (c & 7) != 0);
        } else {
            cells[c++] = makeCell(ch, attr);
        }
    }
    for (; c < width; ++c) cells[c] = makeCell(' ', attr);
}

}  // namespace ks
