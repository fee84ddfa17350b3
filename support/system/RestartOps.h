// RestartOps: file operations that wait for the next restart of the machine.
//
// A file that stays in use cannot be replaced or deleted while the machine
// runs: the operation is handed to the system (MoveFileExW with
// MOVEFILE_DELAY_UNTIL_REBOOT), which keeps it in the machine-wide value
// 'HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager'
// PendingFileRenameOperations and performs it, in order, when it starts
// again. Scheduling needs the rights to write that value: a per-user run has
// none. A run that is undone takes its operations back out of the value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "SysResult.h"

struct TRestartOp {
  std::string source;  // the file (or folder) the operation is about
  std::string target;  // where it goes; empty: it is deleted
  bool replace = false;  // the target is replaced where it exists
};

// The operations of a PendingFileRenameOperations value: its strings in
// pairs (source, target), each path in the system's form ("\??\C:\...",
// a target that replaces marked "!"); a pair cut short is left out.
std::vector<TRestartOp> RestartOpsFromStrings(const std::vector<std::wstring>& strings);
// The strings without every pair whose source is path (ASCII case
// ignored); answers how many pairs went.
int32_t DropRestartOps(std::vector<std::wstring>& strings, const std::wstring& path);

#ifdef _WIN32
// Schedules source to replace target at the next restart (a failure
// without rights: ERROR_ACCESS_DENIED).
TSysResult ScheduleReplace(const std::string& source, const std::string& target);
// Schedules the deletion of a file, or of a folder (that must be empty then).
TSysResult ScheduleDelete(const std::string& path);
// Takes back every scheduled operation on path (its source); dropped says
// whether one went. A list without any is a success.
TSysResult UnscheduleRestartOps(const std::string& path, bool& dropped);
// The same where only whether one went counts.
inline bool UnscheduleRestartOps(const std::string& path) {
  bool dropped = false;
  UnscheduleRestartOps(path, dropped);
  return dropped;
}
// Whether a program holds the file open so that it can be neither written
// nor deleted now (a sharing or lock violation; a file refused for want of
// rights is not in use).
bool FileHeldOpen(const std::string& path);
// The operations that wait for the next restart, in order.
std::vector<TRestartOp> PendingRestartOps();
#endif
