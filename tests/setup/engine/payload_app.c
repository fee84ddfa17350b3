/* A payload program of the engine tests (installed, never run). */
#include <windows.h>

int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) {
  (void)a;
  (void)b;
  (void)c;
  (void)d;
  return 0;
}
