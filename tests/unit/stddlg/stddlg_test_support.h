// Helpers shared by the standard dialog tests: a program whose events come from a
// script and which notes and closes every message box, and a temporary folder tree
// mapped as drive C:.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
#include "stddlg/globals.h"
#include "support/scripted_top.h"
#include "support/test_files.h"
#include "views/globals.h"
#include "views/list_pane.h"
#include "views/registration.h"

namespace ks::stddlg_test {

namespace fs = std::filesystem;

// A program without desktop, menu or status line: message boxes run on it. Its events
// come from a script, but a message box is noted ("Title: text") and cancelled as soon
// as it asks for an event.
class TestProgram : public test::Scripted<Program> {
public:
    std::vector<std::string> messages;

    void getEvent(Event& e) override {
        if (auto* box = dynamic_cast<Dialog*>(modalTopView); box != nullptr && isMessageBox(box)) {
            std::string text;
            box->forEach([&](View* v) {
                if (auto* t = dynamic_cast<StaticText*>(v)) text = t->getText();
            });
            messages.push_back(toString(box->title) + ": " + text);
            box->endModal(Command::Cancel);
            e.clear();
            return;
        }
        Scripted::getEvent(e);
    }

    static bool isMessageBox(Dialog* d) {
        const std::string t = toString(d->title);
        return t == "Warning" || t == "Error" || t == "Information" || t == "Confirm";
    }
};

inline void ensureTypes() {
    test::ensureScreen();
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
    if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
    if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
    registerControlTypes();
}

inline void writeFile(const fs::path& p, const std::string& content = "") { test::writeText(p, content); }

// The texts of a list's items, in order.
inline std::vector<std::string> itemTexts(ListPane* list) {
    std::vector<std::string> v;
    for (int16_t i = 0; i < list->range; ++i) v.push_back(list->getText(i, 255));
    return v;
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
class StdDlgTest : public test::ScreenTest {
protected:
    TestProgram* app = nullptr;
    fs::path box;

    void SetUp() override {
        resetDriverState();
        resetViewsState();
        resetAppState();
        resetStdDlgState();
        ensureTypes();
        commandSet = CommandSet::all();
        platform::keyboard::setShiftState(0);
        initHistory();
        platform::dos::resetDos();
        ASSERT_NO_FATAL_FAILURE(test::makeTempFolder(box, "ks-stddlg-"));
        fs::create_directories(box / "work");
        configure(box / "work");
        app = new TestProgram;
    }
    void TearDown() override {
        destroy(app);
        app = nullptr;
        resetAppState();
        resetViewsState();
        platform::dos::resetDos();
        platform::keyboard::setShiftState(0);
        test::removeTempFolder(box);
    }
    void configure(const fs::path& start) {
        ASSERT_TRUE(platform::dos::configureDrives("C=" + box.string(), start.string(), ""));
    }
    static void sendKey(View* v, uint16_t code) {
        Event e = Event::key(code);
        v->handleEvent(e);
    }
};

}  // namespace ks::stddlg_test
