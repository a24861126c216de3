// Editor: a view that edits up to 65520 bytes of text held in one gap buffer. It owns
// the cursor and selection, one level of undo, the exchange with the clipboard editor,
// search and replace, the key map with its Ctrl-Q and Ctrl-K prefixes, and a deferred
// update that redraws the view and keeps its scroll bars and position indicator in step.
//
// The text before the cursor fills buffer[0, curPtr); then comes the gap of gapLen
// bytes, whose last delCount bytes keep the most recently deleted text for undo; the
// rest of the text fills the buffer to its end. A line ends with CR (a following LF
// belongs to it) - or, in an editor whose text uses LF line ends (lfLineEnds), with LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/globals.h"
#include "editor/text_point.h"
#include "views/view.h"

namespace ks {

class ScrollBar;
class PositionIndicator;
class Stream;

class Editor : public View {
public:
    ScrollBar* hScrollBar = nullptr;
    ScrollBar* vScrollBar = nullptr;
    PositionIndicator* indicator = nullptr;
    uint8_t* buffer = nullptr;  // owned; a file editor's may be moved by the memory reserve
    uint16_t bufSize = 0;
    uint16_t bufLen = 0;
    uint16_t gapLen = 0;
    uint16_t selStart = 0;
    uint16_t selEnd = 0;
    uint16_t curPtr = 0;
    // Lines and columns of the text are 32-bit: a full buffer has 65,521 lines.
    TextPoint curPos;  // cursor column (tabs expanded) and line
    TextPoint delta;   // column and line in the top-left cell
    TextPoint limit;   // (maxLineLength, number of lines)
    int32_t drawLine = 0;
    uint16_t drawPtr = 0;
    uint16_t delCount = 0;
    uint16_t insCount = 0;
    bool isValid = false;
    bool canUndo = false;
    bool modified = false;
    bool selecting = false;
    bool overwrite = false;
    bool autoIndent = false;
    uint8_t lockCount = 0;
    uint8_t updateFlags = 0;
    uint16_t keyState = 0;  // 0 none, 1 after Ctrl-Q, 2 after Ctrl-K
    // The text's lines end with LF alone (a host text file); Enter then inserts LF.
    bool lfLineEnds = false;
    // The text is a file's bytes as they are (a file that is not UTF-8 of code-page
    // characters). Otherwise each byte is one code-page character and a file holds the
    // text as UTF-8.
    bool rawBytes = false;

    Editor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator,
           uint16_t aBufSize);
    explicit Editor(Stream& s);
    ~Editor() override;

    // ---- the view's slots ----

    void applyBounds(const Rect& r) override;
    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& e) override;
    void setState(uint16_t bits, bool enable) override;
    bool valid(uint16_t command) override;

    // ---- new slots ----

    // Turns a key into an editor command through the key tables.
    virtual void convertEvent(Event& e);
    virtual void doneBuffer();
    virtual void initBuffer();
    // Replaces the selection by the other editor's selection.
    virtual bool insertFrom(Editor* editor);
    // Whether the buffer can hold newSize bytes (a plain editor's buffer is fixed).
    virtual bool setBufSize(uint32_t newSize);
    // Enables the edit and search commands that apply now (only while active).
    virtual void updateCommands();

    // ---- the text ----

    uint16_t bufPtr(uint16_t p) const { return p < curPtr ? p : static_cast<uint16_t>(p + gapLen); }
    uint8_t bufChar(uint16_t p) const { return buffer[bufPtr(p)]; }
    // The text as one string (for tests, the clipboard exchange and saving).
    std::string text() const;
    std::string selectedText() const;
    // The byte that ends a line in this text: CR, or LF with lfLineEnds.
    uint8_t lineBreakChar() const { return lfLineEnds ? 10 : 13; }
    // The bytes that Enter inserts: CR LF, or LF.
    std::string_view newLineText() const { return lfLineEnds ? std::string_view("\n") : std::string_view("\r\n"); }

    // Takes the last `length` bytes of the buffer as the whole text and resets the
    // cursor, selection, scrolling and undo.
    void setBufLen(uint16_t length);
    bool insertText(const void* text, uint32_t length, bool selectText);
    bool deleteSelect() { return insertText(nullptr, 0, false); }
    bool hasSelection() const { return selStart != selEnd; }
    bool isClipboard() const { return clipboard == this; }
    // Switches between bytes and code-page text, converting the text (the clipboard
    // takes the kind of the text copied into it).
    void setRawBytes(bool enable);

    // ---- navigation ----

    uint16_t countLines(const uint8_t* block, uint32_t count) const;
    uint16_t lineStart(uint16_t p) const;
    uint16_t lineEnd(uint16_t p) const;
    uint16_t nextChar(uint16_t p) const;
    uint16_t prevChar(uint16_t p) const;
    uint16_t nextLine(uint16_t p) const { return nextChar(lineEnd(p)); }
    uint16_t prevLine(uint16_t p) const { return lineStart(prevChar(p)); }
    uint16_t nextWord(uint16_t p) const;
    uint16_t prevWord(uint16_t p) const;
    int32_t charPos(uint16_t lineStartPos, uint16_t p) const;
    uint16_t charPtr(uint16_t lineStartPos, int target) const;
    uint16_t lineMove(uint16_t p, int count) const;

    // ---- cursor and selection ----

    void setSelect(uint16_t newStart, uint16_t newEnd, bool cursorAtStart);
    void setCurPtr(uint16_t p, uint8_t selectMode);
    void startSelect();
    void hideSelect();
    void toggleInsMode();

    // ---- editing ----

    // The one primitive that changes the text: the selection is replaced by `length`
    // bytes read from *source + offset. The source is given by the address of its
    // buffer pointer so that a buffer the memory reserve moves while this editor's
    // buffer grows is still read at its new place.
    bool insertBuffer(const uint8_t* const* source, uint32_t offset, uint32_t length, bool allowUndo, bool selectText);
    void deleteRange(uint16_t from, uint16_t to, bool selectionFirst);
    void newLine();
    void undo();

    // ---- the clipboard ----

    bool clipCopy();
    void clipCut();
    void clipPaste();

    // ---- scrolling and drawing ----

    void scrollTo(int x, int y);
    bool cursorVisible() const { return delta.y <= curPos.y && curPos.y < delta.y + size.y; }
    void trackCursor(bool center);
    uint16_t getMousePtr(Point mouse);
    void lock() { ++lockCount; }
    void unlock();
    void update(uint8_t flags);
    void doUpdate();
    void drawLines(int y, int count, uint16_t p);
    // Renders the line from p into cells [0, width) (width at most maxLineLength).
    void formatLine(Cell* cells, uint16_t p, int width, uint16_t colors) const;

    // ---- search and replace ----

    void find();
    void replace();
    void doSearchReplace();
    bool search(std::string_view what, uint16_t options);

    void store(Stream& s) const;

protected:
    // Constructors for derived editors whose own initBuffer must run: the buffer is
    // started by the derived constructor with startBuffer.
    struct DeferBuffer {};
    Editor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator,
           uint16_t aBufSize, DeferBuffer);
    Editor(Stream& s, DeferBuffer);
    // initBuffer, the out-of-memory report when it gave none, and an empty text.
    void startBuffer();
    // The stored form with `storedBufSize` in place of bufSize.
    void storeEditor(Stream& s, uint16_t storedBufSize) const;
    // Enables or disables a command: enabled only when asked and the editor is active.
    void setCmdState(uint16_t command, bool enable);

private:
    void construct(ScrollBar* aHScrollBar, ScrollBar* aVScrollBar, PositionIndicator* aIndicator, uint16_t aBufSize);
    // The parts of handleEvent, one kind of event each; those returning a flag say
    // whether they handled the event (handleEvent then clears it).
    void handleMouseDown(Event& e, uint8_t selectMode);
    bool handleWheel(const Event& e);
    bool handleKey(const Event& e, bool center);
    bool handleCommand(uint16_t command, bool center, uint8_t selectMode);
    bool editCommand(uint16_t command, uint8_t selectMode);
    bool handleBroadcast(const Event& e);
    void readFields(Stream& s);
    // Copies the selection to the host's clipboard.
    void exportToHost() const;
    // Makes text on the host's clipboard that this program did not put there the
    // clipboard's selected contents, in the receiving editor's kind of text.
    static void importFromHost(const Editor& receiver);
};

// The key tables: a count, then (key code, result) pairs. A result with 0xFF in its
// high byte is a prefix whose low byte becomes the editor's keyState.
extern const uint16_t firstKeys[1 + 37 * 2];
extern const uint16_t quickKeys[1 + 8 * 2];
extern const uint16_t blockKeys[1 + 5 * 2];
// Looks a key up in a table; 0 when absent.
uint16_t scanKeyMap(const uint16_t* keyMap, uint16_t keyCode);

// Text moved between editors takes the receiver's line ends.
std::string convertLineEnds(std::string_view text, bool fromLf, bool toLf);

}  // namespace ks
