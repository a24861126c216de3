// The disk services: the directory search.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <memory>
#include <vector>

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

namespace {

// Whether this user may write an entry, decided from its status as access(2) decides
// it, without a call per entry: the folder's file system mounted read-only, then the
// permission bits of the owner, the group or the others (the super-user writes all).
class WriteAccess {
public:
    explicit WriteAccess(int folder) {
        struct statvfs fs;
        readOnlyFileSystem_ = ::fstatvfs(folder, &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
        const int n = ::getgroups(0, nullptr);
        if (n > 0) {
            groups_.resize(size_t(n));
            groups_.resize(size_t(std::max(::getgroups(n, groups_.data()), 0)));
        }
    }
    bool allows(const struct stat& st) const {
        if (readOnlyFileSystem_) return false;
        if (uid_ == 0) return true;
        if (st.st_uid == uid_) return (st.st_mode & S_IWUSR) != 0;
        if (st.st_gid == gid_ || std::find(groups_.begin(), groups_.end(), st.st_gid) != groups_.end())
            return (st.st_mode & S_IWGRP) != 0;
        return (st.st_mode & S_IWOTH) != 0;
    }

private:
    bool readOnlyFileSystem_ = false;
    uid_t uid_ = ::getuid();
    gid_t gid_ = ::getgid();
    std::vector<gid_t> groups_;
};

// A folder being searched: its entries are looked at relative to the open folder, and
// only symbolic links are followed to see whether they stay in a sandboxed drive (the
// folder itself was checked when its path was mapped).
struct SearchFolder {
    const Drive& drive;
    std::string host;  // the folder on the host
    int fd;            // the open folder
    WriteAccess write;
    const std::string& pattern;
    uint8_t attrMask;

    // The entry's status, links followed; false for a dangling link and for a link
    // that leads out of a sandboxed drive.
    bool status(const dirent& de, struct stat& st) const {
        const bool sandboxed = drive.root != "/";
        if (sandboxed && (de.d_type == DT_LNK || de.d_type == DT_UNKNOWN)) {
            if (::fstatat(fd, de.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
            if (!S_ISLNK(st.st_mode)) return true;
            std::string resolved;
            if (!realPath((host == "/" ? "/" : host + "/") + de.d_name, resolved) || !within(drive.root, resolved))
                return false;
        }
        return ::fstatat(fd, de.d_name, &st, 0) == 0;  // fails for a dangling link
    }

    // The search record of an entry; false when the pattern or the mask leaves it out.
    bool entry(const dirent& de, FindState::Entry& out) const {
        const std::string onHost = de.d_name;
        if (onHost == "." || onHost == "..") return false;
        // Listed, matched and reported as held; too long a held name could not be
        // reached by any path, so it is left out.
        std::string name = heldName(onHost);
        if (name.size() > size_t(MaxPath) || !matchPattern(pattern, name)) return false;
        struct stat st;
        if (!status(de, st)) return false;
        const uint8_t a = attributesOf(name, st, drive.readOnly || !write.allows(st));
        if (a & (Attr::Hidden | Attr::System | Attr::Directory) & ~attrMask) return false;
        out = {std::move(name), a, packTime(int64_t(st.st_mtime)), S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0u};
        return true;
    }
};

// Opens a folder for reading its entries; nullptr with errno set on failure.
DIR* openFolder(const std::string& host) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        ::close(fd);
        errno = e;
    }
    return dir;
}

// "." and ".." as a folder below the root lists them, dated as the folders they name.
void addDotEntries(const std::string& host, const std::string& pattern, std::vector<FindState::Entry>& entries) {
    for (const char* dn : {".", ".."}) {
        if (!matchPattern(pattern, dn)) continue;
        struct stat st;
        std::string p = std::string(dn) == "." ? host : parentOf(host);
        uint32_t t = ::stat(p.c_str(), &st) == 0 ? packTime(int64_t(st.st_mtime)) : uint32_t(0x0021) << 16;
        entries.push_back({dn, Attr::Directory, t, 0});
    }
}

// Reads the folder of dirPart (an expanded folder path ending in "\") into entries:
// ".." and "." first when asked for, then the matching entries sorted by name.
Outcome readFolder(const Drive& drive, const std::string& dirPart, const std::string& pattern, uint8_t attrMask,
                   std::vector<FindState::Entry>& entries) {
    const std::string dirExpanded = dirPart.size() > 3 ? dirPart.substr(0, dirPart.size() - 1) : dirPart;
    std::string host;
    if (uint16_t e = toHost(dirExpanded, host)) return dosError(e);
    DIR* dir = openFolder(host);
    if (!dir) {
        if (errno == EIO) return criticalError(CriticalError::ReadFault);
        return dosError(errno == EACCES ? DosError::AccessDenied : DosError::PathNotFound);
    }
    const SearchFolder folder{drive, host, ::dirfd(dir), WriteAccess(::dirfd(dir)), pattern, attrMask};
    std::vector<FindState::Entry> found;
    FindState::Entry e;
    while (const dirent* de = ::readdir(dir))
        if (folder.entry(*de, e)) found.push_back(std::move(e));
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.name < y.name; });
    if (dirExpanded.size() > 3 && (attrMask & Attr::Directory)) addDotEntries(host, pattern, entries);
    entries.insert(entries.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return entries.empty() ? dosError(DosError::NoMoreFiles) : ok();
}

}  // namespace

uint16_t findFirst(const std::string& pattern, uint8_t attrMask, SearchRec& rec) {
    rec.state.reset();
    const std::string expanded = fexpand(pattern);
    std::string dirPart, namePart, extPart;
    fsplit(expanded, dirPart, namePart, extPart);
    const std::string namePattern = namePart + extPart;
    const int drive = driveOf(expanded);
    auto state = std::make_shared<FindState>();
    uint16_t r = withRetry(drive, [&]() -> Outcome {
        state->entries.clear();
        if (!disk.drives[drive].mapped) return criticalError(CriticalError::NotReady);
        if (namePattern.empty()) return dosError(DosError::NoMoreFiles);
        return readFolder(disk.drives[drive], dirPart, namePattern, attrMask, state->entries);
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
}  // namespace platform::dos
