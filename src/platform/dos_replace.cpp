// The disk services: replacing a file safely.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform::dos {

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

// The file a replacement of host writes: what a link points at, not the link. exists
// tells whether it is there already (st then holds its status).
Outcome replacedFile(const std::string& host, std::string& target, struct stat& st, bool& exists) {
    target = host;
    exists = false;
    if (::lstat(target.c_str(), &st) == 0) {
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
        return ok();
    }
    if (errno != ENOENT) return failure(errno, true);
    Outcome m = missing(target);
    return m.error == DosError::PathNotFound ? m : ok();
}

// The new file fd must be what the old one (status old) was: its owner and group first
// (that clears set-id bits), then its permission bits; false when the owner or group
// cannot be given. A file new to the folder gets the permissions the umask leaves.
bool takeOver(int fd, const struct stat* old) {
    if (old) {
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) return false;
        ::fchmod(fd, old->st_mode & 07777);
        return true;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return true;
}

}  // namespace

SafeReplace::~SafeReplace() { abort(); }

uint16_t SafeReplace::begin(const std::string& path, const std::string& backupPath) {
    abort();
    backup_ = backupPath;
    Target t;
    uint16_t r = withRetry(driveForPath(path), [&]() -> Outcome {
        Outcome o = resolve(path, true, t);
        if (o.failed()) return o;
        std::string target;
        struct stat st;
        bool exists = false;
        if (Outcome found = replacedFile(t.host, target, st, exists); found.failed()) return found;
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
        if (!takeOver(fd, exists ? &st : nullptr)) {
            // An owner or group the program cannot give away: the file itself is written.
            ::close(fd);
            ::unlink(temp_.c_str());
            temp_.clear();
            int e = beginInPlace(t.drive);
            return e == 0 ? ok() : failure(e, true);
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
    if (copyFd < 0 || ::fstat(fd, &st) != 0 || !copyContents(fd, copyFd, copied) || !flushed(copyFd)) {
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
        (backupHost == target_ || (::stat(backupHost.c_str(), &backupStat) == 0 && backupStat.st_dev == st.st_dev &&
                                   backupStat.st_ino == st.st_ino))) {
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
    bool restored =
        copyContents(copyFd_, fd, copied) && copied == oldSize_ && ::ftruncate(fd, off_t(oldSize_)) == 0 && flushed(fd);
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
}  // namespace platform::dos
