// DiagLog: see DiagLog.h.
#include "DiagLog.h"

#include <cstdio>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/time.h>
#endif

#include "Owned.h"
#include "PathRules.h"
#include "Strut.h"

namespace {

// The log is UTF-8; its first bytes say so (Notepad and others read it so).
const char kBom[] = "\xEF\xBB\xBF";

#ifdef _WIN32
TOwnedHandle g_log;
#else
FILE* g_log = nullptr;
#endif

// "yyyy-mm-dd hh:mm:ss.mmm " of a local time.
std::string StampText(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                      unsigned second, unsigned millis) {
  const struct {
    unsigned value;
    int digits;
    char after;
  } parts[] = {{year, 4, '-'},   {month, 2, '-'},  {day, 2, ' '},    {hour, 2, ':'},
               {minute, 2, ':'}, {second, 2, '.'}, {millis, 3, ' '}};
  std::string text;
  for (const auto& part : parts) {
    TxtAppendDecimal(text, part.value, part.digits);
    text += part.after;
  }
  return text;
}

std::string TimeStamp() {
#ifdef _WIN32
  SYSTEMTIME t;
  GetLocalTime(&t);
  return StampText(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
#else
  timeval tv;
  gettimeofday(&tv, nullptr);
  tm lt;
  time_t s = tv.tv_sec;
  localtime_r(&s, &lt);
  return StampText((unsigned)lt.tm_year + 1900, (unsigned)lt.tm_mon + 1, (unsigned)lt.tm_mday,
                   (unsigned)lt.tm_hour, (unsigned)lt.tm_min, (unsigned)lt.tm_sec,
                   (unsigned)(tv.tv_usec / 1000));
#endif
}

void WriteRaw(const std::string& bytes) {
#ifdef _WIN32
  DWORD written = 0;
  WriteFile(g_log.Get(), bytes.data(), (DWORD)bytes.size(), &written, nullptr);
#else
  fwrite(bytes.data(), 1, bytes.size(), g_log);
  fflush(g_log);
#endif
}

}  // namespace

#ifdef _WIN32
namespace {

// The first bytes of a log of ours: a time stamp "yyyy-mm-dd hh:mm:ss.mmm ",
// behind the UTF-8 mark (logs of earlier versions have none).
bool StartsLikeOurLog(HANDLE file) {
  char head[27];
  DWORD read = 0;
  if (!ReadFile(file, head, sizeof head, &read, nullptr)) return false;
  const char* stamp = read >= 3 && std::string(head, 3) == kBom ? head + 3 : head;
  if (read - (DWORD)(stamp - head) < 24) return false;
  const char* form = "dddd-dd-dd dd:dd:dd.ddd ";
  for (int i = 0; i < 24; ++i)
    if (form[i] == 'd' ? (stamp[i] < '0' || stamp[i] > '9') : stamp[i] != form[i]) return false;
  return true;
}

// Opens the log without following a link at its last part, and without
// truncating a file that is not a log of ours: such a file keeps its bytes
// and the lines go after them (no second UTF-8 mark in its middle). A new
// or emptied log starts with the mark.
HANDLE OpenLogFile(const std::string& path) {
  const std::wstring wide = FsWidePath(path);
  DWORD named = GetFileAttributesW(wide.c_str());
  if (named != INVALID_FILE_ATTRIBUTES && (named & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    CloseHandle(file);
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return INVALID_HANDLE_VALUE;
  }
  bool empty = info.nFileSizeHigh == 0 && info.nFileSizeLow == 0;
  if (!empty && StartsLikeOurLog(file)) {
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    empty = true;
  }
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  if (empty) WriteFile(file, kBom, 3, &written, nullptr);
  return file;
}

}  // namespace
#endif

bool DiagLogOpen(const std::string& path) {
  DiagLogClose();
#ifdef _WIN32
  g_log.Reset(OpenLogFile(path));
#else
  g_log = fopen(path.c_str(), "wb");
  if (g_log) WriteRaw(kBom);
#endif
  return DiagLogActive();
}

void DiagLogClose() {
  if (!DiagLogActive()) return;
#ifdef _WIN32
  g_log.Reset();
#else
  fclose(g_log);
  g_log = nullptr;
#endif
}

bool DiagLogActive() {
#ifdef _WIN32
  return g_log.Valid();
#else
  return g_log != nullptr;
#endif
}

void DiagLogLine(const std::string& text) {
  if (!DiagLogActive()) return;
  std::string line = TimeStamp();
  line.reserve(line.size() + text.size() + 2);
  for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
  line += "\r\n";
  WriteRaw(line);
}

void DiagLogFailure(const std::string& what, TSysResult result) {
  if (DiagLogActive()) DiagLogLine(SysFailureText(what, result));
}
