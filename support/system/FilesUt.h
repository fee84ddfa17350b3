// FilesUt: the file system vocabulary of both programs: files opened by a
// compact mode word, whole-file reads and writes, deletion past the read-only
// attribute, file times in local time, short and long path forms, path
// validation, folder chains, command-line splitting, enumeration, disk space.
//
// Paths are UTF-8 texts with "\" as separator; they reach the system's W
// calls through FsWidePath (PathRules.h), so a path longer than MAX_PATH
// works too. Nothing here raises or shows anything: failures come back as
// false, an error, an empty text or the invalid handle.
#pragma once
#include <cstdint>
#include <string>

#include <vector>

#include "FuncRef.h"
#include "SysResult.h"

#ifdef _WIN32
#include <windows.h>
#endif

// The longest path the helpers take, in bytes of its UTF-8 text: the
// system's limit for a "\\?\" path (32767 UTF-16 units) less its prefix
// ("\\?\UNC\"). A UTF-8 text never has fewer bytes than UTF-16 units, so
// every path of this length fits the system. Longer ones are refused here.
const int32_t fsMaxPath = 32759;

inline bool FsPathFits(const std::string& path) {
  return !path.empty() && path.size() <= (size_t)fsMaxPath;
}

// Bits of the mode word of FsOpen (and of the helpers that open through it).
enum : uint32_t {
  fsRead = 0x0001,           // GENERIC_READ
  fsWrite = 0x0002,          // GENERIC_WRITE
  fsShareRead = 0x0004,      // FILE_SHARE_READ
  fsShareWrite = 0x0008,     // FILE_SHARE_WRITE
  fsOpenAlways = 0x0010,     // open or create; without it and fsCreateNew: must exist
  fsCreateNew = 0x0020,      // create a new file only (wins over fsOpenAlways)
  fsAttrArchive = 0x0040,    // attributes of a newly made file
  fsAttrHidden = 0x0080,
  fsAttrReadOnly = 0x0100,
  fsAttrSystem = 0x0200,
  fsDeleteOnClose = 0x0400,  // file flags, in this order
  fsSequential = 0x0800,
  fsRandomAccess = 0x1000,
  fsNoBuffering = 0x2000,
  fsOverlapped = 0x4000,
  fsWriteThrough = 0x8000,
};

// The mode words the programs use.
const uint32_t fsModeRead = 0x05;            // read, others may read, must exist
const uint32_t fsModeReadWrite = 0x1F;       // read and write, shared, open or create
const uint32_t fsModeReadWriteRO = 0x11F;    // the same, a new file being read-only

// Attribute masks of FsAttrMatch and FsEnumFiles. A file whose attribute word
// is 0 counts as fsAttrZero.
const uint32_t fsAttrZero = 0x8000;
const uint32_t fsMaskFolder = 0x10;
const uint32_t fsMaskPlainFile = 0x80A7;

// The longest name of one file or folder the file systems keep, in UTF-16
// units (characters; one outside the BMP counts two).
const int32_t fsMaxName = 255;

// Pure path logic (no system calls).
// A name holds a byte other than blank and ".", none of the bytes 0 to 31
// and < > / | " * ? : \ (backslash), and at most fsMaxName characters.
bool FsIsValidName(const std::string& text);
// "X:\" alone, or "X:\" followed by valid names joined by "\" (no trailing
// "\"), at most fsMaxPath bytes.
bool FsIsValidPath(const std::string& text);
// The part after the last "\" or "/"; empty when it is not a valid name.
std::string FsNamePart(const std::string& path);
// The part before the last "\" or "/", always ending in "\" ('file.txt': '\').
std::string FsDirPart(const std::string& path);

// The part of path that names its drive ("C:") or network share
// ("\\server\share"); empty when it has neither.
std::string FsRootPart(const std::string& path);

// Answers whether something exists at path (see FsSplitCommandLineBy).
typedef TFuncRef<bool(const std::string& path)> TFsExists;

// Splits a command line into the longest leading part that isFile accepts
// (candidates end at each blank or double quote, leading blanks and quotes
// skipped) and the rest (leading blanks and quotes skipped). False, both
// empty, when no candidate is accepted. FsSplitCommandLine passes the test for
// an existing plain file.
bool FsSplitCommandLineBy(const std::string& commandLine, TFsExists isFile, std::string& program,
                          std::string& arguments);
// The path that the arguments of a split command line name: the closing
// quote of a quoted path ('"C:\P\Instlog.lsl"', whose opening quote the
// split skips) and blanks after it go.
std::string FsArgumentPath(const std::string& arguments);

// Called by FsEnumFiles with each full path; false stops the enumeration.
typedef TFuncRef<bool(const std::string& path)> TFsEnum;

#ifdef _WIN32
// Opens by mode word; on failure INVALID_HANDLE_VALUE and, in error, the
// system error code (ERROR_INVALID_NAME for a path that does not fit).
HANDLE FsOpen(const std::string& path, uint32_t mode, uint32_t& error);
HANDLE FsOpen(const std::string& path, uint32_t mode);
// The whole file; empty when it cannot be opened or read.
std::string FsReadAll(const std::string& path, uint32_t mode);
// The same into a byte buffer (cleared first; left empty on failure).
bool FsReadAll(const std::string& path, uint32_t mode, std::vector<uint8_t>& buf);
// Writes all bytes at the file's start and cuts the file after them.
bool FsWriteAll(const std::string& path, const std::string& bytes, uint32_t mode);
bool FsWriteAll(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t mode);
// The same, answering the system error of the step that failed (the open, a
// write or the cut; ERROR_DISK_FULL for a full disk), 0 when all went.
uint32_t FsWriteAllError(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t mode);
// Writes a file that must not exist yet and, when a local time is given,
// gives it that time. False when the file exists or cannot be made (nothing
// recorded as last error then) or a write fails; a file it made but could not
// write whole is deleted again.
bool FsWriteNew(const std::string& path, const std::vector<uint8_t>& bytes, const FILETIME* localTime);
// The same with the bytes made while they are written: produce hands them to
// put piece by piece (put answers false when a write failed) and answers
// whether all were made and put. A producer that fails without a failed
// write fails the write with ERROR_INVALID_DATA.
typedef TFuncRef<bool(const void* data, size_t size)> TFsPut;
typedef TFuncRef<bool(TFsPut put)> TFsProduce;
uint32_t FsWriteAllFromError(const std::string& path, TFsProduce produce, uint32_t mode);
bool FsWriteNewFrom(const std::string& path, TFsProduce produce, const FILETIME* localTime);
// Deletes a file, read-only or not; a file that cannot go keeps its attributes.
// Fails for a folder (ERROR_ACCESS_DENIED), a missing path or the empty path,
// with the system's error.
TSysResult FsDelete(const std::string& path);

// The last-write time as local file time.
bool FsGetTime(const std::string& path, FILETIME& localTime);
// Sets creation, last-access and last-write time from a local file time.
TSysResult FsSetTime(const std::string& path, const FILETIME& localTime, uint32_t mode);
// -1, 0, 1 as a's last-write time is earlier, equal, later; 0 when either fails.
int FsCompareTime(const std::string& a, const std::string& b);

// The system's 8.3 form; empty when the path does not exist.
std::string FsShortPath(const std::string& path);
// Each component as the file system stores it; empty for an invalid path or a
// component that does not exist.
std::string FsLongPath(const std::string& path);
// Something exists at path whose attributes share a bit with mask.
bool FsAttrMatch(const std::string& path, uint32_t mask);
// The attributes of path when every folder from the drive's first level down
// to and including path exists and none of them (nor path) is a junction or
// symbolic link; INVALID_FILE_ATTRIBUTES otherwise (also for a file where a
// folder should be). What is removed on the strength of a path text is asked
// this way, so that a link on the way cannot lead the removal elsewhere.
DWORD FsChainAttributes(const std::string& path);

// Creates every missing folder of the chain (the path needs a drive or share
// part, and only valid names), one level at a time, refusing a junction,
// link or file on the way (FsForceDirsAt, LinkSafe.h: the cause is the last
// error too). Success when all of them exist now as plain folders.
TSysResult FsForceDirs(const std::string& folder);
// Removes folder and then each parent while empty, up to and including stop
// (when folder lies in it; an empty stop: up to the drive), each through a
// handle that must be at that path (FsRemoveFolderAt, LinkSafe.h). The drive
// or share itself is never touched.
void FsRemoveEmptyDirs(const std::string& folder, const std::string& stop);

bool FsSplitCommandLine(const std::string& commandLine, std::string& program,
                        std::string& arguments);
// The program's own command line, split the same way.
bool FsSplitOwnCommandLine(std::string& program, std::string& arguments);
// The program's own arguments exactly as given (quotes kept), after its path
// and the blanks behind it: the text that switches are read from.
std::string FsOwnArguments();

// Calls callback with folder + name for every entry matching pattern whose
// attributes share a bit with mask and whose name is valid ("." and ".." never),
// then, with intoSubfolders, the same in every subfolder. False when the
// callback stopped it.
bool FsEnumFiles(const std::string& pattern, uint32_t mask, TFsEnum callback, bool intoSubfolders);
// Size and free bytes of the drive of a root or folder path; both 0 on failure.
bool FsDiskSpace(const std::string& path, uint64_t& total, uint64_t& free);
#endif
