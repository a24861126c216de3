// The disk operating system's services over the host's file system.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/pump_hooks.h"
#include "platform/text_file.h"
#include "platform/utf8.h"

extern char** environ;

namespace platform::dos {

struct FindState {
    struct Entry {
        std::string name;
        uint8_t attr;
        uint32_t time;
        uint64_t size;
    };
    std::vector<Entry> entries;
    size_t next = 0;
};

namespace {

struct Drive {
    bool mapped = false;
    std::string root;     // host folder, resolved, without a trailing "/" ("/" itself for the host root)
    bool readOnly = false;
    std::string dir;      // current directory below the root: "" or "\\home\\ann"
};

struct OpenFile {
    int fd = -1;
    int drive = 0;
    bool makeReadOnly = false;  // created with the read-only attribute: applied when closed
    std::string host;
};

Drive drives[26];
uint8_t currentDriveIndex = 2;
CriticalErrorHook errorHook = nullptr;
std::vector<OpenFile> files;  // handle h at index h - FirstHandle
constexpr int FirstHandle = 5;
constexpr size_t MaxHandles = 250;
std::string programHost;
std::vector<std::string> parameters;

// Until the drives are configured, C: is the host root.
const bool defaultDrives = [] {
    drives[2].mapped = true;
    drives[2].root = "/";
    return true;
}();

// ---- helpers ----

// An outcome of a host operation: done, a critical error for the hook, or a DOS error.
struct Outcome {
    uint16_t error = DosError::None;
    int critical = -1;  // 0..12 when the hook must be asked
};

Outcome ok() { return {}; }
Outcome dosError(uint16_t e) { return {e, -1}; }
Outcome criticalError(int code) { return {0, code}; }

// Runs op until it succeeds, fails plainly, or the hook cancels a critical error.
template <class Op>
uint16_t withRetry(int drive, Op op) {
    for (;;) {
        Outcome o = op();
        if (o.critical < 0) return o.error;
        int answer = errorHook ? errorHook(o.critical, drive) : 1;
        if (answer != 0) return uint16_t(19 + o.critical);
    }
}

bool hasDrivePrefix(const std::string& p) {
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

int driveOf(const std::string& expanded) {
    return std::toupper(static_cast<unsigned char>(expanded[0])) - 'A';
}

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
    if (slash == std::string::npos || slash == 0) return "/";
    return host.substr(0, slash);
}

bool realPath(const std::string& p, std::string& out) {
    char buf[PATH_MAX];
    if (!::realpath(p.c_str(), buf)) return false;
    out = buf;
    return true;
}

// Whether `path` (resolved) lies in the folder `root` (resolved).
bool within(const std::string& root, const std::string& path) {
    if (root == "/") return !path.empty() && path[0] == '/';
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

// Whether a host path inside a drive's folder stays in its box once symbolic links are
// followed: the path itself if it exists (a dangling link is refused), else its nearest
// existing folder.
bool staysInBox(const Drive& d, const std::string& host) {
    if (d.root == "/") return true;
    struct stat st;
    std::string resolved;
    if (::lstat(host.c_str(), &st) == 0) {
        if (!realPath(host, resolved)) return false;  // a dangling link
        return within(d.root, resolved);
    }
    std::string p = parentOf(host);
    for (;;) {
        if (realPath(p, resolved)) return within(d.root, resolved);
        if (p == "/" || p.size() <= d.root.size()) return false;
        p = parentOf(p);
    }
}

// Host path of an expanded drive path; fails with NotReady (unmapped) or PathNotFound.
uint16_t toHost(const std::string& expanded, std::string& host, int* driveOut = nullptr) {
    if (!hasDrivePrefix(expanded)) return DosError::PathNotFound;
    int d = driveOf(expanded);
    if (driveOut) *driveOut = d;
    if (d < 0 || d >= 26) return DosError::InvalidDrive;
    if (!drives[d].mapped) return DosError::NotReady;
    if (expanded.size() > size_t(MaxPath)) return DosError::PathNotFound;
    host = drives[d].root == "/" ? "" : drives[d].root;
    for (const auto& c : components(expanded.substr(2))) host += "/" + hostName(c);
    if (host.empty()) host = "/";
    if (!staysInBox(drives[d], host)) return DosError::PathNotFound;
    return DosError::None;
}

// DOS error for an errno; `forFile`: a missing last component is "file not found".
uint16_t errnoToDos(int e, bool forFile = true) {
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
    default: return DosError::AccessDenied;  // EACCES, EPERM, EISDIR, ENOTEMPTY, ...
    }
}

// Outcome for a failed host call: EROFS and EIO are critical errors.
Outcome failure(int e, bool writing, bool forFile = true) {
    if (e == EROFS) return criticalError(CriticalError::WriteProtected);
    if (e == EIO) return criticalError(writing ? CriticalError::WriteFault : CriticalError::ReadFault);
    if (e == ENOENT && forFile) return dosError(DosError::FileNotFound);
    return dosError(errnoToDos(e, forFile));
}

// ENOENT: "path not found" when the folder is missing too.
Outcome missing(const std::string& host) {
    struct stat st;
    if (::stat(parentOf(host).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dosError(DosError::PathNotFound);
    return dosError(DosError::FileNotFound);
}

// Resolves a drive path for an operation: expansion, unmapped drives (critical error 2),
// write protection of read-only drives (critical error 0).
struct Target {
    std::string expanded;
    std::string host;
    int drive = 0;
};
Outcome resolve(const std::string& path, bool writing, Target& t) {
    t.expanded = fexpand(path);
    uint16_t r = toHost(t.expanded, t.host, &t.drive);
    if (r == DosError::NotReady) return criticalError(CriticalError::NotReady);
    if (r != DosError::None) return dosError(r);
    if (writing && drives[t.drive].readOnly) return criticalError(CriticalError::WriteProtected);
    return ok();
}

int driveForPath(const std::string& path) {
    std::string e = fexpand(path);
    return hasDrivePrefix(e) ? driveOf(e) : currentDriveIndex;
}

OpenFile* fileFor(int handle) {
    if (handle < FirstHandle || size_t(handle - FirstHandle) >= files.size()) return nullptr;
    OpenFile* f = &files[size_t(handle - FirstHandle)];
    return f->fd >= 0 ? f : nullptr;
}

int addHandle(const OpenFile& f) {
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].fd < 0) {
            files[i] = f;
            return int(i) + FirstHandle;
        }
    }
    if (files.size() >= MaxHandles) return -1;
    files.push_back(f);
    return int(files.size()) - 1 + FirstHandle;
}

uint8_t attributesOf(const std::string& name, const struct stat& st, const std::string& host, bool readOnlyDrive) {
    uint8_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= Attr::Directory;
    else if (S_ISREG(st.st_mode)) a |= Attr::Archive;
    else a |= Attr::System;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= Attr::Hidden;
    if (readOnlyDrive || ::access(host.c_str(), W_OK) != 0) a |= Attr::ReadOnly;
    return a;
}

// Case-insensitive glob of one part: "?" one character, "*" any run.
bool globPart(const char* p, const char* pe, const char* s, const char* se) {
    while (p < pe) {
        if (*p == '*') {
            ++p;
            if (p == pe) return true;
            for (const char* t = s; t <= se; ++t)
                if (globPart(p, pe, t, se)) return true;
            return false;
        }
        if (s == se) return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*s)))
            return false;
        ++p, ++s;
    }
    return s == se;
}

void splitAtLastDot(const std::string& n, std::string& base, std::string& ext, bool& hasDot) {
    size_t dot = n.find_last_of('.');
    hasDot = dot != std::string::npos;
    base = hasDot ? n.substr(0, dot) : n;
    ext = hasDot ? n.substr(dot + 1) : "";
}

}  // namespace

// ---- critical-error hook ----

CriticalErrorHook setCriticalErrorHook(CriticalErrorHook hook) {
    CriticalErrorHook old = errorHook;
    errorHook = hook;
    return old;
}

CriticalErrorHook criticalErrorHook() { return errorHook; }

// ---- drives ----

bool configureDrives(const std::string& spec, const std::string& startDirectory, const std::string& programFolder,
                     std::string* message) {
    for (auto& d : drives) d = Drive{};
    bool good = true;
    std::string notes;
    auto note = [&](const std::string& m) {
        if (!notes.empty()) notes += "; ";
        notes += m;
    };
    size_t pos = 0;
    while (pos <= spec.size()) {
        size_t semi = spec.find(';', pos);
        std::string item = spec.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
        pos = semi == std::string::npos ? spec.size() + 1 : semi + 1;
        size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
        if (a == std::string::npos) continue;
        item = item.substr(a, b - a + 1);
        if (item.size() < 3 || !std::isalpha(static_cast<unsigned char>(item[0])) || item[1] != '=' || item[2] != '/') {
            note("cannot read \"" + item + "\" (expected L=/folder)");
            good = false;
            continue;
        }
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
        if (!S_ISDIR(st.st_mode) || !realPath(item.substr(2), resolved)) {
            note("\"" + item + "\": " + item.substr(2) + " is not a folder");
            good = false;
            continue;
        }
        drives[d].mapped = true;
        drives[d].root = resolved;
        drives[d].readOnly = false;
    }
    if (!drives[2].mapped) {
        drives[2].mapped = true;
        drives[2].root = "/";
    }
    // The program's folder, when no drive reaches it.
    std::string prog;
    std::string dummy;
    if (!programFolder.empty() && realPath(programFolder, prog) && !dosPathForHost(prog, dummy)) {
        for (int d = 25; d >= 3; --d) {
            if (!drives[d].mapped) {
                drives[d].mapped = true;
                drives[d].root = prog;
                drives[d].readOnly = true;
                break;
            }
        }
    }
    // The start-up directory.
    currentDriveIndex = 2;
    std::string start, dos;
    if (!startDirectory.empty() && realPath(startDirectory, start) && dosPathForHost(start, dos)) {
        currentDriveIndex = uint8_t(driveOf(dos));
        drives[currentDriveIndex].dir = dos.size() > 3 ? dos.substr(2) : "";
    }
    if (message) *message = notes;
    return good;
}

bool configureDrivesFromEnvironment(std::string* message) {
    const char* spec = std::getenv("KSDEMO_DRIVES");
    char cwd[PATH_MAX];
    std::string start = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    char exe[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string folder = n > 0 ? parentOf(std::string(exe, size_t(n))) : "";
    return configureDrives(spec ? spec : "", start, folder, message);
}

bool driveValid(char letter) {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    return d >= 0 && d < 26 && drives[d].mapped;
}

std::string driveRoot(char letter) {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    return d >= 0 && d < 26 && drives[d].mapped ? drives[d].root : "";
}

bool driveReadOnly(char letter) {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    return d >= 0 && d < 26 && drives[d].mapped && drives[d].readOnly;
}

uint8_t currentDrive() { return currentDriveIndex; }

uint8_t setCurrentDrive(uint8_t drive) {
    if (drive < 26 && drives[drive].mapped) currentDriveIndex = drive;
    return 26;
}

uint16_t getCurrentDirectory(uint8_t drive, std::string& dir) {
    int d = drive == 0 ? currentDriveIndex : drive - 1;
    if (d < 0 || d >= 26) return DosError::InvalidDrive;
    dir = std::string(1, char('A' + d)) + ":" + (drives[d].dir.empty() ? "\\" : drives[d].dir);
    return DosError::None;
}

std::string currentDirectory() {
    std::string d;
    getCurrentDirectory(0, d);
    return d;
}

uint16_t changeDirectory(const std::string& path) {
    Target t;
    return withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, false, t);
        if (o.critical >= 0 || o.error) return o;
        struct stat st;
        if (::stat(t.host.c_str(), &st) != 0) return failure(errno, false, false);
        if (!S_ISDIR(st.st_mode)) return dosError(DosError::PathNotFound);
        if (::access(t.host.c_str(), X_OK) != 0) return dosError(DosError::AccessDenied);
        drives[t.drive].dir = t.expanded.size() > 3 ? t.expanded.substr(2) : "";
        return ok();
    });
}

uint16_t makeDirectory(const std::string& path) {
    Target t;
    return withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, true, t);
        if (o.critical >= 0 || o.error) return o;
        if (::mkdir(t.host.c_str(), 0777) != 0) {
            if (errno == ENOENT) return dosError(DosError::PathNotFound);
            if (errno == EEXIST) return dosError(DosError::AccessDenied);
            return failure(errno, true, false);
        }
        return ok();
    });
}

uint16_t removeDirectory(const std::string& path) {
    Target t;
    return withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, true, t);
        if (o.critical >= 0 || o.error) return o;
        std::string cur = std::string(1, char('A' + t.drive)) + ":" +
                          (drives[t.drive].dir.empty() ? "\\" : drives[t.drive].dir);
        if (cur == t.expanded) return dosError(DosError::RemoveCurrentDirectory);
        if (::rmdir(t.host.c_str()) != 0) return failure(errno, true, false);
        return ok();
    });
}

// ---- names ----

namespace {

// ASCII bytes a held name cannot hold as they are: controls, and the characters that
// separate or match in a held path.
bool escapedAscii(unsigned char b) {
    return (b < 0x20 || b == 0x7F || b == '\\' || b == ':' || b == '*' || b == '?') && b != 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads an escape at held[i] (the stand-in): its bytes into `bytes` and i past the ";".
// False when it is not one heldName could have written.
bool readEscape(const std::string& held, size_t& i, std::string& bytes) {
    size_t j = i + 1;
    bytes.clear();
    while (j + 1 < held.size() && hexValue(held[j]) >= 0 && hexValue(held[j + 1]) >= 0) {
        const auto b = static_cast<unsigned char>(hexValue(held[j]) * 16 + hexValue(held[j + 1]));
        // Never "/", NUL or ".": an escape cannot add a folder or climb out of one.
        if (b < 0x80 && !escapedAscii(b)) return false;
        bytes += char(b);
        j += 2;
    }
    if (bytes.empty() || j >= held.size() || held[j] != ';') return false;
    i = j + 1;
    return true;
}

}  // namespace

std::string heldName(const std::string& host) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    std::string run;  // host bytes without a held form, waiting for their escape
    auto flush = [&] {
        if (run.empty()) return;
        out += NameEscape;
        for (char c : run) {
            const auto b = static_cast<unsigned char>(c);
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        out += ';';
        run.clear();
    };
    for (size_t i = 0; i < host.size();) {
        const auto b = static_cast<unsigned char>(host[i]);
        if (b < 0x80) {
            if (escapedAscii(b)) {
                run += host[i];
            } else {
                flush();
                out += host[i];
            }
            ++i;
            continue;
        }
        size_t next = i;
        char32_t u = 0;
        unsigned char held = 0;
        if (!decodeUtf8Strict(host, next, u)) {
            run += host[i++];  // a byte that is not UTF-8
            continue;
        }
        // Characters the code page shows in its control range (smileys, arrows, the
        // house) would be controls in a name; the stand-in never stands for itself.
        if (textfile::unicodeToHeld(u, held) && held >= 0x80 && held != static_cast<unsigned char>(NameEscape)) {
            flush();
            out += char(held);
        } else {
            run.append(host, i, next - i);
        }
        i = next;
    }
    flush();
    return out;
}

std::string hostName(const std::string& held) {
    std::string out;
    std::string bytes;
    for (size_t i = 0; i < held.size();) {
        const auto c = static_cast<unsigned char>(held[i]);
        if (held[i] == NameEscape && readEscape(held, i, bytes)) {
            out += bytes;
            continue;
        }
        if (c < 0x80) out += held[i];
        else appendUtf8(out, textfile::heldToUnicode(c));
        ++i;
    }
    return out;
}

std::string heldPath(const std::string& text) {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && std::string_view("/\\:*?").find(text[i]) == std::string_view::npos) continue;
        out += heldName(text.substr(start, i - start));
        if (i < text.size()) out += text[i];
        start = i + 1;
    }
    return out;
}

// ---- paths ----

std::string fexpand(const std::string& input) {
    std::string p = input;
    std::replace(p.begin(), p.end(), '/', '\\');
    int d = currentDriveIndex;
    if (hasDrivePrefix(p)) {
        d = std::toupper(static_cast<unsigned char>(p[0])) - 'A';
        p = p.substr(2);
    }
    std::vector<std::string> parts;
    if (p.empty() || p[0] != '\\') parts = components(drives[d].dir);
    for (const auto& c : components(p)) {
        if (c == ".") continue;
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(c);
    }
    std::string out = std::string(1, char('A' + d)) + ":";
    if (parts.empty()) out += "\\";
    for (const auto& c : parts) out += "\\" + c;
    // Never cut: a cut path names another file. One too long stays too long, and every
    // operation on it is refused.
    return out;
}

bool pathFits(const std::string& path) { return fexpand(path).size() <= size_t(MaxPath); }

std::string shortenedPath(const std::string& path, size_t width) {
    if (path.size() <= width || width < 8) return path;
    // The drive and the first folders, then the end, where the name is.
    const size_t head = width / 3;
    const size_t tail = width - head - 3;
    return path.substr(0, head) + "..." + path.substr(path.size() - tail);
}

void fsplit(const std::string& path, std::string& dir, std::string& name, std::string& ext) {
    size_t cut = path.find_last_of("\\/:");
    dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
    std::string rest = cut == std::string::npos ? path : path.substr(cut + 1);
    size_t dot = rest.find_last_of('.');
    if (rest == "." || rest == ".." || dot == std::string::npos || dot == 0) {
        name = rest;
        ext.clear();
    } else {
        name = rest.substr(0, dot);
        ext = rest.substr(dot);
    }
}

uint16_t hostPath(const std::string& path, std::string& host) { return toHost(fexpand(path), host); }

bool dosPathForHost(const std::string& hostPathIn, std::string& dosPath) {
    int best = -1;
    for (int d = 0; d < 26; ++d) {
        if (!drives[d].mapped || !within(drives[d].root, hostPathIn)) continue;
        if (best < 0 || drives[d].root.size() > drives[best].root.size()) best = d;
    }
    if (best < 0) return false;
    const std::string& root = drives[best].root;
    std::string rest = root == "/" ? hostPathIn : hostPathIn.substr(root.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    std::string out = std::string(1, char('A' + best)) + ":";
    for (const auto& c : components(rest)) out += "\\" + heldName(c);
    if (out.size() == 2) out += "\\";
    dosPath = out;
    return true;
}

// ---- files ----

namespace {

uint16_t openCommon(const std::string& path, int flags, bool writing, bool makeReadOnly, int& handle) {
    handle = -1;
    Target t;
    return withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, writing, t);
        if (o.critical >= 0 || o.error) return o;
        // Opened without waiting: a named pipe would otherwise hold the program until
        // another one opens its other end.
        int fd = ::open(t.host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0) {
            int e = errno;
            if (e == ENOENT) return missing(t.host);
            return failure(e, writing);
        }
        // Only regular files are files here: a folder, a pipe, a socket or a device is
        // refused as the system refuses a folder.
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return dosError(DosError::AccessDenied);
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        OpenFile f;
        f.fd = fd;
        f.drive = t.drive;
        f.makeReadOnly = makeReadOnly;
        f.host = t.host;
        handle = addHandle(f);
        if (handle < 0) {
            ::close(fd);
            return dosError(DosError::TooManyOpenFiles);
        }
        return ok();
    });
}

}  // namespace

uint16_t createFile(const std::string& path, uint8_t attributes, int& handle) {
    return openCommon(path, O_RDWR | O_CREAT | O_TRUNC, true, attributes & Attr::ReadOnly, handle);
}

uint16_t createNewFile(const std::string& path, uint8_t attributes, int& handle) {
    return openCommon(path, O_RDWR | O_CREAT | O_EXCL, true, attributes & Attr::ReadOnly, handle);
}

uint16_t openFile(const std::string& path, uint8_t mode, int& handle) {
    uint8_t access = mode & 0x07;
    if (access > OpenMode::ReadWrite) {
        handle = -1;
        return DosError::InvalidAccess;
    }
    int flags = access == OpenMode::Read ? O_RDONLY : access == OpenMode::Write ? O_WRONLY : O_RDWR;
    return openCommon(path, flags, access != OpenMode::Read, false, handle);
}

uint16_t readFile(int handle, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    return withRetry(f->drive, [&]() -> Outcome {
        while (done < count) {
            ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, count - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EBADF) return dosError(DosError::AccessDenied);  // not open for reading
                return failure(errno, false);
            }
            if (n == 0) break;
            done += uint32_t(n);
        }
        return ok();
    });
}

uint16_t writeFile(int handle, const void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    // A handle opened for reading only is refused as the system refuses it, before any
    // question about the disk: writing through it is the caller's mistake, not the drive's.
    const int mode = ::fcntl(f->fd, F_GETFL);
    if (mode >= 0 && (mode & O_ACCMODE) == O_RDONLY) return DosError::AccessDenied;
    return withRetry(f->drive, [&]() -> Outcome {
        if (drives[f->drive].readOnly) return criticalError(CriticalError::WriteProtected);
        if (count == 0) {
            off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
            if (pos < 0 || ::ftruncate(f->fd, pos) != 0) return failure(errno, true);
            return ok();
        }
        while (done < count) {
            ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + done, count - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EBADF) return dosError(DosError::AccessDenied);  // not open for writing
                return failure(errno, true);
            }
            done += uint32_t(n);
        }
        return ok();
    });
}

uint16_t seekFile(int handle, int32_t offset, uint8_t from, int32_t& position) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : from == SeekFrom::End ? SEEK_END : -1;
    if (whence < 0) return DosError::InvalidFunction;
    off_t r = ::lseek(f->fd, off_t(offset), whence);
    if (r < 0) return errnoToDos(errno);
    if (r > INT32_MAX) {
        ::lseek(f->fd, INT32_MAX, SEEK_SET);
        r = INT32_MAX;
    }
    position = int32_t(r);
    return DosError::None;
}

uint16_t fileSize(int handle, int32_t& size) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    struct stat st;
    if (::fstat(f->fd, &st) != 0) return errnoToDos(errno);
    size = st.st_size > INT32_MAX ? INT32_MAX : int32_t(st.st_size);
    return DosError::None;
}

uint16_t truncateFile(int handle) {
    uint32_t done;
    return writeFile(handle, nullptr, 0, done);
}

uint16_t flushFile(int handle) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    return withRetry(f->drive, [&]() -> Outcome {
        if (::fsync(f->fd) != 0 && errno != EINVAL && errno != EROFS) return failure(errno, true);
        return ok();
    });
}

uint16_t closeFile(int handle) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    int r = ::close(f->fd);
    int e = errno;
    if (f->makeReadOnly) {
        struct stat st;
        if (::stat(f->host.c_str(), &st) == 0) ::chmod(f->host.c_str(), st.st_mode & ~mode_t(0222));
    }
    *f = OpenFile{};
    if (r != 0 && e == EIO) return DosError::WriteFault;
    return DosError::None;
}

uint16_t deleteFile(const std::string& path) {
    Target t;
    return withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, true, t);
        if (o.critical >= 0 || o.error) return o;
        struct stat st;
        if (::lstat(t.host.c_str(), &st) != 0) return errno == ENOENT ? missing(t.host) : failure(errno, true);
        if (S_ISDIR(st.st_mode)) return dosError(DosError::AccessDenied);
        if (::unlink(t.host.c_str()) != 0) return failure(errno, true);
        return ok();
    });
}

uint16_t renameFile(const std::string& from, const std::string& to) {
    Target a, b;
    return withRetry(driveForPath(from), [&]() -> Outcome {
        Outcome o = resolve(from, true, a);
        if (o.critical >= 0 || o.error) return o;
        o = resolve(to, true, b);
        if (o.critical >= 0 || o.error) return o;
        if (a.drive != b.drive) return dosError(DosError::NotSameDevice);
        struct stat st;
        if (::lstat(a.host.c_str(), &st) != 0) return errno == ENOENT ? missing(a.host) : failure(errno, true);
        if (::renameat2(AT_FDCWD, a.host.c_str(), AT_FDCWD, b.host.c_str(), RENAME_NOREPLACE) == 0) return ok();
        int e = errno;
        if (e == EINVAL || e == ENOSYS) {
            // A file system without the "no replace" rename: look first.
            if (::lstat(b.host.c_str(), &st) == 0) return dosError(DosError::AccessDenied);
            if (::rename(a.host.c_str(), b.host.c_str()) == 0) return ok();
            e = errno;
        }
        if (e == EEXIST) return dosError(DosError::AccessDenied);
        if (e == ENOENT) return dosError(DosError::PathNotFound);
        return failure(e, true);
    });
}

uint16_t getAttributes(const std::string& path, uint8_t& attr) {
    Target t;
    return withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, false, t);
        if (o.critical >= 0 || o.error) return o;
        struct stat st;
        if (::stat(t.host.c_str(), &st) != 0) return errno == ENOENT ? missing(t.host) : failure(errno, false);
        std::string name = t.host.substr(t.host.find_last_of('/') + 1);
        attr = attributesOf(name, st, t.host, drives[t.drive].readOnly);
        return ok();
    });
}

uint16_t getFileTime(int handle, uint32_t& time) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    struct stat st;
    if (::fstat(f->fd, &st) != 0) return errnoToDos(errno);
    time = packTime(int64_t(st.st_mtime));
    return DosError::None;
}

// ---- file stamps ----

namespace {

FileStamp stampOf(const struct stat& st) {
    return {int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec), int64_t(st.st_size)};
}

}  // namespace

uint16_t getFileStamp(const std::string& path, FileStamp& stamp) {
    Target t;
    return withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, false, t);
        if (o.critical >= 0 || o.error) return o;
        struct stat st;
        if (::stat(t.host.c_str(), &st) != 0) return errno == ENOENT ? missing(t.host) : failure(errno, false);
        stamp = stampOf(st);
        return ok();
    });
}

uint16_t getFileStamp(int handle, FileStamp& stamp) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    struct stat st;
    if (::fstat(f->fd, &st) != 0) return errnoToDos(errno);
    stamp = stampOf(st);
    return DosError::None;
}

// ---- safe replacement ----

namespace {

// Writes all count bytes at offset; false (errno set) on failure.
bool writeAllAt(int fd, const char* data, size_t count, off_t offset) {
    while (count > 0) {
        ssize_t n = ::pwrite(fd, data, count, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        count -= size_t(n);
        offset += n;
    }
    return true;
}

// Copies the whole of one open file into another, both from their starts; false (errno
// set) on failure. `copied` counts the bytes.
bool copyContents(int from, int to, int64_t& copied) {
    char buf[65536];
    copied = 0;
    for (;;) {
        ssize_t n = ::pread(from, buf, sizeof buf, off_t(copied));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!writeAllAt(to, buf, size_t(n), off_t(copied))) return false;
        copied += n;
    }
}

// Creates a hidden temporary file named after `base` in `dir`; -1 (errno set) on failure.
int makeTemp(const std::string& dir, const std::string& base, std::string& path) {
    std::string temp = dir + (dir == "/" ? "" : "/") + "." + base.substr(0, 200) + ".ksdemo-XXXXXX";
    std::vector<char> buf(temp.begin(), temp.end());
    buf.push_back('\0');
    int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd >= 0) path = buf.data();
    return fd;
}

std::string tempFolder() {
    const char* t = std::getenv("TMPDIR");
    return t != nullptr && *t != '\0' ? t : "/tmp";
}

bool mayCreateIn(const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

bool flushed(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

uint16_t writeErrorFor(int e) {
    if (e == ENOSPC || e == EDQUOT || e == EFBIG) return DosError::DiskFull;
    if (e == EIO) return DosError::WriteFault;
    return errnoToDos(e);
}

void syncFolder(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

SafeReplace::~SafeReplace() { abort(); }

uint16_t SafeReplace::begin(const std::string& path, const std::string& backupPath) {
    abort();
    backup_ = backupPath;
    Target t;
    uint16_t r = withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, true, t);
        if (o.critical >= 0 || o.error) return o;
        std::string target = t.host;
        struct stat st;
        bool exists = false;
        if (::lstat(target.c_str(), &st) == 0) {
            // Replace what a link points at, not the link.
            if (S_ISLNK(st.st_mode)) {
                std::string resolved;
                if (!realPath(target, resolved)) return dosError(DosError::PathNotFound);
                target = resolved;
            }
            if (::stat(target.c_str(), &st) != 0) return failure(errno, true);
            // A folder, a pipe, a socket or a device is not replaced by a file.
            if (!S_ISREG(st.st_mode)) return dosError(DosError::AccessDenied);
            // A read-only file system is the disk's write protection, as for a new file.
            if (::access(target.c_str(), W_OK) != 0) return failure(errno, true);
            exists = true;
        } else if (errno == ENOENT) {
            Outcome m = missing(target);
            if (m.error == DosError::PathNotFound) return m;
        } else {
            return failure(errno, true);
        }
        target_ = target;
        dosTarget_ = t.expanded;
        std::string dir = parentOf(target);
        std::string base = target.substr(target.find_last_of('/') + 1);
        // A new file renamed over the old name would split its hard links, and cannot be
        // made in a folder that lets the program write the file but create nothing.
        if (exists && (st.st_nlink > 1 || !mayCreateIn(dir))) {
            int e = beginInPlace(t.drive);
            return e == 0 ? ok() : failure(e, true);
        }
        int fd = makeTemp(dir, base, temp_);
        if (fd < 0) return failure(errno, true);
        if (exists) {
            // The new file must be what the old one was: its owner and group first (that
            // clears set-id bits), then its permission bits. An owner or group the program
            // cannot give away means writing the file itself instead.
            if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
                ::close(fd);
                ::unlink(temp_.c_str());
                temp_.clear();
                int e = beginInPlace(t.drive);
                return e == 0 ? ok() : failure(e, true);
            }
            ::fchmod(fd, st.st_mode & 07777);
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
        OpenFile f;
        f.fd = fd;
        f.drive = t.drive;
        f.host = temp_;
        handle_ = addHandle(f);
        if (handle_ < 0) {
            ::close(fd);
            ::unlink(temp_.c_str());
            temp_.clear();
            return dosError(DosError::TooManyOpenFiles);
        }
        return ok();
    });
    return r;
}

// Copies the old text aside and opens the file itself for writing; 0 or an errno value.
int SafeReplace::beginInPlace(int drive) {
    int fd = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string dir = parentOf(target_);
    std::string base = target_.substr(target_.find_last_of('/') + 1);
    copyBeside_ = mayCreateIn(dir);
    int copyFd = makeTemp(copyBeside_ ? dir : tempFolder(), base, copy_);
    if (copyFd < 0 && copyBeside_) {
        copyBeside_ = false;
        copyFd = makeTemp(tempFolder(), base, copy_);
    }
    int e = 0;
    int64_t copied = 0;
    struct stat st;
    if (copyFd < 0) {
        e = errno;
    } else if (::fstat(fd, &st) != 0 || !copyContents(fd, copyFd, copied) || !flushed(copyFd)) {
        e = errno;
    } else if (copyBeside_) {
        ::fchmod(copyFd, st.st_mode & 0777);  // it may become the backup
    }
    if (e == 0) {
        OpenFile f;
        f.fd = fd;
        f.drive = drive;
        f.host = target_;
        handle_ = addHandle(f);
        if (handle_ < 0) e = EMFILE;
    }
    if (e != 0) {
        ::close(fd);
        if (copyFd >= 0) ::close(copyFd);
        if (!copy_.empty()) ::unlink(copy_.c_str());
        copy_.clear();
        return e;
    }
    inPlace_ = true;
    copyFd_ = copyFd;
    oldSize_ = copied;
    return 0;
}

uint16_t SafeReplace::commit(const std::string& backupPath) {
    const std::string backup = backupPath.empty() ? backup_ : backupPath;
    if (inPlace_) return commitInPlace(backup);
    OpenFile* f = fileFor(handle_);
    if (!f || temp_.empty()) return DosError::InvalidHandle;
    int drive = f->drive;
    if (!flushed(f->fd)) {
        int e = errno;
        abort();
        return e == ENOSPC ? DosError::DiskFull : DosError::WriteFault;
    }
    if (::close(f->fd) != 0 && errno == EIO) {
        *f = OpenFile{};
        handle_ = -1;
        abort();
        return DosError::WriteFault;
    }
    *f = OpenFile{};
    handle_ = -1;

    struct stat st;
    bool oldExists = ::stat(target_.c_str(), &st) == 0;
    std::string backupHost;
    bool movedToBackup = false;
    if (!backup.empty() && oldExists) {
        std::string expanded = fexpand(backup);
        int bd = 0;
        uint16_t r = toHost(expanded, backupHost, &bd);
        if (r != DosError::None || bd != drive) {
            abort();
            return r != DosError::None ? r : DosError::NotSameDevice;
        }
    }
    // A backup name that is the file itself (or another link to it) would unlink the
    // old file before anything replaced it: the file is then saved without a backup.
    struct stat backupStat;
    if (!backupHost.empty() &&
        (backupHost == target_ || (::stat(backupHost.c_str(), &backupStat) == 0 &&
                                   backupStat.st_dev == st.st_dev && backupStat.st_ino == st.st_ino))) {
        backupHost.clear();
    }
    if (!backupHost.empty()) {
        if (::unlink(backupHost.c_str()) != 0 && errno != ENOENT) {
            int e = errno;
            abort();
            return errnoToDos(e);
        }
        if (::link(target_.c_str(), backupHost.c_str()) != 0) {
            if (::rename(target_.c_str(), backupHost.c_str()) != 0) {
                int e = errno;
                abort();
                return errnoToDos(e);
            }
            movedToBackup = true;
        }
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        int e = errno;
        if (movedToBackup) ::rename(backupHost.c_str(), target_.c_str());
        abort();
        return errnoToDos(e);
    }
    temp_.clear();
    syncFolder(parentOf(target_));
    return DosError::None;
}

// Cuts the file where the writing ended and flushes it; the copy of the old text becomes
// the backup when it lies beside the file, else it goes. A failure puts the old text back.
uint16_t SafeReplace::commitInPlace(const std::string& backupPath) {
    OpenFile* f = fileFor(handle_);
    if (!f) return DosError::InvalidHandle;
    int drive = f->drive;
    off_t end = ::lseek(f->fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(f->fd, end) != 0 || !flushed(f->fd)) {
        int e = errno;
        abort();
        return writeErrorFor(e);
    }
    ::close(f->fd);
    *f = OpenFile{};
    handle_ = -1;
    if (!backupPath.empty() && copyBeside_) {
        std::string backupHost;
        int bd = 0;
        if (toHost(fexpand(backupPath), backupHost, &bd) == DosError::None && bd == drive && backupHost != target_ &&
            ::rename(copy_.c_str(), backupHost.c_str()) == 0) {
            copy_.clear();
        }
    }
    ::close(copyFd_);
    copyFd_ = -1;
    if (!copy_.empty()) ::unlink(copy_.c_str());
    copy_.clear();
    inPlace_ = false;
    syncFolder(parentOf(target_));
    return DosError::None;
}

// Writes the old text back over the file from the copy; false when that failed too.
bool SafeReplace::restoreInPlace() {
    if (copyFd_ < 0) return true;
    int fd = -1;
    bool own = false;
    if (OpenFile* f = fileFor(handle_)) {
        fd = f->fd;
    } else {
        fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        own = true;
    }
    if (fd < 0) return false;
    int64_t copied = 0;
    bool restored = copyContents(copyFd_, fd, copied) && copied == oldSize_ && ::ftruncate(fd, off_t(oldSize_)) == 0 &&
                    flushed(fd);
    if (own) ::close(fd);
    return restored;
}

void SafeReplace::abort() {
    // Should the old text not go back, its copy is kept: it is then the only one.
    bool keepCopy = inPlace_ && !restoreInPlace();
    if (OpenFile* f = fileFor(handle_)) {
        ::close(f->fd);
        *f = OpenFile{};
    }
    handle_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    if (copyFd_ >= 0) ::close(copyFd_);
    copyFd_ = -1;
    if (!copy_.empty() && !keepCopy) ::unlink(copy_.c_str());
    copy_.clear();
    inPlace_ = false;
}

uint16_t replaceFile(const std::string& path, const void* data, uint32_t size, const std::string& backupPath) {
    SafeReplace r;
    uint16_t e = r.begin(path, backupPath);
    if (e) return e;
    uint32_t done = 0;
    if (size > 0) {
        e = writeFile(r.handle(), data, size, done);
        if (e) return e;
        if (done != size) return DosError::DiskFull;
    }
    return r.commit();
}

// ---- directory search ----

bool matchPattern(const std::string& pattern, const std::string& name) {
    if (pattern == "*" || pattern == "*.*") return true;
    std::string pb, pe, nb, ne;
    bool pd, nd;
    splitAtLastDot(pattern, pb, pe, pd);
    splitAtLastDot(name, nb, ne, nd);
    if (!pd) return !nd && globPart(pb.data(), pb.data() + pb.size(), nb.data(), nb.data() + nb.size());
    return globPart(pb.data(), pb.data() + pb.size(), nb.data(), nb.data() + nb.size()) &&
           globPart(pe.data(), pe.data() + pe.size(), ne.data(), ne.data() + ne.size());
}

uint32_t packTime(int64_t epochSeconds) {
    std::time_t t = std::time_t(epochSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm) || tm.tm_year + 1900 < 1980) return uint32_t(0x0021) << 16;
    int year = std::min(tm.tm_year + 1900, 2107);
    uint32_t date = uint32_t((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    uint32_t time = uint32_t(tm.tm_hour << 11 | tm.tm_min << 5 | std::min(tm.tm_sec, 59) / 2);
    return date << 16 | time;
}

uint16_t findFirst(const std::string& pattern, uint8_t attrMask, SearchRec& rec) {
    rec.state.reset();
    std::string expanded = fexpand(pattern);
    std::string dirPart, namePart, extPart;
    fsplit(expanded, dirPart, namePart, extPart);
    std::string namePattern = namePart + extPart;
    int drive = driveOf(expanded);
    auto state = std::make_shared<FindState>();
    uint16_t r = withRetry(drive, [&]() -> Outcome {
        state->entries.clear();
        if (!drives[drive].mapped) return criticalError(CriticalError::NotReady);
        if (namePattern.empty()) return dosError(DosError::NoMoreFiles);
        std::string dirExpanded = dirPart.size() > 3 ? dirPart.substr(0, dirPart.size() - 1) : dirPart;
        std::string host;
        uint16_t e = toHost(dirExpanded, host);
        if (e) return dosError(e);
        DIR* dir = ::opendir(host.c_str());
        if (!dir) {
            if (errno == EIO) return criticalError(CriticalError::ReadFault);
            return dosError(errno == EACCES ? DosError::AccessDenied : DosError::PathNotFound);
        }
        const Drive& d = drives[drive];
        bool atRoot = dirExpanded.size() <= 3;
        std::string prefix = host == "/" ? "/" : host + "/";
        std::vector<FindState::Entry> found;
        while (dirent* de = ::readdir(dir)) {
            const std::string onHost = de->d_name;
            if (onHost == "." || onHost == "..") continue;
            // Listed, matched and reported as held; too long a held name could not be
            // reached by any path, so it is left out.
            const std::string name = heldName(onHost);
            if (name.size() > size_t(MaxPath)) continue;
            if (!matchPattern(namePattern, name)) continue;
            std::string full = prefix + onHost;
            struct stat st;
            if (::stat(full.c_str(), &st) != 0) continue;  // a dangling link
            if (d.root != "/" && !staysInBox(d, full)) continue;
            uint8_t a = attributesOf(name, st, full, d.readOnly);
            if (a & (Attr::Hidden | Attr::System | Attr::Directory) & ~attrMask) continue;
            found.push_back({name, a, packTime(int64_t(st.st_mtime)),
                             S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0u});
        }
        ::closedir(dir);
        std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.name < y.name; });
        if (!atRoot && (attrMask & Attr::Directory)) {
            for (const char* dn : {".", ".."}) {
                if (!matchPattern(namePattern, dn)) continue;
                struct stat st;
                std::string p = std::string(dn) == "." ? host : parentOf(host);
                uint32_t t = ::stat(p.c_str(), &st) == 0 ? packTime(int64_t(st.st_mtime)) : uint32_t(0x0021) << 16;
                state->entries.push_back({dn, Attr::Directory, t, 0});
            }
        }
        state->entries.insert(state->entries.end(), found.begin(), found.end());
        if (state->entries.empty()) return dosError(DosError::NoMoreFiles);
        return ok();
    });
    if (r) return r;
    rec.state = state;
    return findNext(rec);
}

uint16_t findNext(SearchRec& rec) {
    if (!rec.state) return DosError::NoMoreFiles;
    FindState& s = *rec.state;
    if (s.next >= s.entries.size()) {
        rec.state.reset();
        return DosError::NoMoreFiles;
    }
    const auto& e = s.entries[s.next++];
    rec.attr = e.attr;
    rec.time = e.time;
    rec.size = e.size;
    rec.name = e.name;
    return DosError::None;
}

// ---- environment, version, command line ----

std::string getEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? v : "";
}

int envCount() {
    int n = 0;
    for (char** e = environ; e && *e; ++e) ++n;
    return n;
}

std::string envStr(int index) {
    if (index < 1 || index > envCount()) return "";
    return environ[index - 1];
}

uint16_t dosVersion() { return 0x0007; }

void setParameters(const std::string& programHostPath, const std::vector<std::string>& params) {
    programHost = programHostPath;
    parameters = params;
}

int paramCount() { return int(parameters.size()); }

std::string paramStr(int index) {
    if (index == 0) return programPath();
    if (index < 0 || index > paramCount()) return "";
    return parameters[size_t(index - 1)];
}

std::string programPath() {
    std::string dosPath;
    if (!programHost.empty() && dosPathForHost(programHost, dosPath)) return dosPath;
    return programHost;
}

// ---- the command interpreter ----

bool haveTerminal() { return ::isatty(STDIN_FILENO) == 1; }

uint16_t runShell() {
    if (!haveTerminal()) return DosError::InvalidFunction;
    std::string shell = getEnv("COMSPEC");
    if (shell.empty()) shell = getEnv("SHELL");
    if (shell.empty()) shell = "/bin/sh";
    std::string dir;
    if (toHost(fexpand(currentDirectory()), dir) != DosError::None) dir = "/";
    pumpHooks.suspend();
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        if (::chdir(dir.c_str()) != 0) {
            // stay where we are
        }
        ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    uint16_t result = DosError::None;
    if (pid < 0) {
        result = DosError::InvalidFunction;
    } else {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) result = DosError::FileNotFound;
    }
    pumpHooks.resume();
    return result;
}

void resetDos() {
    for (auto& f : files)
        if (f.fd >= 0) ::close(f.fd);
    files.clear();
    for (auto& d : drives) d = Drive{};
    currentDriveIndex = 2;
    drives[2].mapped = true;
    drives[2].root = "/";
    errorHook = nullptr;
    programHost.clear();
    parameters.clear();
}

}  // namespace platform::dos
