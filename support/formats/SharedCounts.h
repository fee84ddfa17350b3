// SharedCounts: the system's reference counts of shared files, which the
// setup program raises for each installation of a shared library and the
// uninstaller lowers again. The count of a file is a DWORD value named
// after its full path under
// 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\SharedDLLs';
// no value means the file is not counted.
#pragma once
#include <cstdint>
#include <string>

#include "SysResult.h"

// The count after a change by delta, computed without overflow: it stops at
// the largest count (a file counted 2^31 - 1 times stays counted so) and at
// the smallest. Below 0 means the file was not counted (or carries a count
// no installation wrote).
int32_t SharedCountChanged(int32_t count, int32_t delta);

#ifdef _WIN32
// The counts' key, below HKEY_LOCAL_MACHINE.
extern const char kSharedCountsKey[];

// Whether path is counted; its count (0 when not).
bool SharedCountRead(const std::string& path, int32_t& count);
// Stores the count of path: written when above 0 (the key made when missing
// only with createKey), the value deleted otherwise. The registry's error
// when it refused it.
TSysResult SharedCountStore(const std::string& path, int32_t count, bool createKey);
// Whether the counts' key is there (a machine on which nothing was ever
// counted has none), and its removal when it holds nothing (after the
// roll-back of a run that made it).
bool SharedCountsKeyExists();
void SharedCountsKeyRemoveIfEmpty();
#endif
