// mkpackage build: the stub, then the package (PackFormat.h): header, the
// blocks of [SETUPINFO], the --entry files and the payload, index and
// trailer, written to a temporary file beside the output and renamed over it
// only when everything was written. The same inputs give the same bytes.
#include <chrono>
#include <cstring>
#include <thread>

#include "Package.h"
#include "Strut.h"
#include "Builder.h"
#include "Check.h"

namespace {

const std::string kScriptEntry = "[SETUPINFO]";

struct TBuildArgs {
  std::string stub, script, root, out;
  std::vector<std::pair<std::string, std::string>> entries;  // name, file
  bool strict = false;
  TPackCompression compression{codecZstd, kZstdDefaultLevel};
};

// The options from argv[first] on.
std::string ParseOptions(int argc, char** argv, int first, TBuildArgs& a) {
  for (int i = first; i < argc; ++i) {
    std::string opt = argv[i];
    if (opt == "--strict") {
      a.strict = true;
      continue;
    }
    std::string value, error = PkgOptionValue(argc, argv, i, opt, value);
    if (!error.empty()) return error;
    if (opt == "--stub") a.stub = value;
    else if (opt == "--compress") {
      if (!PackParseCompression(value, a.compression))
        return "--compress " + value + ": expected none or zstd[:LEVEL] (LEVEL 1 to 22)";
    } else if (opt == "--script") a.script = value;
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
  std::vector<std::string> inputs{a.stub, a.script};
  for (const TPkgJob& j : jobs) inputs.push_back(j.path);
  for (const std::string& in : inputs)
    if (PkgSameFile(a.out, in)) return "output " + a.out + " is the input file " + in;
  return "";
}

// Progress on a terminal, for builds that take longer than a second.
struct TProgress {
  bool terminal;
  uint64_t total;
  size_t files;
  TPkgBlocksDone done;
  std::chrono::steady_clock::time_point start, last;
  bool shown;
};

void ShowProgress(TProgress& p, bool final) {
  auto now = std::chrono::steady_clock::now();
  if (!p.terminal || (final && !p.shown)) return;
  if (!final && (now - p.start < std::chrono::seconds(1) || now - p.last < std::chrono::milliseconds(200)))
    return;
  p.last = now;
  p.shown = true;
  gPkgErr("\rmkpackage: " + PkgNum(p.done.files) + "/" + PkgNum(p.files) + " files, " +
          PkgNum(p.done.bytesIn >> 20) + " of " + PkgNum(p.total >> 20) + " MB" + (final ? "\n" : ""));
}

// (The stub's checks ran before: PkgCheckStub.)
std::string CopyStub(const std::string& stub, const TPkgFile& out, uint64_t& size) {
  TPkgFile in;
  if (!PkgOpenRead(stub, in)) return "stub " + stub + " not found";
  std::string error;
  int64_t n = PkgSize(in);
  size = n < 0 ? 0 : (uint64_t)n;
  if (n < 0 || !PkgCopy(in, out, size)) error = "cannot copy the stub " + stub;
  PkgClose(in);
  return error;
}

bool WriteText(const TPkgFile& out, const std::string& bytes) {
  return PkgWrite(out, bytes.data(), (int64_t)bytes.size());
}

// One thread per core; a 32-bit builder (the Windows one) at most four, as
// each thread's encoder at the high levels takes about 100 MB of its 2 GB.
unsigned BuildThreads() {
  unsigned threads = std::thread::hardware_concurrency();
  if (threads == 0) threads = 1;
  return sizeof(void*) == 4 && threads > 4 ? 4 : threads;
}

// Header (written last, over its placeholder), blocks, index, trailer.
std::string WritePackage(const TBuildArgs& a, const TPkgFile& out, const std::vector<TPkgJob>& jobs,
                         TProgress& progress, uint64_t& size) {
  uint64_t start = 0;
  std::string error = CopyStub(a.stub, out, start);
  if (!error.empty()) return error;
  if (!WriteText(out, std::string(kPackHeaderSize, '\0'))) return "cannot write the output";
  TPackIndex index;
  TPkgBlocksDone done{0, 0, 0};
  auto step = [&progress](const TPkgBlocksDone& now) {
    progress.done = now;
    ShowProgress(progress, false);
  };
  error = PkgWriteBlocks(out, jobs, a.compression, BuildThreads(), step, index, done);
  progress.done = done;
  if (!error.empty()) return error;
  uint64_t indexOffset = kPackHeaderSize + progress.done.bytesOut;
  std::string indexBytes = PackIndexBytes(index);
  // The script goes in as UTF-8, which the header's flag tells the reader.
  std::string header = PackHeaderBytes(indexOffset, indexBytes, kPackScriptUtf8);
  uint64_t indexEnd = start + indexOffset + indexBytes.size();
  std::string trailer = PackTrailerBytes(start, indexEnd, header);
  if (!WriteText(out, indexBytes) || !WriteText(out, trailer) || !PkgSeek(out, start) ||
      !WriteText(out, header))
    return "cannot write the output";
  size = indexEnd + trailer.size();
  return "";
}

std::string Ratio(uint64_t out, uint64_t in) {
  if (in == 0) return "-";
  uint64_t permille = (out * 1000 + in / 2) / in;
  return PkgNum(permille / 10) + "." + PkgNum(permille % 10) + "%";
}

// Everything the build checks before it writes: the stub, the script (read,
// converted, checked, expanded, rewritten), the --entry files and the output.
// Shows the findings; false when the build must stop.
bool Prepare(const TBuildArgs& a, std::string& script, std::vector<TPkgJob>& jobs) {
  TPkgFindings f;
  f.strict = a.strict;
  if (!a.stub.empty()) PkgCheckStub(a.stub, f);
  TPkgScriptInput in{a.script, a.root, {}};
  for (const auto& e : a.entries) in.entries.push_back(e.first);
  TPkgPrepared prepared;
  bool ok = PkgPrepareScript(in, f, prepared);
  std::vector<std::string> taken;
  std::string error = EntryJobs(a, taken, jobs);
  if (ok && error.empty()) error = PkgRewriteScript(prepared.script, a.root, taken, jobs, &prepared.origin);
  if (!error.empty()) PkgAdd(f, levelError, a.script, error);
  if (error.empty() && !PkgFitsEntry(prepared.script.size())) PkgAdd(f, levelError, a.script, "too large");
  std::string output = a.out.empty() ? "" : CheckOutput(a, jobs);
  if (!output.empty()) PkgAdd(f, levelError, "", output);
  PkgShowFindings(f);
  script = prepared.script;
  return !PkgFindingsStop(f);
}

}  // namespace

bool PkgFitsEntry(uint64_t dataLength) { return dataLength <= 0xFFFFFFFFull; }

int PkgCheckCommand(int argc, char** argv) {
  TBuildArgs a;
  a.script = argc >= 3 ? argv[2] : "";
  std::string error = ParseOptions(argc, argv, 3, a);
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

  std::vector<TPkgJob> all{TPkgJob{kScriptEntry, "", script.size(), a.script, &script}};
  all.insert(all.end(), jobs.begin(), jobs.end());
  auto started = std::chrono::steady_clock::now();
  TProgress progress{PkgIsTerminal(), 0, all.size(), TPkgBlocksDone{0, 0, 0}, started, started, false};
  for (const TPkgJob& j : all) progress.total += j.size;

  std::string temp = PkgTempBeside(a.out);
  TPkgFile out;
  if (!PkgCreate(temp, out, true)) return PkgFail("cannot create " + temp);
  uint64_t size = 0;
  error = WritePackage(a, out, all, progress, size);
  PkgClose(out);
  if (error.empty() && !PkgRename(temp, a.out)) error = "cannot write " + a.out;
  if (!error.empty()) {
    PkgRemove(temp);
    return PkgFail(error);
  }
  ShowProgress(progress, true);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  uint64_t ms = (uint64_t)(took.count() * 1000);
  // Bytes in: the entries' bytes; out: their stored form in the blocks.
  gPkgOut(a.out + ": " + PkgNum(all.size()) + " entries, " + PkgNum(progress.done.bytesIn) +
          " bytes in, " + PkgNum(progress.done.bytesOut) + " bytes out (" +
          Ratio(progress.done.bytesOut, progress.done.bytesIn) + ", " +
          PackCompressionText(a.compression) + "), " + PkgNum(ms / 1000) + "." +
          std::to_string(ms % 1000 / 100) + " s, " + PkgNum(size) + " bytes in all\n");
  return 0;
}
