// mkpackage: the package builder. Turns a setup script and a folder of files
// into one setup .exe (stub + tail package), and lists or extracts the entries
// of such a file. Files are streamed: no payload is ever held whole in memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FuncRef.h"
#include "PackFormat.h"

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
// The option at argv[i], "--name=value" or "--name value" (i then moves
// past the value): name and value; the error text when the value is missing.
std::string PkgOptionValue(int argc, char** argv, int& i, std::string& name, std::string& value);
// The words of a command that takes one setup file: the file (the word
// without "--"), the flags given and the options' values (each "--name").
struct TPkgWords {
  std::string file;
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, std::string>> values;
  bool Flag(const std::string& name) const;
  std::string Value(const std::string& name, const std::string& otherwise = "") const;
};
// Reads argv from first on; the error text for a second file, an unknown
// option or a missing value, or usage when there is no file.
std::string PkgReadWords(int argc, char** argv, int first, const std::vector<std::string>& flags,
                         const std::vector<std::string>& options, const std::string& usage, TPkgWords& out);
// The pieces of a text between the separators; split at '\n', a line's CR
// end goes too and a last empty piece is dropped (the lines of a text).
std::vector<std::string> PkgSplit(const std::string& text, char separator);

// ---- files (File.cpp) -------------------------------------------------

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
// position of to, calling step (when given) with each piece's size; false
// when from ends early or a read or write fails.
typedef TFuncRef<void(uint64_t bytes)> TPkgStep;
bool PkgCopy(const TPkgFile& from, const TPkgFile& to, uint64_t n, TPkgStep step = nullptr);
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

// An entry of that many bytes is one the setup program's records can hold.
bool PkgFitsEntry(uint64_t dataLength);
// Whether the file carries a package of either format, whole or damaged
// (Read.cpp).
bool PkgCarriesPackage(const std::string& path);

// ---- the setup script (Script.cpp) ------------------------------------

// A file to store as an entry.
struct TPkgJob {
  std::string name;    // entry name
  std::string path;    // file on disk
  uint64_t size;
  std::string origin;  // what to name in messages: "line 12" or "--entry"
  const std::string* bytes = nullptr;  // the entry's bytes in memory instead of a file (the script)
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

// ---- compression (Compress.cpp) ----------------------------------------

// The codec and level of a build: --compress=none|zstd[:level].
struct TPackCompression {
  uint32_t codec;  // TPackCodec
  int level;
};
const int kZstdDefaultLevel = 19;
// Reads the option's value; false for an unknown codec or a level out of range.
bool PackParseCompression(const std::string& text, TPackCompression& out);
std::string PackCompressionText(const TPackCompression& c);
// The stored form of n bytes: compressed with c into out (codec set), or,
// with out empty, the bytes as they are (codecStored) when compression does
// not make them smaller. False when the codec failed.
bool PackEncodeBlock(const TPackCompression& c, const uint8_t* data, size_t n, std::string& out,
                     uint32_t& codec);

// ---- the package's blocks (Blocks.cpp) ----------------------------------

// Where the jobs' bytes go in the entry stream, one after the other in job
// order, cut into blocks: the first job (the script) alone, a file of half a
// block or more in blocks of its own, smaller files together (solid) up to a
// block's limit.
struct TPkgPiece {
  size_t job;
  uint64_t offset, size;  // in the job's bytes
};
struct TPkgBlockPlan {
  std::vector<TPkgPiece> pieces;
  uint64_t size;
};
std::vector<TPkgBlockPlan> PkgPlanBlocks(const std::vector<TPkgJob>& jobs);

struct TPkgBlocksDone {
  uint64_t bytesIn, bytesOut;  // decoded and stored bytes of all blocks
  size_t files;                // jobs whose every byte was written
};
typedef TFuncRef<void(const TPkgBlocksDone& done)> TPkgBlockStep;
// Encodes the planned blocks on up to threads threads and writes them to out
// in order, each block's entry in index.blocks, calling step (when given)
// after each; the jobs become index.entries. Answers the empty text or the
// error.
std::string PkgWriteBlocks(const TPkgFile& out, const std::vector<TPkgJob>& jobs,
                           const TPackCompression& c, unsigned threads, TPkgBlockStep step,
                           TPackIndex& index, TPkgBlocksDone& done);

// ---- commands --------------------------------------------------------------------

int PkgBuildCommand(int argc, char** argv);
int PkgListCommand(int argc, char** argv);
int PkgExtractCommand(int argc, char** argv);
// mkpackage check SCRIPT --root DIR [...]: the build's checks, nothing written.
int PkgCheckCommand(int argc, char** argv);
// mkpackage manifest SETUP.exe [...]: winget's and Intune's descriptions of a
// finished setup (Manifest.cpp).
int PkgManifestCommand(int argc, char** argv);
// mkpackage test SETUP.exe [...]: installs and removes the setup in a
// throwaway Wine prefix and checks the machine from outside (Trial.cpp).
int PkgTestCommand(int argc, char** argv);
// The whole program: argv[1] selects the command.
int PkgMain(int argc, char** argv);
