// Program entry of the uninstaller.
#include <windows.h>

#include "SysLibs.h"
#include "RemovalWizard.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Libraries come from the system folder only, never from the folder the
  // program was started from.
  SysHardenDllSearch();
  return UninstallMain();
}
