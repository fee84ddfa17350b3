// Program entry of the uninstaller.
#include <windows.h>

#include "SysLibs.h"
#include "Uuninst_SelfRemove.h"
#include "Uuninst_Wizard.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Libraries come from the system folder only, never from the folder the
  // program was started from.
  SysHardenDllSearch();
  // Started from the product's folder: a private copy does the removal.
  int32_t copyCode = 0;
  if (UninstallMoveToPrivateCopy(copyCode)) return copyCode;
  return UninstallMain();
}
