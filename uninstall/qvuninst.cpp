// Program entry of the uninstaller.
#include <windows.h>

#include "SysLibs.h"
#include "Uuninst_Wizard.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Libraries come from the system folder only, never from the folder the
  // program was started from.
  SysHardenDllSearch();
  return UninstallMain();
}
