/* A setup library for the tests, steered by setup variables that it reads
 * through the callbacks it is handed:
 *   @LIBREFUSE     "from:to" of the one page change it refuses
 *   @LIBREFUSECLOSE  "1": the closing call (-1, -1) is refused
 *   @LIBSETNAME / @LIBSETVALUE   a variable it sets at every call
 *   @LIBENTRY / @LIBENTRYDATA    a package entry it replaces with that text
 *   @LIBGATE       a file: when named, the two refusals above hold only while
 *                  it exists (a test outside the setup program steers them)
 *   @LIBLOG        a file it rewrites after every call with the lines
 *                  "calls=" @LIBCALLS, "result=" @LIBRESULT, "module=" its path
 * It appends "from:to:window:get:set;" to @LIBCALLS at every call (get and
 * set "1" when given), and copies @SETUPRESULT to @LIBRESULT at the closing
 * call. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

typedef void(__stdcall* TGet)(const char* name, void* buffer, unsigned* size, unsigned flags);
typedef void(__stdcall* TSet)(const char* name, const void* data, unsigned* size, unsigned flags);

static char* Read(TGet get, const char* name, char* buf, unsigned cap) {
  unsigned size = 0;
  buf[0] = 0;
  get(name, NULL, &size, 0);
  if (size == 0 || size > cap) return buf;
  get(name, buf, &size, 0);
  buf[cap - 1] = 0;
  return buf;
}

static void Put(TSet set, const char* name, const char* text) {
  unsigned size = 0;
  set(name, text, &size, 0);
}

/* Whether the refusals hold: always, or while the gate file exists. */
static int Gated(TGet get) {
  char path[MAX_PATH];
  if (!*Read(get, "@LIBGATE", path, sizeof path)) return 1;
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

/* What the library saw, for a test that reads it after the program ended. */
static void WriteLog(TGet get, const char* calls) {
  static char text[8192];
  char path[MAX_PATH], result[64], module[MAX_PATH] = "";
  HMODULE self = NULL;
  HANDLE f;
  DWORD written;
  if (!*Read(get, "@LIBLOG", path, sizeof path)) return;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     (LPCSTR)(void*)WriteLog, &self);
  GetModuleFileNameA(self, module, sizeof module);
  Read(get, "@LIBRESULT", result, sizeof result);
  _snprintf(text, sizeof text - 1, "calls=%s\r\nresult=%s\r\nmodule=%s\r\n", calls, result, module);
  text[sizeof text - 1] = 0;
  f = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (f == INVALID_HANDLE_VALUE) return;
  WriteFile(f, text, (DWORD)strlen(text), &written, NULL);
  CloseHandle(f);
}

int __stdcall ONNEWPAGE(int from, int to, HWND window, TGet get, TSet set) {
  static char calls[4096], name[256], value[1024], line[128];
  int allow = 1;
  if (!get || !set) return 1;
  Read(get, "@LIBCALLS", calls, sizeof calls);
  sprintf(line, "%d:%d:%lx:%d:%d;", from, to, (unsigned long)(UINT_PTR)window, get != NULL,
          set != NULL);
  if (strlen(calls) + strlen(line) < sizeof calls) strcat(calls, line);
  Put(set, "@LIBCALLS", calls);

  sprintf(line, "%d:%d", from, to);
  if (strcmp(Read(get, "@LIBREFUSE", value, sizeof value), line) == 0 && Gated(get)) allow = 0;
  if (from == -1 && to == -1) {
    Put(set, "@LIBRESULT", Read(get, "@SETUPRESULT", value, sizeof value));
    if (strcmp(Read(get, "@LIBREFUSECLOSE", value, sizeof value), "1") == 0 && Gated(get)) allow = 0;
  }
  if (*Read(get, "@LIBSETNAME", name, sizeof name))
    Put(set, name, Read(get, "@LIBSETVALUE", value, sizeof value));
  if (*Read(get, "@LIBENTRY", name, sizeof name)) {
    unsigned size;
    Read(get, "@LIBENTRYDATA", value, sizeof value);
    size = (unsigned)strlen(value);
    set(name, value, &size, 1);
  }
  WriteLog(get, calls);
  /* Only the lowest byte counts: 0x100 refuses. */
  return allow ? 0x101 : 0x100;
}
