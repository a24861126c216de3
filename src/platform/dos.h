// The disk operating system's services on Linux: drives and paths, files, directory
// search, the current drive and directory, the critical-error hook, the environment,
// the command line and running the command interpreter.
//
// Paths are drive-letter paths ("C:\home\ann\NOTES.TXT"); "/" is accepted wherever "\"
// is. Drive C: is the host root "/" unless KSDEMO_DRIVES maps it to a folder
// ("C=/tmp/box;D=/mnt/usb"); a drive mapped to a folder is a box: ".." never climbs
// above its root and symbolic links leading out of it are refused. Every letter that is
// not mapped, A: and B: included, is a drive with no disk in it: using it raises the
// critical error 2 ("not ready") through the critical-error hook. When the program's
// own folder lies outside every drive, the highest free letter from Z: down is mapped
// to it, read-only (writing there raises critical error 0, write-protected).
//
// Results are DOS error codes (DosError below; 0 for success). Host I/O failures that
// the original machine reported as critical errors (EROFS -> 0 write-protected, EIO ->
// 11 read fault or 10 write fault, unmapped drive -> 2 not ready) go to the installed
// critical-error hook first: its answer 0 retries the operation, 1 cancels it and the
// call fails with error 19 + the critical-error code. Without a hook the call fails
// that way at once. Paths hold up to 255 characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::dos {

constexpr int MaxPath = 255;

// DOS error codes.
namespace DosError {
constexpr uint16_t None = 0;
constexpr uint16_t InvalidFunction = 1;
constexpr uint16_t FileNotFound = 2;
constexpr uint16_t PathNotFound = 3;
constexpr uint16_t TooManyOpenFiles = 4;
constexpr uint16_t AccessDenied = 5;
constexpr uint16_t InvalidHandle = 6;
constexpr uint16_t InvalidAccess = 12;
constexpr uint16_t InvalidDrive = 15;
constexpr uint16_t RemoveCurrentDirectory = 16;
constexpr uint16_t NotSameDevice = 17;
constexpr uint16_t NoMoreFiles = 18;
constexpr uint16_t WriteProtected = 19;  // 19 + critical-error code after a cancel
constexpr uint16_t NotReady = 21;
constexpr uint16_t WriteFault = 29;
constexpr uint16_t ReadFault = 30;
constexpr uint16_t SharingViolation = 32;
constexpr uint16_t DiskFull = 39;
constexpr uint16_t FileExists = 80;
constexpr uint16_t CannotMake = 82;
}  // namespace DosError

// Critical-error codes passed to the hook.
namespace CriticalError {
constexpr int WriteProtected = 0;
constexpr int NotReady = 2;
constexpr int WriteFault = 10;
constexpr int ReadFault = 11;
}  // namespace CriticalError

// The critical-error hook: code 0-12 and drive number (0 = A:); returns 0 to retry,
// 1 to cancel. Returns the previously installed hook (nullptr: none).
using CriticalErrorHook = int (*)(int code, int drive);
CriticalErrorHook setCriticalErrorHook(CriticalErrorHook hook);
CriticalErrorHook criticalErrorHook();

// File attributes.
namespace Attr {
constexpr uint8_t ReadOnly = 0x01;
constexpr uint8_t Hidden = 0x02;
constexpr uint8_t System = 0x04;
constexpr uint8_t VolumeId = 0x08;
constexpr uint8_t Directory = 0x10;
constexpr uint8_t Archive = 0x20;
constexpr uint8_t AnyFile = 0x3F;
}  // namespace Attr

// ---- drives ----

// Maps the drives: C: to "/" (or what `drivesSpec` says for C), the letters named in
// `drivesSpec` ("D=/mnt/usb;H=/home/ann", as KSDEMO_DRIVES), the program's folder
// (`programFolder`, a host path) to the highest free letter read-only if no drive
// reaches it, and makes `startDirectory` (a host path) current: its drive becomes the
// current drive, or C:\ when no drive holds it. Returns false (with a message naming
// each wrong entry) for a malformed entry or one whose folder does not exist or is not
// a folder; the valid entries still apply, but the caller is to refuse to run.
bool configureDrives(const std::string& drivesSpec, const std::string& startDirectory, const std::string& programFolder,
                     std::string* message = nullptr);
// configureDrives from KSDEMO_DRIVES, the host's current directory and /proc/self/exe.
bool configureDrivesFromEnvironment(std::string* message = nullptr);

// Whether a letter ('A'-'Z', either case) names a mapped drive.
bool driveValid(char letter);
// Host folder of a mapped drive ("" when not mapped) and whether it is read-only.
std::string driveRoot(char letter);
bool driveReadOnly(char letter);
// Current drive, 0 = A:.
uint8_t currentDrive();
// Selects the current drive (0 = A:); an unmapped drive leaves it as it was (as the
// original did for letters beyond the last drive). Returns the number of drive letters (26).
uint8_t setCurrentDrive(uint8_t drive);

// Current directory of a drive (0 = current drive, 1 = A:, ...), as "X:\dir\sub"
// ("X:\" at the root; an unmapped drive answers its root without touching any disk).
// Fails with InvalidDrive for a number beyond Z:.
uint16_t getCurrentDirectory(uint8_t drive, std::string& dir);
// The current directory of the current drive ("C:\home\ann").
std::string currentDirectory();
// Changes the current directory of the drive the path names (not the current drive).
uint16_t changeDirectory(const std::string& path);
uint16_t makeDirectory(const std::string& path);
uint16_t removeDirectory(const std::string& path);

// ---- paths ----

// The full form of a path: drive letter upper-cased, "/" made "\", relative to the
// current directory of its drive (or of the current drive), "." and ".." resolved
// (".." never above the root), doubled separators collapsed; a trailing "\" is kept
// only for a root. Name case is kept. Never cut: a result longer than 255 characters is
// refused by every operation (see pathFits).
std::string fexpand(const std::string& path);
// Whether a path, once expanded, fits the 255 characters a path may hold.
bool pathFits(const std::string& path);
// A path for a message: at most `width` characters, its middle replaced by "..." when
// it is longer (the drive and first folders, and the end with the name, stay).
std::string shortenedPath(const std::string& path, size_t width);
// Splits at the last "\" (or ":"): directory with its trailing "\" (possibly with
// drive), name, and extension from the last "." of the name on (with the ".").
// A name that starts with "." and has no other dot has no extension.
void fsplit(const std::string& path, std::string& dir, std::string& name, std::string& ext);

// ---- names ----

// Names are UTF-8 on the host and held in code page 437 above this layer, one byte a
// character: every name this layer reports (find, current directory, drive paths of
// host paths) is held, and every name it is given is held and reaches the host as
// UTF-8. A host name that has no exact held form -- a character the code page lacks,
// bytes that are not UTF-8, a control character, or one of "\", ":", "*", "?" (which
// mean something else in a held path) -- holds an escape in place of each such run:
// the stand-in NameEscape ("■", 0xFE), the run's host bytes as hexadecimal
// digits, and ";" ("prix■E282AC;.txt" for the host name "prix€.txt"). A held
// name of escapes maps back to exactly the host bytes, so such a file opens from a
// list and is saved under its own name. A host name with a real "■" is escaped too,
// so the stand-in never stands for itself in a listed name. The 255-character limit
// of names and paths counts the held form.
constexpr char NameEscape = '\xFE';
// The held form of a host name (one component, no "/").
std::string heldName(const std::string& hostName);
// The host form of a held name (one component, no "\"). An escape that is not
// well formed, or whose bytes are ones heldName never escapes, is taken as the
// characters it is made of.
std::string hostName(const std::string& heldName);
// A path or pattern given in host text (a command-line argument) as held text: each
// name in it as heldName makes it, while "/", "\\", ":", "*" and "?" keep their meaning.
std::string heldPath(const std::string& hostText);

// The host path a drive path stands for (after fexpand). Fails with NotReady for an
// unmapped drive (no hook is called here), PathNotFound for a path longer than 255
// characters or leading out of its drive's box.
uint16_t hostPath(const std::string& path, std::string& host);
// The drive path of a host path (through the drive whose folder holds it, the longest
// first); false when no drive holds it.
bool dosPathForHost(const std::string& hostPath, std::string& dosPath);

// ---- files ----

// Open modes (the low byte of the classic open call).
namespace OpenMode {
constexpr uint8_t Read = 0;
constexpr uint8_t Write = 1;
constexpr uint8_t ReadWrite = 2;
}  // namespace OpenMode

// Seek origins.
namespace SeekFrom {
constexpr uint8_t Start = 0;
constexpr uint8_t Current = 1;
constexpr uint8_t End = 2;
}  // namespace SeekFrom

// Handles are small numbers from 5 on; -1 is never a valid handle.
// Creates or truncates a file for reading and writing (attributes: only ReadOnly is
// honoured: the file is made read-only after closing).
uint16_t createFile(const std::string& path, uint8_t attributes, int& handle);
// Creates a file that must not exist yet (FileExists otherwise).
uint16_t createNewFile(const std::string& path, uint8_t attributes, int& handle);
uint16_t openFile(const std::string& path, uint8_t mode, int& handle);
// Reads up to count bytes; done < count at the end of the file.
uint16_t readFile(int handle, void* buffer, uint32_t count, uint32_t& done);
// Writes count bytes; count 0 cuts the file at the current position (as the original).
// A full disk gives DiskFull (with the part that fitted in done).
uint16_t writeFile(int handle, const void* buffer, uint32_t count, uint32_t& done);
// Moves the position (a position before the start fails with InvalidFunction).
uint16_t seekFile(int handle, int32_t offset, uint8_t from, int32_t& position);
uint16_t fileSize(int handle, int32_t& size);
// Cuts the file at the current position.
uint16_t truncateFile(int handle);
// Writes the host's buffers to the disk (fsync).
uint16_t flushFile(int handle);
uint16_t closeFile(int handle);
uint16_t deleteFile(const std::string& path);
// Renames or moves within one drive (NotSameDevice across drives); an existing target
// gives AccessDenied (as the original, which never replaced files by renaming).
uint16_t renameFile(const std::string& from, const std::string& to);
// Attributes of a file or directory (as find reports them).
uint16_t getAttributes(const std::string& path, uint8_t& attr);
// Packed date and time (see SearchRec::time) of an open file.
uint16_t getFileTime(int handle, uint32_t& time);

// The modification time (with nanoseconds) and size of a file: what an editor keeps to
// tell whether another program changed the file since it was read or written.
struct FileStamp {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    int64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of a file by name (symbolic links followed); FileNotFound when it is gone.
uint16_t getFileStamp(const std::string& path, FileStamp& stamp);
// The stamp of an open file.
uint16_t getFileStamp(int handle, FileStamp& stamp);

// Safe replacement of a file. Usually the new contents go to a temporary file beside it,
// which is flushed to the disk and renamed over the old name; the old file's permission
// bits and owner are kept, and a backup is made by linking (or, where links are
// impossible, renaming) the old file to the backup name, replacing an older backup.
// Where a rename would change what the file is -- it has more than one link, its folder
// does not let the program create files, or its owner or group could not be given to a
// new file -- the old text is first copied to a temporary file (beside it when the
// folder allows, else in $TMPDIR or /tmp), and the file itself is written in place:
// the handle writes straight into it, commit cuts it at the position reached, and a
// failure (or an abort) writes the old text back from the copy. The copy then becomes
// the backup when one is asked for and it lies beside the file; otherwise it is
// removed, and the file is saved without a backup. On any failure the old file stays
// as it was and the temporary files are removed.
class SafeReplace {
public:
    SafeReplace() = default;
    ~SafeReplace();  // aborts an unfinished replacement
    SafeReplace(const SafeReplace&) = delete;
    SafeReplace& operator=(const SafeReplace&) = delete;

    // Starts: creates the temporary file beside `path` (or, in place, copies the old
    // text and opens the file itself); write to handle() from its start. backupPath
    // (empty: no backup) is the backup made when commit names none.
    uint16_t begin(const std::string& path, const std::string& backupPath = {});
    int handle() const { return handle_; }
    // Whether the file is being written in place.
    bool inPlace() const { return inPlace_; }
    // Finishes: flush, optional backup, rename over (or, in place, cut the file where
    // the writing ended). backupPath empty: the one given to begin, if any.
    uint16_t commit(const std::string& backupPath = {});
    // Gives up: closes and removes the temporary file; in place, the old text is
    // written back first.
    void abort();

private:
    int beginInPlace(int drive);
    uint16_t commitInPlace(const std::string& backupPath);
    bool restoreInPlace();

    int handle_ = -1;
    std::string target_;  // host path of the file being replaced
    std::string temp_;    // host path of the temporary file
    std::string dosTarget_;
    std::string backup_;  // the backup asked for at begin
    bool inPlace_ = false;
    int copyFd_ = -1;   // in place: the copy of the old text
    std::string copy_;  // in place: its host path
    bool copyBeside_ = false;
    int64_t oldSize_ = 0;  // in place: the old text's length
};
// The whole replacement in one call.
uint16_t replaceFile(const std::string& path, const void* data, uint32_t size, const std::string& backupPath = {});

// ---- directory search ----

struct FindState;

// A search record. Names are whole (up to 255 characters). time is the packed
// modification time in local time: date in the high 16 bits (year - 1980 in bits 9-15,
// month 5-8, day 0-4), time in the low 16 bits (hours 11-15, minutes 5-10, seconds / 2
// in 0-4); times before 1980 give 1 January 1980 00:00.
struct SearchRec {
    uint8_t attr = 0;
    uint32_t time = 0;
    uint64_t size = 0;  // in bytes, whole (files of 4 GB and more included)
    std::string name;
    std::shared_ptr<FindState> state;  // the search in progress
};

// Find-first: the pattern's directory part names the folder (relative paths from the
// current directory), its last component the name pattern ("?" one character, "*" any
// run; the name and extension match separately at the last dot, without regard to
// case; "*.*" and "*" match every name, a pattern without a dot only names without a
// dot). The attribute mask admits directories, hidden and system entries only when it
// has their bits (plain files always). Attributes: Directory, Archive for files,
// ReadOnly when the user may not write it, Hidden for names starting with ".", System
// for sockets, pipes and devices; symbolic links are followed (and left out when they
// lead out of a box or nowhere). A folder other than a drive root delivers "." and ".."
// first; the other entries follow in name order. Returns NoMoreFiles when nothing
// matches, PathNotFound for a missing folder (and NotReady, after the critical-error
// hook, for an unmapped drive).
uint16_t findFirst(const std::string& pattern, uint8_t attrMask, SearchRec& rec);
// The next match; NoMoreFiles at the end (the search is then released).
uint16_t findNext(SearchRec& rec);

// Whether a name matches a find pattern (the rules of findFirst).
bool matchPattern(const std::string& pattern, const std::string& name);
// Packed date and time for a host time (seconds since the epoch), in local time.
uint32_t packTime(int64_t epochSeconds);

// ---- environment, version, command line ----

std::string getEnv(const std::string& name);
int envCount();
std::string envStr(int index);  // 1-based: "NAME=value"; "" beyond the end
// The operating system's version: 7 (major in the low byte, minor 0 in the high byte).
uint16_t dosVersion();
// The command-line parameters as the program sees them (host options removed).
void setParameters(const std::string& programHostPath, const std::vector<std::string>& params);
int paramCount();
// 0: the program's own path as a drive path; 1..paramCount(): the parameters; "" beyond.
std::string paramStr(int index);
// The program's own path as a drive path ("C:\work\build\ksdemo").
std::string programPath();

// ---- running the command interpreter ----

// Runs $COMSPEC, else $SHELL, else /bin/sh, in the terminal the program was started
// from, with the window hidden meanwhile, in the host folder of the current directory.
// Returns 0 when it ran; without a terminal (standard input not a terminal) returns
// InvalidFunction and runs nothing.
uint16_t runShell();
// Whether the program has a terminal to run the shell in.
bool haveTerminal();

// Forgets every drive, handle, directory and hook (tests).
void resetDos();

}  // namespace platform::dos
