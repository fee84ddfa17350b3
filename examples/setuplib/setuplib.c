/* The setup library of the script author's guide (docs/script-guide.md):
 * refuses to leave the user page while the field USERNAME is empty (saying
 * so only when a person can answer, @UNATTENDED 0), and at
 * the closing call copies @SETUPRESULT into the variable MYRESULT. */
#include <windows.h>

typedef void(__stdcall *GETPROC)(const char *, void *, unsigned *, unsigned);
typedef void(__stdcall *SETPROC)(const char *, const void *, unsigned *, unsigned);

enum { PAGE_USER = 4 };

/* The variable's text into buf (empty when unset or too long). */
static void GetVar(GETPROC get, const char *name, char *buf, unsigned cap) {
  unsigned size = 0;
  buf[0] = 0;
  get(name, NULL, &size, 0);
  if (size == 0 || size > cap) return;
  get(name, buf, &size, 0);
}

int __stdcall ONNEWPAGE(int from, int to, HWND window, GETPROC get, SETPROC set) {
  char text[256];
  unsigned size = 0;
  if (from == PAGE_USER && to > from) {
    GetVar(get, "USERNAME", text, sizeof text);
    if (text[0] == 0) {
      /* Only a person can answer a box: an unattended run just stays. */
      GetVar(get, "@UNATTENDED", text, sizeof text);
      if (text[0] == '0')
        MessageBoxA(window, "Please enter your name.", "Setup", MB_OK | MB_ICONINFORMATION);
      return 0;                         /* stay on the page */
    }
  }
  if (from == -1 && to == -1) {         /* the setup program closes */
    GetVar(get, "@SETUPRESULT", text, sizeof text);
    set("MYRESULT", text, &size, 0);
  }
  return 1;                             /* allow */
}
