// The uninstaller's private copy learns which program it stands in for from
// the handles it inherits, never from its environment: a variable naming
// another file in the product's folder, or another product's uninstaller
// through "..", deletes nothing. An elevated removal makes the copy in a
// protected folder below the machine's temporary folder, not in the user's.
#include <vector>

#include "ProtectedFolder.h"
#include "SecurityKit.h"

namespace {

// The private folders (qvun*.tmp) below a folder.
std::vector<std::string> PrivateFolders(const std::string& parent) {
  std::vector<std::string> found;
  WIN32_FIND_DATAA f;
  HANDLE h = FindFirstFileA((parent + "qvun*.tmp").c_str(), &f);
  if (h == INVALID_HANDLE_VALUE) return found;
  do found.push_back(parent + f.cFileName);
  while (FindNextFileA(h, &f));
  FindClose(h);
  return found;
}

std::string TempFolder() {
  char temp[MAX_PATH] = "";
  GetTempPathA(sizeof temp, temp);
  return temp;
}

class PrivateCopy : public sec::TCase {
 protected:
  const std::string key = "QvSecCopy";
  std::string app, log;
  // A product in base\App with one file, its log vouched for below the
  // machine's root (the tests run with full rights).
  void Product() {
    app = base + "\\App";
    sec::MakeFile(app + "\\a.dat");
    log = sec::LogOf(app, key, {app + "\\a.dat"});
    sec::MakeFile(app + "\\Instlog.lsl", log);
    sec::Forget(key);
    sec::Vouch(HKEY_LOCAL_MACHINE, key, log);
  }
  void TearDown() override {
    sec::Forget(key);
    SetEnvironmentVariableA("QVUNINST_ORIGINAL", nullptr);
    sec::TCase::TearDown();
  }
};

TEST_F(PrivateCopy, TheEnvironmentNamesNoOriginal) {
  Product();
  const std::string bytes = sec::UninstallerBytes();
  const std::string runner = base + "\\Runner\\qvuninst.exe";
  const std::string inside = app + "\\Bin\\qvuninst.exe", other = base + "\\Other\\qvuninst.exe";
  for (const std::string& f : {runner, inside, other}) sec::MakeFile(f, bytes);
  // Pid 0 names no process: nothing waits for it.
  for (const std::string& named : {inside, app + "\\..\\Other\\qvuninst.exe"}) {
    sec::MakeFile(app + "\\Instlog.lsl", log);
    sec::Vouch(HKEY_LOCAL_MACHINE, key, log);
    SetEnvironmentVariableA("QVUNINST_ORIGINAL", ("0|" + named).c_str());
    EXPECT_EQ(sec::RunToEnd(runner, "/S \"" + app + "\\Instlog.lsl\"", false), 0) << named;
    EXPECT_TRUE(sec::Exists(inside)) << named;
    EXPECT_TRUE(sec::Exists(other)) << named;
  }
}

TEST_F(PrivateCopy, AnElevatedRemovalCopiesIntoAProtectedFolderAndRemovesTheOriginal) {
  Product();
  const std::string original = app + "\\qvuninst.exe";
  sec::MakeFile(original, sec::UninstallerBytes());
  const std::string machineTemp = ProtectedFolderBase();
  ASSERT_FALSE(machineTemp.empty());
  const std::vector<std::string> before = PrivateFolders(machineTemp), userBefore = PrivateFolders(TempFolder());
  EXPECT_EQ(sec::RunToEnd(original, "/S \"" + app + "\\Instlog.lsl\"", false), 0);
  // The copy removes the original once this has ended.
  EXPECT_TRUE(wiz::WaitFor([&] { return !sec::Exists(app); })) << "the product's folder stays";
  std::vector<std::string> made;
  for (const std::string& f : PrivateFolders(machineTemp))
    if (std::find(before.begin(), before.end(), f) == before.end()) made.push_back(f);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(sec::Exists(made[0] + "\\qvuninst.exe"));
  EXPECT_EQ(PrivateFolders(TempFolder()).size(), userBefore.size());
  for (const std::string& f : made) sec::RemoveTree(f);
}

}  // namespace
