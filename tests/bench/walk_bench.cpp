// The install list walk over a FILES list of 10,000 records (as the size sum,
// the space check and the run each walk it: the list read, the group test and
// the expansion of each record), against a plain split of the same list text
// at its record breaks measured in the same run. The walk's cost per record
// should stay flat as the list grows: it is printed for 1,000 and 10,000.
#include <chrono>
#include <cstdio>
#include <string>

#include "BestMs.h"
#include "Engine.h"
#include "ScriptedWindows.h"

namespace {

const char kFieldBreak[] = "\xC3\xB7\xC3\xB7";

// A script with count FILES records of the builder's shape, 100 to a folder.
std::string FilesScript(int count) {
  std::string s = "[GLOBAL]\r\nInfoVersion=QV10C\r\n[FILES_GROUPS]\r\nGroups=BASE\r\n[FILES]\r\nList=\r\n";
  for (int i = 0; i < count; ++i) {
    char path[32];
    snprintf(path, sizeof path, "d%03d\\f%05d", i / 100, i);
    s += std::string("\"Groups=BASE") + kFieldBreak + "Name=\xC2\xAB@T\xC2\xBB\\" + path + kFieldBreak + "Source=" + path +
         kFieldBreak + "Pack id=[" + std::to_string(i) + "]" + kFieldBreak + "Size=1024\r\n";
  }
  return s;
}

using bench::BestMs;

uint64_t sink = 0;

void Measure(int count) {
  TSetupContext ctx;
  const std::string script = FilesScript(count);
  SetupUseScript(ctx, script);
  SetVariable(ctx, "@T", "C:\\Program Files\\Product");
  SetVariable(ctx, "@GROUPS", "BASE");
  TScriptedWindows windows;
  TSetupDialogs dialogs(ctx, windows);
  double walk = BestMs([&] {
    TInstallRun run(dialogs);
    WalkInstallList(run, "FILES", [](TInstallRun& r) { r.totalSize += RecordSize(r.item.record, "Size"); });
    sink += run.totalSize;
  });
  double split = BestMs([&] {
    for (size_t at = script.find("\r\n\""); at != std::string::npos; at = script.find("\r\n\"", at + 3))
      sink += script[at + 3];
  });
  printf("walk of %5d records: %8.2f ms (%.2f us a record); plain split %6.2f ms; ratio %.0f\n", count, walk,
         walk * 1000 / count, split, walk / split);
}

}  // namespace

int main() {
  Measure(1000);
  Measure(10000);
  return sink == 0;
}
