// Helpers shared by the editor tests: the machine (headless screen, the memory reserve
// with its buffer heap, the stream registry, a drive C: over a temporary folder), a
// program with a desktop whose events come from a script, and an editorDialog hook
// that records what the editors ask and answers from a queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/globals.h"
#include "app/program.h"
#include "dialogs/registration.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "editor/commands.h"
#include "editor/edit_window.h"
#include "editor/editor.h"
#include "editor/file_editor.h"
#include "editor/globals.h"
#include "editor/registration.h"
#include "foundation/globals.h"
#include "foundation/memory.h"
#include "foundation/type_ids.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "support/scripted_top.h"
#include "support/test_files.h"
#include "views/globals.h"
#include "views/registration.h"
#include "views/window.h"

namespace ks::editor_test {

// Once per test program the reserve as the demonstration sets it up (128 KB of heap,
// the rest buffer heap); the screen and the stream types when missing.
inline void ensureMachine() {
    static bool ready = false;
    if (!ready) {
        ready = true;
        maxHeapSize = 0x2000;
        initMemory();
    }
    test::ensureScreen();
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
    if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
    if (findRegistration(TypeId::Editor) == nullptr) registerEditorTypes();
}

// The program at the top of the tree, a desktop and nothing else, its events from a
// script.
class ScriptedProgram : public test::Scripted<Program> {
public:
    ScriptedProgram() { initProgram(); }
};

// What an editor asked of the hook.
struct DialogCall {
    int16_t kind = -1;
    std::string name;  // the file name for the kinds that pass one
    Point where;       // ReplacePrompt: the cursor on the screen
};

// The recording hook: answers from `answers` (Cancel when empty); a SaveAs answer
// other than Cancel takes `saveAsName`; Find and Replace answers fill the record from
// `findRec` / `replaceRec` when set.
struct DialogScript {
    std::vector<DialogCall> calls;
    std::deque<uint16_t> answers;
    std::string saveAsName;
    std::optional<FindDialogRec> findRec;
    std::optional<ReplaceDialogRec> replaceRec;

    int count(int16_t kind) const {
        int n = 0;
        for (const DialogCall& c : calls)
            if (c.kind == kind) ++n;
        return n;
    }
};

inline DialogScript*& currentDialogScript() {
    static DialogScript* s = nullptr;
    return s;
}

inline uint16_t recordingDialog(int16_t kind, void* info) {
    DialogScript* s = currentDialogScript();
    if (s == nullptr) return Command::Cancel;
    DialogCall call;
    call.kind = kind;
    switch (kind) {
        case EditorDialogKind::ReadError:
        case EditorDialogKind::WriteError:
        case EditorDialogKind::CreateError:
        case EditorDialogKind::SaveModify:
        case EditorDialogKind::SaveUntitled:
        case EditorDialogKind::SaveAs:
        case EditorDialogKind::ChangedOnDisk:
        case EditorDialogKind::PathTooLong: call.name = *static_cast<std::string*>(info); break;
        case EditorDialogKind::ReplacePrompt: call.where = Point(packedX(info), packedY(info)); break;
        default: break;
    }
    s->calls.push_back(call);
    uint16_t answer = Command::Cancel;
    if (!s->answers.empty()) {
        answer = s->answers.front();
        s->answers.pop_front();
    }
    if (answer != Command::Cancel) {
        if (kind == EditorDialogKind::SaveAs) *static_cast<std::string*>(info) = s->saveAsName;
        if (kind == EditorDialogKind::Find && s->findRec) *static_cast<FindDialogRec*>(info) = *s->findRec;
        if (kind == EditorDialogKind::Replace && s->replaceRec) *static_cast<ReplaceDialogRec*>(info) = *s->replaceRec;
    }
    return answer;
}

// A window holding an editor over its interior (with the window's palette), optionally
// with the two bars and an indicator.
class EditorHost : public Window {
public:
    Editor* editor = nullptr;
    EditorHost(const Rect& r, uint16_t bufSize) : Window(r, "t", 0) {
        Rect inner = getExtent();
        inner.grow(-1, -1);
        editor = new Editor(inner, nullptr, nullptr, nullptr, bufSize);
        insert(editor);
    }
};

class EditorTest : public test::ScreenTest {
protected:
    ScriptedProgram* program = nullptr;
    DialogScript dialogs;
    std::filesystem::path dir;  // drive C:'s folder

    void SetUp() override {
        resetDriverState();
        resetViewsState();
        resetAppState();
        resetEditorState();
        ensureMachine();
        clearScreen();
        startCommands();
        platform::keyboard::setShiftState(0);
        currentDialogScript() = &dialogs;
        editorDialog = &recordingDialog;
        hostClipboardWrite = nullptr;
        hostClipboardRead = nullptr;
        hostClipboardHas = nullptr;

        ASSERT_NO_FATAL_FAILURE(test::makeDriveC(dir, "ks-editor-test."));

        program = new ScriptedProgram;
    }

    void TearDown() override {
        destroy(program);
        program = nullptr;
        resetViewsState();
        resetEditorState();
        currentDialogScript() = nullptr;
        platform::keyboard::setShiftState(0);
        platform::dos::resetDos();
        test::removeTempFolder(dir);
    }

    // An editor of bufSize bytes in a window of the given bounds on the desktop,
    // holding `text`, cursor at 0; the window is selected (so the editor is active).
    Editor* makeEditor(const std::string& text, uint16_t bufSize = 4096, Rect bounds = Rect(0, 0, 40, 12)) {
        auto* w = new EditorHost(bounds, bufSize);
        desktop->insert(w);
        setText(w->editor, text);
        return w->editor;
    }

    // Replaces the whole text (undo, selection and scrolling start afresh).
    static void setText(Editor* ed, const std::string& text, bool lf = false) {
        ed->lfLineEnds = lf;
        EXPECT_TRUE(ed->setBufSize(static_cast<uint32_t>(text.size())));
        std::copy(text.begin(), text.end(), ed->buffer + ed->bufSize - text.size());
        ed->setBufLen(static_cast<uint16_t>(text.size()));
    }

    // Hands a key to the editor as the focused view gets it.
    static void key(Editor* ed, uint16_t code) {
        Event e = Event::key(code);
        ed->handleEvent(e);
    }
    static void type(Editor* ed, std::string_view s) {
        for (char c : s) key(ed, static_cast<uint8_t>(c));
    }
    static bool command(View* v, uint16_t c) {
        Event e = Event::command(c);
        v->handleEvent(e);
        return e.what == EventKind::Nothing;
    }

    // Files in drive C:'s folder.
    std::string hostFile(const std::string& name) const { return (dir / name).string(); }
    std::string dosFile(const std::string& name) const { return "C:\\" + name; }
    void writeFile(const std::string& name, const std::string& bytes) const { test::writeText(hostFile(name), bytes); }
    std::string readFile(const std::string& name) const { return test::readText(hostFile(name)); }
};

}  // namespace ks::editor_test
