// FilesUt: size and free space of a drive.
#include "FilesUt.h"

#ifdef _WIN32

namespace {

// Measures a drive's total and free bytes with the extended system call where ExtendedCall finds
// it; without it, or when it fails, multiplies out the cluster counts of the older call.
typedef BOOL(WINAPI* TGetDiskFreeSpaceEx)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// The extended call, offered by the later systems of the Windows 95 family.
TGetDiskFreeSpaceEx ExtendedCall() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  // On this platform the high word of dwBuildNumber repeats the version numbers, so only the low
  // word is compared.
  if (!GetVersionExA(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS ||
      LOWORD(version.dwBuildNumber) <= 1000)
    return nullptr;
  HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
  return kernel ? (TGetDiskFreeSpaceEx)(void*)GetProcAddress(kernel, "GetDiskFreeSpaceExA") : nullptr;
}

}  // namespace

bool FsDiskSpace(const std::string& path, uint64_t& total, uint64_t& free) {
  total = 0;
  free = 0;
  if (!FsPathFits(path)) return false;
  const char* root = path.c_str();
  if (TGetDiskFreeSpaceEx extended = ExtendedCall()) {
    ULARGE_INTEGER callerFree, allBytes, allFree;
    if (extended(root, &callerFree, &allBytes, &allFree)) {
      total = allBytes.QuadPart;
      free = allFree.QuadPart;
      return true;
    }
  }
  DWORD sectorsPerCluster, bytesPerSector, freeClusters, clusters;
  if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
    return false;
  uint64_t clusterBytes = (uint64_t)sectorsPerCluster * bytesPerSector;
  // The 64-bit clusterBytes keeps these products whole: 8 sectors of 512 bytes make 4096, and
  // 2,000,000 such clusters 8,192,000,000 bytes, beyond 32 bits.
  total = clusterBytes * clusters;
  free = clusterBytes * freeClusters;
  return true;
}

#endif
