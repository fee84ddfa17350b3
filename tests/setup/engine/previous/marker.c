/* Writes a marker file once a start file exists (waits at most 60 s):
 *   marker.exe <marker path> <start path> [text...]
 * The marker holds the rest of the command line, so tests see the arguments.
 * Tests start it through the setup program's commands and check that the
 * command returned before the marker was written (nobody waited for it). */
#include <windows.h>
#include <string.h>

static const char* SkipWord(const char* p, char* word, int cap) {
  int n = 0;
  while (*p == ' ') ++p;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') {
      if (n < cap - 1) word[n++] = *p;
      ++p;
    }
    if (*p == '"') ++p;
  } else {
    while (*p && *p != ' ') {
      if (n < cap - 1) word[n++] = *p;
      ++p;
    }
  }
  word[n] = 0;
  while (*p == ' ') ++p;
  return p;
}

int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) {
  char self[MAX_PATH], marker[MAX_PATH], start[MAX_PATH];
  const char* p = GetCommandLineA();
  HANDLE h;
  DWORD written;
  int i;
  (void)a; (void)b; (void)c; (void)d;
  p = SkipWord(p, self, sizeof self);
  p = SkipWord(p, marker, sizeof marker);
  p = SkipWord(p, start, sizeof start);
  for (i = 0; i < 600 && start[0] && GetFileAttributesA(start) == INVALID_FILE_ATTRIBUTES; ++i)
    Sleep(100);
  h = CreateFileA(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) return 1;
  WriteFile(h, p, (DWORD)strlen(p), &written, NULL);
  CloseHandle(h);
  return 0;
}
