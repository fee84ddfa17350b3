// engine: the system's shared-library reference counts.
#include "Engine.h"

#ifdef _WIN32

#include "SharedCounts.h"

void CountSharedFile(TInstallRun& run, const std::string& path, int32_t delta) {
  // A file the previous installation of the product listed was counted then.
  if (run.previousFiles.count(UpperKey("Name=" + path))) {
    run.item.why += ", shared count kept (the earlier installation counted it)";
    return;
  }
  int32_t before = 0;
  SharedCountRead(path, before);
  int32_t count = SharedCountChanged(before, delta);
  if (count >= 0) {
    // A counts key this run makes goes again when a roll-back leaves it
    // empty: its first value is journaled as one that was not there, whose
    // undo deletes the value and the key it emptied.
    if (count > 0 && !SharedCountsKeyExists())
      run.journal.Value(std::string("HKEY_LOCAL_MACHINE\\") + kSharedCountsKey, path, false, "", "");
    run.journal.Count(path, before);
  }
  run.item.why += ", shared count " + std::to_string(count);
  if (count >= 0) SharedCountStore(path, count, true);
}

int32_t SharedFileCount(const std::string& path) {
  int32_t count = 0;
  SharedCountRead(path, count);
  return count;
}

void LowerSharedCount(TInstallRun& run, const std::string& path, int32_t count) {
  if (count <= 0) return;
  run.journal.Count(path, count);
  SharedCountStore(path, SharedCountChanged(count, -1), true);
}

#endif
