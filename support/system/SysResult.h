// SysResult: the outcome of a system call as a value that keeps its cause.
//
// A wrapper round a Windows call answers TSysResult: success, or the Windows
// error code (GetLastError, or the status a registry call answers) that says
// why it failed. The code travels with the failure up to the place that
// reports it, which writes it into the diagnostic log with the system's text
// (DiagLogFailure, DiagLog.h):
//
//   TSysResult made = SysCheck(CreateDirectoryA(path.c_str(), nullptr));
//   if (!made) DiagLogFailure("folder not made: " + path, made);
//
// which logs "folder not made: C:\... (error 5: Access is denied.)".
#pragma once
#include <cstdint>
#include <string>

struct TSysResult {
  uint32_t code = 0;  // the Windows error code; 0 (ERROR_SUCCESS): it worked

  bool Ok() const { return code == 0; }
  explicit operator bool() const { return Ok(); }
};

inline TSysResult SysOk() { return TSysResult{}; }
// A failure with the code; a code of 0 (a call that failed without saying
// why) is taken as ERROR_GEN_FAILURE, so that a failure never reads as a
// success.
TSysResult SysFailure(uint32_t code);

#ifdef _WIN32
// The calling thread's last error as a failure: for a call that just failed.
TSysResult SysLastError();
// A call that answers a BOOL (nonzero: it worked): success, or its last error.
TSysResult SysCheck(int ok);
// A call that answers its status (the registry's LSTATUS): success when it is
// ERROR_SUCCESS, else a failure with that code.
TSysResult SysStatus(long status);
#endif

// The system's text for an error code, on one line without its closing line
// break ("Access is denied."); empty where the system has none (and on other
// systems than Windows).
std::string SysErrorText(uint32_t code);
// "what (error 5: Access is denied.)"; "what (error 5)" without a system text;
// what alone for a success.
std::string SysFailureText(const std::string& what, TSysResult result);
