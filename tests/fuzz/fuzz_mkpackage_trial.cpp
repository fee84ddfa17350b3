// Fuzzes what the trial of "mkpackage test" reads of Wine and of the setup
// program: a registry key saved in Wine's text format (strings with their
// escapes, values over continued lines) and the diagnostic log's item lines.
// Every key read lies below the root it was read into, every value of it
// reads back, and the comparison of a state with itself finds nothing.
#include <cstdint>
#include <string>

#include "BuilderFuzz.h"
#include "Strut.h"
#include "Builder.h"
#include "Trial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  gPkgOut = FuzzQuiet;
  gPkgErr = FuzzQuiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  TTrialState s;
  PkgReadSavedKey(text, "HKEY_LOCAL_MACHINE", s.registry);
  for (const auto& v : s.registry) {
    CHECK(v.first.compare(0, 18, "HKEY_LOCAL_MACHINE") == 0);
    std::string upper = v.first;
    for (char& c : upper) c = (char)TxtUpCase((uint8_t)c);
    s.registry64[upper] = v.second;
  }
  for (const auto& v : s.registry) {
    size_t open = v.first.rfind("\\[");
    if (open == std::string::npos || v.first.back() != ']') continue;
    // A name with brackets of its own has no one reading as KEY\[NAME].
    if (v.first.find_first_of("[]", open + 2) != v.first.size() - 1) continue;
    std::string value;
    CHECK(PkgRegistryValue(s, true, v.first.substr(0, open), v.first.substr(open + 2, v.first.size() - open - 3), value));
  }
  CHECK(PkgStateChanges(s, s).empty());
  for (const TTrialItem& item : PkgDiagItems(text)) CHECK(!item.kind.empty() && !item.status.empty());
  return 0;
}
