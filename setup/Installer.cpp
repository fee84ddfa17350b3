// Program entry of the setup program.
#include <windows.h>

#include "SysLibs.h"
#include "MainSetup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Libraries come from the system folder only, never from the folder the
  // program was started from.
  SysHardenDllSearch();
  return SetupMain();
}
