// SharedCounts: see SharedCounts.h.
#include "SharedCounts.h"

#include <limits>

#ifdef _WIN32
#include "RegUt.h"
#endif

int32_t SharedCountChanged(int32_t count, int32_t delta) {
  int64_t n = (int64_t)count + delta;
  if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return (int32_t)n;
}

#ifdef _WIN32
const char kSharedCountsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

bool SharedCountRead(const std::string& path, int32_t& count) {
  count = 0;
  return RegValueReadInt(HKEY_LOCAL_MACHINE, kSharedCountsKey, path, count);
}

TSysResult SharedCountStore(const std::string& path, int32_t count, bool createKey) {
  if (count > 0) return RegValueWriteInt(HKEY_LOCAL_MACHINE, kSharedCountsKey, path, createKey, count);
  return RegValueDelete(HKEY_LOCAL_MACHINE, kSharedCountsKey, path);
}

bool SharedCountsKeyExists() {
  HKEY key;
  if (!RegKeyOpen(HKEY_LOCAL_MACHINE, kSharedCountsKey, false, key, KEY_READ)) return false;
  RegCloseKey(key);
  return true;
}

void SharedCountsKeyRemoveIfEmpty() {
  if (RegKeyIsEmpty(HKEY_LOCAL_MACHINE, kSharedCountsKey)) RegKeyDelete(HKEY_LOCAL_MACHINE, kSharedCountsKey);
}
#endif
