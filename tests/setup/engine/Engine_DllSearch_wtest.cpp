// The restricted DLL search: after SysHardenDllSearch a library beside the
// program is no longer found by its bare name, and the version services come
// from the system folder.
#include <gtest/gtest.h>

#include "EngineKit.h"
#include "SysLibs.h"

using namespace engine;

namespace {

std::string ModulePath(HMODULE module) {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(module, buf, sizeof buf);
  return std::string(buf, n);
}

TEST(DllSearch, PlantedLibraryBesideTheProgramIsNotLoaded) {
  const std::string planted = ModuleDir() + "\\qvplanted.dll";
  MakeFile(planted, Fixture("pay_v1_en.dll"));
  // Without the restriction the program's own folder is searched first.
  HMODULE before = LoadLibraryA("qvplanted.dll");
  ASSERT_NE(before, nullptr);
  FreeLibrary(before);

  ASSERT_TRUE(SysHardenDllSearch());
  EXPECT_EQ(LoadLibraryA("qvplanted.dll"), nullptr);
  EXPECT_EQ(SysLoadLibrary("qvplanted.dll"), nullptr);

  const TVersionApi& api = SysVersionApi();
  EXPECT_NE(api.VerFindFileA, nullptr);
  EXPECT_NE(api.VerInstallFileA, nullptr);
  EXPECT_NE(api.GetFileVersionInfoSizeA, nullptr);
  EXPECT_NE(api.GetFileVersionInfoA, nullptr);
  EXPECT_NE(api.VerQueryValueA, nullptr);
  char sys[MAX_PATH];
  GetSystemDirectoryA(sys, sizeof sys);
  std::string version = ModulePath(GetModuleHandleA("version.dll"));
  EXPECT_TRUE(TxtSame(std::string(sys) + "\\version.dll", version, 0)) << version;
  FsDelete(planted);
}

}  // namespace
