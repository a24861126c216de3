// The disk services: the directory search.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <memory>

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
}  // namespace platform::dos
