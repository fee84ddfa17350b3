/* A setup library for the tests, steered by setup variables that it reads
 * through the callbacks it is handed:
 *   @LIBREFUSE     "from:to" of the one page change it refuses
 *   @LIBREFUSECLOSE  "1": the closing call (-1, -1) is refused
 *   @LIBSETNAME / @LIBSETVALUE   a variable it sets at every call
 *   @LIBENTRY / @LIBENTRYDATA    a package entry it replaces with that text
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
  if (strcmp(Read(get, "@LIBREFUSE", value, sizeof value), line) == 0) allow = 0;
  if (from == -1 && to == -1) {
    Put(set, "@LIBRESULT", Read(get, "@SETUPRESULT", value, sizeof value));
    if (strcmp(Read(get, "@LIBREFUSECLOSE", value, sizeof value), "1") == 0) allow = 0;
  }
  if (*Read(get, "@LIBSETNAME", name, sizeof name))
    Put(set, name, Read(get, "@LIBSETVALUE", value, sizeof value));
  if (*Read(get, "@LIBENTRY", name, sizeof name)) {
    unsigned size;
    Read(get, "@LIBENTRYDATA", value, sizeof value);
    size = (unsigned)strlen(value);
    set(name, value, &size, 1);
  }
  /* Only the lowest byte counts: 0x100 refuses. */
  return allow ? 0x101 : 0x100;
}
