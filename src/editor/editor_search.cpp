// The editor's find, replace and search-again commands. The texts and options are the
// globals findStr, replaceStr and editorFlags, shared by every editor.
#include <cstring>
#include <string>

#include "editor/editor.h"

namespace ks {

namespace {

// Uppercases ASCII letters only; any byte above 'z' passes through unchanged, so those bytes match
// only exactly.
constexpr uint8_t upcase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : c; }

}  // namespace

void Editor::find() {
    FindDialogRec rec;
    rec.find.set(findStr);
    rec.options = editorFlags;
    if (editorDialog(EditorDialogKind::Find, &rec) == Command::Cancel) return;
    findStr = rec.find.get();
    // DoReplace is cleared so that a later search-again after Find only finds and never replaces.
    editorFlags = static_cast<uint16_t>(rec.options & ~EditorFlag::DoReplace);
    doSearchReplace();
}

void Editor::replace() {
    ReplaceDialogRec rec;
    rec.find.set(findStr);
    rec.replace.set(replaceStr);
    rec.options = editorFlags;
    if (editorDialog(EditorDialogKind::Replace, &rec) == Command::Cancel) return;
    findStr = rec.find.get();
    replaceStr = rec.replace.get();
    // DoReplace stays set in the shared flags, so Ctrl-L after a Replace goes on replacing.
    editorFlags = static_cast<uint16_t>(rec.options | EditorFlag::DoReplace);
    doSearchReplace();
}

void Editor::doSearchReplace() {
    uint16_t answer;
    do {
        // Each pass starts from Cancel, so a failed search or a plain find stops the loop even
        // with ReplaceAll set; only Yes, or another prompt answer, continues it.
        answer = Command::Cancel;
        if (!search(findStr, editorFlags)) {
            // A replace-all ends silently when no further match is found.
            const uint16_t all = EditorFlag::ReplaceAll | EditorFlag::DoReplace;
            if ((editorFlags & all) != all) editorDialog(EditorDialogKind::SearchFailed, nullptr);
        } else if ((editorFlags & EditorFlag::DoReplace) != 0) {
            answer = Command::Yes;
            if ((editorFlags & EditorFlag::PromptOnReplace) != 0) {
                const Point c = toGlobal(cursor);
                // The prompt receives the cursor's screen position, packed into one value.
                answer = editorDialog(EditorDialogKind::ReplacePrompt, packPoint(c.x, c.y));
            }
            if (answer == Command::Yes) {
                lock();
                insertText(replaceStr.data(), static_cast<uint32_t>(replaceStr.size()), false);
                trackCursor(false);
                unlock();
            }
        }
    } while (answer != Command::Cancel && (editorFlags & EditorFlag::ReplaceAll) != 0);
}

bool Editor::search(std::string_view what, uint16_t options) {
    const uint32_t len = static_cast<uint32_t>(what.size());
    // An empty pattern never matches; the search only runs forward from the cursor and does not
    // wrap to the start.
    if (len == 0 || buffer == nullptr) return false;
    const bool caseSensitive = (options & EditorFlag::CaseSensitive) != 0;
    std::basic_string<uint8_t> pattern(reinterpret_cast<const uint8_t*>(what.data()), len);
    if (!caseSensitive)
        for (uint8_t& c : pattern) c = upcase(c);
    const uint32_t n = len;

    // The text from the cursor to its end lies contiguously behind the gap; text
    // position q is at buffer[q + gapLen] there.
    const uint8_t* text = buffer + gapLen;
    uint32_t pos = curPtr;
    while (pos + n <= bufLen) {
        uint32_t i = pos;
        if (caseSensitive) {
            // Candidates by their first byte.
            const void* hit = std::memchr(text + i, pattern[0], bufLen - n + 1 - i);
            if (hit == nullptr) return false;
            i = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - text);
            if (std::memcmp(text + i, pattern.data(), n) != 0) {
                pos = i + 1;
                continue;
            }
        } else {
            const uint8_t first = pattern[0];
            // The pattern is already uppercased, so each text byte matches either as it is or
            // after upcase.
            for (; i + n <= bufLen; ++i) {
                const uint8_t c = text[i];
                if (c != first && upcase(c) != first) continue;
                uint32_t k = 1;
                while (k < n && (text[i + k] == pattern[k] || upcase(text[i + k]) == pattern[k])) ++k;
                if (k == n) break;
            }
            if (i + n > bufLen) return false;
        }
        if ((options & EditorFlag::WholeWordsOnly) != 0 &&
            ((i > 0 && isWordChar(bufChar(static_cast<uint16_t>(i - 1)))) ||
             (i + n < bufLen && isWordChar(bufChar(static_cast<uint16_t>(i + n)))))) {
            pos = i + 1;
            continue;
        }
        lock();
        // With the cursor at the match's end, the next pass of doSearchReplace searches beyond
        // this match.
        setSelect(static_cast<uint16_t>(i), static_cast<uint16_t>(i + n), false);
        trackCursor(!cursorVisible());
        unlock();
        return true;
    }
    return false;
}

}  // namespace ks
