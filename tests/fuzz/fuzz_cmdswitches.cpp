// Command lines of any bytes: both programs' switch tables answer without
// reading outside the line and keep their promises (a refused line takes
// nothing; a line without /SET is shown unmasked as it stands).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CmdSwitches.h"
#include "SetupSwitches.h"
#include "UninstallSwitches.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string text((const char*)data, size);
  TSetupSwitches s = ReadSetupSwitches(text);
  if (!s.error.empty()) Check(s.sets.empty() && s.ui == uiWizard && !s.hasDir && s.plainWords.empty());
  for (const auto& set : s.sets) Check(!set.first.empty() && set.first.find('=') == std::string::npos);
  if (s.hasDir) Check(!s.dir.empty());
  TUninstallSwitches u = ReadUninstallSwitches(text);
  if (!u.error.empty()) Check(!u.unattended && u.installLog.empty());
  // A line without "/SET:" (any case, quotes dropped) has nothing to mask.
  std::string upper;
  for (char c : text)
    if (c != '"') upper += (c >= 'a' && c <= 'z') ? (char)(c - 32) : c;
  if (upper.find("/SET:") == std::string::npos) Check(CmdLineMasked(text, "SET") == text);
  CmdLineLooseValue(text, "LOG");
  CmdLineHasFlag(text, {"S", "VERYSILENT"});
  return 0;
}
