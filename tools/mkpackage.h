// mkpackage: the package builder. Turns a setup script and a folder of files
// into one setup .exe (stub + tail package), and lists or extracts the entries
// of such a file. Files are streamed: no payload is ever held whole in memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- messages -------------------------------------------------------------------

// Where the builder's texts go: normal output (lists, summary) and messages
// (errors, warnings, progress). Tests replace them to capture the texts.
typedef void (*TPkgSink)(const std::string& text);
extern TPkgSink gPkgOut;
extern TPkgSink gPkgErr;
// "mkpackage: " + text + line end on the message sink; answers 1 (the exit status).
int PkgFail(const std::string& text);
void PkgWarn(const std::string& text);
std::string PkgNum(uint64_t value);

// ---- files (mkpackage_File.cpp) -------------------------------------------------

struct TPkgFile {
  intptr_t handle;  // file descriptor or Windows handle; -1 when closed
};

bool PkgOpenRead(const std::string& path, TPkgFile& f);
// Creates (or truncates) a file for writing; a program may be run (on the
// host it gets the execute permission, as a linker's output does).
bool PkgCreate(const std::string& path, TPkgFile& f, bool program);
void PkgStdout(TPkgFile& f);
void PkgClose(TPkgFile& f);
int64_t PkgSize(const TPkgFile& f);
bool PkgSeek(const TPkgFile& f, uint64_t offset);
// Reads up to n bytes; answers the count (0 at the end) or -1.
int64_t PkgRead(const TPkgFile& f, void* buffer, int64_t n);
// Reads exactly n bytes.
bool PkgReadAll(const TPkgFile& f, void* buffer, int64_t n);
bool PkgWrite(const TPkgFile& f, const void* buffer, int64_t n);
// Copies exactly n bytes from the current position of from to the current
// position of to, calling step with each piece's size; false when from ends
// early or a read or write fails.
typedef void (*TPkgStep)(uint64_t bytes, void* context);
bool PkgCopy(const TPkgFile& from, const TPkgFile& to, uint64_t n, TPkgStep step, void* context);
// Replaces to by from.
bool PkgRename(const std::string& from, const std::string& to);
void PkgRemove(const std::string& path);
// A free name for a temporary file in the same folder as path.
std::string PkgTempBeside(const std::string& path);
// This process's id, which tells its temporary names from another's.
unsigned PkgProcessId();
bool PkgIsTerminal();

struct TPkgStat {
  bool exists;
  bool isFile;         // a plain file (not a folder or device)
  uint64_t size;
  std::string time;    // last write, local time, '2001/01/15 10:00:00'
  uint64_t volume, id; // identity of the file on its volume
};
TPkgStat PkgStatPath(const std::string& path);
// Both paths name one existing file.
bool PkgSameFile(const std::string& a, const std::string& b);
// root joined with a relative path written with "\" or "/"; empty when rel is
// absolute, has a drive, is empty or climbs above the root with "..".
std::string PkgBelow(const std::string& root, const std::string& rel);
// The whole file as a text (small files only: scripts).
bool PkgReadText(const std::string& path, std::string& text);

// ---- packages on disk (mkpackage_Chain.cpp) -------------------------------------

// Offset of the first record of the package in the file (just behind the
// header), or -1 when the file holds no header.
int64_t PkgFindHeader(const TPkgFile& f, uint64_t size);

struct TPkgEntry {
  std::string name;
  uint64_t dataOffset;  // in the file
  uint64_t dataLength;
};
// Called per entry in chain order; false stops the walk.
typedef bool (*TPkgVisit)(const TPkgEntry& entry, void* context);
enum TPkgWalk { walkDone, walkStopped, walkNoHeader, walkDamaged, walkReadError };
TPkgWalk PkgWalk(const TPkgFile& f, TPkgVisit visit, void* context);
// An entry of that many bytes fits its record, whose data length is a
// 32-bit number.
bool PkgFitsEntry(uint64_t dataLength);

// ---- the setup script (mkpackage_Script.cpp) ------------------------------------

// A file to store as an entry.
struct TPkgJob {
  std::string name;    // entry name
  std::string path;    // file on disk
  uint64_t size;
  std::string origin;  // what to name in messages: "line 12" or "--entry"
};

// Rewrites the script's [FILES] list: every record with a "Source" below root
// gets an entry (its "Pack id" or the next free "[nnnn]" not in taken), "Size"
// and "Time" unless given, and loses "Source". Appends the payload jobs.
// Answers the empty text, or an error message naming the line: the line of
// the script, or origin[line] when the script was made from another text.
std::string PkgRewriteScript(std::string& script, const std::string& root,
                             std::vector<std::string>& taken, std::vector<TPkgJob>& jobs,
                             const std::vector<int>* origin = nullptr);
// Line ends in LF alone become CR LF.
void PkgNormalizeLineEnds(std::string& script);

// ---- commands --------------------------------------------------------------------

int PkgBuildCommand(int argc, char** argv);
int PkgListCommand(int argc, char** argv);
int PkgExtractCommand(int argc, char** argv);
// mkpackage check SCRIPT --root DIR [...]: the build's checks, nothing written.
int PkgCheckCommand(int argc, char** argv);
// The whole program: argv[1] selects the command.
int PkgMain(int argc, char** argv);
