// What the files of the disk services share: the drives, the open files, and the
// helpers that map drive paths to host paths and host failures to the system's errors.
// Private to src/platform.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace platform::dos {

struct Drive {
    bool mapped = false;
    std::string root;  // host folder, resolved, without a trailing "/" ("/" itself for the host root)
    bool readOnly = false;
    std::string dir;  // current directory below the root: "" or "\\home\\ann"
};

struct OpenFile {
    int fd = -1;
    int drive = 0;
    bool makeReadOnly = false;  // created with the read-only attribute: applied when closed
    std::string host;
};

constexpr int FirstHandle = 5;
constexpr size_t MaxHandles = 250;

// The state of the disk services.
struct DosState {
    std::array<Drive, 26> drives;
    uint8_t currentDriveIndex = 2;
    CriticalErrorHook errorHook = nullptr;
    std::vector<OpenFile> files;  // handle h at index h - FirstHandle
    std::string programHost;
    std::vector<std::string> parameters;

    // Until the drives are configured, C: is the host root.
    DosState() {
        drives[2].mapped = true;
        drives[2].root = "/";
    }
};
extern DosState disk;

// An outcome of a host operation: done, a critical error for the hook, or a DOS error.
struct Outcome {
    uint16_t error = DosError::None;
    int critical = -1;  // 0..12 when the hook must be asked
    bool failed() const { return critical >= 0 || error != DosError::None; }
};

inline Outcome ok() { return {}; }
inline Outcome dosError(uint16_t e) { return {e, -1}; }
inline Outcome criticalError(int code) { return {0, code}; }

// Runs op until it succeeds, fails plainly, or the hook cancels a critical error.
template <class Op>
uint16_t withRetry(int drive, Op op) {
    for (;;) {
        Outcome o = op();
        if (o.critical < 0) return o.error;
        int answer = disk.errorHook ? disk.errorHook(o.critical, drive) : 1;
        if (answer != 0) return uint16_t(19 + o.critical);
    }
}

bool hasDrivePrefix(const std::string& p);
int driveOf(const std::string& expanded);
std::vector<std::string> components(const std::string& s);
std::string parentOf(const std::string& host);
bool realPath(const std::string& p, std::string& out);
bool within(const std::string& root, const std::string& path);
bool staysInBox(const Drive& d, const std::string& host);
uint16_t toHost(const std::string& expanded, std::string& host, int* driveOut = nullptr);
uint16_t errnoToDos(int e, bool forFile = true);
Outcome failure(int e, bool writing, bool forFile = true);
Outcome missing(const std::string& host);

// Resolves a drive path for an operation: expansion, unmapped drives (critical error 2),
// write protection of read-only drives (critical error 0).
struct Target {
    std::string expanded;
    std::string host;
    int drive = 0;
};
Outcome resolve(const std::string& path, bool writing, Target& t);

// Runs op(target) for a drive path with the critical-error retries, once the path is
// resolved (see resolve).
template <class Op>
uint16_t onPath(const std::string& path, bool writing, Op op);

// The status of a path that must exist (lstat when !follow): "file not found", or
// "path not found" when its folder is missing too, or the failure's outcome.
Outcome statExisting(const std::string& host, struct stat& st, bool writing, bool follow = true);
int driveForPath(const std::string& path);
OpenFile* fileFor(int handle);
int addHandle(const OpenFile& f);
// The attributes of an entry named name (as held) with status st; readOnly: the drive's
// write protection, or this user may not write it.
uint8_t attributesOf(const std::string& name, const struct stat& st, bool readOnly);

template <class Op>
uint16_t onPath(const std::string& path, bool writing, Op op) {
    Target t;
    return withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, writing, t);
        return o.failed() ? o : op(t);
    });
}

}  // namespace platform::dos
