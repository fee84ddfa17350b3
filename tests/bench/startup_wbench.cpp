// Start-up of the setup program (Windows, under Wine): setup programs with
// packages of 1 MB, of 500 MB and of 10,000 files of 1 KB (a script of
// 10,000 FILES records, whose sizes the wizard sums before its first page),
// each started three times. Measured: the wall
// time from CreateProcess until the first page is visible, and the process's
// peak working set and peak committed memory at that moment. The program then
// is cancelled (Cancel, DLG_EXIT answered Yes) and waited for.
//
// Peer, measured in the same run: a plain program (this one, started with
// "read") that reads the same setup file into one buffer with ReadFile and
// then signals; its time runs from CreateProcess to the signal.
//
// Scratch folder: <temp>\qvstartbench (payloads and setup files made here at
// run time, removed at the end).
#ifdef _WIN32
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "FilesUt.h"
#include "MachineKit.h"
#include "WizardDriver.h"

namespace {

const DWORD kBoundMs = 5 * 60 * 1000;
const int kRepeats = 3;

double Ms(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  return (double)(to.QuadPart - from.QuadPart) * 1000.0 / (double)freq.QuadPart;
}

double Mb(SIZE_T bytes) { return (double)bytes / (1024.0 * 1024.0); }

using machine::RemoveTree;

// A payload of mb megabytes of varied bytes, written in 1 MB blocks.
bool WritePayload(const std::string& path, int mb) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  std::vector<unsigned> block(1024 * 1024 / sizeof(unsigned));
  unsigned x = 2463534242u;
  bool ok = true;
  for (int i = 0; ok && i < mb; ++i) {
    for (unsigned& v : block) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      v = x;
    }
    DWORD n = 0;
    ok = WriteFile(f, block.data(), (DWORD)(block.size() * sizeof(unsigned)), &n, nullptr) &&
         n == block.size() * sizeof(unsigned);
  }
  CloseHandle(f);
  return ok;
}

// The payload of one row: one file of mb megabytes, or files of 1 KB each.
struct TPayload {
  int mb;
  int files;
};

std::string FileName(const TPayload& p, int i) {
  return p.files == 1 ? std::string("payload.bin") : "f" + std::to_string(i) + ".bin";
}

std::string Script(const std::string& root, const TPayload& p) {
  std::string records;
  for (int i = 0; i < p.files; ++i)
    records += "\"Groups=BASE÷÷Name=«@T»\\" + FileName(p, i) + "÷÷Source=" + FileName(p, i) + "\r\n";
  return Ansi(
      "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Start-up bench\r\nPageTitle=False\r\n"
      "FormTitle=Start-up bench\r\nPages=INTR;SEND\r\n"
      "[DEFAULT]\r\nBtnPrev=&Back\r\nBtnNext=&Next\r\nBtnCanc=&Cancel\r\n"
      "[PAGE_INTR]\r\nTitle=P-INTR\r\nText=Start-up bench\r\n"
      "[FILES_GROUPS]\r\nGroups=BASE\r\nTypes=FULL\r\nGRPS_FULL=BASE\r\nCPTN_FULL=Full\r\n"
      "[FILES]\r\nDefaultPath=" + root + "\r\nDefaultDir=App\r\nList=\r\n"
      + records + "[DLG_EXIT]\r\nTitle=DLG_EXIT\r\nText=Leave the setup?\r\n");
}

// Packs a payload onto the setup program; answers its path.
std::string BuildSetup(const std::string& root, const TPayload& p) {
  std::string dir = root + "\\" + std::to_string(p.mb) + "mb" + std::to_string(p.files);
  std::string src = dir + "\\src", exe = dir + "\\setup.exe";
  FsForceDirs(src);
  if (p.files == 1 && !WritePayload(src + "\\payload.bin", p.mb)) return std::string();
  for (int i = 0; p.files > 1 && i < p.files; ++i)
    if (!FsWriteAll(src + "\\" + FileName(p, i), std::string(1024, (char)('a' + i % 26)),
                    fsModeReadWrite))
      return std::string();
  if (!FsWriteAll(dir + "\\product.ini", Script(dir, p), fsModeReadWrite)) return std::string();
  std::string cmd = "\"" + wiz::HostPath(QV_MKPACKAGE_EXE) + "\" build --stub \"" +
                    wiz::HostPath(QV_INSTALLER_EXE) + "\" --script \"" + dir +
                    "\\product.ini\" --root \"" + src + "\" --out \"" + exe + "\"";
  int code = wiz::RunToEnd(cmd);
  // The payload is in the setup file now; its copy is not needed.
  RemoveTree(src);
  return code == 0 ? exe : std::string();
}

struct TSample {
  bool ok = false;
  double ms = 0;
  SIZE_T peakWorkingSet = 0;
  SIZE_T peakCommitted = 0;
};

void ReadMemory(HANDLE process, TSample& s) {
  PROCESS_MEMORY_COUNTERS pmc = {};
  pmc.cb = sizeof pmc;
  if (GetProcessMemoryInfo(process, &pmc, sizeof pmc)) {
    s.peakWorkingSet = pmc.PeakWorkingSetSize;
    s.peakCommitted = pmc.PeakPagefileUsage;
  }
}

bool Launch(const std::string& line, PROCESS_INFORMATION& pi, LARGE_INTEGER& t0) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  QueryPerformanceCounter(&t0);
  return CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi) != 0;
}

void Release(PROCESS_INFORMATION& pi) {
  if (WaitForSingleObject(pi.hProcess, kBoundMs) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, kBoundMs);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// A visible top-level window of the process, polled every millisecond while
// the process runs.
HWND PollWindow(const PROCESS_INFORMATION& pi, const std::string& cls, const std::string& caption) {
  DWORD start = GetTickCount();
  for (;;) {
    wiz::TTopQuery q = {pi.dwProcessId, &cls, &caption, nullptr};
    EnumWindows(wiz::MatchTop, (LPARAM)&q);
    if (q.found) return q.found;
    if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) return nullptr;
    if (GetTickCount() - start > kBoundMs) return nullptr;
  }
}

// One start of the setup program up to its first page, then Cancel and Yes.
TSample MeasureSetup(const std::string& exe) {
  TSample s;
  PROCESS_INFORMATION pi = {};
  LARGE_INTEGER t0, t1;
  if (!Launch("\"" + exe + "\"", pi, t0)) return s;
  HWND page = PollWindow(pi, "WNDMAIN", "P-INTR");
  QueryPerformanceCounter(&t1);
  if (page) {
    s.ok = true;
    s.ms = Ms(t0, t1);
    ReadMemory(pi.hProcess, s);
    HWND cancel = wiz::FindChild(page, "Button", "&Cancel");
    if (cancel) wiz::Click(cancel);
    HWND ask = PollWindow(pi, "WNDMAIN", "DLG_EXIT");
    HWND yes = ask ? wiz::FindChild(ask, "Button", "&Yes") : nullptr;
    if (yes) wiz::Click(yes);
  } else {
    // A start-up that failed shows its message box: close it.
    HWND box = PollWindow(pi, "#32770", "Error!");
    if (box) {
      std::printf("  the setup program stopped: %s\n", wiz::ChildTexts(box).c_str());
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
  }
  Release(pi);
  return s;
}

// One run of the plain reader of the same file.
TSample MeasurePeer(const std::string& self, const std::string& file, int n) {
  TSample s;
  std::string tag = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(n);
  std::string readyName = "qvstartbench-ready-" + tag, quitName = "qvstartbench-quit-" + tag;
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
  HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, quitName.c_str());
  PROCESS_INFORMATION pi = {};
  LARGE_INTEGER t0, t1;
  if (ready && quit &&
      Launch("\"" + self + "\" read \"" + file + "\" " + readyName + " " + quitName, pi, t0)) {
    HANDLE both[2] = {ready, pi.hProcess};
    DWORD w = WaitForMultipleObjects(2, both, FALSE, kBoundMs);
    QueryPerformanceCounter(&t1);
    if (w == WAIT_OBJECT_0) {
      s.ok = true;
      s.ms = Ms(t0, t1);
      ReadMemory(pi.hProcess, s);
    }
    SetEvent(quit);
    Release(pi);
  }
  if (ready) CloseHandle(ready);
  if (quit) CloseHandle(quit);
  return s;
}

// The peer's side: the whole file into one buffer, then signal and wait.
int ReadWhole(const char* path, const char* readyName, const char* quitName) {
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 1;
  DWORD size = GetFileSize(f, nullptr);
  char* buf = (char*)VirtualAlloc(nullptr, size ? size : 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  DWORD n = 0;
  bool ok = buf && ReadFile(f, buf, size, &n, nullptr) && n == size;
  CloseHandle(f);
  if (!ok) return 1;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, readyName);
  HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, quitName);
  if (!ready || !quit) return 1;
  SetEvent(ready);
  WaitForSingleObject(quit, kBoundMs);
  VirtualFree(buf, 0, MEM_RELEASE);
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "read") return ReadWhole(argv[2], argv[3], argv[4]);
  char self[MAX_PATH] = "", temp[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, sizeof self);
  GetTempPathA(sizeof temp, temp);
  std::string root = std::string(temp) + "qvstartbench";
  RemoveTree(root);
  FsForceDirs(root);

  // The setup files first: the builder's own lines stay out of the table.
  const TPayload kPayloads[] = {{1, 1}, {500, 1}, {10, 10000}};
  std::vector<std::string> setups;
  for (const TPayload& p : kPayloads) setups.push_back(BuildSetup(root, p));

  std::printf("Setup start-up: CreateProcess to the first page visible; peer = a plain program\n"
              "reading the same setup file with ReadFile (CreateProcess to its signal).\n");
  std::printf("%-7s %-9s %-4s %9s %9s %7s %10s %11s %10s\n", "payload", "file", "run", "setup ms",
              "peer ms", "ratio", "peak WS MB", "peak com MB", "peer WS MB");
  int status = 0;
  for (size_t i = 0; i < setups.size(); ++i) {
    const int mb = kPayloads[i].mb;
    const char* unit = kPayloads[i].files == 1 ? "MB" : "MB*";
    const std::string& exe = setups[i];
    if (exe.empty()) {
      std::printf("%d MB: the setup file could not be built\n", mb);
      status = 1;
      continue;
    }
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &info);
    const double exeMb = Mb((SIZE_T)info.nFileSizeLow);
    std::vector<double> setupMs, peerMs, ratios;
    for (int r = 1; r <= kRepeats; ++r) {
      TSample s = MeasureSetup(exe);
      TSample p = MeasurePeer(self, exe, r);
      if (!s.ok || !p.ok) {
        std::printf("%d MB run %d: %s did not reach its first page / signal\n", mb, r,
                    !s.ok ? "the setup program" : "the peer");
        status = 1;
        continue;
      }
      setupMs.push_back(s.ms);
      peerMs.push_back(p.ms);
      ratios.push_back(s.ms / p.ms);
      std::printf("%4d %-3s%6.1f MB %-4d %9.0f %9.0f %7.2f %10.1f %11.1f %10.1f\n", mb, unit, exeMb, r, s.ms,
                  p.ms, s.ms / p.ms, Mb(s.peakWorkingSet), Mb(s.peakCommitted), Mb(p.peakWorkingSet));
    }
    if (!setupMs.empty())
      std::printf("%4d %-3s median  %9.0f %9.0f %7.2f  (min %.0f / %.0f ms)\n", mb, unit, Median(setupMs),
                  Median(peerMs), Median(ratios), Min(setupMs), Min(peerMs));
    std::fflush(stdout);
  }
  std::printf("(MB* = 10,000 files of 1 KB, one FILES record each)\n");
  RemoveTree(root);
  return status;
}

#else
int main() { return 0; }
#endif
