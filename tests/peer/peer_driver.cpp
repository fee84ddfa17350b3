// The Windows side of the peer benchmark. One program run per call; prints
// "<wall ms> <peak working set KB>" of the program on success.
//   qv_peer_driver run COMMAND-LINE         a program that needs no hands (NSIS /S)
//   qv_peer_driver setup EXE CAPTION        our setup program: Next on the page
//       captioned CAPTION "INST", Finish on CAPTION "SEND"
//   qv_peer_driver uninst COMMAND-LINE TITLE  our uninstaller: Remove, then Yes
//       and Ok in its message boxes (captioned TITLE)
// The peak is the largest working-set peak read while the program ran.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "WizardDriver.h"

namespace {

struct TRun {
  PROCESS_INFORMATION pi = {};
  LARGE_INTEGER start = {};
  SIZE_T peak = 0;
};

bool Start(TRun& run, const std::string& commandLine) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  std::string line = commandLine;
  QueryPerformanceCounter(&run.start);
  return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &run.pi) != 0;
}

void Sample(TRun& run) {
  PROCESS_MEMORY_COUNTERS pmc = {};
  pmc.cb = sizeof pmc;
  if (GetProcessMemoryInfo(run.pi.hProcess, &pmc, sizeof pmc) && pmc.PeakWorkingSetSize > run.peak)
    run.peak = pmc.PeakWorkingSetSize;
}

// Samples the memory while waiting; true when the program ended in time.
bool WaitEnd(TRun& run, DWORD boundMs) {
  DWORD begin = GetTickCount();
  for (;;) {
    Sample(run);
    if (WaitForSingleObject(run.pi.hProcess, 5) == WAIT_OBJECT_0) return true;
    if (GetTickCount() - begin > boundMs) return false;
  }
}

// Waits for a visible top-level window of the process, sampling the memory.
HWND WaitWindow(TRun& run, const std::string& cls, const std::string& caption) {
  HWND found = nullptr;
  wiz::WaitFor([&] {
    Sample(run);
    wiz::TTopQuery q = {run.pi.dwProcessId, &cls, &caption, nullptr};
    EnumWindows(wiz::MatchTop, (LPARAM)&q);
    return (found = q.found) != nullptr;
  }, 30 * 60 * 1000);
  return found;
}

bool PressIn(TRun& run, HWND top, const std::string& button) {
  HWND b = nullptr;
  if (!wiz::WaitFor([&] {
        Sample(run);
        return (b = wiz::FindChild(top, "Button", button)) != nullptr;
      }))
    return false;
  wiz::Click(b);
  return true;
}

bool AnswerBox(TRun& run, const std::string& title, int id) {
  HWND box = WaitWindow(run, "#32770", title);
  if (!box) return false;
  HWND b = nullptr;
  if (!wiz::WaitFor([&] { return (b = GetDlgItem(box, id)) != nullptr; })) return false;
  wiz::Click(b);
  // The next box has the same caption: this one must be gone first.
  return wiz::WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

int Finish(TRun& run, bool ok) {
  if (ok) ok = WaitEnd(run, 30 * 60 * 1000);
  LARGE_INTEGER end, freq;
  QueryPerformanceCounter(&end);
  QueryPerformanceFrequency(&freq);
  Sample(run);
  if (!ok) TerminateProcess(run.pi.hProcess, 99);
  CloseHandle(run.pi.hThread);
  CloseHandle(run.pi.hProcess);
  if (!ok) {
    std::fprintf(stderr, "qv_peer_driver: the program did not run to its end\n");
    return 1;
  }
  double ms = (double)(end.QuadPart - run.start.QuadPart) * 1000.0 / (double)freq.QuadPart;
  std::printf("%.0f %lu\n", ms, (unsigned long)(run.peak / 1024));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qv_peer_driver run|setup|uninst ...\n");
    return 2;
  }
  std::string mode = argv[1];
  TRun run;
  if (mode == "run") {
    if (!Start(run, argv[2])) return 1;
    return Finish(run, true);
  }
  if (mode == "setup" && argc >= 4) {
    std::string caption = argv[3];
    if (!Start(run, std::string("\"") + argv[2] + "\"")) return 1;
    HWND w = WaitWindow(run, "WNDMAIN", caption + "INST");
    bool ok = w && PressIn(run, w, "&Next");
    if (ok) w = WaitWindow(run, "WNDMAIN", caption + "SEND");
    ok = ok && w && PressIn(run, w, "&Finish");
    return Finish(run, ok);
  }
  if (mode == "uninst" && argc >= 4) {
    std::string title = argv[3];
    if (!Start(run, argv[2])) return 1;
    HWND w = WaitWindow(run, "WNDMAIN", title);
    bool ok = w && PressIn(run, w, "&Remove") && AnswerBox(run, title, IDYES) &&
              AnswerBox(run, title, IDOK);
    return Finish(run, ok);
  }
  std::fprintf(stderr, "qv_peer_driver: unknown mode %s\n", mode.c_str());
  return 2;
}
