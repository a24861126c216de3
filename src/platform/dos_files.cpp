// The disk services: files by handle, deleting, renaming, attributes and stamps.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

namespace platform::dos {

// ---- files ----

namespace {

// handle is set to -1 before anything else, so every failing path leaves it invalid.
uint16_t openCommon(const std::string& path, int flags, bool writing, bool makeReadOnly, int& handle) {
    handle = -1;
    return onPath(path, writing, [&](const Target& t) -> Outcome {
        // Opened without waiting: a named pipe would otherwise hold the program until
        // another one opens its other end.
        int fd = ::open(t.host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0) {
            int e = errno;
            // A missing name goes to missing() with the host path; any other errno to failure().
            if (e == ENOENT) return missing(t.host);
            return failure(e, writing);
        }
        // Only regular files are files here: a folder, a pipe, a socket or a device is
        // refused as the system refuses a folder.
        struct stat st;
        // The check uses the opened descriptor, so it judges what was actually opened.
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
        // A negative handle means addHandle found no free slot; the descriptor is closed so it
        // does not leak.
        if (handle < 0) {
            ::close(fd);
            return dosError(DosError::TooManyOpenFiles);
        }
        return ok();
    });
}

}  // namespace

uint16_t createFile(const std::string& path, uint8_t attributes, int& handle) {
    // O_TRUNC empties an existing file. The ReadOnly bit is only recorded and applied in
    // closeFile, so the new handle can still write.
    return openCommon(path, O_RDWR | O_CREAT | O_TRUNC, true, attributes & Attr::ReadOnly, handle);
}

uint16_t createNewFile(const std::string& path, uint8_t attributes, int& handle) {
    // O_EXCL makes the existence check and the creation one step, failing with EEXIST when the
    // file is there.
    return openCommon(path, O_RDWR | O_CREAT | O_EXCL, true, attributes & Attr::ReadOnly, handle);
}

uint16_t openFile(const std::string& path, uint8_t mode, int& handle) {
    // Only the low three bits choose access, so higher bits are ignored: mode 0x42 gives 2,
    // ReadWrite; 3 to 7 give InvalidAccess.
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
    // done is reset only before withRetry, so if the lambda runs again it resumes after the bytes
    // already counted.
    return withRetry(f->drive, [&]() -> Outcome {
        // Short reads repeat until count bytes are in; n == 0 (end of file) stops with done <
        // count, and EINTR simply reads again.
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
    // If fcntl fails (mode < 0), this check is skipped and write reports what it finds.
    if (mode >= 0 && (mode & O_ACCMODE) == O_RDONLY) return DosError::AccessDenied;
    return withRetry(f->drive, [&]() -> Outcome {
        // A read-only drive raises the write-protected critical error inside the retry, so the
        // hook is asked before the call fails.
        if (disk.drives[f->drive].readOnly) return criticalError(CriticalError::WriteProtected);
        // count 0 cuts the file at the position: 100 bytes with the position at 40 leave 40.
        // buffer is not used here and may be null, as truncateFile passes.
        if (count == 0) {
            off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
            if (pos < 0 || ::ftruncate(f->fd, pos) != 0) return failure(errno, true);
            return ok();
        }
        // Partial writes continue from done; when a later write fails, done keeps the bytes
        // already written.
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
    int whence = from == SeekFrom::Start     ? SEEK_SET
                 : from == SeekFrom::Current ? SEEK_CUR
                 : from == SeekFrom::End     ? SEEK_END
                                             : -1;
    if (whence < 0) return DosError::InvalidFunction;
    // The offset is signed: SeekFrom::Current with -10 at position 5 asks for -5, lseek fails with
    // EINVAL, and errnoToDos maps it.
    off_t r = ::lseek(f->fd, off_t(offset), whence);
    if (r < 0) return errnoToDos(errno);
    // A position past INT32_MAX is clamped, and the file pointer is moved there too, so the
    // reported and real positions agree.
    if (r > INT32_MAX) {
        ::lseek(f->fd, INT32_MAX, SEEK_SET);
        r = INT32_MAX;
    }
    position = int32_t(r);
    return DosError::None;
}

namespace {

// The status of an open file, by its handle.
uint16_t statOpenFile(int handle, struct stat& st) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    if (::fstat(f->fd, &st) != 0) return errnoToDos(errno);
    return DosError::None;
}

}  // namespace

uint16_t fileSize(int handle, int32_t& size) {
    struct stat st;
    if (uint16_t rc = statOpenFile(handle, st); rc != DosError::None) return rc;
    // Sizes past INT32_MAX are clamped: a 3 GB file reports 2147483647.
    size = st.st_size > INT32_MAX ? INT32_MAX : int32_t(st.st_size);
    return DosError::None;
}

uint16_t truncateFile(int handle) {
    uint32_t done;
    // A count of 0 makes writeFile cut the file, so truncation gets the same read-only, drive and
    // hook checks.
    return writeFile(handle, nullptr, 0, done);
}

uint16_t flushFile(int handle) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    return withRetry(f->drive, [&]() -> Outcome {
        // EINVAL and EROFS from fsync are not reported as failures.
        if (::fsync(f->fd) != 0 && errno != EINVAL && errno != EROFS) return failure(errno, true);
        return ok();
    });
}

uint16_t closeFile(int handle) {
    OpenFile* f = fileFor(handle);
    if (!f) return DosError::InvalidHandle;
    int r = ::close(f->fd);
    // errno is saved at once, since stat and chmod below may change it.
    int e = errno;
    if (f->makeReadOnly) {
        struct stat st;
        // The read-only attribute clears every write bit after closing: mode 0644 becomes 0444.
        if (::stat(f->host.c_str(), &st) == 0) ::chmod(f->host.c_str(), st.st_mode & ~mode_t(0222));
    }
    *f = OpenFile{};
    if (r != 0 && e == EIO) return DosError::WriteFault;
    return DosError::None;
}

uint16_t deleteFile(const std::string& path) {
    return onPath(path, true, [&](const Target& t) -> Outcome {
        struct stat st;
        if (Outcome o = statExisting(t.host, st, true, false); o.failed()) return o;
        // Folders are refused with AccessDenied, so unlink only meets non-folders.
        if (S_ISDIR(st.st_mode)) return dosError(DosError::AccessDenied);
        if (::unlink(t.host.c_str()) != 0) return failure(errno, true);
        return ok();
    });
}

uint16_t renameFile(const std::string& from, const std::string& to) {
    Target a, b;
    // The retry is tied to the source's drive; both paths are resolved inside the lambda, so each
    // retry resolves them again.
    return withRetry(driveForPath(from), [&]() -> Outcome {
        Outcome o = resolve(from, true, a);
        if (o.failed()) return o;
        o = resolve(to, true, b);
        if (o.failed()) return o;
        // Different drives are refused even when their folders share a host file system.
        if (a.drive != b.drive) return dosError(DosError::NotSameDevice);
        struct stat st;
        if (o = statExisting(a.host, st, true, false); o.failed()) return o;
        // RENAME_NOREPLACE makes an existing target fail with EEXIST, mapped to AccessDenied
        // below.
        if (::renameat2(AT_FDCWD, a.host.c_str(), AT_FDCWD, b.host.c_str(), RENAME_NOREPLACE) == 0) return ok();
        int e = errno;
        if (e == EINVAL || e == ENOSYS) {
            // A file system without the "no replace" rename: look first.
            if (::lstat(b.host.c_str(), &st) == 0) return dosError(DosError::AccessDenied);
            if (::rename(a.host.c_str(), b.host.c_str()) == 0) return ok();
            e = errno;
        }
        if (e == EEXIST) return dosError(DosError::AccessDenied);
        // The source was found above, so ENOENT here gives PathNotFound, as for a missing target
        // folder.
        if (e == ENOENT) return dosError(DosError::PathNotFound);
        return failure(e, true);
    });
}

uint16_t getAttributes(const std::string& path, uint8_t& attr) {
    return onPath(path, false, [&](const Target& t) -> Outcome {
        struct stat st;
        if (Outcome o = statExisting(t.host, st, false); o.failed()) return o;
        // The name after the last "/" decides Hidden; with no "/", npos + 1 is 0 and the whole
        // path is used.
        std::string name = t.host.substr(t.host.find_last_of('/') + 1);
        // ReadOnly is set when the drive is read-only or the user lacks write permission.
        attr = attributesOf(name, st, disk.drives[t.drive].readOnly || ::access(t.host.c_str(), W_OK) != 0);
        return ok();
    });
}

uint16_t getFileTime(int handle, uint32_t& time) {
    struct stat st;
    if (uint16_t rc = statOpenFile(handle, st); rc != DosError::None) return rc;
    // Only whole seconds are used; packTime halves them into the low five bits.
    time = packTime(int64_t(st.st_mtime));
    return DosError::None;
}

// ---- file stamps ----

namespace {

FileStamp stampOf(const struct stat& st) {
    // Nanoseconds are kept, so two writes within one second still give different stamps.
    return {int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec), int64_t(st.st_size)};
}

}  // namespace

uint16_t getFileStamp(const std::string& path, FileStamp& stamp) {
    return onPath(path, false, [&](const Target& t) -> Outcome {
        struct stat st;
        if (Outcome o = statExisting(t.host, st, false); o.failed()) return o;
        stamp = stampOf(st);
        return ok();
    });
}

uint16_t getFileStamp(int handle, FileStamp& stamp) {
    struct stat st;
    if (uint16_t rc = statOpenFile(handle, st); rc != DosError::None) return rc;
    stamp = stampOf(st);
    return DosError::None;
}
}  // namespace platform::dos
