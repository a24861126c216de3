// The disk operating system's services over the host's file system: the drives and
// open files they share, the path and error helpers, the critical-error hook, the
// environment, the version and the command line.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

// Read directly by envCount and envStr to walk the process environment in order.
extern char** environ;

namespace platform::dos {

// The drives, open files, hook and parameters shared by every service in this file.
DosState disk;

// ---- helpers ----

bool hasDrivePrefix(const std::string& p) {
    // A letter followed by a colon, as in "c:\x", in either case.
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

// The string must not be empty. Letters of either case map alike: 'c' and 'C' give 2.
int driveOf(const std::string& expanded) { return std::toupper(static_cast<unsigned char>(expanded[0])) - 'A'; }

// Splits only on backslashes and drops empty pieces, so "\A\\B\" gives A and B. A forward slash
// stays inside a component.
std::vector<std::string> components(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == '\\') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string parentOf(const std::string& host) {
    size_t slash = host.find_last_of('/');
    // "/a/b" gives "/a"; "/a", or a path without any slash, gives "/".
    if (slash == std::string::npos || slash == 0) return "/";
    return host.substr(0, slash);
}

bool realPath(const std::string& p, std::string& out) {
    char buf[PATH_MAX];
    // Fails when the path or any folder on it does not exist.
    if (!::realpath(p.c_str(), buf)) return false;
    out = buf;
    return true;
}

// Whether `path` (resolved) lies in the folder `root` (resolved).
bool within(const std::string& root, const std::string& path) {
    if (root == "/") return !path.empty() && path[0] == '/';
    // A prefix alone is not enough: with root "/data", "/data/x" is inside but "/database" is not.
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// Whether a host path inside a drive's folder stays in its box once symbolic links are
// followed: the path itself if it exists (a dangling link is refused), else its nearest
// existing folder.
bool staysInBox(const Drive& d, const std::string& host) {
    if (d.root == "/") return true;
    struct stat st;
    std::string resolved;
    // lstat is used so that a link whose target is missing still counts as present, and is then
    // refused.
    if (::lstat(host.c_str(), &st) == 0) {
        if (!realPath(host, resolved)) return false;  // a dangling link
        return within(d.root, resolved);
    }
    std::string p = parentOf(host);
    // For a path that does not exist yet, walks up to the nearest existing folder. It gives up at
    // "/" or once the path is no longer than the root.
    for (;;) {
        if (realPath(p, resolved)) return within(d.root, resolved);
        if (p == "/" || p.size() <= d.root.size()) return false;
        p = parentOf(p);
    }
}

// Host path of an expanded drive path; fails with NotReady (unmapped) or PathNotFound.
uint16_t toHost(const std::string& expanded, std::string& host, int* driveOut) {
    if (!hasDrivePrefix(expanded)) return DosError::PathNotFound;
    int d = driveOf(expanded);
    // The drive is reported before the range check, so callers see it even on failure.
    if (driveOut) *driveOut = d;
    if (d < 0 || d >= 26) return DosError::InvalidDrive;
    if (!disk.drives[d].mapped) return DosError::NotReady;
    // The length limit applies to the DOS form, before the mapping to a host path.
    if (expanded.size() > size_t(MaxPath)) return DosError::PathNotFound;
    // A root of "/" adds nothing, so paths start with one slash rather than "//". Each component
    // goes through hostName.
    host = disk.drives[d].root == "/" ? "" : disk.drives[d].root;
    for (const auto& c : components(expanded.substr(2))) host += "/" + hostName(c);
    // A bare drive path such as "C:\" under root "/" maps to "/".
    if (host.empty()) host = "/";
    if (!staysInBox(disk.drives[d], host)) return DosError::PathNotFound;
    return DosError::None;
}

// DOS error for an errno; `forFile`: a missing last component is "file not found".
uint16_t errnoToDos(int e, bool forFile) {
    switch (e) {
        case ENOENT: return forFile ? DosError::FileNotFound : DosError::PathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return DosError::PathNotFound;
        case EMFILE:
        case ENFILE: return DosError::TooManyOpenFiles;
        case EBADF: return DosError::InvalidHandle;
        case EEXIST: return DosError::FileExists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return DosError::DiskFull;
        case EXDEV: return DosError::NotSameDevice;
        case EINVAL: return DosError::InvalidFunction;
        case ETXTBSY:
        case EBUSY: return DosError::SharingViolation;
        // Any errno not listed becomes AccessDenied.
        default: return DosError::AccessDenied;  // EACCES, EPERM, EISDIR, ENOTEMPTY, ...
    }
}

// Outcome for a failed host call: EROFS and EIO are critical errors.
Outcome failure(int e, bool writing, bool forFile) {
    // Read-only media and I/O errors go to the critical-error path instead of becoming plain DOS
    // errors.
    if (e == EROFS) return criticalError(CriticalError::WriteProtected);
    if (e == EIO) return criticalError(writing ? CriticalError::WriteFault : CriticalError::ReadFault);
    if (e == ENOENT && forFile) return dosError(DosError::FileNotFound);
    return dosError(errnoToDos(e, forFile));
}

// ENOENT: "path not found" when the folder is missing too.
Outcome missing(const std::string& host) {
    struct stat st;
    // A missing parent, or a parent that is not a folder, makes the error "path not found".
    if (::stat(parentOf(host).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dosError(DosError::PathNotFound);
    return dosError(DosError::FileNotFound);
}

Outcome resolve(const std::string& path, bool writing, Target& t) {
    t.expanded = fexpand(path);
    uint16_t r = toHost(t.expanded, t.host, &t.drive);
    // An unmapped drive is a critical error (not ready), not an ordinary error code.
    if (r == DosError::NotReady) return criticalError(CriticalError::NotReady);
    if (r != DosError::None) return dosError(r);
    // Write protection is checked only after the path maps, and only for writes.
    if (writing && disk.drives[t.drive].readOnly) return criticalError(CriticalError::WriteProtected);
    return ok();
}

Outcome statExisting(const std::string& host, struct stat& st, bool writing, bool follow) {
    // follow chooses stat or lstat; errno is read right after the failed call.
    if ((follow ? ::stat(host.c_str(), &st) : ::lstat(host.c_str(), &st)) == 0) return ok();
    return errno == ENOENT ? missing(host) : failure(errno, writing);
}

int driveForPath(const std::string& path) {
    std::string e = fexpand(path);
    // Falls back to the current drive when the expanded path has no drive letter.
    return hasDrivePrefix(e) ? driveOf(e) : disk.currentDriveIndex;
}

OpenFile* fileFor(int handle) {
    // Handles below FirstHandle are rejected before the subtraction. A slot whose descriptor is
    // negative is free, so it gives nullptr.
    if (handle < FirstHandle || size_t(handle - FirstHandle) >= disk.files.size()) return nullptr;
    OpenFile* f = &disk.files[size_t(handle - FirstHandle)];
    return f->fd >= 0 ? f : nullptr;
}

int addHandle(const OpenFile& f) {
    // The lowest free slot is reused first. The table grows only up to MaxHandles, and -1 means it
    // is full.
    for (size_t i = 0; i < disk.files.size(); ++i) {
        if (disk.files[i].fd < 0) {
            disk.files[i] = f;
            return int(i) + FirstHandle;
        }
    }
    if (disk.files.size() >= MaxHandles) return -1;
    disk.files.push_back(f);
    return int(disk.files.size()) - 1 + FirstHandle;
}

uint8_t attributesOf(const std::string& name, const struct stat& st, bool readOnly) {
    uint8_t a = 0;
    // Folders are Directory, regular files Archive, anything else System. Dot names other than "."
    // and ".." are Hidden, and readOnly adds ReadOnly.
    if (S_ISDIR(st.st_mode))
        a |= Attr::Directory;
    else if (S_ISREG(st.st_mode))
        a |= Attr::Archive;
    else
        a |= Attr::System;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= Attr::Hidden;
    if (readOnly) a |= Attr::ReadOnly;
    return a;
}

// ---- critical-error hook ----

CriticalErrorHook setCriticalErrorHook(CriticalErrorHook hook) {
    // The previous hook is returned, so the caller can put it back.
    CriticalErrorHook old = disk.errorHook;
    disk.errorHook = hook;
    return old;
}

CriticalErrorHook criticalErrorHook() { return disk.errorHook; }

// ---- environment, version, command line ----

std::string getEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    // An unset variable and an empty one both give "".
    return v ? v : "";
}

int envCount() {
    int n = 0;
    for (char** e = environ; e && *e; ++e) ++n;
    return n;
}

std::string envStr(int index) {
    // Counts from 1, so index 1 is environ[0]. The environment is counted again on each call.
    if (index < 1 || index > envCount()) return "";
    return environ[index - 1];
}

uint16_t dosVersion() { return 0x0007; }

void setParameters(const std::string& programHostPath, const std::vector<std::string>& params) {
    disk.programHost = programHostPath;
    disk.parameters = params;
}

int paramCount() { return int(disk.parameters.size()); }

std::string paramStr(int index) {
    // Index 0 is the program path. 1 to paramCount() are the parameters; any other index gives "".
    if (index == 0) return programPath();
    if (index < 0 || index > paramCount()) return "";
    return disk.parameters[size_t(index - 1)];
}

std::string programPath() {
    std::string dosPath;
    // The DOS form when the host path lies on a mapped drive, else the host path unchanged.
    if (!disk.programHost.empty() && dosPathForHost(disk.programHost, dosPath)) return dosPath;
    return disk.programHost;
}

void resetDos() {
    for (auto& f : disk.files)
        if (f.fd >= 0) ::close(f.fd);
    disk = DosState{};
}

}  // namespace platform::dos
