// mkpackage build: stub + pad + double magic + [SETUPINFO] + the --entry files
// + the payload + terminator, written to a temporary file beside the output
// and renamed over it only when everything was written.
#include <chrono>
#include <cstring>

#include "Strut.h"
#include "Tail.h"
#include "mkpackage.h"
#include "mkpackage_Check.h"

namespace {

// Setup programs are 32-bit and read their file whole into one buffer whose
// size is a signed 32-bit number.
const uint64_t kLoadLimit = 0x7FFFFFFFull;
const std::string kScriptEntry = "[SETUPINFO]";

// Bytes of a record: name length, name, data length, data.
uint64_t RecordBytes(const std::string& name, uint64_t dataLength) {
  return name.size() + 8 + dataLength;
}

struct TBuildArgs {
  std::string stub, script, root, out;
  std::vector<std::pair<std::string, std::string>> entries;  // name, file
  bool strict = false;
};

// The options from argv[first] on.
std::string ParseOptions(int argc, char** argv, int first, TBuildArgs& a) {
  for (int i = first; i < argc; ++i) {
    std::string opt = argv[i];
    if (opt == "--strict") {
      a.strict = true;
      continue;
    }
    if (i + 1 >= argc) return "missing value after " + opt;
    std::string value = argv[++i];
    if (opt == "--stub") a.stub = value;
    else if (opt == "--script") a.script = value;
    else if (opt == "--root") a.root = value;
    else if (opt == "--out") a.out = value;
    else if (opt == "--entry") {
      size_t eq = value.find('=');
      if (eq == 0 || eq == std::string::npos || eq + 1 == value.size())
        return "--entry " + value + ": expected NAME=FILE";
      a.entries.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else {
      return "unknown option " + opt;
    }
  }
  return "";
}

// argv[1] is the command word, so the options begin at 2; PkgCheckCommand, with the script's name
// in front of them, begins at 3.
std::string ParseArgs(int argc, char** argv, TBuildArgs& a) {
  std::string error = ParseOptions(argc, argv, 2, a);
  if (!error.empty()) return error;
  if (a.stub.empty() || a.script.empty() || a.root.empty() || a.out.empty())
    return "build needs --stub, --script, --root and --out";
  return "";
}

// The --entry files as jobs; their names and [SETUPINFO] go into taken.
std::string EntryJobs(const TBuildArgs& a, std::vector<std::string>& taken,
                      std::vector<TPkgJob>& jobs) {
  // Taken first, so that an --entry named [SETUPINFO] is refused as a duplicate.
  taken.push_back(kScriptEntry);
  for (const auto& e : a.entries) {
    for (const std::string& t : taken)
      if (t == e.first) return "--entry " + e.first + ": duplicate entry name";
    TPkgStat st = PkgStatPath(e.second);
    if (!st.exists || !st.isFile) return "--entry " + e.first + ": file " + e.second + " not found";
    if (!PkgFitsEntry(st.size)) return "--entry " + e.first + ": " + e.second + " is larger than an entry can hold (4 GB - 1)";
    taken.push_back(e.first);
    jobs.push_back(TPkgJob{e.first, e.second, st.size, "--entry " + e.first});
  }
  return "";
}

// The output must not overwrite any file the build reads.
std::string CheckOutput(const TBuildArgs& a, const std::vector<TPkgJob>& jobs) {
  // Prepare calls this after PkgRewriteScript, when jobs is complete. The rename at the end of the
  // build would otherwise replace an input.
  std::vector<std::string> inputs{a.stub, a.script};
  for (const TPkgJob& j : jobs) inputs.push_back(j.path);
  for (const std::string& in : inputs)
    if (PkgSameFile(a.out, in)) return "output " + a.out + " is the input file " + in;
  return "";
}

// Progress on a terminal, for payloads worth watching.
struct TProgress {
  bool show;
  uint64_t total, done;
  size_t files, filesDone;
  std::chrono::steady_clock::time_point last;
};

void ShowProgress(TProgress& p, bool force) {
  if (!p.show) return;
  auto now = std::chrono::steady_clock::now();
  if (!force && now - p.last < std::chrono::milliseconds(200)) return;
  p.last = now;
  gPkgErr("\rmkpackage: " + PkgNum(p.filesDone) + "/" + PkgNum(p.files) + " files, " +
          PkgNum(p.done >> 20) + " of " + PkgNum(p.total >> 20) + " MB" + (force ? "\n" : ""));
}

void Step(uint64_t bytes, void* context) {
  TProgress& p = *static_cast<TProgress*>(context);
  p.done += bytes;
  ShowProgress(p, false);
}

bool WriteRecordHead(const TPkgFile& out, const std::string& name, uint64_t size) {
  std::vector<uint8_t> head(name.size() + 8);
  TailWriteRecordHead(head.data(), name, (uint32_t)size);
  return PkgWrite(out, head.data(), (int64_t)head.size());
}

// Streams one file into out as an entry.
std::string WriteFileEntry(const TPkgFile& out, const TPkgJob& job, TProgress& progress) {
  TPkgFile in;
  if (!PkgOpenRead(job.path, in)) return job.origin + ": cannot open " + job.path;
  std::string error;
  if (PkgSize(in) != (int64_t)job.size)
    error = job.origin + ": " + job.path + " changed its size during the build";
  else if (!WriteRecordHead(out, job.name, job.size))
    error = "cannot write the output";
  else if (!PkgCopy(in, out, job.size, Step, &progress))
    error = job.origin + ": cannot copy " + job.path;
  PkgClose(in);
  ++progress.filesDone;
  return error;
}

std::string CopyStub(const std::string& stub, const TPkgFile& out, uint64_t& size) {
  TPkgFile in;
  if (!PkgOpenRead(stub, in)) return "stub " + stub + " not found";
  std::string error;
  int64_t n = PkgSize(in);
  size = n < 0 ? 0 : (uint64_t)n;
  if (n < 0) error = "cannot read the stub " + stub;
  else if (PkgFindHeader(in, size) >= 0)
    error = "stub " + stub + " already carries a package";
  else if (!PkgSeek(in, 0) || !PkgCopy(in, out, size, nullptr, nullptr))
    error = "cannot copy the stub " + stub;
  PkgClose(in);
  return error;
}

std::string WritePackage(const TBuildArgs& a, const TPkgFile& out, const std::string& script,
                         const std::vector<TPkgJob>& jobs, TProgress& progress, uint64_t& size) {
  uint64_t stubSize = 0;
  std::string error = CopyStub(a.stub, out, stubSize);
  if (!error.empty()) return error;
  TMemBuf head;
  MemBufInitBytes(head);
  TailPutHeader(head, stubSize);
  bool ok = head.size > 0 && PkgWrite(out, head.data, head.size);
  size = stubSize + (uint64_t)head.size;
  MemBufClear(head);
  if (!ok || !WriteRecordHead(out, kScriptEntry, script.size()) ||
      !PkgWrite(out, script.data(), (int64_t)script.size()))
    return "cannot write the output";
  size += RecordBytes(kScriptEntry, script.size());
  for (const TPkgJob& job : jobs) {
    error = WriteFileEntry(out, job, progress);
    if (!error.empty()) return error;
    size += RecordBytes(job.name, job.size);
  }
  uint8_t end[4] = {0, 0, 0, 0};
  if (!PkgWrite(out, end, 4)) return "cannot write the output";
  size += 4;
  return "";
}

// Everything the build checks before it writes: the stub, the script (read,
// converted, checked, expanded, rewritten), the --entry files and the output.
// Shows the findings; false when the build must stop.
bool Prepare(const TBuildArgs& a, std::string& script, std::vector<TPkgJob>& jobs) {
  TPkgFindings f;
  f.strict = a.strict;
  if (!a.stub.empty()) PkgCheckStub(a.stub, f);
  TPkgScriptInput in{a.script, a.root, {}};
  // The script's checks need the --entry names, since a record may name one of them in its Pack
  // id.
  for (const auto& e : a.entries) in.entries.push_back(e.first);
  TPkgPrepared prepared;
  bool ok = PkgPrepareScript(in, f, prepared);
  std::vector<std::string> taken;
  // Runs even when the script failed, so that one run shows the mistakes of both. The rewrite
  // needs both to have passed, as it takes the names collected here.
  std::string error = EntryJobs(a, taken, jobs);
  if (ok && error.empty()) error = PkgRewriteScript(prepared.script, a.root, taken, jobs, &prepared.origin);
  if (!error.empty()) PkgAdd(f, levelError, a.script, error);
  // Measured after the rewrite, as that is the text which is packed.
  if (error.empty() && !PkgFitsEntry(prepared.script.size())) PkgAdd(f, levelError, a.script, "too large");
  std::string output = a.out.empty() ? "" : CheckOutput(a, jobs);
  if (!output.empty()) PkgAdd(f, levelError, "", output);
  PkgShowFindings(f);
  script = prepared.script;
  return !PkgFindingsStop(f);
}

}  // namespace

int PkgCheckCommand(int argc, char** argv) {
  TBuildArgs a;
  a.script = argc >= 3 ? argv[2] : "";
  std::string error = ParseOptions(argc, argv, 3, a);
  // A leading - means that an option stands where the script should. --out is refused, as a check
  // writes no package.
  if (error.empty() && (a.script.empty() || a.script[0] == '-' || a.root.empty() || !a.out.empty()))
    error = "usage: mkpackage check SCRIPT --root DIR [--stub STUB] [--entry NAME=FILE ...] [--strict]";
  if (!error.empty()) return PkgFail(error);
  std::string script;
  std::vector<TPkgJob> jobs;
  if (!Prepare(a, script, jobs)) return 1;
  gPkgOut(a.script + ": no mistakes found; " + PkgNum(jobs.size()) + " files would be packed\n");
  return 0;
}

int PkgBuildCommand(int argc, char** argv) {
  TBuildArgs a;
  std::string error = ParseArgs(argc, argv, a);
  if (!error.empty()) return PkgFail(error);
  std::string script;
  std::vector<TPkgJob> jobs;
  if (!Prepare(a, script, jobs)) return 1;

  TProgress progress{PkgIsTerminal(), 0, 0, jobs.size(), 0, std::chrono::steady_clock::now()};
  for (const TPkgJob& j : jobs) progress.total += j.size;
  progress.show = progress.show && progress.total >= (64u << 20);

  std::string temp = PkgTempBeside(a.out);
  TPkgFile out;
  if (!PkgCreate(temp, out, true)) return PkgFail("cannot create " + temp);
  uint64_t size = 0;
  error = WritePackage(a, out, script, jobs, progress, size);
  PkgClose(out);
  if (error.empty() && !PkgRename(temp, a.out)) error = "cannot write " + a.out;
  if (!error.empty()) {
    PkgRemove(temp);
    return PkgFail(error);
  }
  ShowProgress(progress, true);
  gPkgOut(a.out + ": " + PkgNum(jobs.size() + 1) + " entries, " + PkgNum(progress.total) +
          " bytes of files, " + PkgNum(size) + " bytes in all\n");
  if (size > kLoadLimit)
    PkgWarn(a.out + " is larger than 2 GB - 1: the setup program cannot load it");
  return 0;
}
