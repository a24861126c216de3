// Helpers shared by the standard dialog tests: the headless screen, a program whose
// events come from a script and which notes and closes every message box, and a
// temporary folder tree mapped as drive C:.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/history.h"
#include "app/program.h"
#include "dialogs/control_registration.h"
#include "dialogs/dialog.h"
#include "dialogs/registration.h"
#include "dialogs/static_text.h"
#include "driver/globals.h"
#include "driver/screen.h"
#include "foundation/type_ids.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "views/globals.h"
#include "views/registration.h"

namespace ks::stddlg_test {

namespace fs = std::filesystem;

// A program without desktop, menu or status line: message boxes run on it. getEvent
// gives the pushed-back event, then the script; a message box is noted ("Title: text")
// and cancelled as soon as it asks for an event; past the script the modal view in
// front is cancelled, so that a faulty test fails instead of hanging.
class TestProgram : public Program {
public:
    std::deque<Event> script;
    std::vector<std::string> messages;
    int overruns = 0;

    void getEvent(Event& e) override {
        e.clear();
        if (auto* box = dynamic_cast<Dialog*>(modalTopView); box != nullptr && isMessageBox(box)) {
            std::string text;
            box->forEach([&](View* v) {
                if (auto* t = dynamic_cast<StaticText*>(v)) text = t->getText();
            });
            messages.push_back(toString(box->title) + ": " + text);
            box->endModal(Command::Cancel);
            return;
        }
        if (pendingEvent.what != EventKind::Nothing) {
            e = pendingEvent;
            pendingEvent.what = EventKind::Nothing;
            return;
        }
        if (!script.empty()) {
            e = script.front();
            script.pop_front();
            return;
        }
        ++overruns;
        if (View* m = modalTopView; m != nullptr) m->endModal(Command::Cancel);
    }

    static bool isMessageBox(Dialog* d) {
        const std::string t = toString(d->title);
        return t == "Warning" || t == "Error" || t == "Information" || t == "Confirm";
    }

    void key(uint16_t code) {
        Event e;
        e.what = EventKind::KeyDown;
        e.keyDown.keyCode = code;
        script.push_back(e);
    }
    void type(const std::string& s) {
        for (char c : s) key(static_cast<uint8_t>(c));
    }
    void command(uint16_t c) {
        Event e;
        e.what = EventKind::CommandEvent;
        e.message.command = c;
        script.push_back(e);
    }
};

inline void ensureTypes() {
    if (screenBuffer == nullptr) {
        std::string error;
        ASSERT_TRUE(openScreen(error)) << error;
    }
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
    if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
    registerControlTypes();
}

inline void writeFile(const fs::path& p, const std::string& content = "") {
    std::ofstream f(p, std::ios::binary);
    f << content;
}

// Sets a file's modification time to a local date and time.
inline void stamp(const fs::path& p, int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    fs::last_write_time(p, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
}

// Every test gets a fresh folder mapped as C:, the current directory C:\work, the
// program, and an empty history store.
class StdDlgTest : public testing::Test {
protected:
    TestProgram* app = nullptr;
    fs::path box;

    void SetUp() override {
        ensureTypes();
        commandSet = CommandSet::all();
        modalTopView = nullptr;
        pendingEvent.what = EventKind::Nothing;
        platform::keyboard::setShiftState(0);
        initHistory();
        platform::dos::resetDos();
        char tmpl[] = "/tmp/ks-stddlg-XXXXXX";
        box = mkdtemp(tmpl);
        fs::create_directories(box / "work");
        configure(box / "work");
        app = new TestProgram;
    }
    void TearDown() override {
        destroy(app);
        app = nullptr;
        modalTopView = nullptr;
        doneHistory();
        platform::dos::resetDos();
        platform::keyboard::setShiftState(0);
        std::error_code ec;
        fs::remove_all(box, ec);
    }
    void configure(const fs::path& start) {
        ASSERT_TRUE(platform::dos::configureDrives("C=" + box.string(), start.string(), ""));
    }
    static Cell cell(int x, int y) { return screenBuffer[y * screenWidth + x]; }
    static std::string row(int y, int x1, int x2) {
        std::string s;
        for (int x = x1; x < x2; ++x) s += static_cast<char>(cellChar(cell(x, y)));
        return s;
    }
    static void sendKey(View* v, uint16_t code) {
        Event e;
        e.what = EventKind::KeyDown;
        e.keyDown.keyCode = code;
        v->handleEvent(e);
    }
};

}  // namespace ks::stddlg_test
