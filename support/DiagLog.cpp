// DiagLog: see DiagLog.h.
#include "DiagLog.h"

#include <cstdio>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/time.h>
#endif

namespace {

#ifdef _WIN32
// Keeps one log per process in a single global whose closed value (INVALID_HANDLE_VALUE on
// Windows, null elsewhere) is the only state, so DiagLogActive needs no separate flag. Opening
// goes through DiagLogClose first, so an earlier file is never leaked. DiagLogLine builds stamp,
// text and line end in one string and hands it to WriteRaw as a single write.
HANDLE g_log = INVALID_HANDLE_VALUE;
#else
FILE* g_log = nullptr;
#endif

std::string TimeStamp() {
  char buf[32];
#ifdef _WIN32
  SYSTEMTIME t;
  GetLocalTime(&t);
  snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u.%03u ", t.wYear, t.wMonth, t.wDay,
           t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
#else
  timeval tv;
  gettimeofday(&tv, nullptr);
  tm lt;
  time_t s = tv.tv_sec;
  localtime_r(&s, &lt);
  snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", lt.tm_year + 1900,
           lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, (int)(tv.tv_usec / 1000));
#endif
  return buf;
}

// Needs an open log: DiagLogLine checks that before it calls.
void WriteRaw(const std::string& bytes) {
#ifdef _WIN32
  DWORD written = 0;
  WriteFile(g_log, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
#else
  fwrite(bytes.data(), 1, bytes.size(), g_log);
  // Pushes stdio's buffer to the system after each line; WriteFile has no such buffer in the
  // process.
  fflush(g_log);
#endif
}

}  // namespace

bool DiagLogOpen(const std::string& path) {
  DiagLogClose();
#ifdef _WIN32
  // FILE_SHARE_READ lets another program read the log while the run still writes it.
  g_log = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
#else
  g_log = fopen(path.c_str(), "wb");
#endif
  return DiagLogActive();
}

void DiagLogClose() {
  if (!DiagLogActive()) return;
#ifdef _WIN32
  CloseHandle(g_log);
  // Resetting the handle makes a second close, and later lines, do nothing.
  g_log = INVALID_HANDLE_VALUE;
#else
  fclose(g_log);
  g_log = nullptr;
#endif
}

bool DiagLogActive() {
#ifdef _WIN32
  return g_log != INVALID_HANDLE_VALUE;
#else
  return g_log != nullptr;
#endif
}

void DiagLogLine(const std::string& text) {
  if (!DiagLogActive()) return;
  std::string line = TimeStamp();
  line.reserve(line.size() + text.size() + 2);
  // Replaces character by character, so a CR LF inside the text becomes two blanks.
  for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
  line += "\r\n";
  WriteRaw(line);
}
