// Program entry of the setup program.
#include <windows.h>

#include "SysLibs.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Libraries come from the system folder only, never from the folder the
  // program was started from.
  SysHardenDllSearch();
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "QUAVSETUP");
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
    MessageBoxA(nullptr,
                "The setup program is yet running!\r\nOtherwise it was abnormally closed and you "
                "should restart the system.",
                "Error!", MB_ICONWARNING);
    return 0;
  }
  // The wizard is not built yet: without a package the program ends with the
  // version error of a missing script.
  MessageBoxA(nullptr, "Installer Version Error!", "Error!", MB_ICONWARNING);
  return 0;
}
