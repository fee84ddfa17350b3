/* A payload library of the engine tests: its bytes differ per variant, and
   its version resource (payload.rc) gives the variant's version, language
   and code page. It is installed, never loaded. */
#include <windows.h>

#define STR2(x) #x
#define STR(x) STR2(x)

__declspec(dllexport) const char payloadVariant[] = "payload variant " STR(PAY_VARIANT);

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
