// The sample product of the guide's last chapter, installed from the setup
// .exe that the build packs (examples/sample): every group chosen, into a
// folder of the test's own; every payload file arrives with the bytes of its
// source, the uninstaller beside them, the log and the registration written.
// The test removes what it installed.
#include <gtest/gtest.h>

#include "MachineKit.h"

namespace {

using namespace machine;

const char kKeys[] = "Software\\Quav\\SampleViewer";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuavSampleViewer";

// A file of the source tree, through the drive Wine maps to the host's root.
std::string SourceFile(const std::string& below) {
  std::string path = std::string("Z:") + QV_SOURCE_DIR + "/" + below;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

struct Sample : ::testing::Test {
  std::string base = ModuleDir() + "\\guide-sample", target = base + "\\Quav Sample Viewer",
              menu = base + "\\Menu";
  void SetUp() override { CleanUp(); }
  void TearDown() override { CleanUp(); }
  void CleanUp() {
    RemoveTree(base);
    DeleteTree(HKEY_LOCAL_MACHINE, kKeys);
    DeleteTree(HKEY_CURRENT_USER, kKeys);
    DeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey);
  }
};

TEST_F(Sample, InstallsEveryFileOfEveryGroup) {
  TSession s;
  ASSERT_TRUE(LoadForInstall(s, ModuleDir() + "\\sample-setup.exe", target, menu, "BASE;DOCS;EXAMPLES;UNINST"));
  SetVariable(s.ctx, "USERNAME", "Guide Reader");
  ASSERT_TRUE(RunInstall(s.run)) << "dialogs: " << s.win.Titles().size();

  const struct {
    const char* installed;
    const char* source;
  } files[] = {{"viewer.txt", "bin/viewer.txt"}, {"viewer.cfg", "bin/viewer.cfg"},
               {"doc\\manual.txt", "doc/manual.txt"}, {"doc\\notes.txt", "doc/notes.txt"},
               {"examples\\picture.bmp", "extra/picture.bmp"}};
  for (const auto& f : files) {
    std::string source = ReadBytes(SourceFile(std::string("examples/sample/files/") + f.source));
    ASSERT_FALSE(source.empty()) << f.source;
    EXPECT_EQ(ReadBytes(target + "\\" + f.installed), source) << f.installed;
  }
  EXPECT_TRUE(GetFileAttributesA((target + "\\doc\\notes.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ReadBytes(target + "\\QvUninst.exe").substr(0, 2), "MZ");
  EXPECT_NE(ReadBytes(target + "\\Instlog.lsl").find("Product=Quav Sample Viewer"), std::string::npos);
  EXPECT_TRUE(Exists(menu + "\\Sample Viewer.lnk"));
  std::string uninstall;
  EXPECT_TRUE(RegValueReadStr(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", uninstall));
  EXPECT_EQ(uninstall, "\"" + target + "\\QvUninst.exe\" \"" + target + "\\Instlog.lsl\"");
}

}  // namespace
