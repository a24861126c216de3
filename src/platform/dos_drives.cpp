// The disk services: drives, the current drive and directory, making and removing folders.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform::dos {

// ---- drives ----

bool configureDrives(const std::string& spec, const std::string& startDirectory, const std::string& programFolder,
                     std::string* message) {
    // Every drive is reset first, so a second call forgets earlier mappings, current directories
    // and read-only marks instead of adding to them.
    for (auto& d : disk.drives) d = Drive{};
    bool good = true;
    std::string notes;
    // Collects each problem as one message, joined with "; ", so the caller sees every wrong entry
    // at once rather than only the first.
    auto note = [&](const std::string& m) {
        if (!notes.empty()) notes += "; ";
        notes += m;
    };
    size_t pos = 0;
    // The loop runs while pos <= size, so the last entry after the final ";" is still visited;
    // when no ";" remains, pos jumps past the end to stop. Example: "C=/a;D=/b" (9 characters)
    // gives "C=/a" with pos 5, then "D=/b" with pos 10, which ends the loop.
    while (pos <= spec.size()) {
        size_t semi = spec.find(';', pos);
        std::string item = spec.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
        pos = semi == std::string::npos ? spec.size() + 1 : semi + 1;
        size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
        // Blank entries, such as an empty spec or the gap in ";;", are skipped without a note.
        if (a == std::string::npos) continue;
        item = item.substr(a, b - a + 1);
        // An entry must be a letter, "=", then a folder starting with "/": "D=usb" or "1=/x" is
        // refused.
        if (item.size() < 3 || !std::isalpha(static_cast<unsigned char>(item[0])) || item[1] != '=' || item[2] != '/') {
            note("cannot read \"" + item + "\" (expected L=/folder)");
            good = false;
            continue;
        }
        // Lower case names the same drive: "d=/mnt" gives index 3. A later entry for the same
        // letter overwrites an earlier one.
        int d = std::toupper(static_cast<unsigned char>(item[0])) - 'A';
        std::string resolved;
        struct stat st;
        // A folder that is missing, or not a folder, is an error: skipping it would
        // leave the letter (C: above all) on the whole file system.
        if (::stat(item.substr(2).c_str(), &st) != 0) {
            note("\"" + item + "\": " + item.substr(2) + " does not exist");
            good = false;
            continue;
        }
        // The root stored is what realPath gives, not the folder as written in the entry.
        if (!S_ISDIR(st.st_mode) || !realPath(item.substr(2), resolved)) {
            note("\"" + item + "\": " + item.substr(2) + " is not a folder");
            good = false;
            continue;
        }
        disk.drives[d].mapped = true;
        disk.drives[d].root = resolved;
        // Drives named in the spec are writable; only the program-folder drive added below is
        // read-only.
        disk.drives[d].readOnly = false;
    }
    // C: falls back to the host root "/" only when the spec did not map it, even if the spec's C
    // entry was rejected.
    if (!disk.drives[2].mapped) {
        disk.drives[2].mapped = true;
        disk.drives[2].root = "/";
    }
    // The program's folder, when no drive reaches it.
    std::string prog;
    std::string dummy;
    // When dosPathForHost succeeds, some drive already holds the program's folder and no letter is
    // added.
    if (!programFolder.empty() && realPath(programFolder, prog) && !dosPathForHost(prog, dummy)) {
        // The search runs from Z: (25) down to D: (3), so A:, B: and C: are never used for it;
        // with every letter taken, no drive is added.
        for (int d = 25; d >= 3; --d) {
            if (!disk.drives[d].mapped) {
                disk.drives[d].mapped = true;
                disk.drives[d].root = prog;
                disk.drives[d].readOnly = true;
                break;
            }
        }
    }
    // The start-up directory.
    disk.currentDriveIndex = 2;
    std::string start, dos;
    if (!startDirectory.empty() && realPath(startDirectory, start) && dosPathForHost(start, dos)) {
        disk.currentDriveIndex = uint8_t(driveOf(dos));
        // The directory is stored without "X:", and a root "X:\" (3 characters) as "":
        // "D:\work\src" stores "\work\src"; getCurrentDirectory turns "" back into "\".
        disk.drives[disk.currentDriveIndex].dir = dos.size() > 3 ? dos.substr(2) : "";
    }
    // The message is written even on success, then empty.
    if (message) *message = notes;
    return good;
}

bool configureDrivesFromEnvironment(std::string* message) {
    const char* spec = std::getenv("KSDEMO_DRIVES");
    char cwd[PATH_MAX];
    // If getcwd fails, "/" is used as the start directory.
    std::string start = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    char exe[PATH_MAX];
    // readlink does not terminate the text, so its length n is used; on failure the folder stays
    // empty and no program drive is added.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string folder = n > 0 ? parentOf(std::string(exe, size_t(n))) : "";
    return configureDrives(spec ? spec : "", start, folder, message);
}

bool driveValid(char letter) {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    return d >= 0 && d < 26 && disk.drives[d].mapped;
}

std::string driveRoot(char letter) {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    return d >= 0 && d < 26 && disk.drives[d].mapped ? disk.drives[d].root : "";
}

bool driveReadOnly(char letter) {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    return d >= 0 && d < 26 && disk.drives[d].mapped && disk.drives[d].readOnly;
}

uint8_t currentDrive() { return disk.currentDriveIndex; }

// Returns 26 in every case; a number of 26 or more, or an unmapped drive, is ignored.
uint8_t setCurrentDrive(uint8_t drive) {
    if (drive < 26 && disk.drives[drive].mapped) disk.currentDriveIndex = drive;
    return 26;
}

uint16_t getCurrentDirectory(uint8_t drive, std::string& dir) {
    // 0 means the current drive, other numbers are 1-based: 1 is A:, and 27 gives index 26, which
    // fails.
    int d = drive == 0 ? disk.currentDriveIndex : drive - 1;
    if (d < 0 || d >= 26) return DosError::InvalidDrive;
    // An unmapped drive still answers from its stored directory, which is "" after a reset, so it
    // reads as "X:\".
    dir = std::string(1, char('A' + d)) + ":" + (disk.drives[d].dir.empty() ? "\\" : disk.drives[d].dir);
    return DosError::None;
}

std::string currentDirectory() {
    std::string d;
    getCurrentDirectory(0, d);
    return d;
}

uint16_t changeDirectory(const std::string& path) {
    return onPath(path, false, [&](const Target& t) -> Outcome {
        struct stat st;
        if (::stat(t.host.c_str(), &st) != 0) return failure(errno, false, false);
        if (!S_ISDIR(st.st_mode)) return dosError(DosError::PathNotFound);
        // The folder must also be searchable (X_OK); an existing folder without it gives
        // AccessDenied.
        if (::access(t.host.c_str(), X_OK) != 0) return dosError(DosError::AccessDenied);
        // Only the named drive's directory changes; the current drive stays as it was.
        disk.drives[t.drive].dir = t.expanded.size() > 3 ? t.expanded.substr(2) : "";
        return ok();
    });
}

uint16_t makeDirectory(const std::string& path) {
    return onPath(path, true, [&](const Target& t) -> Outcome {
        // ENOENT (a missing parent) gives PathNotFound and EEXIST (a file or folder already there)
        // AccessDenied; other errors go to failure().
        if (::mkdir(t.host.c_str(), 0777) != 0) {
            if (errno == ENOENT) return dosError(DosError::PathNotFound);
            if (errno == EEXIST) return dosError(DosError::AccessDenied);
            return failure(errno, true, false);
        }
        return ok();
    });
}

uint16_t removeDirectory(const std::string& path) {
    return onPath(path, true, [&](const Target& t) -> Outcome {
        // The expanded path is compared as text with that drive's current directory, so only the
        // current directory itself is refused here, not its parents.
        std::string cur = std::string(1, char('A' + t.drive)) + ":" +
                          (disk.drives[t.drive].dir.empty() ? "\\" : disk.drives[t.drive].dir);
        if (cur == t.expanded) return dosError(DosError::RemoveCurrentDirectory);
        if (::rmdir(t.host.c_str()) != 0) return failure(errno, true, false);
        return ok();
    });
}
}  // namespace platform::dos
