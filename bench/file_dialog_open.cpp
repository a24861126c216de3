// Opening the Open dialog on a folder of 2000 files (the directory search of the disk
// services reads every entry, then the dialog sorts and lists them), beside the bare
// search of the same folder. The folder is mapped as drive C:, a sandbox as in the tests.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/history.h"
#include "bench_machine.h"
#include "dialogs/control_registration.h"
#include "dialogs/registration.h"
#include "foundation/type_ids.h"
#include "platform/dos.h"
#include "stddlg/file_dialog.h"
#include "stddlg/file_list_box.h"
#include "views/registration.h"

namespace {

using namespace ks;

constexpr int FileCount = 2000;

// The machine: memory, the 80 x 30 screen, the types, a program, and C:\ holding
// FileCount files (and a few folders). Made once; the folder goes with the program.
struct DialogMachine : bench::ScreenMachine {
    DialogMachine() {
        if (!error.empty()) return;
        if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
        if (findRegistration(TypeId::View) == nullptr) registerViewTypes();
        if (findRegistration(TypeId::Dialog) == nullptr) registerDialogTypes();
        registerControlTypes();
        initHistory();
        if (!makeFolder("ks-dialog-bench.")) return;
        for (int i = 0; i < FileCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/file%04d.txt", i);
            std::ofstream(folder + name) << "some text\n";
        }
        for (int i = 0; i < 20; ++i) std::filesystem::create_directory(folder + "/folder" + std::to_string(i));
        if (!platform::dos::configureDrives("C=" + folder, folder, "")) error = "the drive was not mapped";
        program = new bench::BenchProgram;
    }
};

void BM_OpenFileDialog(benchmark::State& state) {
    if (bench::machineFor<DialogMachine>(state) == nullptr) return;
    int listed = 0;
    for (auto _ : state) {
        auto* d = new FileDialog("*.*", "Open a file", "~N~ame", FileDialogOption::OpenButton, 100);
        listed = d->fileList->range;
        destroy(d);
    }
    state.counters["listed"] = listed;
    if (listed < FileCount) state.SkipWithError("the dialog did not list every file");
}
BENCHMARK(BM_OpenFileDialog)->Unit(benchmark::kMillisecond);

void BM_FindFirstNext(benchmark::State& state) {
    if (bench::machineFor<DialogMachine>(state) == nullptr) return;
    int found = 0;
    for (auto _ : state) {
        platform::dos::SearchRec rec;
        found = 0;
        for (uint16_t r = platform::dos::findFirst("C:\\*.*", platform::dos::Attr::Directory, rec); r == 0;
             r = platform::dos::findNext(rec))
            ++found;
    }
    state.counters["entries"] = found;
}
BENCHMARK(BM_FindFirstNext)->Unit(benchmark::kMillisecond);

}  // namespace
