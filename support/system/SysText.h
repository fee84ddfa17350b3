// SysText: texts the system writes into a buffer of ours, and the
// environment, as the programs' UTF-8 texts.
//
// Every call that fills a wide buffer goes through SysFilledText, which
// grows the buffer until the text fits (paths of any length, not MAX_PATH),
// so no caller sizes a buffer of its own.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>

#include "FuncRef.h"
#include "TextCodec.h"

// fill is called with a buffer and its room in characters and answers what
// the system call answers: the length of the text written (without the
// terminating zero) when it fitted; when it did not, the room it needs, or
// the room it was given (GetModuleFileNameW); 0 on failure (empty text).
typedef TFuncRef<DWORD(wchar_t* buffer, DWORD room)> TSysFill;
std::wstring SysFilledWide(TSysFill fill, DWORD first = MAX_PATH + 1);
inline std::string SysFilledText(TSysFill fill, DWORD first = MAX_PATH + 1) {
  return TxtUtf8(SysFilledWide(fill, first));
}

// The value of an environment variable; empty when it is not set.
std::string SysEnvironment(const std::string& name);
// The text with every %NAME% of a set variable replaced by its value
// (ExpandEnvironmentStringsW); the text as it is when the system fails.
std::string SysExpandEnvironment(const std::string& text);
// The program's own file (GetModuleFileNameW of the process's image).
std::string SysModulePath();
#endif
