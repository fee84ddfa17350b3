// FaultSeam: the test-only end of a run at a given step.
#include "FaultSeam.h"

bool FaultSeamParse(const std::string& text, std::string& run, uint32_t& step) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || text.size() - colon > 10)
    return false;
  uint32_t n = 0;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (uint32_t)(text[i] - '0');
  }
  if (n == 0) return false;
  run = text.substr(0, colon);
  step = n;
  return true;
}

#ifndef _WIN32
void FaultStep(const char*) {}
#else
#include <windows.h>

#include "TextCodec.h"

namespace {

const wchar_t kMarkerKey[] = L"Software\\Quav Setup\\Tests";
const wchar_t kMarkerValue[] = L"Fault steps";
const wchar_t kFiredValue[] = L"Fault fired";
const wchar_t kStepVariable[] = L"QV_TEST_END_AT_STEP";

bool MachineMarked() {
  DWORD value = 0, size = sizeof value;
  return RegGetValueW(HKEY_LOCAL_MACHINE, kMarkerKey, kMarkerValue, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
             ERROR_SUCCESS &&
         value == 1;
}

// The armed run and step, read once; an empty run: not armed.
struct TArmed {
  std::string run;
  uint32_t step = 0;
  uint32_t done = 0;
};

TArmed& Armed() {
  static TArmed armed;
  static bool read = false;
  if (!read) {
    read = true;
    wchar_t text[32] = L"";
    DWORD n = GetEnvironmentVariableW(kStepVariable, text, 32);
    if (n == 0 || n >= 32 || !FaultSeamParse(TxtUtf8(text, n), armed.run, armed.step) ||
        !MachineMarked())
      armed.run.clear();
  }
  return armed;
}

}  // namespace

void FaultStep(const char* run) {
  TArmed& armed = Armed();
  if (armed.run.empty() || armed.run != run) return;
  if (++armed.done != armed.step) return;
  // The tests learn that the seam ended a process of the tree from the
  // machine's marker key, as no exit code of a grandchild reaches them.
  const std::wstring fired = TxtWide(armed.run + ":" + std::to_string(armed.step));
  RegSetKeyValueW(HKEY_LOCAL_MACHINE, kMarkerKey, kFiredValue, REG_SZ, fired.c_str(),
                  (DWORD)((fired.size() + 1) * sizeof(wchar_t)));
  TerminateProcess(GetCurrentProcess(), kFaultExitCode);
}
#endif
