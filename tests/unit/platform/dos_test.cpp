// Disk services: find patterns, path expansion, drives in a box, critical errors,
// files and safe replacement.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/dos.h"
#include "support/pipe_release.h"
#include "support/test_files.h"

namespace ds = platform::dos;
namespace fs = std::filesystem;

namespace {

using ks::test::readText;
using ks::test::writeText;

ino_t inodeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The names in a folder other than the expected ones.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Runs `body` in a child process as the user nobody (the tests run as root, who may
// write anywhere; as any other user it runs as that user) and answers its exit code.
int asUnprivileged(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (nobody == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                ::_exit(99);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// replaceFile with files limited to `limit` bytes: a write beyond it fails half-way, as
// on a full disk.
uint16_t replaceWithinFileSize(rlim_t limit, const char* name, const std::string& text, const char* backup) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const uint16_t e = ds::replaceFile(name, text.data(), uint32_t(text.size()), backup);
    setrlimit(RLIMIT_FSIZE, &old);
    return e;
}

// A fresh folder tree mapped as drive C:, with D: and an outside folder.
class Drives : public testing::Test {
protected:
    void SetUp() override {
        ds::resetDos();
        ASSERT_NO_FATAL_FAILURE(ks::test::makeTempFolder(base, "ksdemo-dos-"));
        box = base / "box";
        fs::create_directories(box / "home" / "ann" / "docs");
        fs::create_directories(base / "usb" / "sub");
        fs::create_directories(base / "outside");
        writeText(base / "outside" / "secret.txt", "secret");
        writeText(box / "home" / "ann" / "README", "readme");
        writeText(box / "home" / "ann" / "notes.txt", "notes");
        writeText(box / "home" / "ann" / "Abc.TXT", "abc");
        writeText(box / "home" / "ann" / ".profile", "p");
        std::string spec = "C=" + box.string() + ";D=" + (base / "usb").string();
        ASSERT_TRUE(ds::configureDrives(spec, (box / "home" / "ann").string(), (box / "bin").string()));
    }
    void TearDown() override {
        ds::resetDos();
        ks::test::removeTempFolder(base);
    }
    fs::path base, box;

    // notes.txt given a second name, other.txt, in its folder.
    struct LinkedNotes {
        fs::path folder, notes;
        ino_t inode;
        std::set<std::string> namesBefore;  // the folder's names with both
    };
    LinkedNotes linkNotes() const {
        const fs::path ann = box / "home" / "ann";
        fs::create_hard_link(ann / "notes.txt", ann / "other.txt");
        return {ann, ann / "notes.txt", inodeOf(ann / "notes.txt"), namesIn(ann)};
    }
};

TEST(FindPatterns, NameAndExtensionMatchApartWithoutCase) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", "notes.txt", true},
        {"*.*", ".profile", true},
        {"*", "README", true},
        {"*", "a.b.c", true},
        {"README", "readme", true},
        {"README", "README.md", false},
        {"*.txt", "NOTES.TXT", true},
        {"*.txt", "notes.txt.bak", false},
        {"a?c.txt", "abc.txt", true},
        {"a?c.txt", "ac.txt", false},
        {"a?c.txt", "abbc.txt", false},
        {"a?c.txt", "aXc.TXT", true},
        {"*.t?t", "x.txt", true},
        {"*.t?t", "x.tt", false},
        {"n*s.*", "notes.txt", true},
        {"n*s.*", "note.txt", false},
        {"*.", "README", true},
        {"*.", "notes.txt", false},
        {"*.bak", "a.b.bak", true},
        {"a.b.*", "a.b.c", true},
        {"x*", "x", true},
        {"?", "ab", false},
    };
    for (auto c : cases) EXPECT_EQ(ds::matchPattern(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(Drives, ExpandingResolvesRelativeDriveRelativeAndDotDot) {
    EXPECT_EQ(ds::currentDrive(), 2);
    EXPECT_EQ(ds::currentDirectory(), "C:\\home\\ann");
    ASSERT_EQ(ds::changeDirectory("D:\\sub"), 0);
    EXPECT_EQ(ds::currentDirectory(), "C:\\home\\ann");  // only D:'s own directory changes
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", "C:\\home\\ann"},
        {"..", "C:\\home"},
        {"..\\..\\..\\..", "C:\\"},
        {"/", "C:\\"},
        {"docs/x.txt", "C:\\home\\ann\\docs\\x.txt"},
        {".\\docs\\.\\y", "C:\\home\\ann\\docs\\y"},
        {"c:\\Home\\\\Ann\\", "C:\\Home\\Ann"},
        {"C:..", "C:\\home"},
        {"d:foo.txt", "D:\\sub\\foo.txt"},
        {"D:\\", "D:\\"},
        {"d:..\\..", "D:\\"},
        {"A:x", "A:\\x"},
        {"/home/ann/../bob", "C:\\home\\bob"},
    };
    for (auto c : cases) EXPECT_EQ(ds::fexpand(c.in), c.out) << c.in;
}

// A path that does not fit is never cut into the name of another file: it stays whole
// and every operation refuses it, so nothing is read or written under a shorter name.
TEST_F(Drives, APathLongerThan255IsRefusedNeverCut) {
    const std::string folder(240, 'f');
    fs::create_directories(box / folder);
    writeText(box / folder / "ab", "unrelated");
    ASSERT_EQ(ds::changeDirectory("C:\\" + folder), 0);
    // "C:\fff...\ab" fits; with "abcdefghij.txt" after the folder it is 258 characters.
    const std::string e = ds::fexpand("abcdefghij.txt");
    EXPECT_EQ(e, "C:\\" + folder + "\\abcdefghij.txt");
    EXPECT_FALSE(ds::pathFits("abcdefghij.txt"));
    EXPECT_TRUE(ds::pathFits("ab"));
    std::string host;
    EXPECT_EQ(ds::hostPath("abcdefghij.txt", host), ds::DosError::PathNotFound);
    int h = -1;
    EXPECT_EQ(ds::openFile("abcdefghij.txt", ds::OpenMode::Read, h), ds::DosError::PathNotFound);
    EXPECT_EQ(ds::createFile("abcdefghij.txt", 0, h), ds::DosError::PathNotFound);
    ds::SafeReplace r;
    EXPECT_EQ(r.begin("abcdefghij.txt"), ds::DosError::PathNotFound);
    EXPECT_EQ(readText(box / folder / "ab"), "unrelated");
    EXPECT_EQ(std::distance(fs::directory_iterator(box / folder), fs::directory_iterator()), 1);
}

TEST(Paths, ShortenedForAMessageKeepsBothEnds) {
    EXPECT_EQ(ds::shortenedPath("C:\\short.txt", 60), "C:\\short.txt");
    const std::string longPath = "C:\\" + std::string(300, 'd') + "\\notes.txt";
    const std::string s = ds::shortenedPath(longPath, 60);
    EXPECT_EQ(s.size(), 60u);
    EXPECT_EQ(s.substr(0, 3), "C:\\");
    EXPECT_NE(s.find("..."), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 10), "\\notes.txt");
}

TEST(Paths, SplitIntoDirectoryNameAndExtension) {
    const struct {
        const char* in;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\home\\ann\\notes.txt", "C:\\home\\ann\\", "notes", ".txt"},
        {"C:\\home\\ann\\", "C:\\home\\ann\\", "", ""},
        {"C:README", "C:", "README", ""},
        {"a.b.c", "", "a.b", ".c"},
        {"C:\\x\\.profile", "C:\\x\\", ".profile", ""},
        {"C:\\x\\..", "C:\\x\\", "..", ""},
        {"name.", "", "name", "."},
        {"*.*", "", "*", ".*"},
    };
    for (auto c : cases) {
        std::string d, n, x;
        ds::fsplit(c.in, d, n, x);
        EXPECT_EQ(d, c.dir) << c.in;
        EXPECT_EQ(n, c.name) << c.in;
        EXPECT_EQ(x, c.ext) << c.in;
    }
}

TEST_F(Drives, FindDeliversDotEntriesFirstThenNamesInOrderWithAttributes) {
    ds::SearchRec r;
    std::vector<std::string> names;
    for (uint16_t e = ds::findFirst("*.*", ds::Attr::Directory | ds::Attr::Archive, r); e == 0; e = ds::findNext(r))
        names.push_back(r.name + (r.attr & ds::Attr::Directory ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"./", "../", "Abc.TXT", "README", "docs/", "notes.txt"}));

    // Hidden dot files only with the hidden bit; files only with 0x21.
    names.clear();
    for (uint16_t e = ds::findFirst("*.*", ds::Attr::Hidden | ds::Attr::Archive | ds::Attr::ReadOnly, r); e == 0;
         e = ds::findNext(r))
        names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{".profile", "Abc.TXT", "README", "notes.txt"}));

    ASSERT_EQ(ds::findFirst("*.TXT", 0x21, r), 0);
    EXPECT_EQ(r.name, "Abc.TXT");
    EXPECT_EQ(r.attr, ds::Attr::Archive);
    EXPECT_EQ(r.size, 3u);
    EXPECT_GE(r.time >> 25, 40u);  // written this century
    ASSERT_EQ(ds::findNext(r), 0);
    EXPECT_EQ(r.name, "notes.txt");
    EXPECT_EQ(ds::findNext(r), ds::DosError::NoMoreFiles);
    EXPECT_EQ(ds::findNext(r), ds::DosError::NoMoreFiles);

    EXPECT_EQ(ds::findFirst("*.zip", 0x21, r), ds::DosError::NoMoreFiles);
    EXPECT_EQ(ds::findFirst("C:\\nowhere\\*.*", 0x21, r), ds::DosError::PathNotFound);
    // The root of a drive has no dot entries; a directory found by its own name.
    ASSERT_EQ(ds::findFirst("C:\\*.*", ds::Attr::Directory, r), 0);
    EXPECT_EQ(r.name, "home");
    ASSERT_EQ(ds::findFirst("C:\\home\\ann\\docs\\", ds::Attr::Directory, r), 0);
    EXPECT_EQ(r.name, "docs");
    EXPECT_EQ(r.attr, ds::Attr::Directory);
}

TEST_F(Drives, FindMarksReadOnlySystemAndOldFiles) {
    if (geteuid() != 0) {  // root may write anything: read-only shows only for other users
        writeText(box / "home" / "ann" / "ro.txt", "x");
        fs::permissions(box / "home" / "ann" / "ro.txt", fs::perms::owner_read);
        ds::SearchRec r;
        ASSERT_EQ(ds::findFirst("ro.txt", 0x21, r), 0);
        EXPECT_EQ(r.attr, ds::Attr::Archive | ds::Attr::ReadOnly);
    }
    ASSERT_EQ(mkfifo((box / "home" / "ann" / "pipe").c_str(), 0644), 0);
    ds::SearchRec r;
    EXPECT_EQ(ds::findFirst("pipe", 0x21, r), ds::DosError::NoMoreFiles);
    ASSERT_EQ(ds::findFirst("pipe", ds::Attr::System, r), 0);
    EXPECT_EQ(r.attr, ds::Attr::System);
    EXPECT_EQ(ds::packTime(0), 0x00210000u);  // 1970 becomes 1 January 1980
    EXPECT_EQ(ds::packTime(-100000), 0x00210000u);
}

TEST_F(Drives, TheBoxCannotBeLeft) {
    std::string host;
    ASSERT_EQ(ds::hostPath("C:\\..\\..\\outside\\secret.txt", host), 0);
    EXPECT_EQ(host, (box / "outside" / "secret.txt").string());  // ".." stopped at the root
    fs::create_symlink(base / "outside", box / "home" / "ann" / "out");
    fs::create_symlink(base / "outside" / "secret.txt", box / "home" / "ann" / "leak.txt");
    fs::create_symlink(box / "home" / "ann" / "notes.txt", box / "home" / "ann" / "inside.txt");
    fs::create_symlink(base / "outside" / "nothing", box / "home" / "ann" / "dangling");
    int h;
    EXPECT_EQ(ds::openFile("leak.txt", ds::OpenMode::Read, h), ds::DosError::PathNotFound);
    EXPECT_EQ(ds::openFile("out\\secret.txt", ds::OpenMode::Read, h), ds::DosError::PathNotFound);
    EXPECT_EQ(ds::createFile("dangling", 0, h), ds::DosError::PathNotFound);
    EXPECT_FALSE(fs::exists(base / "outside" / "nothing"));
    EXPECT_NE(ds::changeDirectory("out"), 0);
    ASSERT_EQ(ds::openFile("inside.txt", ds::OpenMode::Read, h), 0);
    char buf[16];
    uint32_t n;
    ASSERT_EQ(ds::readFile(h, buf, sizeof buf, n), 0);
    EXPECT_EQ(std::string(buf, n), "notes");
    ds::closeFile(h);
    std::set<std::string> names;
    ds::SearchRec r;
    for (uint16_t e = ds::findFirst("*.*", 0x3F, r); e == 0; e = ds::findNext(r)) names.insert(r.name);
    EXPECT_TRUE(names.count("inside.txt"));
    EXPECT_FALSE(names.count("leak.txt"));
    EXPECT_FALSE(names.count("out"));
    EXPECT_FALSE(names.count("dangling"));
}

// The search decides the read-only mark from the permission bits, as access(2) decides
// it for the user: each case is a file of its own mode, owned by root or by the user.
TEST_F(Drives, FindMarksReadOnlyAsTheUserMayWrite) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || geteuid() != 0) GTEST_SKIP() << "needs root to hand files to nobody";
    fs::permissions(base, fs::perms::all);
    for (const fs::path& p : {base / "box", box / "home", box / "home" / "ann"}) fs::permissions(p, fs::perms::all);
    struct Case {
        const char* name;
        mode_t mode;
        bool ownedByNobody;
    };
    const Case cases[] = {
        {"own_rw", 0600, true},  {"own_r", 0400, true},    {"own_r_other_w", 0402, true}, {"root_ow", 0602, false},
        {"root_r", 0644, false}, {"root_gw", 0664, false}, {"nobody_grp", 0464, false},
    };
    for (const Case& c : cases) {
        const fs::path p = box / "home" / "ann" / c.name;
        writeText(p, "x");
        ASSERT_EQ(::chmod(p.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(p.c_str(), c.ownedByNobody ? nobody->pw_uid : 0,
                          std::string(c.name) == "nobody_grp" ? nobody->pw_gid : 0),
                  0);
    }
    const int failures = asUnprivileged([&] {
        int wrong = 0;
        for (const Case& c : cases) {
            const fs::path p = box / "home" / "ann" / c.name;
            const bool readOnly = ::access(p.c_str(), W_OK) != 0;
            ds::SearchRec r;
            if (ds::findFirst(c.name, 0x21, r) != 0 || ((r.attr & ds::Attr::ReadOnly) != 0) != readOnly) ++wrong;
            uint8_t attr = 0;
            if (ds::getAttributes(c.name, attr) != 0 || ((attr & ds::Attr::ReadOnly) != 0) != readOnly) ++wrong;
        }
        return wrong;
    });
    EXPECT_EQ(failures, 0);
}

// Links that stay in the box are listed as what they lead to.
TEST_F(Drives, FindFollowsLinksInsideTheBox) {
    fs::create_symlink(box / "home" / "ann" / "docs", box / "home" / "ann" / "docs.lnk");
    fs::create_symlink("notes.txt", box / "home" / "ann" / "notes.lnk");
    ds::SearchRec r;
    ASSERT_EQ(ds::findFirst("docs.lnk", ds::Attr::Directory, r), 0);
    EXPECT_EQ(r.attr, ds::Attr::Directory);
    ASSERT_EQ(ds::findFirst("notes.lnk", 0x21, r), 0);
    EXPECT_EQ(r.attr, ds::Attr::Archive);
    EXPECT_EQ(r.size, 5u);
}

TEST_F(Drives, StartOutsideEveryDriveBeginsAtCRootAndProgramFolderGetsZ) {
    ASSERT_TRUE(ds::configureDrives("C=" + box.string(), (base / "outside").string(), (base / "usb").string()));
    EXPECT_EQ(ds::currentDirectory(), "C:\\");
    EXPECT_TRUE(ds::driveValid('z'));
    EXPECT_TRUE(ds::driveReadOnly('Z'));
    EXPECT_EQ(ds::driveRoot('Z'), (base / "usb").string());
    EXPECT_FALSE(ds::driveValid('D'));
    std::string dosPath;
    ASSERT_TRUE(ds::dosPathForHost((base / "usb" / "sub").string(), dosPath));
    EXPECT_EQ(dosPath, "Z:\\sub");
    // Writing there is refused as a write-protected disk.
    static int lastCode = -1;
    ds::setCriticalErrorHook([](int code, int) {
        lastCode = code;
        return 1;
    });
    int h;
    EXPECT_EQ(ds::createFile("Z:\\new.txt", 0, h), 19 + 0);
    EXPECT_EQ(lastCode, 0);
    EXPECT_FALSE(fs::exists(base / "usb" / "new.txt"));
    // Writing through a handle opened for reading is refused without asking about the disk.
    { std::ofstream(base / "usb" / "read.txt") << "kept"; }
    lastCode = -1;
    ASSERT_EQ(ds::openFile("Z:\\read.txt", ds::OpenMode::Read, h), 0);
    uint32_t written = 0;
    EXPECT_EQ(ds::writeFile(h, "x", 1, written), ds::DosError::AccessDenied);
    EXPECT_EQ(lastCode, -1);
    ds::closeFile(h);
    EXPECT_EQ(readText(base / "usb" / "read.txt"), "kept");
    EXPECT_EQ(ds::openFile("Z:\\sub\\..\\..\\..", ds::OpenMode::Read, h), ds::DosError::AccessDenied);  // a folder
    // A spec it cannot read still maps the rest.
    EXPECT_FALSE(ds::configureDrives("D=" + (base / "usb").string() + ";nonsense", "/", ""));
    EXPECT_TRUE(ds::driveValid('D'));
    EXPECT_EQ(ds::driveRoot('C'), "/");
}

// Every entry must name an existing folder: a missing folder or a file is refused like a
// malformed entry (the caller then refuses to run), never skipped, since a skipped C=
// would leave the whole file system reachable.
TEST_F(Drives, AnEntryThatIsNoFolderIsRefusedByName) {
    const std::string file = (base / "outside" / "secret.txt").string();
    const struct {
        std::string spec;
        std::string named;
    } cases[] = {
        {"C=/no/such/folder", "C=/no/such/folder"},
        {"C=" + file, "C=" + file},
        {"C=" + box.string() + ";D=/no/such/folder", "D=/no/such/folder"},
        {"C=" + box.string() + ";nonsense", "nonsense"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_FALSE(ds::configureDrives(c.spec, box.string(), "", &message)) << c.spec;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
}

struct HookLog {
    std::vector<std::pair<int, int>> calls;
    std::vector<int> answers;  // answers to give, then cancel
} hookLog;

int loggingHook(int code, int drive) {
    hookLog.calls.push_back({code, drive});
    size_t i = hookLog.calls.size() - 1;
    return i < hookLog.answers.size() ? hookLog.answers[i] : 1;
}

TEST_F(Drives, AnEmptyDriveRaisesNotReadyThroughTheHook) {
    EXPECT_FALSE(ds::driveValid('A'));
    EXPECT_FALSE(ds::driveValid('B'));
    hookLog = {};
    hookLog.answers = {0, 0};  // retry twice, then cancel
    ds::setCriticalErrorHook(loggingHook);
    int h = 99;
    EXPECT_EQ(ds::openFile("A:\\DATA.TXT", ds::OpenMode::Read, h), 21);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(hookLog.calls, (std::vector<std::pair<int, int>>{{2, 0}, {2, 0}, {2, 0}}));
    hookLog = {};
    ds::SearchRec r;
    EXPECT_EQ(ds::findFirst("B:\\*.*", 0x21, r), 21);
    EXPECT_EQ(hookLog.calls, (std::vector<std::pair<int, int>>{{2, 1}}));
    hookLog = {};
    EXPECT_EQ(ds::changeDirectory("Q:\\"), 21);
    EXPECT_EQ(hookLog.calls.size(), 1u);
    // Without a hook the call fails the same way at once.
    ds::setCriticalErrorHook(nullptr);
    EXPECT_EQ(ds::deleteFile("A:\\X"), 21);
    // Selecting an empty drive leaves the current one.
    ds::setCurrentDrive(0);
    EXPECT_EQ(ds::currentDrive(), 2);
    ds::setCurrentDrive(3);
    EXPECT_EQ(ds::currentDrive(), 3);
    std::string dir;
    EXPECT_EQ(ds::getCurrentDirectory(1, dir), 0);
    EXPECT_EQ(dir, "A:\\");
    EXPECT_EQ(ds::getCurrentDirectory(27, dir), ds::DosError::InvalidDrive);
}

TEST_F(Drives, FilesReadWriteSeekTruncateRenameDelete) {
    int h;
    ASSERT_EQ(ds::createFile("docs\\new.dat", 0, h), 0);
    uint32_t n;
    ASSERT_EQ(ds::writeFile(h, "hello world", 11, n), 0);
    EXPECT_EQ(n, 11u);
    int32_t pos;
    ASSERT_EQ(ds::seekFile(h, 5, ds::SeekFrom::Start, pos), 0);
    ASSERT_EQ(ds::writeFile(h, nullptr, 0, n), 0);  // a zero-byte write cuts the file
    int32_t size;
    ASSERT_EQ(ds::fileSize(h, size), 0);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(ds::seekFile(h, -1, ds::SeekFrom::Start, pos), ds::DosError::InvalidFunction);
    EXPECT_EQ(ds::flushFile(h), 0);
    EXPECT_EQ(ds::closeFile(h), 0);
    EXPECT_EQ(ds::closeFile(h), ds::DosError::InvalidHandle);
    EXPECT_EQ(readText(box / "home" / "ann" / "docs" / "new.dat"), "hello");

    ASSERT_EQ(ds::openFile("docs/new.dat", ds::OpenMode::Read, h), 0);
    char buf[8] = {};
    ASSERT_EQ(ds::readFile(h, buf, 8, n), 0);
    EXPECT_EQ(n, 5u);  // short at the end
    EXPECT_EQ(ds::writeFile(h, "x", 1, n), ds::DosError::AccessDenied);
    ds::closeFile(h);

    EXPECT_EQ(ds::openFile("missing.txt", ds::OpenMode::Read, h), ds::DosError::FileNotFound);
    EXPECT_EQ(ds::openFile("nodir\\missing.txt", ds::OpenMode::Read, h), ds::DosError::PathNotFound);
    EXPECT_EQ(ds::openFile("docs", ds::OpenMode::Read, h), ds::DosError::AccessDenied);
    EXPECT_EQ(ds::openFile("notes.txt", 7, h), ds::DosError::InvalidAccess);
    EXPECT_EQ(ds::createNewFile("notes.txt", 0, h), ds::DosError::FileExists);

    EXPECT_EQ(ds::renameFile("docs\\new.dat", "notes.txt"), ds::DosError::AccessDenied);  // never replaces
    EXPECT_EQ(ds::renameFile("docs\\new.dat", "D:\\new.dat"), ds::DosError::NotSameDevice);
    ASSERT_EQ(ds::renameFile("docs\\new.dat", "moved.dat"), 0);
    EXPECT_TRUE(fs::exists(box / "home" / "ann" / "moved.dat"));
    EXPECT_EQ(ds::deleteFile("moved.dat"), 0);
    EXPECT_EQ(ds::deleteFile("moved.dat"), ds::DosError::FileNotFound);
    EXPECT_EQ(ds::deleteFile("docs"), ds::DosError::AccessDenied);

    ASSERT_EQ(ds::makeDirectory("D:\\made"), 0);
    EXPECT_EQ(ds::makeDirectory("D:\\made"), ds::DosError::AccessDenied);
    EXPECT_EQ(ds::removeDirectory("D:\\made"), 0);
    EXPECT_EQ(ds::removeDirectory("C:\\home\\ann"), ds::DosError::RemoveCurrentDirectory);

    // The read-only attribute takes effect when the file is closed.
    ASSERT_EQ(ds::createFile("locked.txt", ds::Attr::ReadOnly, h), 0);
    ASSERT_EQ(ds::writeFile(h, "L", 1, n), 0);
    ds::closeFile(h);
    EXPECT_EQ(fs::status(box / "home" / "ann" / "locked.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

// A named pipe, a socket or a device is no file: opening one is refused at once in
// every mode (never waiting for the pipe's other end), and saving over one leaves it.
TEST_F(Drives, OnlyRegularFilesOpen) {
    const fs::path folder = box / "home" / "ann";
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (folder / "sock").string();
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // D: is the host's device folder.
    ds::resetDos();
    ASSERT_TRUE(ds::configureDrives("C=" + box.string() + ";D=/dev", folder.string(), ""));

    struct Case {
        const char* path;
        int mode;  // an open mode, or -1 for createFile
    };
    const Case cases[] = {
        {"pipe", ds::OpenMode::Read},          {"pipe", ds::OpenMode::Write},
        {"pipe", ds::OpenMode::ReadWrite},     {"pipe", -1},
        {"sock", ds::OpenMode::Read},          {"D:\\null", ds::OpenMode::Read},
        {"D:\\zero", ds::OpenMode::ReadWrite},
    };
    for (const Case& c : cases) {
        ks::test::PipeRelease release((folder / "pipe").string());
        int h = 7;
        const uint16_t r = c.mode < 0 ? ds::createFile(c.path, 0, h) : ds::openFile(c.path, uint8_t(c.mode), h);
        EXPECT_FALSE(release.fired()) << c.path << " " << c.mode << ": the open waited";
        EXPECT_EQ(r, ds::DosError::AccessDenied) << c.path << " " << c.mode;
        EXPECT_EQ(h, -1) << c.path << " " << c.mode;
        if (r == 0) ds::closeFile(h);
    }
    EXPECT_NE(ds::replaceFile("pipe", "text", 4), 0);
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    // A regular file still opens.
    int h = -1;
    ASSERT_EQ(ds::openFile("notes.txt", ds::OpenMode::Read, h), 0);
    char buf[8] = {};
    uint32_t n = 0;
    EXPECT_EQ(ds::readFile(h, buf, sizeof buf, n), 0);
    EXPECT_EQ(std::string(buf, n), "notes");
    ds::closeFile(h);
    ::close(sock);
}

TEST_F(Drives, SafeReplaceKeepsPermissionsAndMakesTheBackup) {
    fs::path target = box / "home" / "ann" / "notes.txt";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(ds::replaceFile("notes.txt", "new text", 8, "NOTES.BAK"), 0);
    EXPECT_EQ(readText(target), "new text");
    EXPECT_EQ(readText(box / "home" / "ann" / "NOTES.BAK"), "notes");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Again: the older backup is replaced; no temporary file is left behind.
    ASSERT_EQ(ds::replaceFile("notes.txt", "third", 5, "NOTES.BAK"), 0);
    EXPECT_EQ(readText(box / "home" / "ann" / "NOTES.BAK"), "new text");
    int count = 0;
    for (auto& e : fs::directory_iterator(box / "home" / "ann"))
        count += e.path().filename().string().find(".ksdemo-") != std::string::npos;
    EXPECT_EQ(count, 0);
    // A new file, through a link: the link stays a link.
    fs::create_symlink(box / "home" / "ann" / "README", box / "home" / "ann" / "link");
    ASSERT_EQ(ds::replaceFile("link", "via link", 8), 0);
    EXPECT_TRUE(fs::is_symlink(box / "home" / "ann" / "link"));
    EXPECT_EQ(readText(box / "home" / "ann" / "README"), "via link");
    ASSERT_EQ(ds::replaceFile("fresh.txt", "", 0), 0);
    EXPECT_TRUE(fs::exists(box / "home" / "ann" / "fresh.txt"));
}

TEST_F(Drives, SafeReplaceWithTheFileItselfAsBackupKeepsTheFile) {
    fs::path target = box / "home" / "ann" / "notes.txt";
    ASSERT_EQ(ds::replaceFile("notes.txt", "new text", 8, "notes.txt"), 0);
    EXPECT_EQ(readText(target), "new text");
    // Another link to the same file counts as the file itself.
    fs::create_hard_link(target, box / "home" / "ann" / "NOTES.BAK");
    ASSERT_EQ(ds::replaceFile("notes.txt", "third", 5, "NOTES.BAK"), 0);
    EXPECT_EQ(readText(target), "third");
    EXPECT_EQ(readText(box / "home" / "ann" / "NOTES.BAK"), "new text");
}

TEST_F(Drives, SafeReplaceLeavesTheOldFileOnFailure) {
    fs::path target = box / "home" / "ann" / "notes.txt";
    // A write that fails half-way.
    uint16_t e = replaceWithinFileSize(4, "notes.txt", "much longer text", "NOTES.BAK");
    EXPECT_NE(e, 0);
    EXPECT_EQ(readText(target), "notes");
    EXPECT_FALSE(fs::exists(box / "home" / "ann" / "NOTES.BAK"));
    for (auto& entry : fs::directory_iterator(box / "home" / "ann"))
        EXPECT_EQ(entry.path().filename().string().find(".ksdemo-"), std::string::npos) << entry.path();

    // A read-only drive refuses to start.
    ASSERT_TRUE(ds::configureDrives("C=" + box.string(), box.string(), (base / "outside").string()));
    ASSERT_TRUE(ds::driveReadOnly('Z'));
    EXPECT_EQ(ds::replaceFile("Z:\\secret.txt", "x", 1), 19);
    EXPECT_EQ(readText(base / "outside" / "secret.txt"), "secret");

    // A file the user may not write, in a folder the user may not write either (root
    // may, so this part runs as another user).
    fs::permissions(base, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(box / "home" / "ann",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(asUnprivileged([] { return ds::replaceFile("C:\\home\\ann\\notes.txt", "x", 1) == 0 ? 1 : 0; }), 0);
    fs::permissions(box / "home" / "ann", fs::perms::owner_all);
    EXPECT_EQ(readText(target), "notes");
}

// Where a new file renamed over the old name would change what the file is, the file is
// written in place: with two names, both show the new text and the backup the old one.
TEST_F(Drives, SafeReplaceKeepsHardLinks) {
    const auto [ann, target, inode, before] = linkNotes();
    ASSERT_EQ(ds::replaceFile("notes.txt", "new text", 8, "NOTES.BAK"), 0);
    EXPECT_EQ(inodeOf(target), inode);
    EXPECT_EQ(readText(ann / "other.txt"), "new text");
    EXPECT_EQ(readText(ann / "NOTES.BAK"), "notes");
    EXPECT_NE(inodeOf(ann / "NOTES.BAK"), inode);
    // A shorter text cuts the file; without a backup the old one stays.
    ASSERT_EQ(ds::replaceFile("notes.txt", "new", 3), 0);
    EXPECT_EQ(readText(ann / "other.txt"), "new");
    EXPECT_EQ(readText(ann / "NOTES.BAK"), "notes");
    auto after = namesIn(ann);
    after.erase("NOTES.BAK");
    EXPECT_EQ(after, before);  // no copy left behind
}

// A write in place that fails, or a replacement given up, puts the old text back.
TEST_F(Drives, AFailedWriteInPlacePutsTheOldTextBack) {
    const auto [ann, target, inode, before] = linkNotes();
    uint16_t e = replaceWithinFileSize(8, "notes.txt", "much longer text", "NOTES.BAK");
    EXPECT_EQ(e, ds::DosError::DiskFull);
    EXPECT_EQ(readText(target), "notes");
    EXPECT_EQ(readText(ann / "other.txt"), "notes");
    EXPECT_EQ(inodeOf(target), inode);
    EXPECT_EQ(namesIn(ann), before);

    {
        ds::SafeReplace r;
        ASSERT_EQ(r.begin("notes.txt", "NOTES.BAK"), 0);
        EXPECT_TRUE(r.inPlace());
        uint32_t done = 0;
        ASSERT_EQ(ds::writeFile(r.handle(), "half", 4, done), 0);
        EXPECT_EQ(readText(ann / "other.txt").substr(0, 4), "half");  // written in place
    }                                                                 // given up
    EXPECT_EQ(readText(ann / "other.txt"), "notes");
    EXPECT_EQ(namesIn(ann), before);
}

// A writable file in a folder where the program may not create files, and a file whose
// owner the program could not give a new file, are saved in place.
TEST_F(Drives, SafeReplaceWritesInPlaceWhereItCannotMakeTheSameFile) {
    fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                     fs::perms::others_exec;
    fs::permissions(base, open);
    fs::path locked = box / "locked";
    fs::create_directories(locked);
    writeText(locked / "notes.txt", "notes");
    fs::permissions(locked / "notes.txt",
                    fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fs::permissions(locked, open & ~fs::perms::owner_write);
    fs::path shared = box / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all);
    writeText(shared / "theirs.txt", "theirs");
    fs::permissions(shared / "theirs.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::group_write | fs::perms::others_read |
                                               fs::perms::others_write);
    const uid_t owner = ::geteuid();
    const ino_t inode = inodeOf(shared / "theirs.txt");

    const int failures = asUnprivileged([] {
        int f = 0;
        if (ds::replaceFile("C:\\locked\\notes.txt", "new text", 8, "C:\\locked\\NOTES.BAK") != 0) f |= 1;
        if (ds::replaceFile("C:\\locked\\fresh.txt", "x", 1) == 0) f |= 2;  // nothing new may be made there
        if (ds::replaceFile("C:\\shared\\theirs.txt", "edited", 6) != 0) f |= 4;
        return f;
    });
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(readText(locked / "notes.txt"), "new text");
    EXPECT_EQ(namesIn(locked), std::set<std::string>{"notes.txt"});  // no backup could be made there
    EXPECT_EQ(readText(shared / "theirs.txt"), "edited");
    struct stat st {};
    ASSERT_EQ(::stat((shared / "theirs.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    if (owner == 0) {
        EXPECT_EQ(inodeOf(shared / "theirs.txt"), inode);
    }
}

// On a read-only file system an existing file, like a new one, raises the critical
// error "write-protected" before the save fails.
TEST_F(Drives, AReadOnlyFileSystemIsWriteProtection) {
    fs::path mnt = box / "rofs";
    fs::create_directories(mnt);
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "mounting is not allowed here";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{mnt};
    writeText(mnt / "notes.txt", "notes");
    ASSERT_EQ(::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    static int asked;
    ds::setCriticalErrorHook([](int code, int) {
        asked = code;
        return 1;
    });
    for (const char* name : {"C:\\rofs\\notes.txt", "C:\\rofs\\new.txt"}) {
        asked = -1;
        EXPECT_EQ(ds::replaceFile(name, "x", 1, "C:\\rofs\\NOTES.BAK"), ds::DosError::WriteProtected) << name;
        EXPECT_EQ(asked, ds::CriticalError::WriteProtected) << name;
    }
    EXPECT_EQ(readText(mnt / "notes.txt"), "notes");
}

TEST(DosServices, VersionEnvironmentAndParameters) {
    ds::resetDos();
    EXPECT_EQ(ds::dosVersion() & 0xFF, 7);
    ::setenv("KSDEMO_TEST_VAR", "value", 1);
    EXPECT_EQ(ds::getEnv("KSDEMO_TEST_VAR"), "value");
    bool found = false;
    for (int i = 1; i <= ds::envCount(); ++i) found = found || ds::envStr(i) == "KSDEMO_TEST_VAR=value";
    EXPECT_TRUE(found);
    EXPECT_EQ(ds::envStr(ds::envCount() + 1), "");
    ds::setParameters("/usr/local/bin/ksdemo", {"/1", "notes.txt"});
    EXPECT_EQ(ds::paramCount(), 2);
    EXPECT_EQ(ds::paramStr(0), "C:\\usr\\local\\bin\\ksdemo");
    EXPECT_EQ(ds::paramStr(2), "notes.txt");
    EXPECT_EQ(ds::paramStr(3), "");
    ds::resetDos();
}

}  // namespace
