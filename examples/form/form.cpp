// form: a dialog with two input lines, check boxes, radio buttons, a list box and
// OK/Cancel. Its values travel in one data record; after OK the program reads the
// record back and shows it in a window. F2 (or File > Form) opens the dialog.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/globals.h"
#include "app/hosted_program.h"
#include "app/menu.h"
#include "app/menu_view.h"
#include "app/status_line.h"
#include "dialogs/button.h"
#include "dialogs/cluster.h"
#include "dialogs/dialog.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/list_box.h"
#include "dialogs/string_item.h"
#include "driver/draw_buffer.h"
#include "foundation/string_collection.h"
#include "views/scroll_bar.h"
#include "views/window.h"

using namespace ks;

// The program's own commands join the framework's.
namespace ks::Command {
constexpr uint16_t Form = 100;
}  // namespace ks::Command

// The dialog's data record: each control takes its bytes in the order the controls are
// inserted. An input line is a length byte and maxLen characters; a cluster is 16 bits;
// a list box is its collection and the focused index.
struct [[gnu::packed]] FormData {
    uint8_t name[1 + 30];
    uint8_t town[1 + 20];
    uint16_t styles = 0;  // check boxes: bit i is item i
    uint16_t size = 0;    // radio buttons: the chosen item
    ListBoxRec colour;
};

const char* const styleNames[] = {"Bold", "Italic", "Underline"};
const char* const sizeNames[] = {"Small", "Medium", "Large"};
const char* const colourNames[] = {"Blue", "Green", "Red", "Yellow"};

Dialog* makeFormDialog() {
    auto* d = new Dialog(Rect(0, 0, 54, 18), "Form");
    d->options |= Option::Centered;

    auto* name = new InputLine(Rect(12, 2, 44, 3), 30);
    d->insert(name);
    d->insert(new Label(Rect(2, 2, 11, 3), "~N~ame", name));
    auto* town = new InputLine(Rect(12, 4, 34, 5), 20);
    d->insert(town);
    d->insert(new Label(Rect(2, 4, 11, 5), "~T~own", town));

    // clang-format off
    auto* styles = new CheckBoxes(Rect(3, 7, 22, 10),
        newStringItem("~B~old", newStringItem("~I~talic", newStringItem("~U~nderline", nullptr))));
    d->insert(styles);
    d->insert(new Label(Rect(2, 6, 12, 7), "~S~tyle", styles));
    auto* size = new RadioButtons(Rect(25, 7, 44, 10),
        newStringItem("S~m~all", newStringItem("M~e~dium", newStringItem("~L~arge", nullptr))));
    d->insert(size);
    // clang-format on
    d->insert(new Label(Rect(24, 6, 32, 7), "Si~z~e", size));

    auto* bar = new ScrollBar(Rect(22, 12, 23, 16));
    d->insert(bar);
    auto* colour = new ListBox(Rect(3, 12, 22, 16), 1, bar);
    d->insert(colour);
    d->insert(new Label(Rect(2, 11, 12, 12), "~C~olour", colour));

    d->insert(new Button(Rect(28, 13, 38, 15), "O~K~", Command::OK, ButtonFlag::Default));
    d->insert(new Button(Rect(40, 13, 52, 15), "Cancel", Command::Cancel, ButtonFlag::Normal));
    d->selectNext(false);
    return d;
}

std::string text(const uint8_t* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

// Shows the record as "field: value" rows, the field names in the window's selected-text
// colour and the values in its normal-text colour.
class RecordView : public View {
public:
    RecordView(const Rect& bounds, std::vector<std::pair<std::string, std::string>> fields)
        : View(bounds), fields_(std::move(fields)) {
        growMode = GrowMode::HiX | GrowMode::HiY;
    }

    // Colour 1 is the window's normal text (its entry 6), colour 2 its selected text (7).
    Palette getPalette() const override {
        static const uint8_t palette[] = {2, 6, 7};
        return palette;
    }

    void draw() override {
        const uint8_t normal = static_cast<uint8_t>(getColor(1));
        const uint8_t field = static_cast<uint8_t>(getColor(2));
        for (int y = 0; y < size.y; ++y) {
            DrawBuffer b;
            fillCells(b, ' ', normal, static_cast<size_t>(size.x));
            if (y < static_cast<int>(fields_.size())) {
                putText(b, fields_[y].first + ":", field);
                putText(std::span(b).subspan(9), fields_[y].second, normal);
            }
            writeLine(0, y, size.x, 1, b.data());
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

class FormApp : public Application {
public:
    FormApp() { initProgram(); }

    void handleEvent(Event& e) override {
        Application::handleEvent(e);
        if (e.what == EventKind::CommandEvent && e.message.command == Command::Form) {
            runForm();
            clearEvent(e);
        }
    }

    void runForm() {
        FormData data{};
        // The list box takes over the collection; the dialog frees it with itself.
        auto* colours = new StringCollection(4, 0);
        for (const char* c : colourNames) colours->insert(makeString(c));
        data.colour.items = colours;
        data.colour.selection = 1;

        if (runDialog(makeFormDialog(), &data) != Command::OK) return;

        std::string styles;
        for (int i = 0; i < 3; ++i)
            if (data.styles & (1u << i)) styles += std::string(styles.empty() ? "" : ", ") + styleNames[i];
        auto* w = new Window(Rect(10, 4, 60, 13), "Record", 1);
        Rect inside = w->getExtent();
        inside.grow(-2, -1);
        w->insert(new RecordView(inside, {{"Name", text(data.name)},
                                          {"Town", text(data.town)},
                                          {"Style", styles.empty() ? "none" : styles},
                                          {"Size", sizeNames[data.size % 3]},
                                          {"Colour", colourNames[data.colour.selection % 4]}}));
        openWindow(w);
    }

    // Menus and controls are written nested as they appear on the screen.
    // clang-format off
    void initMenuBar() override {
        Rect r = getExtent();
        r.b.y = static_cast<int16_t>(r.a.y + 1);
        menuBar = new MenuBar(r, newMenu(
            newSubMenu("~F~ile", HelpContext::NoContext, newMenu(
                newItem("~F~orm...", "F2", Key::F2, Command::Form, HelpContext::NoContext,
                newLine(
                newItem("E~x~it", "Alt-X", Key::AltX, Command::Quit, HelpContext::NoContext, nullptr)))),
            nullptr)));
    }

    void initStatusLine() override {
        Rect r = getExtent();
        r.a.y = static_cast<int16_t>(r.b.y - 1);
        statusLine = new StatusLine(r, newStatusDef(0, 0xFFFF,
            newStatusKey("~Alt-X~ Exit", Key::AltX, Command::Quit,
            newStatusKey("~F2~ Form", Key::F2, Command::Form,
            newStatusKey("~F10~ Menu", Key::F10, Command::Menu, nullptr))),
            nullptr));
    }
    // clang-format on
};

int main(int argc, char** argv) { return runApplication<FormApp>(argc, argv); }
