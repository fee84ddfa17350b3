/* A setup library for the test of the library's texts: at every call it
 * reads @LIBIN and sets @LIBHEX to the bytes it got, in hex, and @LIBBACK to
 * the same bytes; it reads @LIBNAME and sets the variable of that name to
 * "named". Built twice: as a library of the interface before UTF-8, and with
 * QV_TEXTLIB_UTF8 as one that exports the UTF-8 marker. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

typedef void(__stdcall* TGet)(const char* name, void* buffer, unsigned* size, unsigned flags);
typedef void(__stdcall* TSet)(const char* name, const void* data, unsigned* size, unsigned flags);

static void Read(TGet get, const char* name, char* buf, unsigned cap) {
  unsigned size = 0;
  buf[0] = 0;
  get(name, NULL, &size, 0);
  if (size == 0 || size > cap) return;
  get(name, buf, &size, 0);
  buf[cap - 1] = 0;
}

static void Put(TSet set, const char* name, const char* text) {
  unsigned size = 0;
  set(name, text, &size, 0);
}

int __stdcall ONNEWPAGE(int from, int to, HWND window, TGet get, TSet set) {
  static char text[512], hex[1100], name[256];
  size_t i;
  (void)from;
  (void)to;
  (void)window;
  if (!get || !set) return 1;
  Read(get, "@LIBIN", text, sizeof text);
  for (i = 0; text[i]; ++i) sprintf(hex + 2 * i, "%02X", (unsigned char)text[i]);
  hex[2 * i] = 0;
  Put(set, "@LIBHEX", hex);
  Put(set, "@LIBBACK", text);
  Read(get, "@LIBNAME", name, sizeof name);
  if (name[0]) Put(set, name, "named");
  return 1;
}

#ifdef QV_TEXTLIB_UTF8
int __stdcall QvSetupUtf8(void) { return 1; }
#endif
