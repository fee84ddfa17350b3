// Install engine speed and scale (Windows, under Wine): install runs of 1,000
// and 10,000 files of 1 KB and of one 512 MB file, each against a plain
// CopyFileA loop over the same files measured in the same run, with the
// 512 MB run split into its parts (temporary copy, version services) and the
// process's peak memory against the package size.
//
// Scratch folders: C:\qvbench (removed at the end). With the argument
// "parts" only the break-downs run, with "small" only the runs in folders of 100.
#ifdef _WIN32
#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "FilesUt.h"
#include "MachineKit.h"
#include "SysLibs.h"
#include "Tail.h"
#include "Engine.h"

namespace {

const char kRoot[] = "C:\\qvbench";

// Dialog windows that are never shown: the run must need none.
class TSilentWindows : public TSetupWindows {
 public:
  int32_t dialogs = 0;
  int32_t ShowMessage(const std::string&, const std::string&, uintptr_t,
                      const std::vector<TDlgButton>& buttons) override {
    ++dialogs;
    return buttons.empty() ? 0 : buttons.front().result;
  }
  void ProgressShow(bool) override {}
  void ProgressEnableCancel(bool) override {}
  void ProgressSetRange(int32_t) override {}
  void ProgressSetPos(int32_t) override {}
  void ProgressSetLabel(const std::string&) override {}
  int32_t ProgressLabelChars() override { return 60; }
  void HandleWaitingMessages() override {}
};

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

using machine::RemoveTree;

// n bytes of cheap pseudo-random data.
std::string Bytes(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = (char)x;
  }
  return s;
}

std::string EntryName(int32_t i) {
  char buf[16];
  wsprintfA(buf, "[%04d]", i);
  return buf;
}

std::string FileName(int32_t i) {
  char buf[32];
  wsprintfA(buf, "f%05d.dat", i);
  return buf;
}

uint64_t PeakPrivate() {
  PROCESS_MEMORY_COUNTERS pmc = {};
  pmc.cb = sizeof pmc;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return 0;
  return pmc.PeakPagefileUsage;
}

uint64_t Private() {
  PROCESS_MEMORY_COUNTERS pmc = {};
  pmc.cb = sizeof pmc;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return 0;
  return pmc.PagefileUsage;
}

struct TRunFigures {
  double install = 0;  // seconds of RunInstall
  double copy = 0;     // seconds of the CopyFileA loop
  int32_t dialogs = 0;
  bool ok = false;
  uint64_t package = 0;   // bytes of the in-memory package
  uint64_t overhead = 0;  // peak private memory above what the process held with the package loaded
};

// The payload of a run: count files of size bytes, in folders of perFolder
// files (0: all in one folder).
struct TPayload {
  int32_t count;
  size_t size;
  int32_t perFolder;
  std::string Relative(int32_t i) const {
    if (perFolder <= 0) return FileName(i);
    char buf[32];
    wsprintfA(buf, "d%03d\\", i / perFolder);
    return buf + FileName(i);
  }
};

// Writes the payload twice, streamed in blocks: as the plain copy's source
// files and as a package file of the stored format (header, records and
// terminator) that the run reads through the package reader.
std::string WritePayload(const TPayload& p, const std::string& base) {
  const std::string pkgPath = base + "\\package.bin";
  HANDLE pkg = CreateFileA(pkgPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  {
    std::vector<uint8_t> header;
    TailPutHeader(header, 0);
    DWORD put;
    WriteFile(pkg, header.data(), (DWORD)header.size(), &put, nullptr);
  }
  const size_t block = 1 << 20;
  for (int32_t i = 0; i < p.count; ++i) {
    std::string source = base + "\\source\\" + p.Relative(i);
    FsForceDirs(FsDirPart(source));
    HANDLE out = CreateFileA(source.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string name = EntryName(i);
    std::string head(name.size() + 8, '\0');
    TailWriteRecordHead((uint8_t*)&head[0], name, (uint32_t)p.size);
    DWORD put;
    WriteFile(pkg, head.data(), (DWORD)head.size(), &put, nullptr);
    for (size_t done = 0; done < p.size; done += block) {
      size_t n = p.size - done < block ? p.size - done : block;
      std::string bytes = Bytes(n, (uint32_t)(i * 977 + done / block));
      WriteFile(out, bytes.data(), (DWORD)n, &put, nullptr);
      WriteFile(pkg, bytes.data(), (DWORD)n, &put, nullptr);
    }
    CloseHandle(out);
  }
  uint32_t end = 0;
  DWORD put;
  WriteFile(pkg, &end, 4, &put, nullptr);
  CloseHandle(pkg);
  return pkgPath;
}

std::string Script(const TPayload& p) {
  std::string script =
      "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Bench\r\nUninstall=QvBench\r\n"
      "[DLG_INSTALL]\r\nTextFile=Copying \xC2\xAB@INSTITEM\xC2\xBB\r\n[FILES]\r\nList=\r\n";
  for (int32_t i = 0; i < p.count; ++i)
    script += "\"Groups=BASE\xC3\xB7\xC3\xB7Name=\xC2\xAB@T\xC2\xBB\\" + p.Relative(i) + "\xC3\xB7\xC3\xB7Size=" +
              std::to_string(p.size) + "\xC3\xB7\xC3\xB7Time=2001/01/15 10:00:00\xC3\xB7\xC3\xB7Pack id=" +
              EntryName(i) + "\r\n";
  return script;
}

// One install run of the payload, and a CopyFileA loop over the same files.
TRunFigures Measure(const std::string& label, const TPayload& p) {
  TRunFigures f;
  const std::string base = std::string(kRoot) + "\\" + label;
  RemoveTree(base);
  FsForceDirs(base + "\\source");
  {
    TSetupContext ctx;
    TSilentWindows win;
    TSetupDialogs dlg(ctx, win);
    TInstallRun run(dlg);
    ctx.suffix = "^EN";
    SetupUseScript(ctx, Script(p));
    const std::string pkgPath = WritePayload(p, base);
    PackageOpen(ctx.package, pkgPath);
    f.package = ctx.package.file.size;
    SetupFillSystemVariables(ctx);
    SetupSetScriptVariables(ctx);
    SetVariable(ctx, "@T", base + "\\installed");
    SetVariable(ctx, "@GROUPS", "BASE");
    run.totalSize = (uint64_t)p.count * p.size;
    run.freeSpace = ~0ull;
    uint64_t held = Private();
    double t0 = Now();
    f.ok = RunInstall(run);
    f.install = Now() - t0;
    uint64_t peak = PeakPrivate();
    f.overhead = peak > held ? peak - held : 0;
    f.dialogs = win.dialogs;
  }
  double t0 = Now();
  for (int32_t i = 0; i < p.count; ++i) {
    std::string to = base + "\\copied\\" + p.Relative(i);
    if (p.perFolder <= 0 ? i == 0 : i % p.perFolder == 0) FsForceDirs(FsDirPart(to));
    CopyFileA((base + "\\source\\" + p.Relative(i)).c_str(), to.c_str(), FALSE);
  }
  f.copy = Now() - t0;
  RemoveTree(base);
  return f;
}

void Report(const char* what, const TRunFigures& f) {
  std::printf("%-36s install %8.3f s   CopyFileA %8.3f s   ratio %6.2f x   %s%s\n", what, f.install,
              f.copy, f.copy > 0 ? f.install / f.copy : 0.0, f.ok ? "completed" : "NOT COMPLETED",
              f.dialogs ? "  (dialogs were asked!)" : "");
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// The parts of one large file's way: the temporary copy written from memory,
// the version services' copy into the target, and a plain copy of the same.
void LargeFileParts() {
  const std::string base = std::string(kRoot) + "\\parts";
  RemoveTree(base);
  FsForceDirs(base + "\\tmp");
  FsForceDirs(base + "\\dest");
  FsForceDirs(base + "\\copy");
  const std::string temp = base + "\\tmp\\big.dat";
  std::string data = Bytes(512u << 20, 7);
  double t0 = Now();
  FsWriteAll(temp, data, fsModeReadWrite);
  double write = Now() - t0;
  data.clear();
  data.shrink_to_fit();
  const TVersionApi& api = SysVersionApi();
  char tmp[260] = {0};
  UINT len = sizeof tmp;
  t0 = Now();
  DWORD r = api.VerInstallFileA(VIFF_DONTDELETEOLD, "big.dat", "big.dat", (base + "\\tmp").c_str(),
                                (base + "\\dest").c_str(), (base + "\\dest").c_str(), tmp, &len);
  double services = Now() - t0;
  t0 = Now();
  CopyFileA(temp.c_str(), (base + "\\copy\\big.dat").c_str(), FALSE);
  double copy = Now() - t0;
  std::printf("  512 MB parts: temporary copy written from memory %.3f s, VerInstallFileA %.3f s "
              "(result %lu), CopyFileA of the same file %.3f s\n",
              write, services, (unsigned long)r, copy);
  RemoveTree(base);
}

// Where the time of small files goes: the parts of 1,000 files' way, each
// part on its own: the temporary copies written, the file locator, the
// version services' install, against CopyFileA of the same files.
void SmallFileParts() {
  const std::string base = std::string(kRoot) + "\\smallparts";
  RemoveTree(base);
  FsForceDirs(base + "\\tmp");
  FsForceDirs(base + "\\dest");
  FsForceDirs(base + "\\copy");
  const int32_t n = 1000;
  const std::string data = Bytes(1024, 3);
  double t0 = Now();
  for (int32_t i = 0; i < n; ++i) FsWriteAll(base + "\\tmp\\" + FileName(i), data, fsModeReadWrite);
  double write = Now() - t0;
  const TVersionApi& api = SysVersionApi();
  const std::string windows = base + "\\tmp", dest = base + "\\dest";
  t0 = Now();
  for (int32_t i = 0; i < n; ++i) {
    char cur[260], dst[260];
    UINT cl = sizeof cur, dl = sizeof dst;
    api.VerFindFileA(0, FileName(i).c_str(), windows.c_str(), dest.c_str(), cur, &cl, dst, &dl);
  }
  double locate = Now() - t0;
  t0 = Now();
  for (int32_t i = 0; i < n; ++i) {
    char tmp[260] = {0};
    UINT len = sizeof tmp;
    api.VerInstallFileA(VIFF_DONTDELETEOLD, FileName(i).c_str(), FileName(i).c_str(), windows.c_str(),
                        dest.c_str(), dest.c_str(), tmp, &len);
  }
  double install = Now() - t0;
  t0 = Now();
  for (int32_t i = 0; i < n; ++i)
    CopyFileA((base + "\\tmp\\" + FileName(i)).c_str(), (base + "\\copy\\" + FileName(i)).c_str(), FALSE);
  double copy = Now() - t0;
  std::printf("  1,000 x 1 KB parts: temporary copies written %.3f s, VerFindFileA %.3f s, "
              "VerInstallFileA %.3f s, CopyFileA %.3f s\n",
              write, locate, install, copy);
  RemoveTree(base);
}

// 1,000 and 10,000 files of 1 KB in folders of perFolder files (0: one
// folder), each reported, and the growth between them; answers the figures
// of the 10,000-file run.
TRunFigures Growth(int32_t perFolder) {
  const std::string shape = perFolder ? "100 per folder" : "one folder";
  TRunFigures small = Measure(perFolder ? "g1" : "k1", TPayload{1000, 1024, perFolder});
  Report(("1,000 files of 1 KB, " + shape).c_str(), small);
  TRunFigures large = Measure(perFolder ? "g10" : "k10", TPayload{10000, 1024, perFolder});
  Report(("10,000 files of 1 KB, " + shape).c_str(), large);
  std::printf("  growth 1,000 -> 10,000: install %.2f x, CopyFileA %.2f x (target: install <= 12 x)\n",
              Ratio(large.install, small.install), Ratio(large.copy, small.copy));
  return large;
}

}  // namespace

int main() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  SysHardenDllSearch();
  RemoveTree(kRoot);
  CreateDirectoryA(kRoot, nullptr);
  // "engine_wbench parts": only the break-downs, for a quick look.
  if (__argc > 1 && lstrcmpA(__argv[1], "parts") == 0) {
    SmallFileParts();
    LargeFileParts();
    RemoveTree(kRoot);
    return 0;
  }

  // "engine_wbench small": the runs in folders of 100 only, for a quick look.
  if (__argc > 1 && lstrcmpA(__argv[1], "small") == 0) {
    Growth(100);
    RemoveTree(kRoot);
    return 0;
  }
  TRunFigures f10k = Growth(0);
  // 100 files per folder: without the file system's cost of large folders.
  Growth(100);
  SmallFileParts();
  std::printf("  peak memory of the 10,000-file run: %.1f MB above its %.1f MB package\n",
              f10k.overhead / 1048576.0, f10k.package / 1048576.0);

  TRunFigures big = Measure("big", TPayload{1, 512u << 20, 0});
  Report("one file of 512 MB", big);
  std::printf("  peak memory of the run: %.1f MB above its %.1f MB package (target: 32 MB)\n",
              big.overhead / 1048576.0, big.package / 1048576.0);
  LargeFileParts();
  RemoveTree(kRoot);
  return 0;
}
#else
int main() { return 0; }
#endif
