// A package made by the package builder (package/product.ini onto the setup
// program): its script and entries installed by the engine, with the sizes
// and times the builder recorded.
#include <gtest/gtest.h>

#include "EngineKit.h"

using namespace engine;

namespace {

TEST(EnginePackage, BuilderPackageInstalls) {
  TEngine e("package");
  const std::string package = ModuleDir() + "\\engine-package.exe";
  ASSERT_TRUE(Exists(package)) << package;
  e.StartPackage(package);
  ASSERT_TRUE(ScriptVersionOk(e.s->ctx));
  EXPECT_EQ(e.Var("@PRODUCT"), "Engine Package");
  e.s->run.totalSize = 1u << 20;
  e.s->run.freeSpace = 1ull << 40;
  ASSERT_TRUE(e.Run());
  EXPECT_TRUE(e.Dialogs().empty());

  EXPECT_EQ(ReadBytes(e.target + "\\readme.txt"), "Read me first.\r\n");
  // The builder's "Time" is the source file's modification time.
  EXPECT_EQ(LocalTimeText(e.target + "\\readme.txt"), "2003/04/05 06:07:08");
  EXPECT_EQ(ReadBytes(e.target + "\\bin\\lib.dll"), Fixture("pay_v1_en.dll"));
  EXPECT_TRUE(Attributes(e.target + "\\bin\\lib.dll") & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(Exists(e.target + "\\extra.txt"));
  // The builder's "Size" fields moved the bar by the payload's bytes.
  EXPECT_EQ((uint64_t)e.s->win.peakPosition, 16 + Fixture("pay_v1_en.dll").size());
  EXPECT_EQ(e.s->win.range, 1 << 20);

  std::string log = e.Log();
  std::string added = TxtReadKey(log, "ADDED", "Files", fmtRaw);
  FILETIME libTime;
  ASSERT_TRUE(FsGetTime(e.target + "\\bin\\lib.dll", libTime));
  EXPECT_EQ(added, "\r\n\"" + Rec({{"Name", e.target + "\\readme.txt"}, {"Time", LogTimeText("2003/04/05 06:07:08")},
                                   {"Digest", FileDigest(e.target + "\\readme.txt")}}) +
                       "\r\n\"" + Rec({{"Name", e.target + "\\bin\\lib.dll"}, {"Time", TimeFileText(libTime)},
                                        {"Digest", Sha256Hex(Fixture("pay_v1_en.dll"))}}));
  EXPECT_EQ(TxtReadKey(log, "UNINSTALLCMD", "Title", fmtText), "Uninstall Engine Package");
}

}  // namespace
